// The distance watch: its two events at every check, 3 s after start and then
// every 0.35 s, with both limits inclusive and the far event first.

#include "game/world/distance_watch.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "game/game_fixture.h"
#include "game/platform/scene_object.h"

namespace tervanel {
namespace {

// Notes the events it is bound to, with the game time; `Pull` also brings the
// follower next to the object it follows.
class EventNotes : public Component {
 public:
  // The two lists run in parallel: note() appends to both, so times[i] is the game time at which
  // notes[i] was raised.
  std::vector<std::string> notes;
  std::vector<double> times;
  // Both handles are filled in by watch(), and Pull is the operation that reads them, so it must
  // not be bound before they are set.
  ObjectHandle following;
  ObjectHandle follower;

  void Far() { note("far"); }
  void Near() { note("near"); }
  void Pull() {
    note("far");
    // Half a metre is under the near limit of 2 that the Pull test uses, so a distance measured
    // after this move also calls for the near event.
    follower->setWorldPosition(following->worldPosition() + glm::vec3(0.5f, 0.0f, 0.0f));
  }

 private:
  void note(const char* what) {
    notes.emplace_back(what);
    times.push_back(world().gameTime());
  }
};

class DistanceWatchTest : public ::testing::Test, public testing::GameFixture {
 protected:
  // The operations are registered under names because the bindings made in watch() carry the
  // operation as a string.
  DistanceWatchTest() {
    registry.kind<EventNotes>("EventNotes")
        .operation("Far", &EventNotes::Far)
        .operation("Near", &EventNotes::Near)
        .operation("Pull", &EventNotes::Pull);
  }

  // Two objects `apart` metres apart along x, watched with these limits.
  DistanceWatch& watch(int minDist, int maxDist, float apart, const char* farOperation = "Far") {
    following_ = runtime().createObject("Following");
    follower_ = runtime().createObject("Follower");
    follower_->transform().position = {apart, 0.0f, 0.0f};
    notes_ = Ref<EventNotes>(
        runtime().createObject("Notes")->addComponent(std::make_unique<EventNotes>()));
    notes_->following = following_;
    notes_->follower = follower_;
    Ref<DistanceWatch> watch = runtime().createObject("Watch")->addComponent<DistanceWatch>();
    watch->followedObject = following_;
    watch->followerObject = follower_;
    watch->minDistance = minDist;
    watch->maxDistance = maxDist;
    // The far operation can be swapped for "Pull", while the near event is bound to "Near" in
    // every test.
    watch->onTooFar.bindings.push_back({notes_, farOperation, {}, false});
    watch->onTooClose.bindings.push_back({notes_, "Near", {}, false});
    return *watch;
  }
  // Runs until just after the first check, at 3 s.
  void firstCheck() {
    while (runtime().gameTime() < 3.01) runtime().frame(0.01f);
  }
  EventNotes& notes() { return *notes_; }

