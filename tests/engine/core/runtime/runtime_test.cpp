/*
 * Pins down the order and timing that game components may rely on: life steps, frame and physics
 * steps, calls scheduled by name, sequences, removal, systems and searches. Most tests add
 * recording components, advance a set number of frames and compare the shared journal entry by
 * entry, so a changed order fails as surely as a lost call. The first frame runs at game time 0,
 * which means that frame n of 1/60 s sees the time (n - 1)/60; the frame counts throughout are
 * chosen around that. Each test has its own fixture and so its own runtime.
 */
#include "engine/core/runtime/runtime.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/runtime/runtime_fixture.h"

namespace tervanel {
namespace {

using ::tervanel::testing::Recorder;
using ::tervanel::testing::RuntimeFixture;
using Strings = std::vector<std::string>;

class RuntimeTest : public ::testing::Test, public RuntimeFixture {};

TEST_F(RuntimeTest, StepsRunLoadEnableStartThenFrames) {
  addRecorder("a");
  // Load and enable have run by the time the component is added; only start waits for a frame.
  EXPECT_EQ(events(), (Strings{"a.load", "a.enable"}));
  frames(2);
  EXPECT_EQ(journal, (Strings{"a.load", "a.enable", "a.start", "a.frame", "a.frame"}));
}

TEST_F(RuntimeTest, InactiveObjectLoadsWhenFirstActivatedAndDisabledComponentGetsNoSteps) {
  ObjectHandle hidden = runtime().createObject("hidden");
  hidden->setActive(false);
  Ref<Recorder> a = addRecorder("a", hidden);
  frames(1);
  // On an inactive object not even load runs, however many frames pass.
  EXPECT_TRUE(journal.empty());

  hidden->setActive(true);
  a->setEnabled(false);
  frames(2);
  // Activation loads and enables at once. The component is disabled before the next frame, so its
  // start is still owed and comes only after the second enable below.
  EXPECT_EQ(journal, (Strings{"a.load", "a.enable", "a.disable"}));

  a->setEnabled(true);
  frames(1);
  EXPECT_EQ(events(), (Strings{"a.load", "a.enable", "a.disable", "a.enable", "a.start"}));
  EXPECT_EQ(journal.back(), "a.frame");
}

TEST_F(RuntimeTest, ComponentsCreatedDuringAFrameStartBeforeTheirFirstFrameNotInThisPass) {
  Ref<Recorder> spawner = addRecorder("spawner");
  bool spawned = false;
  spawner->onFrameAction = [&](Recorder&) {
    // Without this guard the spawner would add another child in every frame.
    if (spawned) return;
    spawned = true;
    addRecorder("child");
  };
  frames(1);
  EXPECT_EQ(journal, (Strings{"spawner.load", "spawner.enable", "spawner.start", "spawner.frame",
                              "child.load", "child.enable"}));
  journal.clear();
  frames(1);
  // Starts that are owed run before any frame step, so the child's start comes ahead of the
  // spawner's frame although the spawner is older.
  EXPECT_EQ(journal, (Strings{"child.start", "spawner.frame", "child.frame"}));
}

TEST_F(RuntimeTest, DueCallsFireInDueOrderWithTiesInTheOrderMade) {
  Ref<Recorder> a = addRecorder("a");
  Ref<Recorder> b = addRecorder("b");
  a->schedule("Ping", 1.0f);
  b->schedule("Ping", 0.5f);
  b->schedule("Pong", 1.0f);
  a->schedule("Pong", 1.0f);
  frames(30);  // game time 0 .. 29/60
  EXPECT_EQ(events(), (Strings{"a.load", "a.enable", "b.load", "b.enable", "a.start", "b.start"}));
  journal.clear();
  frames(31);  // through 1.0 s
  // b's Ping is due at 0.5 s and goes first although it was made second. The three calls due at
  // 1.0 s keep the order in which they were made, even across the two components.
  EXPECT_EQ(events(), (Strings{"b.Ping", "a.Ping", "b.Pong", "a.Pong"}));
}

TEST_F(RuntimeTest, RepeatingCallFiresAtFirstDelayThenEveryPeriod) {
  Ref<Recorder> a = addRecorder("a");
  a->scheduleRepeating("Ping", 0.5f, 0.25f);
  frames(61, 1.0f / 60.0f);  // frames at 0 .. 1.0 s
  const auto pings = std::count(journal.begin(), journal.end(), "a.Ping");
  EXPECT_EQ(pings, 3);  // 0.5, 0.75, 1.0
  a->cancelSchedules("Ping");
  frames(60);
  // The count stays at 3 for another second, so cancelling also ends the repeats still to come.
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "a.Ping"), 3);
}

