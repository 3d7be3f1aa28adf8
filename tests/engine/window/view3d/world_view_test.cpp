// The 3D view of the shipped scenes: the hero at the picture's centre, the
// torches' flicker on the ground, the menu camera's glide, a viewer model
// turned by a drag, the fallen, and the level's camera.

#include "engine/window/view3d/world_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/world/navigation/navigation_system.h"
#include "engine/world/physics/physics_system.h"
#include "engine/interface/ui/pointer_drag.h"
#include "engine/window/view3d/follow_camera.h"
#include "engine/window/view3d/placeholder_models.h"
#include "engine/window/view3d/view_gather.h"
#include "engine/window/worldview/blood_splashes.h"
#include "game/game_fixture.h"
#include "game/platform/animation.h"
#include "game/platform/character.h"
#include "game/platform/light.h"
#include "game/platform/registry.h"
#include "game/platform/rendering.h"
#include "game/platform/scene_object.h"
#include "view3d_fixture.h"

namespace tervanel::view3d {
namespace {

using testing::Pixels;
using testing::project;

// Checks the 3D view of running game scenes along two paths. Some tests draw through WorldView and
// compare pixels, which needs a GL context; others let ViewGatherer fill a ViewScene and inspect
// its items, lights and poses without drawing. In both, the game is changed or stepped first and
// the change is seen at the next draw or gather. The camera tests compare positions alone. Scenes
// are either shipped ones or short JSON texts added to the fixture's content before load().
constexpr glm::ivec2 kSize{320, 180};

class WorldView3DTest : public ::testing::Test {
 protected:
  // Asks for the navigation and physics systems before the scene loads, then runs two frames so
  // that a test meets a scene already in motion.
  void load(std::string_view scene) {
    NavigationSystem::of(game.runtime());
    PhysicsSystem::of(game.runtime());
    game.runtime().scenes().loadScene(std::string(scene));
    game.frames(2);
  }

  // Needs a current GL context, so TERVANEL_NEED_GL() goes first. The macro stands in the test
  // body because its skip returns only from the function it is written in.
  void makeView() {
    std::string error;
    view = WorldView::create(error);
    ASSERT_NE(view, nullptr) << error;
  }

  // The pixels are sized by the renderer's view, not by kSize, because the view may be smaller
  // than the window when a resolution factor applies.
  Pixels draw(bool settle = true, const std::vector<ViewerInset>& insets = {}) {
    view->draw(game.runtime(), nullptr, kSize, 1.0f / 60.0f, settle, insets);
    const glm::ivec2 size = view->renderer().viewSize();
    return Pixels{view->renderer().readView(), size.x, size.y};
  }

  // Built from the scene and quality of the last drawing, so it is valid only after draw() and
  // changes with the next one.
  glm::mat4 viewProjection() const {
    const ViewScene& scene = view->lastScene();
    const glm::ivec2 size = view->renderer().viewSize();
    return scene.camera.projection(static_cast<float>(size.x) / static_cast<float>(size.y),
                                   view->lastQuality().drawDistance) *
           scene.camera.view();
  }

  // Finds active objects only; a test that switches an object off takes what it needs from it
  // beforehand. The check is an EXPECT because gtest's ASSERT macros cannot be used in a function
  // that returns a value.
  SceneObject& object(std::string_view path) {
    SceneObject* found = game.runtime().findActiveObject(path).get();
    EXPECT_NE(found, nullptr) << path;
    return *found;
  }

