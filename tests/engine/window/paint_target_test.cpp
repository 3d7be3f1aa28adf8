// Shapes drawn by the paint target blend by their alpha, whatever was drawn
// before them: an opaque fill turns blending off for rectangles, and the
// discs and triangles drawn after it must still be see-through.

#include "engine/window/paint_target.h"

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

}  // namespace
}  // namespace tervanel
