// The GL renderer on hand-made scenes: what it draws where, the sun's
// shadows by quality level, point lights, instancing and culling, and the
// view's size at the resolution factor.

#include "engine/window/view3d/scene_renderer.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/window/view3d/placeholder_models.h"
#include "engine/window/view3d/view_quality.h"
#include "view3d_fixture.h"

namespace tervanel::view3d {
namespace {

using testing::Pixels;
using testing::project;

// Renders small hand-built scenes off screen and judges them by the pixels read back and by the
// renderer's counters. field() supplies the base scene, draw() renders it at a quality level and
// leaves the counters in stats, and viewProjection() rebuilds the camera matrix so that project()
// finds the pixel of a world point. Matrix and drawing have to share scene, level and size, or the
// samples land on the wrong spot. Most checks compare colours with a margin instead of asking for
// exact values.
constexpr glm::ivec2 kSize{320, 180};

class SceneRendererTest : public ::testing::Test {
 protected:
  // The macro makes the shared context current before the renderer is created. Where it skips,
  // gtest leaves out the test body, so no test runs with a null renderer.
  void SetUp() override {
    TERVANEL_NEED_GL();
    std::string error;
    renderer = SceneRenderer::create(error);
    ASSERT_NE(renderer, nullptr) << error;
  }

  // A field with the figure standing at the origin, seen from behind and
  // above as the level's camera sees the hero.
  ViewScene field() {
    // The items point at the fixture's own models, so a scene must not outlive the test. The
    // figure goes in last: tests reach it with items.back() and drop it with pop_back().
    ViewScene scene;
    // Sinking the slab by half its 0.1 thickness puts the top of a unit box centred on its origin
    // at y = 0, where the figure stands.
    scene.items.push_back(DrawItem{&ground, glm::scale(glm::translate(glm::mat4(1.0f), {0, -0.05f, 0}), {60, 0.1f, 60}),
                                   nullptr, glm::vec4(1.0f), glm::vec3(0.0f), false});
    scene.items.push_back(DrawItem{&figure, glm::mat4(1.0f), nullptr, glm::vec4(1.0f), glm::vec3(0.0f), true});
    scene.camera.position = {0.0f, 3.5f, -7.0f};
    // lookAt gives the rotation from world to eye; the inverse turns it into the camera's own
    // rotation in the world.
    scene.camera.rotation = glm::quat_cast(glm::inverse(glm::mat3(glm::lookAt(
        scene.camera.position, glm::vec3(0.0f, 1.0f, 0.0f), glm::vec3(0, 1, 0)))));
    // lookAt looks along -z; the view camera along +z: turn it about y.
    scene.camera.rotation = scene.camera.rotation * glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 1, 0));
    return scene;
  }

  // beginView() sets size and quality before render() fills the view, and readView() comes last.
  // Each call overwrites stats, so a count needed later has to be copied first.
  Pixels draw(const ViewScene& scene, int level, glm::ivec2 size = kSize) {
    const ViewQuality quality = ViewQuality::forLevel(level);
    renderer->beginView(size, quality);
    stats = renderer->render(scene, quality);
    return Pixels{renderer->readView(), size.x, size.y};
  }

  // Takes the draw distance of the same level as the drawing. The sizes become floats first, since
  // 320 / 180 in integers would be 1.
  glm::mat4 viewProjection(const ViewScene& scene, int level, glm::ivec2 size = kSize) const {
    return scene.camera.projection(static_cast<float>(size.x) / static_cast<float>(size.y),
                                   ViewQuality::forLevel(level).drawDistance) *
           scene.camera.view();
  }

  std::unique_ptr<SceneRenderer> renderer;
  FrameStats stats;
  models::ModelData ground = boxModel({0.3f, 0.5f, 0.2f, 1.0f});
  models::ModelData figure = humanoidModel("hero", {0.95f, 0.72f, 0.12f, 1.0f}, true);
};

TEST_F(SceneRendererTest, TheFigureShowsInItsColoursWhereTheCameraLooksAndTheSkyAboveIt) {
  const ViewScene scene = field();
  const Pixels picture = draw(scene, 2);
  // The torso: gold, red over green over blue.
  const glm::vec3 torso = picture.around(project(viewProjection(scene, 2), {0.0f, 1.2f, 0.0f}, kSize));
  // around() averages a 5 by 5 square, so one odd pixel at an edge does not decide the result.
  EXPECT_GT(torso.r, 120.0f);
  EXPECT_GT(torso.r, torso.g);
  EXPECT_GT(torso.g, torso.b + 40.0f);
  // The top of the picture is sky: blue over red.
  const glm::vec3 sky = picture.around({kSize.x / 2, 3});
  EXPECT_GT(sky.b, sky.r + 20.0f);
  // The ground below the figure: green.
  const glm::vec3 grass = picture.around({kSize.x / 2, kSize.y - 4});
  EXPECT_GT(grass.g, grass.r);
  EXPECT_GT(grass.g, grass.b);
}