  ::tervanel::testing::GameFixture game;
  std::unique_ptr<WorldView> view;
};

TEST_F(WorldView3DTest, ALevelShowsTheHeroInHisColoursAtTheCentreFromBehindAndAbove) {
  TERVANEL_NEED_GL();
  load("Level1");
  makeView();
  const Pixels picture = draw();
  const glm::vec3 hero = object("Hero").worldPosition();
  const ViewCamera& camera = view->lastScene().camera;
  // 6 to 8 m behind him, 3 to 4 m above, looking down a little.
  const glm::vec3 back = hero - camera.position;
  // Distance behind is measured on the ground plane, x and z alone. Since back points from camera
  // to hero, its y is negative when the camera is above, hence the minus sign below.
  EXPECT_GE(glm::length(glm::vec2(back.x, back.z)), 6.0f);
  EXPECT_LE(glm::length(glm::vec2(back.x, back.z)), 8.0f);
  EXPECT_GE(-back.y, 3.0f);
  EXPECT_LE(-back.y, 4.0f);
  // For a unit vector these bounds mean a downward tilt of about 6 to 30 degrees.
  EXPECT_LT(camera.forward().y, -0.1f);
  EXPECT_GT(camera.forward().y, -0.5f);
  // His torso near the middle of the picture, in his model's blues: drawn
  // there, since the same view without him shows something else.
  const glm::ivec2 torso = project(viewProjection(), hero + glm::vec3(0.0f, 1.2f, 0.0f), kSize);
  // A tenth of the width allows 32 pixels either side of 160, and a quarter of the height 45
  // either side of 90.
  EXPECT_NEAR(torso.x, kSize.x / 2, kSize.x / 10);
  EXPECT_NEAR(torso.y, kSize.y / 2, kSize.y / 4);
  const glm::vec3 colour = picture.around(torso, 1);
  EXPECT_GT(colour.b, colour.r + 20.0f);
  // Position and pixel were worked out earlier, so the second picture is sampled at the same spot
  // although the hero can no longer be looked up.
  object("Hero").setActive(false);
  const glm::vec3 without = draw().around(torso, 1);
  EXPECT_GT(glm::length(colour - without), 30.0f);
}

TEST_F(WorldView3DTest, ACampfiresFlickerLightsTheGroundBesideIt) {
  TERVANEL_NEED_GL();
  load("Level1");
  makeView();
  SceneObject& fire = object("Ambience/Campfire1");
  Light* glow = object("Ambience/Campfire1/Glow").getComponent<Light>().get();
  ASSERT_NE(glow, nullptr);
  // Night: no sun, so that only the fire lights the ground.
  auto groundBeside = [&] {
    // Drawing with a time step of 0 refreshes the gathered scene with the fire's present light.
    // The night settings go on a copy, which is then rendered directly, so the view's own scene
    // keeps its sun.
    view->draw(game.runtime(), nullptr, kSize, 0.0f, true);
    ViewScene scene = view->lastScene();
    scene.sun.intensity = 0.0f;
    scene.sun.ambientSky = scene.sun.ambientGround = glm::vec3(0.02f);
    const glm::vec3 at = fire.worldPosition();
    scene.camera.position = at + glm::vec3(0.0f, 4.0f, -5.0f);
    // From 4 m up and 5 m back the fire lies about 38.7 degrees below the horizontal (tan = 4 /
    // 5), so a 38 degree tilt puts it near the middle.
    scene.camera.rotation = glm::angleAxis(glm::radians(38.0f), glm::vec3(1, 0, 0));
    // A fixed level keeps the two readings comparable whatever quality the game settings ask for.
    const ViewQuality quality = ViewQuality::forLevel(2);
    view->renderer().beginView(kSize, quality);
    view->renderer().render(scene, quality);
    const Pixels picture{view->renderer().readView(), kSize.x, kSize.y};
    const glm::mat4 vp = scene.camera.projection(16.0f / 9.0f, quality.drawDistance) * scene.camera.view();
    // Samples the ground 1.2 m to the side, clear of the fire's own spot.
    return Pixels::brightness(picture.around(project(vp, at + glm::vec3(1.2f, 0.0f, 0.0f), kSize)));
  };
  // Frames until the fire's own flicker has given two clearly different
  // intensities; the lit ground follows.
  std::vector<std::pair<float, float>> seen;  // intensity, brightness
  for (int frame = 0; frame < 120 && seen.size() < 2; ++frame) {
    game.frames(1);
    // The first frame is always taken, and the second sample waits for an intensity more than 0.08
    // away from it. Only these two are rendered; after 120 frames the search gives up and the size
    // check reports it.
    if (seen.empty() || std::abs(glow->intensity - seen.front().first) > 0.08f) {
      seen.emplace_back(glow->intensity, groundBeside());
    }
  }
  ASSERT_EQ(seen.size(), 2u) << "the fire did not flicker";
  // The flicker may go either way, so the samples are ordered by intensity: with 1.0 first and 0.9
  // second, the second becomes the low one.
  const auto& [lowLight, lowLit] = seen[0].first < seen[1].first ? seen[0] : seen[1];
  const auto& [highLight, highLit] = seen[0].first < seen[1].first ? seen[1] : seen[0];
  EXPECT_GT(highLit, lowLit + 1.0f) << lowLight << " " << highLight;
  glow->setEnabled(false);
  // Without its light the ground must fall below even the dimmer sample, which shows that this
  // light was what lit it.
  EXPECT_LT(groundBeside(), lowLit);
}

TEST_F(WorldView3DTest, TheMenuViewMovesWithTheCameraGlidingToAnotherMount) {
  TERVANEL_NEED_GL();
  load("Menu");
  makeView();
  const Pixels atMain = draw();
  SceneObject& camera = object("MenuCamera");
  // The call goes to the camera object's first component, so the one that answers SetMount has to
  // stay first in the scene.
  ASSERT_TRUE(game.runtime().invoke(camera.components().front(), "SetMount",
                                    std::string("CameraMounts/Levels")));
  // Three frames are 0.05 s, early in the glide. Another 80 give it about 1.3 s to end, and 20
  // more show whether the picture has come to rest.
  game.frames(3);
  const Pixels gliding = draw();
  game.frames(80);
  const Pixels arrived = draw();
  game.frames(20);
  const Pixels resting = draw();
  EXPECT_GT(gliding.differenceFrom(atMain), 2.0f);
  EXPECT_GT(arrived.differenceFrom(gliding), 2.0f);
  // The bound is above zero, as a mean difference per byte, to leave room for small movement that
  // goes on in the scene.
  EXPECT_LT(resting.differenceFrom(arrived), 0.5f);
  EXPECT_NEAR(glm::length(view->lastScene().camera.position - object("CameraMounts/Levels").worldPosition()),
              0.0f, 0.01f);
}

TEST_F(WorldView3DTest, AViewerModelIsDrawnInItsSquareAndTurnsWithADrag) {
  TERVANEL_NEED_GL();
  load("Menu");
  makeView();
  SceneObject& korvan = object("HeroViewer/Korvan");
  // The square starts at (100, 30) with a side of 120, so its middle is (160, 90), close to the
  // sampled (160, 85).
  const std::vector<ViewerInset> insets{ViewerInset{korvan.handle(), {100.0f, 30.0f}, 120.0f}};
  const Pixels before = draw(true, insets);
  // The figure at the square's middle: the view without the square shows
  // something else there.
  const glm::vec3 middle = before.around({160, 85}, 2);
  EXPECT_GT(glm::length(middle - draw(true, {}).around({160, 85}, 2)), 20.0f);
  // The press must land on the model before any move, and release() ends the drag so that the
  // later drawing is not part of it.
  ASSERT_TRUE(PointerDrag::of(game.runtime()).pressOn(korvan.handle()));
  for (int i = 0; i < 30; ++i) {
    PointerDrag::of(game.runtime()).move({100.0f, 0.0f});
    game.frames(1);
  }
  PointerDrag::of(game.runtime()).release();
  // Turns the model's forward axis, +z, into the world. A z below 0.5 means it points more than 60
  // degrees away from +z.
  const glm::vec3 facing = korvan.worldRotation() * glm::vec3(0.0f, 0.0f, 1.0f);
  EXPECT_LT(facing.z, 0.5f) << "turned by about a quarter";
  const Pixels after = draw(true, insets);
  // The square changed; the rest of the picture did not.
  auto square = [](const Pixels& p) {
    // Cuts out x 110 to 209 and y 40 to 139, which lies inside the square with a margin, so its
    // border does not count.
    Pixels out{{}, 100, 100};
    for (int y = 40; y < 140; ++y) {
      for (int x = 110; x < 210; ++x) {
        const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(p.width) + static_cast<std::size_t>(x)) * 4;
        out.rgba.insert(out.rgba.end(), p.rgba.begin() + static_cast<std::ptrdiff_t>(i),
                        p.rgba.begin() + static_cast<std::ptrdiff_t>(i + 4));
      }
    }
    return out;
  };
  EXPECT_GT(square(after).differenceFrom(square(before)), 1.0f);
  // The pixel (10, 170) is well left of the square, so it stands for the rest of the picture.
  EXPECT_LT(after.around({10, 170}, 3).r - before.around({10, 170}, 3).r, 1.0f);
}

TEST_F(WorldView3DTest, TheFallenLieOnTheGroundAndTheLivingStand) {
  game.content.addScene("Foe", R"({"objects": [
    {"name": "Enemy", "tag": "Enemy", "position": [2, 0, 3], "components": [{"kind": "HealthComponent"}]}
  ]})");
  load("Foe");
  ViewGatherer gatherer;
  ViewScene scene;
  SceneObject& enemy = object("Enemy");
  HealthComponent* health = enemy.getComponent<HealthComponent>().get();
  ASSERT_NE(health, nullptr);
  auto upOf = [&]() -> std::optional<glm::vec3> {
    // Gathers anew on each call, so the answer follows the enemy's present state.
    gatherer.gather(game.runtime(), nullptr, scene);
    const glm::vec3 at = enemy.worldPosition();
    for (const DrawItem& item : scene.items) {
      // Matches by model name and by a distance under 0.5 m, with the item's place read from the
      // matrix's fourth column.
      if (item.model && item.model->name == "enemy" &&
          glm::length(glm::vec3(item.transform[3]) - at) < 0.5f) {
        // The second column is where the model's up axis points: y near 1 is standing, near 0
        // lying. Normalising takes out any scale.
        return glm::normalize(glm::vec3(item.transform[1]));
      }
    }
    return std::nullopt;
  };
  ASSERT_TRUE(upOf().has_value());
  EXPECT_GT(upOf()->y, 0.99f);
  health->Kill();
  ASSERT_TRUE(upOf().has_value());
  // Within about 3 degrees of level. No frame runs after Kill(), so the gather itself has to
  // notice the death.
  EXPECT_LT(std::abs(upOf()->y), 0.05f);
}