TEST_F(RuntimeTest, NothingFiresOrAdvancesWhileTimeScaleIsZero) {
  Ref<Recorder> a = addRecorder("a");
  a->schedule("Ping", 0.1f);
  runtime().setTimeScale(0.0f);
  frames(120);
  EXPECT_EQ(runtime().gameTime(), 0.0);
  // Real time goes on while game time stands still: 120 frames of 1/60 s make 2 s, compared with a
  // tolerance because the sum of many small steps is rounded.
  EXPECT_NEAR(runtime().realTime(), 2.0, 1e-6);
  EXPECT_EQ(runtime().deltaTime(), 0.0f);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "a.Ping"), 0);
  EXPECT_EQ(a->physicsSteps, 0);
  runtime().setTimeScale(1.0f);
  // The delay was not used up while time stood still. The seventh frame runs at 6/60 = 0.1 s and
  // brings the call.
  frames(7);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "a.Ping"), 1);
}

TEST_F(RuntimeTest, CancelByNameOnlyTouchesThatComponentAndName) {
  Ref<Recorder> a = addRecorder("a");
  Ref<Recorder> b = addRecorder("b");
  a->schedule("Ping", 0.1f);
  a->schedule("Ping", 0.2f);
  a->schedule("Pong", 0.1f);
  b->schedule("Ping", 0.1f);
  EXPECT_TRUE(a->isScheduled("Ping"));
  a->cancelSchedules("Ping");
  EXPECT_FALSE(a->isScheduled("Ping"));
  frames(30);
  // Both of a's Pings are gone, while its Pong and the Ping of b, due at the same time, still fire
  // in the order made.
  EXPECT_EQ(events(), (Strings{"a.load", "a.enable", "b.load", "b.enable", "a.start", "b.start",
                               "a.Pong", "b.Ping"}));
}

TEST_F(RuntimeTest, ANameStaysScheduledWhileAnyOfItsCallsIsPending) {
  Ref<Recorder> a = addRecorder("a");
  a->schedule("Ping", 1.0f);
  a->schedule("Ping", 0.5f);  // the newest call of the name fires first
  a->schedule("Ping", 1.5f);
  frames(31);  // through 0.5 s
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "a.Ping"), 1);
  // The calls at 1.0 s and 1.5 s are still to come, so the firing of the newest one must not clear
  // the name.
  EXPECT_TRUE(a->isScheduled("Ping"));
  frames(30);  // through 1.0 s
  EXPECT_TRUE(a->isScheduled("Ping"));
  a->cancelSchedules("Ping");
  EXPECT_FALSE(a->isScheduled("Ping"));
  frames(60);
  // Two calls fired, at 0.5 s and 1.0 s; the one for 1.5 s was cancelled and the extra second of
  // frames brings no third.
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "a.Ping"), 2);
}

TEST_F(RuntimeTest, RemovalEmptiesHandlesAtOnceAndDropsSchedulesAndSteps) {
  Ref<Recorder> a = addRecorder("a");
  ObjectHandle parent = a->object();
  // The child sits on an object below a's object, so removing the parent has to reach it through
  // the hierarchy.
  Ref<Recorder> child = addRecorder("child", runtime().createObject("child", parent));
  a->schedule("Ping", 0.1f);
  child->scheduleRepeating("Ping", 0.1f, 0.1f);
  frames(1);
  journal.clear();

  parent->remove();
  EXPECT_FALSE(parent);
  EXPECT_FALSE(a);
  EXPECT_FALSE(child);
  // Removal notes disable once for each component, the parent's first, and before the call
  // returns. The 60 frames that follow add nothing.
  EXPECT_EQ(journal, (Strings{"a.disable", "child.disable"}));
  frames(60);
  EXPECT_EQ(journal, (Strings{"a.disable", "child.disable"}));
  // The repeating call would otherwise renew itself without end, so it must leave the table
  // together with its component.
  EXPECT_EQ(runtime().pendingSchedules(), 0u);
  EXPECT_EQ(runtime().liveObjectCount(), 0u);
}

