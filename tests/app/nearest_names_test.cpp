/*
 * Checks which known names are suggested for a mistyped word, in which order, and how didYouMean
 * words them for the end of an error message.
 */
#include "app/nearest_names.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tervanel {
namespace {

TEST(NearestNamesTest, LikelySlipsAreFoundClosestFirst) {
  struct Case {
    std::string word;
    std::vector<std::string> names;
    std::vector<std::string> nearest;
  };
  // "Levle1" shows the order by closeness: Level1 is one swap away, while Level2 also needs
  // another digit, so Level1 comes first although it is listed last. "Level" is one added
  // character from all five names, so the first three listed are kept.
  const std::vector<Case> cases = {
      {"runn", {"run", "check"}, {"run"}},
      {"chek", {"run", "check"}, {"check"}},
      {"RUN", {"check", "run"}, {"run"}},                              // case is ignored
      {"Levle1", {"Menu", "Level2", "Level1"}, {"Level1", "Level2"}},  // a swap is one slip
      {"sed", {"help", "seed", "save-dir"}, {"seed"}},
      {"q", {"h", "help", "quiet"}, {}},  // too short to tell a slip
      {"Lvel1", {"Level1", "Level2"}, {"Level1"}},
      {"Prob", {"Text", "Probe", "Image"}, {"Probe"}},
      {"fly", {"run", "check"}, {}},  // nothing near
      {"Nowhere", {"Start", "Other"}, {}},
      {"Lvl", {}, {}},
      // At most three, closest first, ties in the names' order.
      {"Level", {"Level1", "Level2", "Level3", "Level4", "Levels"}, {"Level1", "Level2", "Level3"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    EXPECT_EQ(nearestNames(c.word, c.names), c.nearest);
  }
}

TEST(NearestNamesTest, DidYouMeanListsTheNearestOrSaysNothing) {
  EXPECT_EQ(didYouMean("runn", {"run", "check"}), " (did you mean run?)");
  EXPECT_EQ(didYouMean("Level", {"Level1", "Level2"}), " (did you mean Level1 or Level2?)");
  EXPECT_EQ(didYouMean("Level", {"Level1", "Level2", "Level3"}),
            " (did you mean Level1, Level2 or Level3?)");
  // With no near name the result is empty, so a caller can append it without a test of its own.
  EXPECT_EQ(didYouMean("fly", {"run", "check"}), "");
}

}  // namespace
}  // namespace tervanel
