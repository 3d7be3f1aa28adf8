// How controls are laid out to look like what they are: a button held by a
// pointer pressed and one that is not interactable dimmed, a slider's fill
// up to its value with the handle there, a toggle's box with its check only
// while on, a dropdown's arrow at its right, and the labels beside them.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/interface/canvas/interface_layout.h"
#include "engine/core/runtime/runtime_fixture.h"
#include "engine/interface/ui/widgets.h"

namespace tervanel {
namespace {

using ::tervanel::testing::RuntimeFixture;

constexpr glm::vec2 kScreen{400.0f, 200.0f};

class InterfaceControlsTest : public ::testing::Test, public RuntimeFixture {
 protected:
  // An element `size` large with its lower-left corner at `corner`.
  ObjectHandle element(const std::string& name, glm::vec2 corner, glm::vec2 size,
                       ObjectHandle parent = {}) {
    const ObjectHandle object = runtime().createObject(name, parent);
    RectTransform& rect = *object->addComponent<RectTransformWidget>();
    rect.anchorMin = rect.anchorMax = glm::vec2(0.0f);
    rect.pivot = glm::vec2(0.0f);
    rect.anchoredPosition = corner;
    rect.sizeDelta = size;
    return object;
  }
  ObjectHandle button(const std::string& name, glm::vec2 corner, ObjectHandle parent = {}) {
    const ObjectHandle object = element(name, corner, {100, 40}, parent);
    object->addComponent<ImageWidget>()->color = kBlue;
    object->addComponent<ButtonWidget>();
    return object;
  }

  std::vector<InterfaceItem> layOut(const std::vector<glm::vec2>& held = {}) {
    return layOutInterface(runtime(), kScreen, held);
  }
  // The fills laid out with that sprite (empty: flat ones), in drawing order.
  static std::vector<InterfaceItem> fills(const std::vector<InterfaceItem>& items,
                                          std::string_view sprite) {
    std::vector<InterfaceItem> out;
    std::copy_if(items.begin(), items.end(), std::back_inserter(out), [&](const InterfaceItem& i) {
      return i.kind == InterfaceItem::Kind::Fill && i.sprite == sprite;
    });
    return out;
  }

  static constexpr glm::vec4 kBlue{0.2f, 0.4f, 0.8f, 1.0f};
};

TEST_F(InterfaceControlsTest, AButtonIsPressedOnlyWhileAHeldPointerIsOnItAndDimmedWhenDisabled) {
  const ObjectHandle first = button("First", {10, 10});
  button("Second", {200, 10});
  // A pointer held on the first button, another on bare screen.
  const auto held = fills(layOut({{50, 30}, {150, 150}}), "");
  ASSERT_EQ(held.size(), 2u);
  EXPECT_EQ(held[0].color, lookedColor(kBlue, ControlLook::Pressed));
  EXPECT_LT(held[0].color.b, kBlue.b);
  EXPECT_EQ(held[1].color, kBlue) << "the other button is not pressed";
  // Released: drawn as it was.
  EXPECT_EQ(fills(layOut(), "")[0].color, kBlue);

  // Not interactable: dimmed, and a held pointer does not press it.
  first->getComponent<Button>()->interactable = false;
  const auto disabled = fills(layOut({{50, 30}}), "");
  EXPECT_EQ(disabled[0].color, lookedColor(kBlue, ControlLook::Disabled));
  EXPECT_LT(disabled[0].color.a, 1.0f);
  EXPECT_NE(disabled[0].color, held[0].color);
}

TEST_F(InterfaceControlsTest, ACoveredButtonIsNotPressedByAPointerOnWhatCoversIt) {
  const ObjectHandle canvas = element("Canvas", {0, 0}, kScreen);
  button("Below", {10, 10}, canvas);
  // A later sibling is drawn above it, over the same place, and takes the press.
  const ObjectHandle above = button("Above", {10, 10}, canvas);
  above->getComponent<Image>()->color = {1.0f, 1.0f, 0.0f, 1.0f};
  const auto items = fills(layOut({{50, 30}}), "");
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].color, kBlue);
  EXPECT_EQ(items[1].color, lookedColor({1.0f, 1.0f, 0.0f, 1.0f}, ControlLook::Pressed));
}

struct SliderCase {
  const char* name;
  float value;
  float fillShare;  // of the track's inner width
};

class SliderFillTest : public InterfaceControlsTest,
                       public ::testing::WithParamInterface<SliderCase> {};