TEST_F(RuntimeTest, RemovingAComponentInsideItsOwnFrameStepIsSafe) {
  Ref<Recorder> a = addRecorder("a");
  Ref<Recorder> b = addRecorder("b");
  // a removes only its component and b its whole object, each while its own frame step is still on
  // the stack. One frame entry each shows that neither is called again.
  a->onFrameAction = [&](Recorder& self) { runtime().removeComponent(self.handle()); };
  b->onFrameAction = [&](Recorder&) { runtime().removeObject(b->object()); };
  frames(3);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "a.frame"), 1);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "b.frame"), 1);
  EXPECT_FALSE(a);
  EXPECT_FALSE(b);
}

// A component's calls by name do not resolve its handle: once it is removed,
// alone or with its object, they must still fail as its handle does, even
// from its own frame step while it has not been destroyed yet.
TEST_F(RuntimeTest, CallsByNameFromARemovedComponentFailAsItsHandleDoes) {
  // The same words that a missing operation gets: a removed component counts as having no
  // operations.
  const std::string refused =
      "Cannot schedule \"Ping\": the component has no such operation without arguments.";
  struct Case {
    const char* what;
    std::function<void(Runtime&, Recorder&)> remove;
  };
  const Case cases[] = {
      {"the component", [](Runtime& r, Recorder& self) { r.removeComponent(self.handle()); }},
      {"its object", [](Runtime& r, Recorder& self) { r.removeObject(self.object()); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The journal is shared by both cases, so each needs its own label for the counts at the end
    // to be about that case alone.
    const std::string label = std::string("a ") + c.what;
    Ref<Recorder> a = addRecorder(label);
    a->schedule("Pong", 5.0f);
    bool scheduledAfter = true;
    bool removed = false;
    a->onFrameAction = [&](Recorder& self) {
      if (removed) return;
      removed = true;
      c.remove(runtime(), self);
      // With no delay the call would fire during the frames below if it were accepted.
      self.schedule("Ping", 0.0f);
      self.cancelSchedules("Pong");
      scheduledAfter = self.isScheduled("Pong") || self.isScheduled("Ping");
    };
    // The log keeps the lines of the earlier case, so only the difference counts: exactly one
    // refusal, from schedule. Cancelling and asking add none of these.
    const std::size_t refusedBefore = runtime().log().count(LogLevel::Error, refused);
    frames(2);
    EXPECT_FALSE(scheduledAfter);
    EXPECT_EQ(runtime().log().count(LogLevel::Error, refused), refusedBefore + 1);
    // 400 frames of 1/60 s are about 6.7 s, beyond the 5 s of the Pong.
    frames(400);  // past the cancelled call's time
    EXPECT_EQ(std::count(journal.begin(), journal.end(), label + ".Pong"), 0);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), label + ".Ping"), 0);
  }
}

TEST_F(RuntimeTest, DelayedRemovalHappensAfterGameTime) {
  Ref<Recorder> a = addRecorder("a");
  a->object()->remove(0.5f);
  frames(30);  // 0 .. 29/60
  EXPECT_TRUE(a);
  // The 30 frames before ended at 29/60 s; this one runs at 0.5 s, when the removal is due.
  frames(1);
  EXPECT_FALSE(a);
}

TEST_F(RuntimeTest, PhysicsStepsFollowFixedGameTimeSteps) {
  Ref<Recorder> a = addRecorder("a");
  frames(60);
  // One second of game time holds 50 steps of 0.02 s. At half speed the next 60 frames bring only
  // 0.5 s, so 25 more and 75 in total.
  EXPECT_EQ(a->physicsSteps, 50);
  runtime().setTimeScale(0.5f);
  frames(60);
  EXPECT_EQ(a->physicsSteps, 75);
}

// Kinds with a frame step, a physics step, both or neither; each step is
// journaled and may run an action.
class Journaled : public Component {
 public:
  std::string label;
  std::vector<std::string>* journal = nullptr;
  std::function<void()> action;

