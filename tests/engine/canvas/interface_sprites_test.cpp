// Pictures drawn by sprite name: a sprite stretched over its rectangle and
// tinted by the item's colour, one that keeps its shape centred in it, and
// an unknown name drawn as a flat fill and said once. Texts sized from their
// rectangle's height and shrunk to its width.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/canvas/interface_picture.h"
#include "support/temp_dir.h"

namespace tervanel {
namespace {

using Pixel = InterfacePicture::Pixel;

bool near(Pixel p, int r, int g, int b, int tolerance = 4) {
  return std::abs(p.r - r) <= tolerance && std::abs(p.g - g) <= tolerance &&
         std::abs(p.b - b) <= tolerance;
}

InterfaceItem fill(glm::vec2 topLeft, glm::vec2 size, glm::vec4 color, std::string sprite = {}) {
  InterfaceItem item;
  item.topLeft = topLeft;
  item.size = size;
  item.color = color;
  item.sprite = std::move(sprite);
  return item;
}

class InterfaceSpritesTest : public ::testing::Test {
 protected:
  // A sprite 20 x 10 in the folder: its left half white, its right half black.
  void SetUp() override {
    std::string error;
    auto sprite = InterfacePicture::create(20, 10, error);
    ASSERT_TRUE(sprite) << error;
    std::vector<std::string> problems;
    sprite->draw({fill({0, 0}, {10, 10}, glm::vec4(1.0f))}, 1.0f, fonts, problems);
    ASSERT_TRUE(sprite->savePng(folder / "halves.png", error)) << error;
  }

  std::unique_ptr<InterfacePicture> draw(const std::vector<InterfaceItem>& items,
                                         std::vector<std::string>& problems) {
    std::string error;
    auto picture = InterfacePicture::create(200, 100, error);
    EXPECT_TRUE(picture) << error;
    if (picture) picture->draw(items, 1.0f, fonts, &sprites, problems);
    return picture;
  }