TEST_P(SliderFillTest, TheFillReachesTheValueAndTheHandleSitsThere) {
  const ObjectHandle object = element("Volume", {50, 100}, {200, 20});
  object->addComponent<ImageWidget>()->color = {0.3f, 0.3f, 0.3f, 1.0f};
  Slider& slider = *object->addComponent<SliderWidget>();
  slider.minValue = 0.0f;
  slider.maxValue = 2.0f;
  slider.setValueWithoutNotify(GetParam().value);

  const auto items = layOut();
  const auto flat = fills(items, "");
  const auto handles = fills(items, "slider_handle");
  ASSERT_EQ(handles.size(), 1u);
  // The track spans the slider; the fill starts inside its left end.
  ASSERT_GE(flat.size(), 1u);
  EXPECT_EQ(flat[0].topLeft.x, 50.0f);
  EXPECT_EQ(flat[0].size.x, 200.0f);
  const float inset = 20.0f * 0.3f;
  const float reach = 50.0f + inset + (200.0f - 2.0f * inset) * GetParam().fillShare;
  if (GetParam().fillShare > 0.0f) {
    ASSERT_EQ(flat.size(), 2u);
    EXPECT_FLOAT_EQ(flat[1].topLeft.x, 50.0f + inset);
    EXPECT_FLOAT_EQ(flat[1].topLeft.x + flat[1].size.x, reach);
    EXPECT_LT(flat[1].size.y, 20.0f) << "the fill runs inside the track";
  } else {
    EXPECT_EQ(flat.size(), 1u) << "an empty slider has no fill";
  }
  EXPECT_FLOAT_EQ(handles[0].topLeft.x + handles[0].size.x * 0.5f, reach);
}

INSTANTIATE_TEST_SUITE_P(Values, SliderFillTest,
                         ::testing::Values(SliderCase{"empty", 0.0f, 0.0f},
                                           SliderCase{"a_quarter", 0.5f, 0.25f},
                                           SliderCase{"full", 2.0f, 1.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(InterfaceControlsTest, AToggleShowsItsCheckOnlyWhileOnAndItsLabelBesideTheBox) {
  const ObjectHandle object = element("Toggle", {20, 20}, {300, 50});
  object->addComponent<ImageWidget>()->color = kBlue;
  Toggle& toggle = *object->addComponent<ToggleWidget>();
  const ObjectHandle label = runtime().createObject("Label", object);
  label->addComponent<Text>()->text = "Dynamic joystick";

  EXPECT_TRUE(fills(layOut(), "toggle_mark").empty());
  toggle.setIsOnWithoutNotify(true);
  const auto items = layOut();
  const auto checks = fills(items, "toggle_mark");
  ASSERT_EQ(checks.size(), 1u);
  const auto flat = fills(items, "");
  ASSERT_EQ(flat.size(), 2u);  // the toggle's own image, then its box
  const InterfaceItem& box = flat[1];
  EXPECT_EQ(checks[0].topLeft, box.topLeft);
  EXPECT_EQ(box.size.x, box.size.y) << "a square box";
  EXPECT_GT(box.topLeft.x, 20.0f);
  EXPECT_LT(box.topLeft.x + box.size.x, 20.0f + 50.0f);
  const auto text = std::find_if(items.begin(), items.end(), [](const InterfaceItem& i) {
    return i.kind == InterfaceItem::Kind::Text;
  });
  ASSERT_NE(text, items.end());
  EXPECT_GT(text->topLeft.x, box.topLeft.x + box.size.x) << "the label starts beside the box";
  EXPECT_EQ(text->topLeft.x + text->size.x, 320.0f);
}

TEST_F(InterfaceControlsTest, ADropdownShowsAnArrowAtItsRightAndItsCaptionEndsBeforeIt) {
  const ObjectHandle object = element("Quality", {20, 20}, {300, 60});
  object->addComponent<ImageWidget>()->color = kBlue;
  Dropdown& dropdown = *object->addComponent<DropdownWidget>();
  const ObjectHandle caption = runtime().createObject("Caption", object);
  dropdown.captionText = caption->addComponent<Text>();
  dropdown.addOptions({"Low", "High"});

  const auto items = layOut();
  const auto arrows = fills(items, "dropdown_arrow");
  ASSERT_EQ(arrows.size(), 1u);
  const float arrowLeft = arrows[0].topLeft.x;
  EXPECT_GT(arrowLeft, 20.0f + 150.0f);
  EXPECT_LT(arrowLeft + arrows[0].size.x, 320.0f);
  const auto text = std::find_if(items.begin(), items.end(), [](const InterfaceItem& i) {
    return i.kind == InterfaceItem::Kind::Text;
  });
  ASSERT_NE(text, items.end());
  EXPECT_EQ(text->text, "Low");
  EXPECT_LE(text->topLeft.x + text->size.x, arrowLeft);
}

}  // namespace
}  // namespace tervanel
