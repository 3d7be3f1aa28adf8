#include "game/world/torch_glow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <ostream>

#include "game/world/ambience_fixture.h"

namespace tervanel {
namespace {

using ::tervanel::testing::AmbienceFixture;

constexpr const char* kGlow = "_EmissionColor";

void expectNear(glm::vec3 actual, glm::vec3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f);
  EXPECT_NEAR(actual.y, expected.y, 1e-4f);
  EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

class TorchGlowTest : public ::testing::Test, public AmbienceFixture {
 protected:
  Material& ownMaterial(std::string_view path, std::size_t index = 0) {
    return component<Renderer>(path).materials().at(index);
  }
  Light& lightAt(std::string_view path) { return component<Light>(path); }
};

// In hierarchy order (depth first): Torch, Handle, Handle/Inner, Spare
// (hidden), Lamp, fx_fire, After, Lamp2. The search for the flame examines
// the materials of Torch, Handle and Inner; Inner's is the last glowing one.
constexpr const char* kTorch = R"({"objects":[
  {"name":"Torch","position":[0,0,0],
   "components":[{"kind":"Renderer","fields":{"materials":["mat_torch_01_a"]}},
                 {"kind":"twinkle"}],
   "children":[
    {"name":"Handle","components":[{"kind":"Renderer","fields":{"materials":["mat_torch_01_b"]}}],
     "children":[{"name":"Inner","components":[
       {"kind":"Renderer","fields":{"materials":["mat_torch_01_c","wood"]}}]}]},
    {"name":"Spare","active":false,"components":[{"kind":"Light","fields":{"intensity":9}}]},
    {"name":"Lamp","position":[0,3,0],"components":[{"kind":"Light","fields":{"intensity":0.4}}]},
    {"name":"fx_fire","position":[0,1,0],"components":[
      {"kind":"Renderer","fields":{"materials":["mat_torch_01_fire"],
        "boundsCenter":[0,0.25,0],"boundsSize":[0.3,0.5,0.3]}}]},
    {"name":"After","components":[{"kind":"Renderer","fields":{"materials":["mat_torch_01_late"]}}]},
    {"name":"Lamp2","components":[{"kind":"Light","fields":{"intensity":0.7}}]}]},
  {"name":"OtherTorch","components":[{"kind":"Renderer","fields":{"materials":["mat_torch_01_c"]}}]}]})";

TEST_F(TorchGlowTest, TheLightDriftsToTheFlameAndBrightensWithItsSize) {
  load(kTorch);
  frames(1);
  const float size = std::sqrt(0.3f * 0.3f + 0.5f * 0.5f + 0.3f * 0.3f);
  // The flame's box is centred at (0, 1.25, 0).
  expectNear(at("Torch/Lamp")->worldPosition(), {0, 0.7f * 3 + 0.3f * 1.25f, 0});
  EXPECT_NEAR(lightAt("Torch/Lamp").intensity, 0.4f + size, 1e-5f);

  // The flame grows and moves: the light follows from where it is now, and
  // its intensity is the start one plus the new size.
  Renderer& flame = component<Renderer>("Torch/fx_fire");
  flame.boundsSize = {0.6f, 1.0f, 0.6f};
  at("Torch/fx_fire")->transform().position = {2, 1, 0};
  frames(1);
  const float grown = std::sqrt(0.36f + 1.0f + 0.36f);
  expectNear(at("Torch/Lamp")->worldPosition(),
             {0.3f * 2, 0.7f * (0.7f * 3 + 0.3f * 1.25f) + 0.3f * 1.25f, 0});
  EXPECT_NEAR(lightAt("Torch/Lamp").intensity, 0.4f + grown, 1e-5f);
  const float m = grown / 3 + 2.3f;
  const glm::vec4 glow = ownMaterial("Torch/Handle/Inner").color(kGlow);
  EXPECT_NEAR(glow.r, m, 1e-5f);
  EXPECT_EQ(glow, glm::vec4(glow.r));

  // The hidden light, the later one and the untouched ones keep their values.
  EXPECT_EQ(lightAt("Torch/Spare").intensity, 9.0f);
  EXPECT_EQ(lightAt("Torch/Lamp2").intensity, 0.7f);
}