 protected:
  // The journal must be set, as it is not checked here. The action runs after the entry is
  // written, so it can tell from journal.back() which step it is in.
  void note(const char* step) {
    journal->push_back(label + "." + step);
    if (action) action();
  }
};
class FrameOnly : public Journaled {
 protected:
  void onFrame() override { note("frame"); }
};
class PhysicsOnly : public Journaled {
 protected:
  void onPhysicsStep() override { note("physics"); }
};
class BothSteps : public Journaled {
 protected:
  void onFrame() override { note("frame"); }
  void onPhysicsStep() override { note("physics"); }
};
// Takes a place among the components without having a step, to show that such kinds do not disturb
// the order of the rest.
class NoSteps : public Journaled {};

class StepListTest : public RuntimeTest {
 protected:
  template <class Kind>
  Ref<Kind> add(const std::string& label) {
    // Label and journal are filled in before the component is handed over, so they are ready for
    // its first step.
    auto component = std::make_unique<Kind>();
    component->label = label;
    component->journal = &journal;
    return Ref<Kind>(runtime().addComponent(runtime().createObject(label), std::move(component)));
  }
  // Frames of 0.025 s: the first three carry one physics step each.
  void stepFrames(int n) { frames(n, 0.025f); }
};

TEST_F(StepListTest, EachStepCallsTheKindsThatHaveItInStartOrderFrameAfterFrame) {
  Ref<BothSteps> a = add<BothSteps>("a");
  add<NoSteps>("b");
  add<PhysicsOnly>("c");
  Ref<FrameOnly> d = add<FrameOnly>("d");
  add<NoSteps>("e");
  add<BothSteps>("f");
  // 0.025 s covers one step of 0.02 s and leaves 0.005 s. The remainder grows to 0.01 s and 0.015
  // s over the next two frames, and a fourth frame would reach 0.04 s and carry two steps, so the
  // tests here stay within three.
  stepFrames(1);
  const Strings oneFrame{"a.physics", "c.physics", "f.physics", "a.frame", "d.frame", "f.frame"};
  EXPECT_EQ(journal, oneFrame);

  // A disabled component keeps its place; one made in a step joins at the end.
  journal.clear();
  a->setEnabled(false);
  d->action = [&] {
    d->action = nullptr;
    add<BothSteps>("g");
  };
  stepFrames(1);
  // g was made during this frame's frame steps and gets no step in it. In the next frame it comes
  // after f, while a is back in first place.
  EXPECT_EQ(journal, (Strings{"c.physics", "f.physics", "d.frame", "f.frame"}));
  journal.clear();
  a->setEnabled(true);
  stepFrames(1);
  EXPECT_EQ(journal, (Strings{"a.physics", "c.physics", "f.physics", "g.physics", "a.frame",
                              "d.frame", "f.frame", "g.frame"}));
}

TEST_F(StepListTest, AComponentRemovedByAnEarlierOneIsNotCalledAgainWhileTheRestKeepTheirOrder) {
  Ref<BothSteps> a = add<BothSteps>("a");
  add<NoSteps>("b");
  Ref<BothSteps> c = add<BothSteps>("c");
  add<NoSteps>("d");
  Ref<BothSteps> e = add<BothSteps>("e");
  Ref<FrameOnly> f = add<FrameOnly>("f");
  stepFrames(1);
  journal.clear();
  // In the physics step a removes c; in the frame step e removes itself and f.
  a->action = [&] {
    // The action runs in both of a's steps; the check on the last entry limits the removal to the
    // physics step.
    if (journal.back() == "a.physics") runtime().removeComponent(c);
  };
  e->action = [&] {
    if (journal.back() != "e.frame") return;
    // f comes after e in the frame pass, so removing it here must keep its step of this very frame
    // from running.
    runtime().removeObject(f->object());
    runtime().removeComponent(e);
  };
  stepFrames(1);
  // c is gone before its turn in the physics pass, so neither of its steps appears, and e still
  // gets the frame step in which it removes itself.
  EXPECT_EQ(journal, (Strings{"a.physics", "e.physics", "a.frame", "e.frame"}));
  EXPECT_FALSE(c);
  EXPECT_FALSE(e);
  EXPECT_FALSE(f);
  journal.clear();
  stepFrames(1);
  EXPECT_EQ(journal, (Strings{"a.physics", "a.frame"}));
}

