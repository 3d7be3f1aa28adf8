#include "engine/world/models/clip_player.h"

#include <gtest/gtest.h>

#include "engine/core/runtime/runtime_fixture.h"
#include "engine/register_kits.h"
#include "game/platform/animation.h"

namespace tervanel::models {
namespace {

using ::tervanel::testing::RuntimeFixture;

constexpr float kFrame = 0.125f;

// A model whose clips the scene's player names: "fall" is twice as long in
// the model as in the scene; "walk" loops; the scene's "wave" is not in it.
ModelData walker() {
  ModelData model;
  model.nodes.resize(1);
  const auto clip = [](const char* name, float length) {
    return Clip{name, length, {Channel{0, ChannelPath::Translation, {0.0f, length}, {{0, 0, 0, 0}, {0, 1, 0, 0}}}}};
  };
  model.clips = {clip("fall", 2.0f), clip("walk", 0.5f)};
  return model;
}

class ClipPlayerTest : public ::testing::Test, public RuntimeFixture {
 protected:
  ClipPlayerTest() {
    registerAnimation(registry);
    content.addScene("Field", R"({"objects":[
      {"name":"Clips","children":[
        {"name":"fall","components":[{"kind":"AnimationClip","fields":{"length":1}}]},
        {"name":"walk","components":[{"kind":"AnimationClip","fields":{"length":0.5,"loop":true}}]},
        {"name":"wave","components":[{"kind":"AnimationClip","fields":{"length":1,"loop":true}}]}]},
      {"name":"Soldier","components":[{"kind":"Animation","fields":{
        "clips":["Clips/fall","Clips/walk","Clips/wave"]}}]}]})");
    runtime().scenes().loadScene("Field");
    frames(1, kFrame);
  }
  Animation& anim() { return *runtime().findFirst<Animation>(); }
  // Frames as a renderer draws them: the samples taken after each one.
  void drawnFrames(int n) {
    for (int i = 0; i < n; ++i) {
      frames(1, kFrame);
      player.samples(model, anim());
    }
  }
  std::vector<ClipSample> samples() {
    const auto shown = player.samples(model, anim());
    return {shown.begin(), shown.end()};
  }

  ModelData model = walker();
  ClipPlayer player;
};

TEST_F(ClipPlayerTest, NothingPlayedIsTheRestPose) {
  EXPECT_TRUE(samples().empty());
  anim().Play("wave");  // the model lacks it
  frames(1, kFrame);
  EXPECT_TRUE(samples().empty());
}

TEST_F(ClipPlayerTest, PlayingClipsWithTheirTimesAndWeights) {
  anim().Play("walk");
  frames(2, kFrame);
  auto shown = samples();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].clip, model.findClip("walk"));
  EXPECT_FLOAT_EQ(shown[0].time, 0.25f);
  EXPECT_FLOAT_EQ(shown[0].weight, 1.0f);
  // Half way through a cross-fade of 0.5 s, both at half weight; the scene's
  // second of "fall" is the model's two.
  anim().CrossFade("fall", 0.5f);
  frames(2, kFrame);
  shown = samples();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].clip, model.findClip("fall"));
  EXPECT_FLOAT_EQ(shown[0].time, 0.5f);
  EXPECT_FLOAT_EQ(shown[0].weight, 0.5f);
  EXPECT_FLOAT_EQ(shown[1].weight, 0.5f);
}

TEST_F(ClipPlayerTest, AClipThatRanOutIsHeldAtItsEndUntilALoopPlays) {
  anim().Play("fall");
  drawnFrames(9);  // past its one second: the player stopped it
  ASSERT_FALSE(anim().isPlaying());
  auto shown = samples();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].clip, model.findClip("fall"));
  EXPECT_FLOAT_EQ(shown[0].time, 2.0f);
  EXPECT_EQ(player.held(), "fall");
  // It stays down frame after frame.
  drawnFrames(8);
  EXPECT_EQ(samples().size(), 1u);
  anim().Play("walk");
  drawnFrames(1);
  shown = samples();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].clip, model.findClip("walk"));
  anim().Stop();
  EXPECT_TRUE(samples().empty());
}

}  // namespace
}  // namespace tervanel::models
