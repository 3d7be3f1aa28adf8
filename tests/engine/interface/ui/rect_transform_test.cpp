/*
 * Checks how a rectangle's anchored position, size delta and pivot relate to its corner offsets,
 * and when a rectangle counts as covering the screen. The first two tests set fields on a bare
 * widget and place it in a parent with rectIn. The other two write the fields as scene text, load
 * it through a runtime and look up the component, so they also depend on how authored fields are
 * applied.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/runtime/runtime_fixture.h"
#include "engine/register_kits.h"
#include "engine/interface/ui/pointer_input.h"
#include "engine/interface/ui/widgets.h"
#include "game/platform/widgets.h"

namespace tervanel {
namespace {

using ::tervanel::testing::RuntimeFixture;

void expectVec(glm::vec2 actual, glm::vec2 expected, const std::string& what) {
  EXPECT_FLOAT_EQ(actual.x, expected.x) << what;
  EXPECT_FLOAT_EQ(actual.y, expected.y) << what;
}

// One starting state. The corners follow from it: offsetMin is anchoredPosition - pivot *
// sizeDelta, and offsetMax is anchoredPosition + (1 - pivot) * sizeDelta. The second case below
// therefore starts with corners (30, -30) and (40, -20).
struct OffsetCase {
  glm::vec2 pivot;
  glm::vec2 anchoredPosition;
  glm::vec2 sizeDelta;
};

TEST(RectTransformTest, SettingOneEdgeOffsetMovesThatCornerAlone) {
  const OffsetCase cases[] = {
      {{0.5f, 0.5f}, {0.0f, 0.0f}, {100.0f, 50.0f}},
      {{0.0f, 1.0f}, {30.0f, -20.0f}, {10.0f, 10.0f}},
      {{0.25f, 0.75f}, {-7.0f, 12.0f}, {0.0f, 0.0f}},
  };
  for (const OffsetCase& c : cases) {
    RectTransformWidget rect;
    rect.anchorMin = {0.0f, 0.0f};
    rect.anchorMax = {1.0f, 1.0f};
    rect.pivot = c.pivot;
    rect.anchoredPosition = c.anchoredPosition;
    rect.sizeDelta = c.sizeDelta;
    // Taken before the first setter runs, because moving one corner has to rewrite both the
    // position and the size to hold the other corner still.
    const glm::vec2 upper = rect.offsetMax();
    rect.setOffsetMin({4.0f, -6.0f});
    expectVec(rect.offsetMin(), {4.0f, -6.0f}, "offsetMin after setting it");
    expectVec(rect.offsetMax(), upper, "offsetMax kept");
    rect.setOffsetMax({-8.0f, 2.0f});
    expectVec(rect.offsetMin(), {4.0f, -6.0f}, "offsetMin kept");
    expectVec(rect.offsetMax(), {-8.0f, 2.0f}, "offsetMax after setting it");
    // With the anchors on the parent's corners, each offset adds to the matching corner: 0 + 4 and
    // 0 - 6 below, 200 - 8 and 100 + 2 above.
    const RectTransform::Rect placed = rect.rectIn({{0.0f, 0.0f}, {200.0f, 100.0f}});
    expectVec(placed.min, {4.0f, -6.0f}, "lower-left corner");
    expectVec(placed.max, {192.0f, 102.0f}, "upper-right corner");
  }
}

TEST(RectTransformTest, AnchorsToTheWholeParentWithZeroOffsetsFillIt) {
  // An authored layout: a 300 x 120 box centred 40 units right of the middle.
  RectTransformWidget rect;
  rect.anchoredPosition = {40.0f, 0.0f};
  rect.sizeDelta = {300.0f, 120.0f};
  const RectTransform::Rect parent{{-50.0f, 10.0f}, {750.0f, 610.0f}};
  const RectTransform::Rect before = rect.rectIn(parent);
  // The parent is 800 x 600 with its middle at (350, 310). Moving 40 right gives (390, 310), and
  // taking off half of 300 x 120 gives (240, 250).
  expectVec(before.min, {240.0f, 250.0f}, "authored lower-left");
  rect.anchorMin = {0.0f, 0.0f};
  rect.anchorMax = {1.0f, 1.0f};
  // Bottom and top first, then left and right.
  rect.setOffsetMin({rect.offsetMin().x, 0.0f});
  // Each call changes one axis and reads the other back from the rectangle, so the x offsets left
  // by the authored box (-110 and 190) survive until the next two calls clear them.
  rect.setOffsetMax({rect.offsetMax().x, 0.0f});
  rect.setOffsetMin({0.0f, rect.offsetMin().y});
  rect.setOffsetMax({0.0f, rect.offsetMax().y});
  const RectTransform::Rect after = rect.rectIn(parent);
  expectVec(after.min, parent.min, "fills from the lower-left");
  expectVec(after.max, parent.max, "fills to the upper-right");
  expectVec(rect.anchoredPosition, {0.0f, 0.0f}, "anchored position");
  expectVec(rect.sizeDelta, {0.0f, 0.0f}, "size delta");
}

class AuthoredRectTest : public ::testing::Test, public RuntimeFixture {
 protected:
  // Splices the fields into a one-object scene and loads it. The returned reference points at a
  // component owned by the fixture's runtime, so it is good only while that scene stays loaded.
  const RectTransform& load(const std::string& fields) {
    content.addScene("Ui", R"({"objects":[{"name":"Layer","components":[
        {"kind":"RectTransform","fields":{)" +
                               fields + "}}]}]}");
    runtime().scenes().loadScene("Ui");
    return *runtime().findActiveObject("Layer")->getComponent<RectTransform>();
  }
};

TEST_F(AuthoredRectTest, EdgeOffsetsAreSetInTheOrderWritten) {
  // The anchored position, written last, moves both corners set before it.
  const RectTransform& first = load(
      R"("anchorMin":[0,0],"anchorMax":[1,1],"offsetMin":[4,4],"offsetMax":[-4,-4],"anchoredPosition":[10,0])");
  // The two offsets give a size of (-8, -8) about a centred pivot. Moving the position to x = 10
  // then puts the corners at 10 + 4 = 14 and 10 - 4 = 6, while y stays at 4 and -4.
  expectVec(first.offsetMin(), {14.0f, 4.0f}, "offsetMin");
  expectVec(first.offsetMax(), {6.0f, -4.0f}, "offsetMax");
  EXPECT_FALSE(coversScreen(first.sceneObject()));
}

TEST_F(AuthoredRectTest, ARectangleCoversTheScreenWhenItsCornersAreOnOrBeyondTheParents) {
  struct Case {
    const char* fields;
    bool covers;
  };
  // In the second case a width of 10 about x = 5 spans offsets 0 to 10, so the left edge still
  // touches the parent's. Without that width, in the third, the left edge sits at 5 and leaves a
  // gap.
  const Case cases[] = {
      {R"("anchorMin":[0,0],"anchorMax":[1,1])", true},
      {R"("anchorMin":[0,0],"anchorMax":[1,1],"anchoredPosition":[5,0],"sizeDelta":[10,0])", true},
      {R"("anchorMin":[0,0],"anchorMax":[1,1],"anchoredPosition":[5,0])", false},
      {R"("anchorMin":[0,0],"anchorMax":[1,1],"offsetMin":[-20,-20],"offsetMax":[20,20])", true},
      {R"("anchorMin":[0,0],"anchorMax":[1,1],"offsetMax":[0,-1])", false},
      {R"("sizeDelta":[4000,4000])", false},  // centred anchors: size unknown against the screen
  };
  for (const Case& c : cases) {
    // Every case gets its own registry, content and runtime, so no scene carries over. The objects
    // handed to the runtime are declared before it and so are destroyed after it.
    Registry registry;
    registerWidgets(registry);
    ContentLibrary content;
    content.addScene("Ui", std::string(R"({"objects":[{"name":"Layer","components":[
        {"kind":"RectTransform","fields":{)") +
                               c.fields + "}}]}]}");
    MemoryStores stores;
    StandIns standIns;
    Runtime runtime(registry, content,
                    standIns.fill(RuntimeServices{&stores.plain(), &stores.secure()}));
    runtime.scenes().loadScene("Ui");
    EXPECT_EQ(coversScreen(*runtime.findActiveObject("Layer")), c.covers) << c.fields;
  }
}

}  // namespace
}  // namespace tervanel