  test_support::TempDir folder{"tervanel-sprites"};
  InterfaceFonts fonts;
  InterfaceSprites sprites{folder.path()};
};

TEST_F(InterfaceSpritesTest, ASpriteIsStretchedOverItsRectangleAndTintedByItsColour) {
  std::vector<std::string> problems;
  const auto picture = draw({fill({0, 0}, {200, 100}, glm::vec4(0.0f, 0.0f, 1.0f, 1.0f)),
                             fill({20, 20}, {160, 40}, {1.0f, 0.5f, 0.0f, 1.0f}, "halves")},
                            problems);
  ASSERT_TRUE(picture);
  EXPECT_TRUE(problems.empty());
  EXPECT_TRUE(near(picture->pixel(30, 40), 255, 128, 0)) << "white tinted orange";
  EXPECT_TRUE(near(picture->pixel(170, 40), 0, 0, 0)) << "black stays black";
  EXPECT_TRUE(near(picture->pixel(10, 40), 0, 0, 255)) << "outside: what lies below";
  EXPECT_TRUE(near(picture->pixel(100, 70), 0, 0, 255));
}

// Drawn again and again, a sprite fading out over a blue fill and then held
// at one opacity: each draw weighs its white and its black half against the
// blue by that draw's opacity.
TEST_F(InterfaceSpritesTest, AFadingSpriteIsWeighedAgainstWhatLiesBelowAtEachDraw) {
  std::string error;
  auto picture = InterfacePicture::create(200, 100, error);
  ASSERT_TRUE(picture) << error;
  for (const float opacity : {1.0f, 0.75f, 0.5f, 0.25f, 0.25f, 0.0f, 1.0f}) {
    SCOPED_TRACE("opacity " + std::to_string(opacity));
    std::vector<std::string> problems;
    picture->draw({fill({0, 0}, {200, 100}, glm::vec4(0.0f, 0.0f, 1.0f, 1.0f)),
                   fill({20, 20}, {160, 40}, {1.0f, 1.0f, 1.0f, opacity}, "halves")},
                  1.0f, fonts, &sprites, problems);
    EXPECT_TRUE(problems.empty());
    const int white = static_cast<int>(std::lround(255.0f * opacity));
    const int blue = static_cast<int>(std::lround(255.0f * (1.0f - opacity)));
    EXPECT_TRUE(near(picture->pixel(30, 40), white, white, 255, 3)) << "the white half";
    EXPECT_TRUE(near(picture->pixel(170, 40), 0, 0, blue, 3)) << "the black half";
    EXPECT_TRUE(near(picture->pixel(10, 40), 0, 0, 255)) << "outside: the blue alone";
  }
}

TEST_F(InterfaceSpritesTest, ASpriteThatKeepsItsShapeIsCentredInItsRectangle) {
  InterfaceItem item = fill({0, 0}, {100, 100}, glm::vec4(1.0f), "halves");
  item.preserveAspect = true;
  std::vector<std::string> problems;
  const auto picture =
      draw({fill({0, 0}, {200, 100}, glm::vec4(0.0f, 0.0f, 1.0f, 1.0f)), item}, problems);
  ASSERT_TRUE(picture);
  // 2:1 in a square: 100 x 50, rows 25 to 75.
  EXPECT_TRUE(near(picture->pixel(20, 20), 0, 0, 255)) << "above it";
  EXPECT_TRUE(near(picture->pixel(20, 30), 255, 255, 255));
  EXPECT_TRUE(near(picture->pixel(80, 70), 0, 0, 0));
  EXPECT_TRUE(near(picture->pixel(80, 80), 0, 0, 255)) << "below it";
}

TEST_F(InterfaceSpritesTest, AnUnknownOrUnsafeSpriteIsAFlatFillSaidOnce) {
  const InterfaceItem missing = fill({0, 0}, {100, 100}, {0.0f, 1.0f, 0.0f, 1.0f}, "no_such");
  const InterfaceItem unsafe = fill({100, 0}, {100, 100}, {1.0f, 0.0f, 0.0f, 1.0f}, "../halves");
  std::vector<std::string> problems;
  auto picture = draw({missing, unsafe}, problems);
  ASSERT_TRUE(picture);
  EXPECT_TRUE(near(picture->pixel(50, 50), 0, 255, 0));
  EXPECT_TRUE(near(picture->pixel(150, 50), 255, 0, 0));
  ASSERT_EQ(problems.size(), 2u);
  EXPECT_NE(problems[0].find("\"../halves\""), std::string::npos) << problems[0];
  EXPECT_NE(problems[1].find("\"no_such\""), std::string::npos) << problems[1];
  problems.clear();
  picture = draw({missing, unsafe}, problems);
  EXPECT_TRUE(problems.empty()) << "said once: " << problems.front();
}

// The rows and columns with ink (bright pixels) of a picture.
struct Ink {
  int left = -1, right = -1, top = -1, bottom = -1;
};
Ink inkOf(const InterfacePicture& picture) {
  Ink ink;
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) {
      if (picture.pixel(x, y).r < 128) continue;
      if (ink.left < 0 || x < ink.left) ink.left = x;
      ink.right = std::max(ink.right, x);
      if (ink.top < 0) ink.top = y;
      ink.bottom = y;
    }
  }
  return ink;
}

TEST_F(InterfaceSpritesTest, TextsGrowWithTheirRectangleAndShrinkToFitItsWidth) {
  auto label = [](glm::vec2 size, const char* words) {
    InterfaceItem item;
    item.kind = InterfaceItem::Kind::Text;
    item.size = size;
    item.text = words;
    return item;
  };
  auto inkFor = [&](const InterfaceItem& item) {
    std::string error;
    auto picture = InterfacePicture::create(400, 100, error);
    EXPECT_TRUE(picture) << error;
    std::vector<std::string> problems;
    picture->draw({item}, 1.0f, fonts, problems);
    EXPECT_TRUE(problems.empty()) << problems.front();
    return inkOf(*picture);
  };
  const Ink low = inkFor(label({400, 20}, "HH"));
  const Ink high = inkFor(label({400, 50}, "HH"));
  ASSERT_GE(low.top, 0);
  ASSERT_GE(high.top, 0);
  const int lowHeight = low.bottom - low.top;
  const int highHeight = high.bottom - high.top;
  EXPECT_GT(highHeight, lowHeight * 2) << "a taller rectangle, a larger text";

  // A long text in a narrow rectangle is made smaller until it fits.
  const Ink narrow = inkFor(label({120, 50}, "HHHHHHHHHHHH"));
  ASSERT_GE(narrow.left, 0);
  EXPECT_LT(narrow.right, 120);
  EXPECT_GT(narrow.right, 90) << "it fills the width it has";
  EXPECT_LT(narrow.bottom - narrow.top, highHeight);
}

}  // namespace
}  // namespace tervanel