// A system sees each fixed step after the components' steps, each frame after
// the frame steps, and each activated scene; the same kind is added once.
struct StepWatcher : EngineSystem {
  std::vector<std::string>* journal = nullptr;
  void afterPhysicsStep(double) override { journal->push_back("system.physics"); }
  void afterFrameSteps(float) override { journal->push_back("system.frame"); }
  void afterSceneActivated(const std::string& name) override {
    journal->push_back("system.scene " + name);
  }
};

TEST_F(RuntimeTest, SystemsRunAfterTheComponentsOfEachStep) {
  Ref<Recorder> a = addRecorder("a");
  a->onFrameAction = [](Recorder& r) { r.note("after-frame"); };
  // The first call creates the system and later ones return the same object, which the next two
  // checks confirm by address.
  StepWatcher& watcher = runtime().system<StepWatcher>();
  watcher.journal = &journal;
  EXPECT_EQ(&runtime().system<StepWatcher>(), &watcher);
  EXPECT_EQ(runtime().findSystem<StepWatcher>(), &watcher);
  frames(1);  // 1/60 s: no fixed step is due yet
  frames(1);
  // Only the second frame is of interest. By then 2/60 s, about 0.033 s, have built up, enough for
  // one fixed step, and that frame writes exactly these four entries.
  const Strings tail(journal.end() - 4, journal.end());
  EXPECT_EQ(tail, (Strings{"system.physics", "a.frame", "a.after-frame", "system.frame"}));
}

// A component whose load adds a system while the systems are being called.
struct LateSystem : EngineSystem {
  int frames = 0;
  void afterFrameSteps(float) override { ++frames; }
};
struct AddsSystemOnFrame : EngineSystem {
  Runtime* runtime = nullptr;
  void afterFrameSteps(float) override {
    for (int i = 0; i < 64; ++i) runtime->createObject("o");  // grows other tables too
    // Asked for in every frame, but only the first call adds a system.
    runtime->system<LateSystem>();
  }
};

TEST_F(RuntimeTest, ASystemAddedWhileSystemsRunIsCalledFromThenOn) {
  AddsSystemOnFrame& first = runtime().system<AddsSystemOnFrame>();
  // Must be set before the first frame, since the system uses the pointer without a check.
  first.runtime = &runtime();
  frames(1);
  LateSystem* late = runtime().findSystem<LateSystem>();
  ASSERT_NE(late, nullptr);
  frames(2);
  // Two later frames guarantee two calls. Whether the system is also called in the frame that adds
  // it is left open, hence at least 2 and not exactly 2.
  EXPECT_GE(late->frames, 2);
}

class Sequencer : public Component {
 public:
  std::vector<std::string>* log = nullptr;
  // A coroutine: each co_await hands control back to the runtime, which resumes it when the wait
  // is over. The long last wait is there so that the component can be removed while its sequence
  // is suspended.
  Sequence run() {
    log->push_back("begin@" + std::to_string(world().gameTime()));
    co_await WaitSeconds{0.5f};
    log->push_back("after-wait@" + std::to_string(world().gameTime()));
    co_await WaitEndOfFrame{};
    log->push_back("end-of-frame");
    co_await WaitSeconds{10.0f};
    log->push_back("never");
  }

 protected:
  void onStart() override { startSequence(run()); }
};

TEST_F(RuntimeTest, SequencesWaitInGameTimeAndEndWithTheirComponent) {
  registry.kind<Sequencer>("Sequencer");
  ObjectHandle host = runtime().createObject("host");
  std::vector<std::string> log;
  // The sequence begins in onStart, which waits for the first frame, so setting the log after
  // adding the component is early enough.
  host->addComponent<Sequencer>()->log = &log;
  frames(1);
  ASSERT_EQ(log.size(), 1u);
  frames(30);  // the frame at 0.5 s resumes it and then waits for the frame's end
  ASSERT_EQ(log.size(), 3u);
  // std::to_string prints six decimals on both sides, so a tiny rounding error in the added-up
  // time does not show.
  EXPECT_EQ(log[1], "after-wait@" + std::to_string(0.5));
  EXPECT_EQ(log[2], "end-of-frame");
  host->remove();
  // 700 frames are more than 11 s, beyond the 10 s wait, and still no entry follows.
  frames(700);
  EXPECT_EQ(log.size(), 3u);
}