TEST(FollowCameraTest, FollowsWithSmoothingAndMovesInBeforeAWall) {
  ViewHero hero;
  FollowCamera camera;
  // The first call has no earlier position to smooth from and must give the ideal place exactly.
  const ViewCamera start = camera.follow(hero, 0.016f, {});
  EXPECT_EQ(start.position, FollowCamera::ideal(hero).position);
  // The hero walks 4 m ahead: the camera follows part of the way each frame.
  hero.position = {0.0f, 0.0f, 4.0f};
  const ViewCamera next = camera.follow(hero, 0.1f, {});
  // After 0.1 s the camera has set off but is still more than 1 m short; the 60 further steps, 6 s
  // in all, let it arrive.
  EXPECT_GT(next.position.z, start.position.z);
  EXPECT_LT(next.position.z, FollowCamera::ideal(hero).position.z - 1.0f);
  for (int i = 0; i < 60; ++i) camera.follow(hero, 0.1f, {});
  EXPECT_NEAR(camera.follow(hero, 0.1f, {}).position.z, FollowCamera::ideal(hero).position.z, 0.01f);
  // A wall halfway: the camera stands before it at once.
  const CameraCast wall = [](glm::vec3, glm::vec3) { return std::optional<float>(0.5f); };
  // The cast reports the way blocked at half its length. With a time step of 0 smoothing cannot
  // move the camera, so the change comes from the wall alone. The single clear step at the end
  // then shows that the shortened position did not replace the smoothed one.
  const ViewCamera blocked = camera.follow(hero, 0.0f, wall);
  const glm::vec3 target = hero.position + glm::vec3(0.0f, FollowCamera::kLookHeight, FollowCamera::kLookAhead);
  const float full = glm::length(FollowCamera::ideal(hero).position - target);
  // The camera stops 0.05 m before the hit. If the full line were 8 m, it would stand 3.95 m from
  // the target.
  EXPECT_NEAR(glm::length(blocked.position - target), full * 0.5f - 0.05f, 0.02f);
  // The way clear again: back where it was.
  EXPECT_NEAR(camera.follow(hero, 0.1f, {}).position.z, FollowCamera::ideal(hero).position.z, 0.01f);
}