TEST_F(SceneRendererTest, TheSunCastsTheFiguresShadowFromQualityTwoUp) {
  const ViewScene scene = field();
  // Where the sun's ray through the figure's middle meets the ground.
  const glm::vec3 towards = glm::normalize(scene.sun.towards);
  // Follows the ray from 0.9 m up, away from the sun, down to y = 0. With towards.y = 0.6 the way
  // is 0.9 / 0.6 = 1.5 long and falls 1.5 * 0.6 = 0.9. The sun must stand above the horizon for
  // this.
  const glm::vec3 shade = glm::vec3(0.0f, 0.9f, 0.0f) - towards * (0.9f / towards.y);
  // Bare ground 3 m to the side is the reference, so the test compares two spots of one picture
  // and needs no absolute brightness.
  const glm::vec3 open = shade + glm::vec3(3.0f, 0.0f, 0.0f);
  for (int level = 0; level <= 5; ++level) {
    SCOPED_TRACE("quality " + std::to_string(level));
    const Pixels picture = draw(scene, level);
    const glm::mat4 vp = viewProjection(scene, level);
    const float shaded = Pixels::brightness(picture.around(project(vp, shade, kSize), 1));
    const float lit = Pixels::brightness(picture.around(project(vp, open, kSize), 1));
    const bool shadows = ViewQuality::forLevel(level).shadowMapSize > 0;
    // Pins the level at which shadows begin; the brightness checks below then confirm that the
    // picture agrees with the setting.
    EXPECT_EQ(shadows, level >= 2);
    if (shadows) {
      EXPECT_LT(shaded, lit * 0.85f);
    } else {
      EXPECT_NEAR(shaded, lit, lit * 0.05f);
    }
  }
}

TEST_F(SceneRendererTest, HigherQualityReachesFartherWithMoreSamples) {
  ViewScene scene = field();
  // A figure 95 m ahead of the camera, on its line of sight.
  scene.items.push_back(DrawItem{&figure, glm::translate(glm::mat4(1.0f), scene.camera.position + scene.camera.forward() * 95.0f),
                                 nullptr, glm::vec4(1.0f), glm::vec3(0.0f), true});
  // Levels 0 and 1 end short of 95 m, so the far figure is culled there; from level 2 it is in
  // reach. The sample count rises separately, from level 3.
  const struct {
    int level;
    bool farSeen;
    int samples;
  } cases[] = {{0, false, 1}, {1, false, 1}, {2, true, 1}, {3, true, 2}, {4, true, 4}, {5, true, 4}};
  for (const auto& [level, farSeen, samples] : cases) {
    SCOPED_TRACE("quality " + std::to_string(level));
    draw(scene, level);
    EXPECT_EQ(stats.culled, farSeen ? 0 : 1);
    EXPECT_EQ(renderer->viewSamples(), samples);
  }
}

TEST_F(SceneRendererTest, APointLightBrightensTheGroundNearItByItsIntensity) {
  ViewScene scene = field();
  // field() adds the figure last, so this removes it and leaves nothing to shade the ground or
  // cover the samples.
  scene.items.pop_back();  // the ground alone
  scene.sun.intensity = 0.0f;
  scene.sun.ambientSky = scene.sun.ambientGround = glm::vec3(0.05f);
  const glm::vec3 torch(2.0f, 1.5f, 1.0f);
  const glm::mat4 vp = viewProjection(scene, 2);
  const glm::ivec2 near = project(vp, {torch.x, 0.0f, torch.z}, kSize);
  // This spot is 6 m sideways and 1.5 m below the torch, about 6.2 m away and so outside the range
  // of 5.
  const glm::ivec2 far = project(vp, {torch.x - 6.0f, 0.0f, torch.z}, kSize);
  float last = -1.0f;
  for (float intensity : {0.0f, 0.5f, 1.0f, 2.0f}) {
    SCOPED_TRACE(intensity);
    scene.lights = {PointLight{torch, {1.0f, 0.6f, 0.3f}, intensity, 5.0f}};
    const Pixels picture = draw(scene, 2);
    const float lit = Pixels::brightness(picture.around(near));
    // With last at -1, the unlit first round only has to exceed -2. Each later round must beat the
    // one before by more than 5 of 255.
    EXPECT_GT(lit, last + (intensity > 0.0f ? 5.0f : -1.0f));
    // Beyond its range the light does nothing.
    EXPECT_LT(Pixels::brightness(picture.around(far)), 25.0f);
    last = lit;
  }
}

