#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "engine/core/runtime/runtime.h"
#include "engine/core/runtime/runtime_fixture.h"

namespace tervanel {
namespace {

using ::tervanel::testing::Recorder;
using ::tervanel::testing::RuntimeFixture;

// However long a frame or large the time scale, one frame runs at most a
// third of a second of game time in fixed physics steps (16 of 0.02 s), so a
// frame always ends; the game time itself still advances by the whole frame.
TEST(RuntimeFrameCapTest, OneFrameRunsAtMostAThirdOfASecondOfFixedSteps) {
  constexpr float kInfinity = std::numeric_limits<float>::infinity();
  struct Case {
    float dt;
    float timeScale;
    int physicsSteps;
  };
  const std::vector<Case> cases = {
      {0.25f, 1.0f, 12},  // below the cap: every step of the frame's time
      {1.0f / 3.0f, 1.0f, 16},
      {10.0f, 1.0f, 16},
      {kInfinity, 1.0f, 16},
      {1.0f / 60.0f, 1e30f, 16},
      {1.0f / 60.0f, kInfinity, 16},
      {kInfinity, 0.0f, 0},  // frozen
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "dt " << c.dt << ", time scale " << c.timeScale);
    RuntimeFixture fixture;
    Ref<Recorder> recorder = fixture.addRecorder("r");
    fixture.runtime().setTimeScale(c.timeScale);
    fixture.runtime().frame(c.dt);
    EXPECT_EQ(recorder->physicsSteps, c.physicsSteps);
  }
  RuntimeFixture fixture;
  Ref<Recorder> recorder = fixture.addRecorder("r");
  fixture.runtime().frame(10.0f);
  EXPECT_DOUBLE_EQ(fixture.runtime().gameTime(), 10.0);
  fixture.runtime().frame(1.0f / 60.0f);  // the remainder of the capped time carries over
  EXPECT_EQ(recorder->physicsSteps, 17);
}

}  // namespace
}  // namespace tervanel