TEST_F(WorldView3DTest, TheLevelCameraMovesInBeforeAWallOfThePhysicsWorld) {
  // The wall is 0.5 thick around z = -4, so it fills -4.25 to -3.75 and stands from the ground to
  // 4 m, between the hero at the origin and the open camera place beyond z = -4.5.
  game.content.addScene("Walled", R"({"objects": [
    {"name": "Hero", "tag": "Player", "components": [{"kind": "HeroController"},
      {"kind": "Collider", "fields": {"shape": "Capsule", "radius": 0.4, "height": 1.8, "center": [0, 0.9, 0]}}]},
    {"name": "Wall", "position": [0, 2, -4], "components": [
      {"kind": "Collider", "fields": {"size": [10, 4, 0.5]}}]}
  ]})");
  load("Walled");
  ViewHero hero{object("Hero").handle(), object("Hero").worldPosition(), 0.0f, false};
  const ViewCamera open = FollowCamera::settled(hero, {});
  const ViewCamera walled = FollowCamera::settled(hero, physicsCameraCast(game.runtime(), hero.object));
  EXPECT_LT(open.position.z, -4.5f);
  EXPECT_GT(walled.position.z, -4.0f + 0.25f) << "before the wall, on the hero's side";
  object("Wall").setActive(false);
  // Steps the game once after the wall is switched off, before the physics world is asked again.
  game.frames(1);
  EXPECT_NEAR(FollowCamera::settled(hero, physicsCameraCast(game.runtime(), hero.object)).position.z,
              open.position.z, 1e-4f);
}

}  // namespace
}  // namespace tervanel::view3d

