// The run's timeline: every line printed as it comes, and the counts that
// expectations read kept by distinct line, so that a long run holds only as
// much as the variety of what happened in it.

#include "app/timeline.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace tervanel {
namespace {

TEST(Timeline, ACountsOnlyTimelinePrintsEveryLineAndKeepsOnlyCounts) {
  std::ostringstream out;
  Timeline timeline(&out, TimelineMemory::CountsOnly);
  double time = 0.0;
  timeline.setClock([&time] { return time; });
  constexpr int kEvents = 1'000'000;
  for (int i = 0; i < kEvents; ++i) {
    time = i * 0.02;
    timeline.noteLine(i % 2 == 0 ? "audio Hero oneshot footstep" : "save ok");
    if (i % 1000 == 0) timeline.note("store", "protected CurrentHeal = " + std::to_string(i % 7));
  }
  EXPECT_TRUE(timeline.entries().empty());
  EXPECT_TRUE(timeline.lines().empty());
  EXPECT_EQ(timeline.count("audio", "Hero oneshot footstep"), kEvents / 2u);
  EXPECT_EQ(timeline.count("save", "ok"), kEvents / 2u);
  EXPECT_EQ(timeline.count("save", "failed"), 0u);
  EXPECT_EQ(timeline.count("nothing", "at all"), 0u);
  EXPECT_EQ(timeline.countsOf("store").size(), 7u);
  EXPECT_EQ(timeline.countsOf("audio").size(), 1u);

  // Every line reached the output in order, stamped with its time.
  std::istringstream printed(out.str());
  std::string first, second;
  std::getline(printed, first);
  std::getline(printed, second);
  EXPECT_EQ(first, "[   0.000] audio Hero oneshot footstep");
  EXPECT_EQ(second, "[   0.000] store protected CurrentHeal = 0");
  std::size_t lines = 2;
  for (std::string line; std::getline(printed, line);) ++lines;
  EXPECT_EQ(lines, kEvents + kEvents / 1000u);
}

TEST(Timeline, AKeepingTimelineHoldsEachEntryAndTheSameCounts) {
  Timeline timeline;
  timeline.noteLine("scene Menu");
  timeline.noteLine("scene Menu");
  timeline.noteLine("quit requested");
  ASSERT_EQ(timeline.entries().size(), 3u);
  EXPECT_EQ(timeline.lines()[2], "[   0.000] quit requested");
  EXPECT_EQ(timeline.count("scene", "Menu"), 2u);
  EXPECT_EQ(timeline.count("quit", "requested"), 1u);
}

}  // namespace
}  // namespace tervanel