TEST_F(RuntimeTest, SearchesFollowSceneOrderAndNearestByTagPrefersTheFirstOnATie) {
  ObjectHandle a = runtime().createObject("A");
  ObjectHandle b = runtime().createObject("B");
  ObjectHandle c = runtime().createObject("C");
  ObjectHandle hidden = runtime().createObject("Hidden");
  for (ObjectHandle h : {a, b, c, hidden}) h->setTag("Enemy");
  a->transform().position = {3, 0, 0};
  b->transform().position = {0, 0, 2};
  c->transform().position = {-2, 0, 0};
  // Nearest of all to the origin, at 0.1, but inactive, so neither search by tag may return it.
  hidden->transform().position = {0.1f, 0, 0};
  hidden->setActive(false);

  // The distances are 3 for a and 2 for both b and c.
  EXPECT_EQ(runtime().findNearestWithTag("Enemy", {0, 0, 0}), b);  // b and c tie: b listed first
  EXPECT_EQ(runtime().findActiveObjectsWithTag("Enemy"), (std::vector<ObjectHandle>{a, b, c}));
  EXPECT_FALSE(runtime().findNearestWithTag("Nobody", {0, 0, 0}));

  ObjectHandle child = runtime().createObject("Child", b);
  // A child is found by its path from the parent or by its bare name.
  EXPECT_EQ(runtime().findActiveObject("B/Child"), child);
  EXPECT_EQ(runtime().findActiveObject("Child"), child);
  EXPECT_FALSE(runtime().findActiveObject("Hidden"));
  EXPECT_EQ(runtime().findObjectAnywhere("Hidden"), hidden);
}

TEST_F(RuntimeTest, FindFirstSkipsInactiveObjects) {
  ObjectHandle hidden = runtime().createObject("hidden");
  hidden->setActive(false);
  addRecorder("first", hidden);
  Ref<Recorder> second = addRecorder("second");
  // The recorder on the hidden object was added first, so the search has to pass over it and not
  // just take the first of its kind.
  EXPECT_EQ(runtime().findFirst<Recorder>(), second);
}

TEST_F(RuntimeTest, ClassWideValuesLiveAsLongAsTheRuntime) {
  struct Counter {
    int value = 0;
  };
  runtime().shared<Counter>().value = 4;
  EXPECT_EQ(runtime().shared<Counter>().value, 4);
  RuntimeFixture other;
  // The value belongs to one runtime and not to the process: a second runtime starts with its own
  // Counter at 0.
  EXPECT_EQ(other.runtime().shared<Counter>().value, 0);
}

TEST_F(RuntimeTest, InvokeChecksOperationAndArgument) {
  Ref<Recorder> a = addRecorder("a");
  EXPECT_TRUE(runtime().invoke(a, "Count", OpArg(3)));
  EXPECT_FALSE(runtime().invoke(a, "Count", OpArg(std::string("x"))));
  EXPECT_FALSE(runtime().invoke(a, "Missing"));
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "a.Count 3"), 1);
  // The wrong argument type and the unknown name leave one log line each; the call that succeeds
  // leaves none.
  EXPECT_EQ(runtime().log().lines().size(), 2u);
}

}  // namespace
}  // namespace tervanel

namespace tervanel {
namespace {

// Kept in the world's shared values because a static operation has no component to hold its state.
struct StaticCounter {
  int calls = 0;
};
class WithStatic : public Component {
 public:
  // The world is passed in, as there is no instance to ask for it.
  static void Bump(World& world) { ++world.shared<StaticCounter>().calls; }
};

TEST(StaticOperations, AreCalledByKindAndNameWithoutAnInstance) {
  testing::RuntimeFixture fixture;
  fixture.registry.kind<WithStatic>("WithStatic").staticOperation("Bump", &WithStatic::Bump);
  World& world = fixture.runtime();
  EXPECT_TRUE(world.invokeStatic("WithStatic", "Bump"));
  EXPECT_FALSE(world.invokeStatic("WithStatic", "Missing"));
  EXPECT_FALSE(world.invokeStatic("Nobody", "Bump"));
  // The refused calls, with an unknown operation or an unknown kind, have not touched the count.
  EXPECT_EQ(world.shared<StaticCounter>().calls, 1);
}

}  // namespace
}  // namespace tervanel