namespace tervanel::view3d {
namespace {

// A bound model is posed by its object's clips; a death that has played out
// holds its last pose until another clip plays.
TEST_F(WorldView3DTest, ABoundModelHoldsTheLastPoseOfADeathThatPlayedOut) {
  // The clip objects are named Death and Idle like the model's clips further down; the names are
  // what ties a played clip to the model's own.
  game.content.addScene("Posed", R"({"objects": [
    {"name": "Clips", "children": [
      {"name": "Death", "components": [{"kind": "AnimationClip", "fields": {"length": 0.5, "loop": false}}]},
      {"name": "Idle", "components": [{"kind": "AnimationClip", "fields": {"length": 2.0, "loop": true}}]}]},
    {"name": "Wolf", "components": [{"kind": "Animation", "fields": {"clips": ["Clips/Death", "Clips/Idle"]}}]}
  ]})");
  load("Posed");
  models::ModelData model;
  model.name = "wolf";
  model.nodes.push_back(models::Node{});
  model.clips.push_back(models::Clip{"Death", 0.5f, {}});
  model.clips.push_back(models::Clip{"Idle", 2.0f, {}});
  SceneObject& wolf = object("Wolf");
  Animation* animation = wolf.getComponent<Animation>().get();
  ASSERT_NE(animation, nullptr);
  ViewGatherer gatherer;
  // Binds the model to the wolf alone, by address; other objects get none. The items and samples
  // point into this model, so it must stay alive and its clips must not be moved while they are in
  // use.
  gatherer.modelOf = [&](const SceneObject& o) { return &o == &wolf ? &model : nullptr; };
  ViewScene scene;
  auto samples = [&] {
    // Gathering comes before the question, so the samples belong to the current frame. It also
    // lets the gatherer see Death while it plays, before the player stops it.
    gatherer.gather(game.runtime(), nullptr, scene);
    return gatherer.clipSamples(wolf, model);
  };
  EXPECT_TRUE(samples().empty()) << "nothing played yet: the rest pose";
  animation->Play("Death");
  game.frames(10);
  auto now = samples();
  ASSERT_EQ(now.size(), 1u);
  EXPECT_EQ(now[0].clip, &model.clips[0]);
  EXPECT_NEAR(now[0].time, 10.0f / 60.0f, 1e-3f);
  // 50 frames in all are 0.83 s, past the clip's 0.5 s. The held time must be 0.5, the clip's end,
  // and not the time that has gone by.
  game.frames(40);  // past its end: the player has stopped it
  ASSERT_FALSE(animation->IsPlaying("Death"));
  now = samples();
  ASSERT_EQ(now.size(), 1u);
  EXPECT_EQ(now[0].clip, &model.clips[0]);
  EXPECT_FLOAT_EQ(now[0].time, 0.5f);
  EXPECT_FLOAT_EQ(now[0].weight, 1.0f);
  // Drawn with that pose.
  bool posed = false;
  // A non-null pose on the wolf's item shows that the samples reached the drawing and were not
  // merely reported.
  for (const DrawItem& item : scene.items) posed = posed || (item.model == &model && item.pose);
  EXPECT_TRUE(posed);
  animation->Play("Idle");
  game.frames(1);
  now = samples();
  ASSERT_EQ(now.size(), 1u);
  // One sample only: the held death is dropped at once and not blended into the new clip.
  EXPECT_EQ(now[0].clip, &model.clips[1]);
}

}  // namespace
}  // namespace tervanel::view3d

