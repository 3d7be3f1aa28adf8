/*
 * Loads small JSON scenes into a running runtime and checks what renderers, lights and the flame
 * effect make of them. Each scene goes in under one name, is loaded and run for a frame, and the
 * tests then read its components back by object path. The flame tests sample the renderer's box
 * once per frame, so the effect is judged by its visible result alone. A scene names its
 * components by kind, so those kinds are registered in the fixture's constructor, before a test
 * can load anything.
 */
#include "game/platform/renderer.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "engine/core/runtime/runtime_fixture.h"
#include "engine/register_kits.h"
#include "engine/world/render/renderer.h"
#include "game/platform/light.h"
#include "game/platform/log.h"

namespace tervanel {
namespace {

using ::tervanel::testing::RuntimeFixture;

void expectNear(glm::vec3 actual, glm::vec3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f);
  EXPECT_NEAR(actual.y, expected.y, 1e-4f);
  EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

class RendererTest : public ::testing::Test, public RuntimeFixture {
 protected:
  RendererTest() {
    registerRenderers(registry);
    registerLights(registry);
  }
  void load(const std::string& json) {
    content.addScene("Torch", json);
    runtime().scenes().loadScene("Torch");
    frames(1);
  }
  // Dereferences both lookups unchecked, so the path must name an object that carries a Renderer.
  Renderer& rendererAt(std::string_view path) {
    return *runtime().findObjectAnywhere(path)->getComponent<Renderer>();
  }
};

TEST_F(RendererTest, TheWorldBoxFollowsTheObjectAndItsParentsTurnedAndScaled) {
  load(R"({"objects":[{"name":"Holder","position":[10,0,0],"rotation":[0,90,0],"scale":[2,2,2],
      "children":[{"name":"Fire","position":[1,0,0],"components":[
        {"kind":"Renderer","fields":{"boundsCenter":[0,1,0],"boundsSize":[2,4,6]}}]}]}]})");
  // In the Holder's space the box centre is (1,1,0): doubled it is (2,2,0), turned (0,2,-2), and
  // moved by the Holder's position (10,2,-2).
  const Bounds box = rendererAt("Holder/Fire").bounds();
  // A quarter turn about y takes local +x to world -z; the scale doubles the reach.
  expectNear(box.center, {10.0f, 2.0f, -2.0f});
  // Twice (2,4,6) is (4,8,12); the box stays aligned to the world axes, so the quarter turn swaps
  // x and z.
  expectNear(box.size, {12.0f, 8.0f, 4.0f});
  expectNear(box.min(), {4.0f, -2.0f, -4.0f});
}

TEST_F(RendererTest, EachRendererChangesOnlyItsOwnCopiesOfTheSharedMaterials) {
  load(R"({"objects":[
      {"name":"A","components":[{"kind":"Renderer","fields":{"materials":["stone","mat_torch_01"]}}]},
      {"name":"B","components":[{"kind":"Renderer","fields":{"materials":["mat_torch_01"]}}]}]})");
  Renderer& a = rendererAt("A");
  Renderer& b = rendererAt("B");
  ASSERT_EQ(a.sharedMaterials().size(), 2u);
  EXPECT_EQ(a.sharedMaterials()[1], b.sharedMaterials()[0]);  // one material of that name
  a.sharedMaterials()[1]->setColor("_Color", {1, 0, 0, 1});   // before any copy: seen by both

  // The first call makes the copies, so they carry the red just set on the shared material.
  std::vector<Material>& own = a.materials();
  ASSERT_EQ(own.size(), 2u);
  EXPECT_EQ(own[0].name(), "stone");
  EXPECT_EQ(own[1].name(), "mat_torch_01");
  EXPECT_EQ(own[1].color("_Color"), glm::vec4(1, 0, 0, 1));
  own[1].setColor("_EmissionColor", glm::vec4(2.5f));

  EXPECT_EQ(a.materials()[1].color("_EmissionColor"), glm::vec4(2.5f));  // the same copies again
  // B's copies are first made here, after A's change, and still come out without the emission
  // colour because A wrote to its own copy.
  EXPECT_FALSE(b.materials()[0].hasColor("_EmissionColor"));
  EXPECT_FALSE(b.sharedMaterials()[0]->hasColor("_EmissionColor"));
  // A colour that was never set reads as zero; hasColor is what tells missing from black.
  EXPECT_EQ(b.materials()[0].color("_EmissionColor"), glm::vec4(0.0f));
  EXPECT_EQ(b.materials()[0].color("_Color"), glm::vec4(1, 0, 0, 1));
}

