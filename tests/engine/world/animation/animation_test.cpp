/*
 * Plays clips on one Animation component and checks how they advance, wrap, stop and hand over to
 * one another. The fixture loads a small scene from JSON text; the tests then alternate calls on
 * the player with frames of a fixed length and read time, weight and playing from its states. Play
 * and CrossFade take effect on the states at once, while times and fades move as frames run. Fades
 * are also tried at half time scale, which shows that they follow game time. Faults are read back
 * from the runtime's log.
 */
#include "game/platform/animation.h"

#include <gtest/gtest.h>

#include "engine/core/runtime/runtime_fixture.h"
#include "engine/register_kits.h"
#include "game/platform/log.h"

namespace tervanel {
namespace {

using ::tervanel::testing::RuntimeFixture;

// Frames of 1/8 s add up exactly.
constexpr float kFrame = 0.125f;

class AnimationTest : public ::testing::Test, public RuntimeFixture {
 protected:
  AnimationTest() {
    // The kinds are registered before the scene is loaded, because the JSON names them as
    // "AnimationClip" and "Animation".
    registerAnimation(registry);
    // The player refers to its clips by object path, such as "Clips/attack", but the tests ask for
    // them by the last part, "attack".
    content.addScene("Field", R"({"objects":[
      {"name":"Clips","children":[
        {"name":"attack","components":[{"kind":"AnimationClip","fields":{"length":1}}]},
        {"name":"run","components":[{"kind":"AnimationClip","fields":{"length":0.5,"loop":true}}]},
        {"name":"idle","components":[{"kind":"AnimationClip","fields":{"length":2,"loop":true}}]},
        {"name":"flat","components":[{"kind":"AnimationClip","fields":{"length":0}}]}]},
      {"name":"Soldier","components":[{"kind":"Animation","fields":{
        "clips":["Clips/attack","Clips/run","Clips/idle","Clips/flat"]}}]}]})");
    runtime().scenes().loadScene("Field");
    // One frame runs before each test. No clip is playing yet, so it adds nothing to the times
    // checked later.
    frames(1, kFrame);
  }
  Animation& anim() { return *runtime().findFirst<Animation>(); }
  // For clips the player holds. An unknown name gives a null state, so tests of that case call
  // anim().state() themselves.
  const AnimationState& state(const char* name) { return *anim().state(name); }
  // Counts all log lines, of whatever level, so tests compare it with a count taken earlier.
  std::size_t errors() { return runtime().log().lines().size(); }
};

TEST_F(AnimationTest, AClipThatDoesNotLoopStopsAtItsEndAndPlaysAgainFromTheStart) {
  anim().Play("attack");
  // 7 frames of 0.125 s make 0.875, still short of the length of 1. The next frame reaches 1.0,
  // where the clip stops and its time goes back to 0.
  frames(7, kFrame);
  EXPECT_TRUE(anim().IsPlaying("attack"));
  EXPECT_FLOAT_EQ(state("attack").time, 0.875f);
  EXPECT_FLOAT_EQ(state("attack").length, 1.0f);
  frames(1, kFrame);
  EXPECT_FALSE(anim().IsPlaying("attack"));
  EXPECT_FALSE(anim().isPlaying());
  EXPECT_EQ(state("attack").time, 0.0f);
  anim().Play("attack");
  frames(2, kFrame);
  EXPECT_FLOAT_EQ(state("attack").time, 0.25f);
}

TEST_F(AnimationTest, PlayingAClipThatIsPlayingContinuesAndStopsTheOthers) {
  anim().Play("run");
  anim().Play("attack");
  // No frame has run since Play, so the other clip is stopped and its weight cleared inside the
  // call itself.
  EXPECT_FALSE(anim().IsPlaying("run"));
  EXPECT_EQ(state("run").weight, 0.0f);
  frames(4, kFrame);
  anim().Play("attack");
  EXPECT_FLOAT_EQ(state("attack").time, 0.5f);
  EXPECT_EQ(state("attack").weight, 1.0f);
  anim().CrossFade("attack");  // a cross-fade to it does not rewind either
  frames(1, kFrame);
  EXPECT_FLOAT_EQ(state("attack").time, 0.625f);
}

TEST_F(AnimationTest, ALoopingClipWrapsAround) {
  anim().Play("run");
  // 5 frames make 0.625 s; less one length of 0.5 that leaves 0.125.
  frames(5, kFrame);
  EXPECT_TRUE(anim().IsPlaying("run"));
  EXPECT_FLOAT_EQ(state("run").time, 0.125f);
}

struct FadeCase {
  const char* name;
  float timeScale;
  // Half the fade is 0.25 s of game time, and a frame brings 0.125 s times the scale: 2 frames at
  // scale 1, 4 at scale 0.5.
  int framesToHalf;  // of kFrame real seconds, for a 0.5 s fade
};