namespace tervanel::view3d {
namespace {

// What happens in a fight shows in the scene: blood where the struck stood,
// a flash on him, and an arrow along its flight.
TEST_F(WorldView3DTest, BloodAHitsFlashAndAnArrowAreInTheScene) {
  game.content.addScene("Fight", R"({"objects": [
    {"name": "Enemy", "tag": "Enemy", "position": [2, 0, 3], "components": [{"kind": "HealthComponent"}]},
    {"name": "Shot", "tag": "Arrow", "position": [0, 1.5, 5], "rotation": [0, 90, 0]}
  ]})");
  load("Fight");
  BloodSplashes blood;
  // The splashes get an update before the blow as well as after it, so they know the enemy unhurt
  // first.
  blood.update(game.runtime());
  ViewGatherer gatherer;
  ViewScene scene;
  auto count = [&](const char* model) {
    return std::count_if(scene.items.begin(), scene.items.end(), [&](const DrawItem& item) {
      return item.model && item.model->name == model;
    });
  };
  auto enemyGlow = [&] {
    for (const DrawItem& item : scene.items) {
      if (item.model && item.model->name == "enemy") return item.emissive;
    }
    // Minus one marks an enemy that is not in the scene, so the checks for zero glow cannot pass
    // for lack of an enemy.
    return glm::vec3(-1.0f);
  };
  gatherer.gather(game.runtime(), &blood, scene);
  EXPECT_EQ(count("sphere"), 0) << "no blood before a hit";
  EXPECT_EQ(enemyGlow(), glm::vec3(0.0f));
  // The arrow points where its object faces: +x after the quarter turn.
  ASSERT_EQ(count("arrow"), 1);
  for (const DrawItem& item : scene.items) {
    if (item.model && item.model->name == "arrow") {
      // The third column is the model's forward axis in the world; a quarter turn about y takes +z
      // to +x.
      EXPECT_NEAR(glm::normalize(glm::vec3(item.transform[2])).x, 1.0f, 1e-4f);
    }
  }