constexpr const char* kFire = R"({"objects":[{"name":"fx_fire","position":[0,3,0],"components":[
    {"kind":"Renderer","fields":{"boundsCenter":[0,0.5,0],"boundsSize":[0.5,1,0.5]}},
    {"kind":"FireEffect","fields":{"flicker":0.3,"speed":3,"seed":7}}]}]})";

// The fire's box after each of `count` frames of `runtime`.
std::vector<Bounds> flameOver(Runtime& runtime, int count) {
  std::vector<Bounds> seen;
  for (int i = 0; i < count; ++i) {
    runtime.frame(1.0f / 60.0f);
    seen.push_back(runtime.findActiveObject("fx_fire")->getComponent<Renderer>()->bounds());
  }
  return seen;
}

class FireEffectTest : public RendererTest {
 protected:
  std::vector<Bounds> run(int count) { return flameOver(runtime(), count); }
};

TEST_F(FireEffectTest, TheFlameMovesWithinItsFlickerOnItsBaseTheSameInEveryRun) {
  load(kFire);
  const std::vector<Bounds> first = run(120);
  // Both start values lie outside 0.7 to 1.3, so the first box replaces them.
  float lowest = 10.0f;
  float highest = 0.0f;
  for (const Bounds& box : first) {
    EXPECT_NEAR(box.min().y, 3.0f, 1e-4f);  // it grows upwards from its base
    // The authored height is 1 and the flicker 0.3, hence 0.7 to 1.3.
    EXPECT_GE(box.size.y, 0.7f - 1e-4f);
    EXPECT_LE(box.size.y, 1.3f + 1e-4f);
    lowest = std::min(lowest, box.size.y);
    highest = std::max(highest, box.size.y);
  }
  EXPECT_GT(highest - lowest, 0.05f);  // it does flicker

  StandIns otherStandIns;
  // Shares the registry and the content with the first runtime, so the scene that load added can
  // be loaded here by name.
  Runtime other(registry, content,
                otherStandIns.fill(RuntimeServices{&stores.plain(), &stores.secure()}));
  other.setSeed(99);  // the flame does not draw from the random numbers
  other.scenes().loadScene("Torch");
  // load already ran one frame of the first runtime; without one here the two series would be a
  // frame apart.
  other.frame(1.0f / 60.0f);
  const std::vector<Bounds> second = flameOver(other, 120);
  for (std::size_t i = 0; i < first.size(); ++i) {
    // Exact equality, not nearness: the motion has to repeat to the last bit.
    ASSERT_EQ(second[i].size, first[i].size) << "frame " << i;
    ASSERT_EQ(second[i].center, first[i].center) << "frame " << i;
  }
}

TEST_F(FireEffectTest, NothingMovesWhileTheGameIsFrozen) {
  load(kFire);
  frames(30);
  runtime().setTimeScale(0.0f);
  // The reference is taken after a first frozen frame, and sixty more must leave it unchanged.
  const Bounds held = run(1).back();
  for (const Bounds& box : run(60)) EXPECT_EQ(box.size, held.size);
}

TEST_F(FireEffectTest, WithoutARendererItSaysSoAndStaysStill) {
  load(R"({"objects":[{"name":"Smoke","components":[{"kind":"FireEffect"}]}]})");
  // Many frames pass but the error is expected once, so it must not be repeated per frame.
  frames(10);
  EXPECT_EQ(runtime().log().count(
                LogLevel::Error,
                "The FireEffect on Smoke has no Renderer on its object: it stays still."),
            1u);
}

TEST_F(RendererTest, LightsAndRenderersAreActiveOnlyEnabledOnAShownObject) {
  load(R"({"objects":[{"name":"Torch","components":[
      {"kind":"Light","fields":{"intensity":2.5}},{"kind":"Renderer"}]}]})");
  ObjectHandle torch = runtime().findActiveObject("Torch");
  Light& light = *torch->getComponent<Light>();
  EXPECT_EQ(light.intensity, 2.5f);
  EXPECT_TRUE(light.active());
  light.setEnabled(false);
  EXPECT_FALSE(light.active());
  // Enabled again, so that hiding the object is the one reason left for the light to be inactive.
  light.setEnabled(true);
  torch->setActive(false);
  EXPECT_FALSE(light.active());
  EXPECT_FALSE(torch->getComponent<Renderer>()->active());
}

}  // namespace
}  // namespace tervanel
