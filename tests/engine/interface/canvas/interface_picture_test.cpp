// The interface picture drawn on a renderer it does not own (a window's):
// over what the renderer already shows, each item scaled, and the renderer
// left to its owner.

#include "engine/interface/canvas/interface_picture.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/window/desktop/paint_target.h"
#include "support/temp_dir.h"

namespace tervanel {
namespace {

int distance(Color a, Color b) {
  return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

TEST(InterfacePictureOnRenderer, DrawsScaledItemsOverWhatTheRendererHolds) {
  std::string error;
  auto target = PaintTarget::picture(200, 100, error);
  ASSERT_TRUE(target) << error;
  const Color green{30, 160, 40, 255};
  target->clear(green);

  auto picture = InterfacePicture::onRenderer(target->renderer());
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->width(), 200);
  EXPECT_EQ(picture->height(), 100);
  InterfaceItem opaque;
  opaque.topLeft = {10.0f, 10.0f};
  opaque.size = {20.0f, 10.0f};
  opaque.color = {0.0f, 0.0f, 1.0f, 1.0f};
  InterfaceItem veil = opaque;
  veil.topLeft = {60.0f, 10.0f};
  veil.color = {1.0f, 0.0f, 0.0f, 0.5f};
  InterfaceFonts fonts;
  std::vector<std::string> problems;
  picture->draw({opaque, veil}, 2.0f, fonts, problems);
  EXPECT_TRUE(problems.empty());

  // Scaled by 2: the opaque item covers 20..60 x 20..40, the veil 120..160.
  EXPECT_LE(distance(target->pixel(21, 21), Color{0, 0, 255, 255}), 6);
  EXPECT_LE(distance(target->pixel(58, 38), Color{0, 0, 255, 255}), 6);
  EXPECT_LE(distance(target->pixel(62, 30), green), 6);
  EXPECT_LE(distance(target->pixel(140, 30), Color{142, 80, 20, 255}), 9) << "half red on green";
  EXPECT_LE(distance(target->pixel(100, 80), green), 6) << "no item: the renderer's picture stays";
  const InterfacePicture::Pixel read = picture->pixel(21, 21);
  EXPECT_LE(std::abs(read.b - 255) + read.r + read.g, 6);

  // The picture is the renderer's owner's to save; the target still draws.
  test_support::TempDir folder{"tervanel-interface-picture"};
  EXPECT_FALSE(picture->savePng(folder / "interface.png", error));
  EXPECT_FALSE(std::filesystem::exists(folder / "interface.png"));
  picture.reset();
  target->fillRect({0.0f, 0.0f}, {5.0f, 5.0f}, Color{255, 255, 255, 255});
  EXPECT_LE(distance(target->pixel(2, 2), Color{255, 255, 255, 255}), 3);
}

// A window draws the same texts every frame: one drawn again takes its new
// colour and place, and the target shows only what this draw put there.
TEST(InterfacePictureOnRenderer, ATextDrawnAgainTakesItsNewColourAndPlace) {
  std::string error;
  auto target = PaintTarget::picture(240, 80, error);
  ASSERT_TRUE(target) << error;
  auto picture = InterfacePicture::onRenderer(target->renderer());
  InterfaceFonts fonts;
  InterfaceItem label;
  label.kind = InterfaceItem::Kind::Text;
  label.text = "HHHH";
  label.size = {100.0f, 40.0f};
  // How many pixels of the left or right half are near the colour.
  auto count = [&](Color colour, bool right) {
    int n = 0;
    for (int y = 0; y < 80; ++y) {
      for (int x = right ? 120 : 0; x < (right ? 240 : 120); ++x) {
        if (distance(target->pixel(x, y), colour) < 60) ++n;
      }
    }
    return n;
  };
  const Color white{255, 255, 255, 255}, red{255, 0, 0, 255};
  std::vector<std::string> problems;
  target->clear(Color{0, 0, 0, 255});
  picture->draw({label}, 1.0f, fonts, problems);
  ASSERT_TRUE(problems.empty()) << problems.front();
  const int first = count(white, false);
  EXPECT_GT(first, 50);

  label.color = {1.0f, 0.0f, 0.0f, 1.0f};
  label.topLeft = {130.0f, 20.0f};
  target->clear(Color{0, 0, 0, 255});
  picture->draw({label}, 1.0f, fonts, problems);
  EXPECT_EQ(count(white, false), 0);
  EXPECT_EQ(count(red, false), 0);
  EXPECT_NEAR(count(red, true), first, first / 10);
  EXPECT_EQ(count(white, true), 0);
}

}  // namespace
}  // namespace tervanel
