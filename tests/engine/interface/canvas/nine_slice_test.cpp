// The geometry of nine slices (borders that shrink together on a target too
// small for them, pieces that cover the target without gaps) and the
// borders file's faults, each naming the file, the entry and what was
// expected.

#include "engine/interface/canvas/nine_slice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tervanel {
namespace {

TEST(NineSliceTest, BordersScaleWithTheUnitAndShrinkTogetherWhenTheTargetIsTooSmall) {
  const SliceBorders borders{10, 4, 30, 12};
  EXPECT_EQ(bordersOnTarget(borders, {200, 100}, 1.0f), borders);
  EXPECT_EQ(bordersOnTarget(borders, {200, 100}, 2.0f), (SliceBorders{20, 8, 60, 24}));
  // 40 wide for 10 + 30: they meet, in proportion; 8 high for 4 + 12 likewise.
  EXPECT_EQ(bordersOnTarget(borders, {20, 8}, 1.0f), (SliceBorders{5, 2, 15, 6}));
}

TEST(NineSliceTest, ThePiecesTileTheTargetAndKeepTheCornersSize) {
  const SliceBorders borders{4, 4, 4, 4};
  const auto pieces = nineSlices({16, 16}, borders, {100, 40}, borders);
  ASSERT_EQ(pieces.size(), 9u);
  long covered = 0;
  for (const SlicePiece& piece : pieces) covered += static_cast<long>(piece.to.w) * piece.to.h;
  EXPECT_EQ(covered, 100L * 40L) << "no gaps, no overlaps";
  EXPECT_EQ(pieces.front().from, (PixelRect{0, 0, 4, 4}));
  EXPECT_EQ(pieces.front().to, (PixelRect{0, 0, 4, 4}));
  EXPECT_EQ(pieces[4].from, (PixelRect{4, 4, 8, 8})) << "the middle";
  EXPECT_EQ(pieces[4].to, (PixelRect{4, 4, 92, 32}));
  EXPECT_EQ(pieces.back().to, (PixelRect{96, 36, 4, 4}));

  // Borders on two sides only: the empty columns and rows are left out.
  const auto sides = nineSlices({16, 16}, {4, 0, 0, 0}, {100, 40}, {4, 0, 0, 0});
  ASSERT_EQ(sides.size(), 2u);
  EXPECT_EQ(sides[1].to, (PixelRect{4, 0, 96, 40}));
  // No borders: the whole sprite over the whole target.
  const auto whole = nineSlices({16, 8}, {}, {100, 40}, {});
  ASSERT_EQ(whole.size(), 1u);
  EXPECT_EQ(whole[0].from, (PixelRect{0, 0, 16, 8}));
  EXPECT_EQ(whole[0].to, (PixelRect{0, 0, 100, 40}));
}

TEST(NineSliceTest, BordersMustLeaveAMiddle) {
  std::string fault;
  EXPECT_TRUE(bordersFit({7, 7, 8, 8}, {16, 16}, fault));
  EXPECT_FALSE(bordersFit({8, 0, 8, 0}, {16, 16}, fault));
  EXPECT_NE(fault.find("16 x 16"), std::string::npos) << fault;
}

TEST(NineSliceTest, TheBordersFileIsReadAndItsFaultsNamed) {
  std::vector<std::string> errors;
  const SliceBorderTable table = readSliceBorders(
      "sprites/borders.json",
      R"({"panel": {"left": 10, "top": 8, "right": 10, "bottom": 12}, "bar": {"left": 3}})",
      errors);
  EXPECT_TRUE(errors.empty()) << errors.front();
  ASSERT_EQ(table.size(), 2u);
  EXPECT_EQ(table.at("panel"), (SliceBorders{10, 8, 10, 12}));
  EXPECT_EQ(table.at("bar"), (SliceBorders{3, 0, 0, 0})) << "a side left out is 0";

  struct Case {
    const char* text;
    const char* expected;  // in the one error
  };
  const Case cases[] = {
      {R"({"panel": {"left": -1}})", "sprites/borders.json: /panel/left: expected a whole number"},
      {R"({"panel": {"left": 2.5}})", "/panel/left: expected a whole number of pixels, found 2.5"},
      {R"({"panel": {"left": "4"}})",
       "/panel/left: expected a whole number of pixels, found string"},
      {R"({"panel": {"lfet": 4}})", "/panel/lfet: expected one of left, top, right and bottom"},
      {R"({"panel": 4})", "/panel: expected {\"left\""},
      {R"([1, 2])", "sprites/borders.json: /: expected an object of sprite names"},
      {"{\"panel\": {\n  \"left\": 4,,\n}}", "line 2"},
  };
  for (const Case& c : cases) {
    errors.clear();
    const SliceBorderTable bad = readSliceBorders("sprites/borders.json", c.text, errors);
    EXPECT_TRUE(bad.empty()) << c.text;
    ASSERT_EQ(errors.size(), 1u) << c.text;
    EXPECT_NE(errors[0].find(c.expected), std::string::npos) << errors[0];
  }
}

}  // namespace
}  // namespace tervanel
