// Shapes drawn by the paint target blend by their alpha, whatever was drawn
// before them: an opaque fill turns blending off for rectangles, and the
// discs and triangles drawn after it must still be see-through. A disc
// covers its radius and blends each of its pixels once.

#include "engine/window/desktop/paint_target.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace tervanel {
namespace {

TEST(PaintTargetTest, SeeThroughShapesBlendAfterAnOpaqueFill) {
  std::string error;
  std::unique_ptr<PaintTarget> target = PaintTarget::picture(64, 64, error);
  ASSERT_NE(target, nullptr) << error;
  const Color red{200, 0, 0, 255};
  const Color halfBlue{0, 0, 200, 128};
  struct Case {
    const char* shape;
    void (*draw)(PaintTarget&, Color);
  };
  const Case cases[] = {
      {"disc",
       [](PaintTarget& t, Color c) {
         t.fillDisc({32.0f, 32.0f}, 20.0f, c);
       }},
      {"triangle",
       [](PaintTarget& t, Color c) {
         t.fillTriangle({4.0f, 4.0f}, {60.0f, 4.0f}, {32.0f, 60.0f}, c);
       }},
      {"rectangle",
       [](PaintTarget& t, Color c) {
         t.fillRect({8.0f, 8.0f}, {48.0f, 48.0f}, c);
       }},
  };
  for (const Case& c : cases) {
    target->clear({0, 0, 0, 255});
    target->fillRect({0.0f, 0.0f}, {64.0f, 64.0f}, red);
    c.draw(*target, halfBlue);
    const Color mixed = target->pixel(32, 30);
    EXPECT_NEAR(mixed.r, 100, 4) << c.shape << ": the red below shows through";
    EXPECT_NEAR(mixed.b, 100, 4) << c.shape;
  }
}

// A see-through disc covers what is within its radius and nothing beyond,
// clipped at the picture's edge, and mixes each pixel it covers alike.
TEST(PaintTargetTest, ADiscCoversItsRadiusAndBlendsEachPixelOnce) {
  std::string error;
  std::unique_ptr<PaintTarget> target = PaintTarget::picture(64, 64, error);
  ASSERT_NE(target, nullptr) << error;
  target->clear({200, 0, 0, 255});
  target->fillDisc({20.0f, 32.0f}, 24.0f, {0, 0, 200, 128});
  const Color mixed = target->pixel(20, 32);
  EXPECT_NEAR(mixed.r, 100, 4);
  EXPECT_NEAR(mixed.b, 100, 4);
  struct Case {
    int x, y;
    bool covered;
  };
  for (const Case c : {Case{0, 32, true}, Case{20, 9, true}, Case{20, 54, true}, Case{36, 48, true},
                       Case{43, 32, true}, Case{46, 32, false}, Case{20, 6, false},
                       Case{20, 58, false}, Case{39, 51, false}}) {
    EXPECT_EQ(target->pixel(c.x, c.y) == mixed, c.covered) << c.x << ", " << c.y;
  }
  // Every covered pixel is the one mix: no seam blended twice.
  for (int y = 10; y < 54; ++y) {
    for (int x = 0; x < 36; ++x) {
      const float dx = static_cast<float>(x) + 0.5f - 20.0f;
      const float dy = static_cast<float>(y) + 0.5f - 32.0f;
      if (dx * dx + dy * dy > 22.0f * 22.0f) continue;
      ASSERT_EQ(target->pixel(x, y), mixed) << x << ", " << y;
    }
  }
}

}  // namespace
}  // namespace tervanel
