// Pictures drawn by sprite name: a sprite stretched over its rectangle and
// tinted by the item's colour, one that keeps its shape centred in it, one
// with borders in nine slices (its corners the same size however large it
// is drawn, following the scale; faded through the same slices; fitted
// whole where it keeps its shape), a fault in the borders file said and its
// sprite stretched whole, and an unknown name drawn as a flat fill and said
// once. Texts sized from their rectangle's height and shrunk to its width.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "engine/interface/canvas/interface_picture.h"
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

// A sprite 20 x 20, white with black 4 x 4 corners, and borders of 4 on
// every side: its corners black at their size wherever it is drawn.
class SlicedSpriteTest : public InterfaceSpritesTest {
 protected:
  void SetUp() override {
    InterfaceSpritesTest::SetUp();
    std::string error;
    auto sprite = InterfacePicture::create(20, 20, error);
    ASSERT_TRUE(sprite) << error;
    std::vector<std::string> problems;
    sprite->draw({fill({4, 0}, {12, 20}, glm::vec4(1.0f)), fill({0, 4}, {20, 12}, glm::vec4(1.0f))},
                 1.0f, fonts, problems);
    ASSERT_TRUE(sprite->savePng(folder / "framed.png", error)) << error;
  }

  void writeBorders(const std::string& text) { std::ofstream(folder / "borders.json") << text; }

  // How far black runs in from the rectangle's top left corner along its
  // second row, and down its second column.
  static glm::ivec2 cornerOf(const InterfacePicture& picture, glm::ivec2 topLeft) {
    glm::ivec2 corner{0, 0};
    while (picture.pixel(topLeft.x + corner.x, topLeft.y + 1).r < 128) ++corner.x;
    while (picture.pixel(topLeft.x + 1, topLeft.y + corner.y).r < 128) ++corner.y;
    return corner;
  }

  std::unique_ptr<InterfacePicture> drawAt(glm::vec2 size, float scale,
                                           std::vector<std::string>& problems) {
    std::string error;
    auto picture = InterfacePicture::create(640, 480, error);
    EXPECT_TRUE(picture) << error;
    if (picture) {
      picture->draw({fill({0, 0}, {640, 480}, glm::vec4(1.0f)),
                     fill({10, 10}, size, glm::vec4(1.0f), "framed")},
                    scale, fonts, &sprites, problems);
    }
    return picture;
  }
};

TEST_F(SlicedSpriteTest, ASpriteWithBordersKeepsItsCornersAtEverySize) {
  writeBorders(R"({"framed": {"left": 4, "top": 4, "right": 4, "bottom": 4}})");
  for (const glm::vec2 size : {glm::vec2(60, 40), glm::vec2(300, 200)}) {
    std::vector<std::string> problems;
    const auto picture = drawAt(size, 1.0f, problems);
    ASSERT_TRUE(picture);
    EXPECT_TRUE(problems.empty()) << problems.front();
    const glm::ivec2 far{10 + static_cast<int>(size.x) - 1, 10 + static_cast<int>(size.y) - 1};
    EXPECT_EQ(cornerOf(*picture, {10, 10}), glm::ivec2(4, 4)) << size.x;
    EXPECT_TRUE(near(picture->pixel(far.x - 2, far.y - 2), 0, 0, 0)) << "the far corner";
    EXPECT_TRUE(near(picture->pixel(far.x - 5, far.y - 2), 255, 255, 255))
        << "the bottom edge is white beside its corner";
    EXPECT_TRUE(near(picture->pixel(10 + static_cast<int>(size.x) / 2, 12), 255, 255, 255))
        << "the top edge, stretched along";
  }
  // Twice the scale: the corners twice as large, as the rest of the picture.
  std::vector<std::string> problems;
  const auto doubled = drawAt({60, 40}, 2.0f, problems);
  ASSERT_TRUE(doubled);
  EXPECT_EQ(cornerOf(*doubled, {20, 20}), glm::ivec2(8, 8));
  // One that keeps its shape is fitted whole, borders and all: 60 x 60 in
  // 100 x 60, its corners 12 pixels.
  {
    std::string error;
    auto fitted = InterfacePicture::create(640, 480, error);
    ASSERT_TRUE(fitted) << error;
    InterfaceItem item = fill({10, 10}, {100, 60}, glm::vec4(1.0f), "framed");
    item.preserveAspect = true;
    fitted->draw({fill({0, 0}, {640, 480}, glm::vec4(1.0f)), item}, 1.0f, fonts, &sprites,
                 problems);
    const glm::ivec2 corner = cornerOf(*fitted, {30, 10});
    EXPECT_NEAR(corner.x, 12, 1);
    EXPECT_NEAR(corner.y, 12, 1);
  }
  // While it fades (drawn at full opacity, then at half), its sliced
  // picture is copied at the fading opacity: its corners half black over
  // the white below, at their size.
  std::string error;
  auto fading = InterfacePicture::create(640, 480, error);
  ASSERT_TRUE(fading) << error;
  for (const float opacity : {1.0f, 0.5f}) {
    fading->draw({fill({0, 0}, {640, 480}, glm::vec4(1.0f)),
                  fill({10, 10}, {300, 200}, {1.0f, 1.0f, 1.0f, opacity}, "framed")},
                 1.0f, fonts, &sprites, problems);
  }
  EXPECT_TRUE(near(fading->pixel(11, 11), 128, 128, 128, 6));
  EXPECT_TRUE(near(fading->pixel(15, 11), 255, 255, 255)) << "beside the corner";
  EXPECT_TRUE(near(fading->pixel(308, 208), 128, 128, 128, 6)) << "the far corner";
}

TEST_F(SlicedSpriteTest, WithoutBordersOrWithBordersThatDoNotFitItIsStretchedWhole) {
  // 20 x 20 stretched to 100 x 100: each corner 20 x 20.
  {
    std::vector<std::string> problems;
    const auto picture = drawAt({100, 100}, 1.0f, problems);
    ASSERT_TRUE(picture);
    EXPECT_TRUE(problems.empty()) << problems.front();
    const glm::ivec2 corner = cornerOf(*picture, {10, 10});
    EXPECT_NEAR(corner.x, 20, 1);
    EXPECT_NEAR(corner.y, 20, 1);
  }
  writeBorders(R"({"framed": {"left": 12, "top": 4, "right": 12, "bottom": 4}})");
  InterfaceSprites fresh{folder.path()};
  std::string error;
  auto picture = InterfacePicture::create(640, 480, error);
  ASSERT_TRUE(picture) << error;
  std::vector<std::string> problems;
  picture->draw({fill({10, 10}, {100, 100}, glm::vec4(1.0f), "framed")}, 1.0f, fonts, &fresh,
                problems);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("borders.json: /framed: the borders"), std::string::npos)
      << problems[0];
  EXPECT_NE(problems[0].find("stretched whole"), std::string::npos) << problems[0];
  EXPECT_NEAR(cornerOf(*picture, {10, 10}).x, 20, 1);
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