TEST_F(TorchGlowTest, OnlyTheLastGlowingMaterialBeforeTheFlameGlowsAndOnlyOnItsRenderer) {
  load(kTorch);
  frames(2);
  EXPECT_TRUE(ownMaterial("Torch/Handle/Inner").hasColor(kGlow));
  EXPECT_FALSE(ownMaterial("Torch/Handle/Inner", 1).hasColor(kGlow));  // "wood"
  // Earlier matches were replaced; the flame's own and later ones were never examined.
  for (const char* path : {"Torch", "Torch/Handle", "Torch/fx_fire", "Torch/After"}) {
    EXPECT_FALSE(ownMaterial(path).hasColor(kGlow)) << path;
  }
  // The material of that name shared by the run, and another torch's copy, stay dark.
  EXPECT_FALSE(component<Renderer>("OtherTorch").sharedMaterials().at(0)->hasColor(kGlow));
  EXPECT_FALSE(ownMaterial("OtherTorch").hasColor(kGlow));
}

// Torches that lack a piece at start: the lamp sits at Torch/Holder/Lamp.
struct MissingPieceCase {
  const char* name;
  const char* torchMaterial;  // one beginning "mat_torch_01" glows
  const char* flameName;      // only "fx_fire" is the flame
  bool flameShown;
  bool lampShown;
  bool lightChanges;
  bool glows;
};

void PrintTo(const MissingPieceCase& c, std::ostream* out) {
  *out << c.name;
}

std::string torchScene(const MissingPieceCase& c) {
  auto flag = [](bool value) { return std::string(value ? "true" : "false"); };
  return std::string(R"({"objects":[{"name":"Torch","components":[
      {"kind":"Renderer","fields":{"materials":[")") +
         c.torchMaterial + R"("]}},{"kind":"twinkle"}],"children":[
      {"name":"Holder","active":)" +
         flag(c.lampShown) + R"(,"children":[{"name":"Lamp","position":[0,3,0],
        "components":[{"kind":"Light","fields":{"intensity":0.4}}]}]},
      {"name":")" +
         c.flameName + R"(","active":)" + flag(c.flameShown) +
         R"(,"components":[{"kind":"Renderer"}]}]}]})";
}

class TorchGlowMissingPieceTest : public ::testing::TestWithParam<MissingPieceCase>,
                                  public AmbienceFixture {};

TEST_P(TorchGlowMissingPieceTest, DoesOnlyWhatItsPiecesAllow) {
  const MissingPieceCase& c = GetParam();
  load(torchScene(c));
  frames(3);
  ObjectHandle lamp = at("Torch/Holder/Lamp");
  const bool lightChanged =
      lamp->getComponent<Light>()->intensity != 0.4f || lamp->worldPosition() != glm::vec3(0, 3, 0);
  EXPECT_EQ(lightChanged, c.lightChanges);
  EXPECT_EQ(component<Renderer>("Torch").materials().at(0).hasColor(kGlow), c.glows);
}

INSTANTIATE_TEST_SUITE_P(
    Torches, TorchGlowMissingPieceTest,
    ::testing::Values(
        MissingPieceCase{"Whole", "mat_torch_01", "fx_fire", true, true, true, true},
        MissingPieceCase{"NoFlame", "mat_torch_01", "fx_flame", true, true, false, false},
        MissingPieceCase{"FlameHidden", "mat_torch_01", "fx_fire", false, true, false, false},
        MissingPieceCase{"NoActiveLight", "mat_torch_01", "fx_fire", true, false, false, true},
        MissingPieceCase{"NoGlowingMaterial", "mat_torch_02", "fx_fire", true, true, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TorchGlowTest, AFlameAddedAfterStartIsNotPickedUp) {
  load(R"({"objects":[{"name":"Torch","components":[{"kind":"twinkle"}],
    "children":[{"name":"Lamp","position":[0,3,0],"components":[{"kind":"Light","fields":{"intensity":0.4}}]}]}]})");
  frames(1);
  ObjectHandle flame = runtime().createObject("fx_fire", at("Torch"));
  flame->addComponent<Renderer>();
  frames(3);
  EXPECT_EQ(lightAt("Torch/Lamp").intensity, 0.4f);
  expectNear(at("Torch/Lamp")->worldPosition(), {0, 3, 0});
}

}  // namespace
}  // namespace tervanel