  object("Enemy").getComponent<HealthComponent>()->Damage(10.0f);
  // Splashes are updated before they are handed to the gatherer, so the blow just struck is in
  // this scene. No frame is needed in between.
  blood.update(game.runtime());
  gatherer.gather(game.runtime(), &blood, scene);
  EXPECT_GT(count("sphere"), 0) << "blood at his feet";
  EXPECT_GT(enemyGlow().r, 0.5f) << "the flash of the hit";
  game.frames(40);  // 0.67 s: the flash and the blood are gone
  blood.update(game.runtime());
  gatherer.gather(game.runtime(), &blood, scene);
  EXPECT_EQ(count("sphere"), 0);
  EXPECT_EQ(enemyGlow(), glm::vec3(0.0f));
}

}  // namespace
}  // namespace tervanel::view3d

namespace tervanel::view3d {
namespace {

// A level's hero is drawn as the hero the saved choice names.
TEST_F(WorldView3DTest, ALevelsHeroIsDrawnAsTheChosenHero) {
  struct Case {
    int valdor, zemrin;
    const char* model;
  };
  // Only the value 1 chooses a hero: 2 falls back to Korvan. Where both are 1, Valdor comes before
  // Zemrin.
  const Case cases[] = {{0, 0, "hero_korvan"}, {1, 0, "hero_valdor"}, {0, 1, "hero_zemrin"},
                        {1, 1, "hero_valdor"}, {2, 0, "hero_korvan"}};
  load("Level1");
  const glm::vec3 at = object("Hero").worldPosition();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.model);
    game.runtime().settings().set("Valdor", c.valdor);
    game.runtime().settings().set("Zemrin", c.zemrin);
    EXPECT_EQ(chosenHeroModel(game.runtime().settings()), c.model);
    // A fresh gatherer for each case carries nothing over from the last choice. The level is not
    // loaded again, so the new choice must show by the settings alone.
    ViewGatherer gatherer;
    gatherer.modelOf = contentModels(game.runtime());
    ViewScene scene;
    gatherer.gather(game.runtime(), nullptr, scene);
    int heroes = 0;
    // Looks for all the hero models, not just the expected one, so a second hero drawn on the same
    // spot would raise the count.
    for (const char* name : {"hero_korvan", "hero_valdor", "hero_zemrin"}) {
      for (const DrawItem& item : scene.items) {
        if (!item.model || item.model->name != name) continue;
        ++heroes;
        EXPECT_STREQ(name, c.model);
        EXPECT_LT(glm::length(glm::vec3(item.transform[3]) - at), 0.01f);
      }
    }
    EXPECT_EQ(heroes, 1);
  }
}

// An enemy of a level is hidden by the game as it dies; the view keeps its
// body lying where it fell for a while, then lets it sink away.
TEST_F(WorldView3DTest, AFallenEnemyLiesWhereItFellAfterTheGameHidItThenSinks) {
  load("Level1");
  SceneObject& enemy = object("Enemies/Enemy1");
  // The handle is taken while the enemy is active, since a lookup by path would not find it once
  // the level has hidden it.
  const ObjectHandle handle = enemy.handle();
  ViewGatherer gatherer;
  gatherer.modelOf = contentModels(game.runtime());
  ViewScene scene;
  const glm::vec3 at = enemy.worldPosition();
  // The highest point of the enemy's body drawn near where it stood.
  auto top = [&]() -> std::optional<float> {
    // The same gatherer serves the whole test, because it has to have seen the enemy alive in
    // order to keep the body later.
    gatherer.gather(game.runtime(), nullptr, scene);
    for (const DrawItem& item : scene.items) {
      if (!item.model || item.model->name != "enemy") continue;
      const glm::vec3 place(item.transform[3]);
      // Compares x and z only, so that a sinking body still counts as being in its place.
      if (glm::length(glm::vec2(place.x - at.x, place.z - at.z)) > 0.5f) continue;
      // An item without a pose is measured in the model's rest pose.
      const std::vector<glm::mat4> rest = restPose(*item.model);
      const std::vector<glm::mat4>& pose = item.pose ? *item.pose : rest;
      float highest = -1e9f;
      for (std::size_t n = 0; n < pose.size(); ++n) {
        if (item.model->nodes[n].mesh < 0) continue;
        // Takes the height of the node's origin, not of its vertices, above the place where the
        // enemy stood. Nodes without a mesh are skipped because nothing is drawn there.
        highest = std::max(highest, (item.transform * pose[n])[3].y - at.y);
      }
      return highest;
    }
    return std::nullopt;
  };
  const std::optional<float> standing = top();
  ASSERT_TRUE(standing.has_value());
  EXPECT_GT(*standing, 1.2f);
  enemy.getComponent<HealthComponent>()->Kill();
  game.frames(1);
  ASSERT_FALSE(handle.get()->activeInHierarchy()) << "the level hides its fallen";
  ASSERT_TRUE(top().has_value()) << "drawn after it was hidden";
  game.frames(120);  // 2 s: the death has played out
  const std::optional<float> lying = top();
  ASSERT_TRUE(lying.has_value());
  EXPECT_LT(*lying, 0.7f) << "lying down";
  EXPECT_GT(*lying, -0.1f) << "on the ground, not yet sinking";
  // About 2 s have passed already, so this runs to the middle of the sinking. If lying took 10 s
  // and sinking 2 s, it would be (10 - 2 + 1) * 60 = 540 frames.
  game.frames(static_cast<int>((ViewGatherer::kLieSeconds - 2.0f + ViewGatherer::kSinkSeconds * 0.5f) * 60.0f));
  const std::optional<float> sinking = top();
  ASSERT_TRUE(sinking.has_value());
  EXPECT_LT(*sinking, *lying - 0.2f);
  // A whole sinking time more, from its middle, ends well past the moment the body disappears.
  game.frames(static_cast<int>(ViewGatherer::kSinkSeconds * 60.0f));
  EXPECT_FALSE(top().has_value()) << "gone";
}

}  // namespace
}  // namespace tervanel::view3d