// googletest finds this by argument lookup, so it has to stay in the namespace of FadeCase.
// Without it a failing case would be printed as raw bytes.
void PrintTo(const FadeCase& c, std::ostream* out) {
  *out << c.name;
}

class CrossFadeTest : public AnimationTest, public ::testing::WithParamInterface<FadeCase> {};

TEST_P(CrossFadeTest, WeightsMoveOverTheFadeInGameTimeAndTheOldClipStops) {
  const FadeCase& c = GetParam();
  anim().Play("idle");
  frames(2, kFrame);
  // The scale is set after idle's first two frames, so these add 0.25 s in both cases and the sum
  // checked below holds for each.
  runtime().setTimeScale(c.timeScale);
  anim().CrossFade("run", 0.5f);
  EXPECT_EQ(state("run").time, 0.0f);
  EXPECT_EQ(state("run").weight, 0.0f);
  frames(c.framesToHalf, kFrame);
  EXPECT_FLOAT_EQ(state("run").weight, 0.5f);
  EXPECT_FLOAT_EQ(state("idle").weight, 0.5f);
  EXPECT_TRUE(anim().IsPlaying("idle"));
  EXPECT_FLOAT_EQ(state("idle").time, 0.25f + 0.25f);  // it kept running while fading out
  frames(c.framesToHalf, kFrame);
  EXPECT_FALSE(anim().IsPlaying("idle"));
  EXPECT_EQ(state("idle").weight, 0.0f);
  EXPECT_EQ(state("run").weight, 1.0f);
  EXPECT_TRUE(anim().IsPlaying("run"));
}

// The last argument turns the case name into the end of the test name, so names must be unique and
// made of letters and digits.
INSTANTIATE_TEST_SUITE_P(TimeScales, CrossFadeTest,
                         ::testing::Values(FadeCase{"normal", 1.0f, 2}, FadeCase{"half", 0.5f, 4}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnimationTest, NothingMovesWhileTheGameIsFrozen) {
  anim().Play("idle");
  anim().CrossFade("attack", 0.5f);
  frames(2, kFrame);
  // A copy, not a reference: the live state may change during the frames that follow, and the
  // comparison needs the old values.
  const AnimationState before = state("attack");
  runtime().setTimeScale(0.0f);
  frames(100, kFrame);
  EXPECT_EQ(state("attack").time, before.time);
  EXPECT_EQ(state("attack").weight, before.weight);
  EXPECT_FLOAT_EQ(state("idle").weight, 0.5f);
  runtime().setTimeScale(1.0f);
  // The fade was half done when time stopped. These two frames bring the other 0.25 s, so it ends
  // and idle stops, which shows that the freeze neither lost nor added progress.
  frames(2, kFrame);
  EXPECT_FALSE(anim().IsPlaying("idle"));
}

TEST_F(AnimationTest, AClipThePlayerDoesNotHoldWritesOneLineAndChangesNothing) {
  anim().Play("run");
  frames(1, kFrame);
  const std::size_t before = errors();
  anim().Play("swim");
  EXPECT_EQ(errors(), before + 1);
  EXPECT_EQ(runtime().log().count(LogLevel::Error,
                                  "The Animation on Soldier has no clip \"swim\": nothing played."),
            1u);
  anim().CrossFade("swim");
  EXPECT_EQ(errors(), before + 2);
  EXPECT_TRUE(anim().IsPlaying("run"));
  EXPECT_EQ(state("run").weight, 1.0f);
  EXPECT_EQ(anim().state("swim"), nullptr);
  EXPECT_FALSE(anim().IsPlaying("swim"));
  EXPECT_EQ(errors(), before + 2);  // asking about it is no fault
}

TEST_F(AnimationTest, StatesOfHeldClipsReadAtRestAndStayPut) {
  const AnimationState* idle = anim().state("idle");
  ASSERT_NE(idle, nullptr);
  EXPECT_FALSE(idle->playing);
  EXPECT_FLOAT_EQ(idle->length, 2.0f);
  EXPECT_TRUE(idle->loop);
  anim().Play("attack");  // makes another state
  anim().Play("run");
  // The address must stay the same while other clips start, so that a caller may keep a pointer to
  // a state.
  EXPECT_EQ(anim().state("idle"), idle);
}

TEST_F(AnimationTest, AClipOfNoLengthIsReportedAndStopsAtOnce) {
  anim().Play("flat");
  EXPECT_EQ(runtime().log().count(LogLevel::Error,
                                  "The animation clip \"flat\" has no length: it stops as soon as "
                                  "it plays."),
            1u);
  // The fault is logged by Play itself, before this frame. The clip is required to have stopped
  // once the frame has run.
  frames(1, kFrame);
  EXPECT_FALSE(anim().IsPlaying("flat"));
}

}  // namespace
}  // namespace tervanel