  ObjectHandle following_;
  ObjectHandle follower_;
  Ref<EventNotes> notes_;
};

// `raised` holds the exact sequence expected from one check, so it tests the order of the events
// as well as their presence.
struct LimitCase {
  const char* name;
  int minDist;
  int maxDist;
  float apart;
  std::vector<std::string> raised;
};
// GoogleTest uses this to print a failing parameter by its case name.
void PrintTo(const LimitCase& c, std::ostream* out) {
  *out << c.name;
}

class DistanceWatchLimitTest : public DistanceWatchTest,
                               public ::testing::WithParamInterface<LimitCase> {};

// The run stops just after 3.01 s and the next check is due at 3.35 s, so the notes hold the
// events of a single check.
TEST_P(DistanceWatchLimitTest, RaisesTheFarEventFirstThenTheNearOneWithBothLimitsInclusive) {
  const LimitCase& c = GetParam();
  watch(c.minDist, c.maxDist, c.apart);
  firstCheck();
  EXPECT_EQ(notes().notes, c.raised);
}

// With limits 2 and 10 a distance can meet one condition at most. Crossed limits 10 and 5 make
// both hold between 5 and 10: at 7, 7 >= 5 raises far and 7 <= 10 raises near. At 12 only the far
// condition is left.
INSTANTIATE_TEST_SUITE_P(Limits, DistanceWatchLimitTest,
                         ::testing::Values(LimitCase{"Between", 2, 10, 5.0f, {}},
                                           LimitCase{"AtMaxDist", 2, 10, 10.0f, {"far"}},
                                           LimitCase{"BeyondMaxDist", 2, 10, 30.0f, {"far"}},
                                           LimitCase{"AtMinDist", 2, 10, 2.0f, {"near"}},
                                           LimitCase{"Together", 2, 10, 0.0f, {"near"}},
                                           LimitCase{"LimitsCrossed", 10, 5, 7.0f, {"far", "near"}},
                                           LimitCase{"LimitsEqual", 5, 5, 5.0f, {"far", "near"}},
                                           LimitCase{
                                               "LimitsCrossedOutside", 10, 5, 12.0f, {"far"}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DistanceWatchTest, ChecksThreeSecondsAfterStartThenEveryThirtyFiveHundredths) {
  // At 20 m, beyond the limit of 10, each check raises exactly one far event, so the recorded
  // times are the times of the checks.
  watch(2, 10, 20.0f);
  while (runtime().gameTime() < 5.0) runtime().frame(0.01f);
  // The values are 3 + 0.35 * i. The seventh would be 5.1 s, after the loop has ended, so an extra
  // or a lost check shows up in the size.
  const std::vector<double> expected = {3.0, 3.35, 3.7, 4.05, 4.4, 4.75};
  ASSERT_EQ(notes().times.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    // A check runs in the first frame that reaches its due time, so it may be up to one 0.01 s
    // frame late; 1e-6 absorbs rounding in the summed clock.
    EXPECT_GE(notes().times[i], expected[i] - 1e-6) << i;
    EXPECT_LT(notes().times[i], expected[i] + 0.01 + 1e-6) << i;
  }
}

TEST_F(DistanceWatchTest, MeasuresAgainAfterTheFarEvent) {
  watch(2, 10, 20.0f, "Pull");  // the far event brings the follower close
  firstCheck();
  // The starting distance of 20 m could never raise "near" with a limit of 2; it appears because
  // the distance is taken again once Pull has left 0.5 m.
  EXPECT_EQ(notes().notes, (std::vector<std::string>{"far", "near"}));
}

TEST_F(DistanceWatchTest, DoesNothingWhileEitherObjectIsMissing) {
  DistanceWatch& w = watch(100, 0, 1.0f);  // any distance would raise both
  runtime().removeObject(follower_);
  firstCheck();
  EXPECT_TRUE(notes().notes.empty());
  // Now the opposite half is missing: the follower exists and the followed object is empty.
  w.followerObject = following_;
  w.followedObject = {};
  // One frame as long as the interval lets a check fall due without stepping through it in small
  // frames.
  runtime().frame(0.35f);
  EXPECT_TRUE(notes().notes.empty());
  // Both fields now name the same object, so the distance is 0, which meets 0 >= 0 and 0 <= 100.
  // The two events also prove that the earlier checks without an object did not stop the watch.
  w.followedObject = following_;
  runtime().frame(0.35f);
  EXPECT_EQ(notes().notes, (std::vector<std::string>{"far", "near"}));
}

TEST(DistanceWatchDistance, IsTheStraightLineInThreeDimensions) {
  // The differences are 3, 4 and 12, and 9 + 16 + 144 = 169 = 13 squared. Leaving out any axis
  // would give another result.
  EXPECT_FLOAT_EQ(DistanceWatch::Distance({1, 2, 3}, {4, 6, 15}), 13.0f);
  EXPECT_FLOAT_EQ(DistanceWatch::Distance({-1, -1, -1}, {-1, -1, -1}), 0.0f);
}

}  // namespace
}  // namespace tervanel