namespace tervanel::view3d {
namespace {

// The gatherer keeps what it learnt of an object's components between
// gathers: a component added or removed in between is seen at the next one.
TEST_F(WorldView3DTest, AGatherSeesComponentsAddedAndRemovedSinceTheLast) {
  game.content.addScene("Lamps", R"({"objects": [
    {"name": "Lamp", "position": [1, 2, 3], "components": [{"kind": "Light", "fields": {"intensity": 0.4}}]},
    {"name": "Post", "position": [-1, 2, 3]}
  ]})");
  load("Lamps");
  ViewGatherer gatherer;
  ViewScene scene;
  auto intensities = [&] {
    std::vector<float> found;
    for (const PointLight& light : scene.lights) found.push_back(light.intensity);
    // Sorted, so the checks do not depend on the order in which the gatherer visits objects.
    std::sort(found.begin(), found.end());
    return found;
  };
  // The first gather lets the gatherer learn that Lamp has a light and Post has none; both facts
  // are then turned round.
  gatherer.gather(game.runtime(), nullptr, scene);
  EXPECT_EQ(intensities(), std::vector<float>{0.4f});

  auto addLight = [&](SceneObject& to, float intensity) {
    const KindInfo* kind = game.runtime().registry().find("Light");
    ASSERT_NE(kind, nullptr);
    // The light is made from its registered kind and added at run time, and the intensity is set
    // afterwards through the reference.
    Ref<Light> light(to.addComponent(kind->create()));
    ASSERT_NE(light.get(), nullptr);
    light->intensity = intensity;
  };
  addLight(object("Post"), 0.7f);
  SceneObject& lamp = object("Lamp");
  // Removal is followed by a frame before the next gather. The old 0.4 must then be gone and only
  // the Post's 0.7 left.
  lamp.world().removeComponent(lamp.getComponent<Light>());
  game.frames(1);
  gatherer.gather(game.runtime(), nullptr, scene);
  EXPECT_EQ(intensities(), std::vector<float>{0.7f});

  // This time no frame runs before the gather, so a light added to an object that had lost its own
  // must be seen straight away.
  addLight(lamp, 0.2f);
  gatherer.gather(game.runtime(), nullptr, scene);
  EXPECT_EQ(intensities(), (std::vector<float>{0.2f, 0.7f}));
}

}  // namespace
}  // namespace tervanel::view3d