TEST_F(SceneRendererTest, CopiesOfAModelAreDrawnTogetherAndWhatIsOutOfViewIsLeftOut) {
  ViewScene scene = field();
  const int meshes = static_cast<int>(figure.meshes.size());
  // Level 0 has no shadow map, which keeps shadow drawing out of the counts.
  draw(scene, 0);
  const int oneCopy = stats.drawCalls;
  // Starts at 1 because field() already holds the first figure: 99 more make 100. They stand at x
  // from -7 to 6.5 and z from 0 to 13.5, ahead of the camera at z = -7.
  for (int i = 1; i < 100; ++i) {
    const float x = static_cast<float>(i % 10) * 1.5f - 7.0f, z = static_cast<float>(i / 10) * 1.5f;
    scene.items.push_back(DrawItem{&figure, glm::translate(glm::mat4(1.0f), {x, 0.0f, z}), nullptr,
                                   glm::vec4(1.0f), glm::vec3(0.0f), true});
  }
  draw(scene, 0);
  // A hundred copies cost as many draw calls as one. The drawn count still grows per mesh: one for
  // the ground and meshes for each figure.
  EXPECT_EQ(stats.drawCalls, oneCopy);
  EXPECT_EQ(stats.drawn, 1 + 100 * meshes);
  EXPECT_EQ(stats.culled, 0);
  // A copy behind the camera is not drawn.
  scene.items.push_back(DrawItem{&figure, glm::translate(glm::mat4(1.0f), {0.0f, 0.0f, -20.0f}),
                                 nullptr, glm::vec4(1.0f), glm::vec3(0.0f), true});
  draw(scene, 0);
  // The copy stands 13 m behind the camera. It counts once as culled, however many meshes it has.
  EXPECT_EQ(stats.culled, 1);
  EXPECT_EQ(stats.drawn, 1 + 100 * meshes);
}

TEST_F(SceneRendererTest, AnEmissiveColourGlowsWithoutLight) {
  ViewScene scene = field();
  scene.sun.intensity = 0.0f;
  scene.sun.ambientSky = scene.sun.ambientGround = glm::vec3(0.0f);
  const glm::ivec2 torso = project(viewProjection(scene, 2), {0.0f, 1.2f, 0.0f}, kSize);
  // The dark reading has to be taken before the emissive colour is set on the same scene.
  const float dark = Pixels::brightness(draw(scene, 2).around(torso));
  scene.items.back().emissive = {0.9f, 0.4f, 0.1f};
  const glm::vec3 glowing = draw(scene, 2).around(torso);
  EXPECT_LT(dark, 8.0f);
  EXPECT_GT(glowing.r, 200.0f);
  EXPECT_GT(glowing.r, glowing.b + 100.0f);
}

TEST_F(SceneRendererTest, TheViewTakesTheResolutionFactorsShareAndIsComposedAtFullSize) {
  const ViewScene scene = field();
  const glm::ivec2 window{400, 240};
  // 0.75 of 400 by 240 is 300 by 180. Factors are held between a quarter and one: 2.0 gives the
  // full size and 0.1 gives 100 by 60.
  const struct {
    float factor;
    glm::ivec2 view;
  } cases[] = {{1.0f, {400, 240}}, {0.75f, {300, 180}}, {0.5f, {200, 120}}, {2.0f, {400, 240}},
               {0.1f, {100, 60}}};
  for (const auto& [factor, expected] : cases) {
    SCOPED_TRACE(factor);
    const glm::ivec2 view = scaledViewSize(window, factor);
    EXPECT_EQ(view, expected);
    const Pixels drawn = draw(scene, 3, view);
    EXPECT_EQ(renderer->viewSize(), expected);
    // A null overlay composes the view alone, stretched from its own size to the window's.
    renderer->compose(SceneRenderer::Target::Picture, window, nullptr, glm::ivec2(0));
    const Pixels composed{renderer->readPicture(), window.x, window.y};
    ASSERT_EQ(composed.rgba.size(), static_cast<std::size_t>(window.x * window.y * 4));
    // Scaled up, not cropped: the sky at the top, the ground at the bottom.
    EXPECT_GT(composed.around({window.x / 2, 2}).b, composed.around({window.x / 2, 2}).r);
    EXPECT_GT(composed.around({window.x / 2, window.y - 3}).g,
              composed.around({window.x / 2, window.y - 3}).b);
    EXPECT_GT(drawn.around({expected.x / 2, 1}).b, drawn.around({expected.x / 2, 1}).r);
  }
}

TEST_F(SceneRendererTest, TheInterfaceIsDrawnOverTheViewWhereItIsOpaqueOnly) {
  const ViewScene scene = field();
  draw(scene, 2);
  // A red square in the top left quarter of a clear interface picture.
  std::vector<std::uint8_t> overlay(static_cast<std::size_t>(kSize.x * kSize.y * 4), 0);
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 40; ++x) {
      // Four bytes a pixel, rows from the top: pixel (20, 20) starts at (20 * 320 + 20) * 4 =
      // 25680. Only red and alpha are set; elsewhere alpha stays 0 and the view shows through.
      std::uint8_t* p = &overlay[static_cast<std::size_t>((y * kSize.x + x) * 4)];
      p[0] = 255;
      p[3] = 255;
    }
  }
  renderer->compose(SceneRenderer::Target::Picture, kSize, overlay.data(), kSize);
  const Pixels composed{renderer->readPicture(), kSize.x, kSize.y};
  const glm::vec3 red = composed.around({20, 20});
  EXPECT_GT(red.r, 250.0f);
  EXPECT_LT(red.g + red.b, 10.0f);
  const glm::vec3 sky = composed.around({kSize.x - 20, 20});
  EXPECT_GT(sky.b, sky.r);
}

}  // namespace
}  // namespace tervanel::view3d
