// TabletLayoutFit and the on-screen joystick: the control layer adapted to screens
// up to 1.51 wide, and the joystick's mode taken from the store when it is
// created.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/interface/ui/joystick.h"
#include "game/frontend/frontend_fixture.h"
#include "game/frontend/tablet_layout_fit.h"
#include "game/platform/scene_object.h"
#include "game/platform/widgets.h"

namespace tervanel {
namespace {

using ::tervanel::testing::FrontendFixture;

// An authored control layer of 800 x 300 at the bottom of the screen, with the
// joystick "Analog" inside it at (150, 120), and its stick.
constexpr const char* kControls = R"({"objects": [
  {"name": "Controls", "components": [
    {"kind": "RectTransform", "fields": {"anchorMin": [0.5, 0], "anchorMax": [0.5, 0],
      "sizeDelta": [800, 300], "anchoredPosition": [0, 150]}},
    {"kind": "RectTrans"}], "children": [
    {"name": "MovementArea", "components": [{"kind": "RectTransform"}], "children": [
      {"name": "Analog", "components": [
        {"kind": "RectTransform", "fields": {"anchoredPosition": [150, 120]}},
        {"kind": "Image", "fields": {"picture": "joystick_base"}},
        {"kind": "Joystick", "fields": {"movementArea": "Controls/MovementArea"}}], "children": [
        {"name": "Knob", "components": [{"kind": "Image", "fields": {"picture": "joystick_knob"}}]}]}]}]}
]})";

class TouchLayoutTest : public ::testing::Test, public FrontendFixture {
 protected:
  // The path must name an existing object with a RectTransform: the results are dereferenced
  // without a check.
  RectTransform& rect(const std::string& path) {
    return *runtime().findObjectAnywhere(path)->getComponent<RectTransform>();
  }
  // These are the values written in kControls, so any change made by the fit shows up here.
  void expectAuthored() {
    RectTransform& layer = rect("Controls");
    EXPECT_EQ(layer.anchorMin, glm::vec2(0.5f, 0.0f));
    EXPECT_EQ(layer.anchorMax, glm::vec2(0.5f, 0.0f));
    EXPECT_EQ(layer.sizeDelta, glm::vec2(800.0f, 300.0f));
    EXPECT_EQ(rect("Controls/MovementArea/Analog").anchoredPosition, glm::vec2(150.0f, 120.0f));
  }
  // Anchors from (0, 0) to (1, 1) with zero offsets make the layer fill its parent exactly,
  // whatever size it was authored with. The stick moves from (150, 120) to (100, 0).
  void expectAdapted() {
    RectTransform& layer = rect("Controls");
    EXPECT_EQ(layer.anchorMin, glm::vec2(0.0f, 0.0f));
    EXPECT_EQ(layer.anchorMax, glm::vec2(1.0f, 1.0f));
    EXPECT_EQ(layer.offsetMin(), glm::vec2(0.0f, 0.0f));
    EXPECT_EQ(layer.offsetMax(), glm::vec2(0.0f, 0.0f));
    EXPECT_EQ(rect("Controls/MovementArea/Analog").anchoredPosition, glm::vec2(100.0f, 0.0f));
  }
};

TEST_F(TouchLayoutTest, ScreensUpTo151WideGetTheAdaptedLayout) {
  struct Case {
    const char* name;
    float aspect;
    bool adapted;
  };
  // The limit is inclusive: 1.51f itself is adapted, while the very next float above it is not.
  // The two neighbours pin the comparison down to a single float step.
  const Case cases[] = {
      {"4:3", 4.0f / 3.0f, true},    {"3:2", 1.5f, true},
      {"exactly 1.51", 1.51f, true}, {"just above 1.51", std::nextafter(1.51f, 2.0f), false},
      {"1.52", 1.52f, false},        {"16:10", 1.6f, false},
      {"16:9", 16.0f / 9.0f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The aspect is set before open(), because the layout is checked right after it with no
    // further frame run by the test.
    device.aspect = c.aspect;
    open(kControls, "Level1");
    if (c.adapted) {
      expectAdapted();
    } else {
      expectAuthored();
    }
    // The stick is found on wide screens too, so finding it does not depend on whether the layout
    // is adapted.
    EXPECT_TRUE(runtime().findFirst<TabletLayoutFit>()->analogStick);
  }
}

TEST_F(TouchLayoutTest, WithoutAnAnalogStickOnlyTheLayerIsAdapted) {
  device.aspect = 4.0f / 3.0f;
  // There is an object called "Analog" here, but it is inactive and stands outside the layer. It
  // is not taken as the stick, so its position stays (0, 0) instead of becoming (100, 0).
  open(R"({"objects": [
    {"name": "Controls", "components": [{"kind": "RectTransform", "fields": {"sizeDelta": [10, 10]}},
      {"kind": "RectTrans"}]},
    {"name": "Analog", "active": false, "components": [{"kind": "RectTransform"}]}]})",
       "Level1");
  EXPECT_FALSE(runtime().findFirst<TabletLayoutFit>()->analogStick);
  EXPECT_EQ(rect("Controls").anchorMax, glm::vec2(1.0f, 1.0f));
  // The authored size of 10 x 10 is gone: with the anchors stretched, a zero sizeDelta means
  // exactly the parent's size.
  EXPECT_EQ(rect("Controls").sizeDelta, glm::vec2(0.0f, 0.0f));
  EXPECT_EQ(rect("Analog").anchoredPosition, glm::vec2(0.0f, 0.0f));
  // A missing stick is an accepted case and logs nothing, unlike a missing RectTransform on the
  // layer itself.
  EXPECT_EQ(errors(), 0u);
}

TEST_F(TouchLayoutTest, ALayerWithoutARectangleSaysSo) {
  device.aspect = 4.0f / 3.0f;
  open(R"({"objects": [{"name": "Controls", "components": [{"kind": "RectTrans"}]}]})", "Level1");
  // The error names the object, so a faulty scene can be traced from the log alone.
  EXPECT_EQ(runtime().log().count(LogLevel::Error,
                                  "RectTrans on Controls has no RectTransform on its object."),
            1u);
}

TEST_F(TouchLayoutTest, TheJoystickTakesItsModeFromTheStoreWhenCreated) {
  struct Case {
    const char* name;
    bool stored;
    int value;
    JoystickMode mode;
  };
  // Only 0 or a missing entry gives the fixed mode; every other value tried, 2 and -1 included,
  // gives the dynamic one. The test is "not zero", not "equal to one".
  const Case cases[] = {
      {"missing", false, 0, JoystickMode::Fixed}, {"0", true, 0, JoystickMode::Fixed},
      {"1", true, 1, JoystickMode::Dynamic},      {"2", true, 2, JoystickMode::Dynamic},
      {"-1", true, -1, JoystickMode::Dynamic},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The store outlives each open(), so without clearing it a value from the previous case would
    // leak into the next.
    plain.values.clear();
    if (c.stored) plain.values["DinamikJoystikAcik"] = c.value;
    // Cleared so that the count of one below covers this case's joystick alone.
    reports.clear();
    open(kControls, "Level1");
    const Joystick& joystick = *runtime().findFirst<Joystick>();
    const bool dynamic = c.mode == JoystickMode::Dynamic;
    EXPECT_EQ(joystick.mode(), c.mode);
    EXPECT_EQ(reportsOf(dynamic ? "joystick dynamic" : "joystick fixed"), 1u);
    // A dynamic joystick is drawn only once a touch brings it up.
    EXPECT_EQ(joystick.visible(), !dynamic);
    // Base and knob are separate images and both must be hidden; checking only the base would miss
    // a knob left on the screen.
    for (const char* path : {"Controls/MovementArea/Analog", "Controls/MovementArea/Analog/Knob"}) {
      EXPECT_EQ(runtime().findObjectAnywhere(path)->getComponent<Image>()->visibleAlpha(),
                dynamic ? 0.0f : 1.0f)
          << path;
    }
  }
}

TEST_F(TouchLayoutTest, AChangedModeTakesEffectWhenTheJoystickIsCreatedAgain) {
  plain.values["DinamikJoystikAcik"] = 1;
  open(kControls, "Level1");
  // The store changes while the joystick exists. The frame that follows leaves it dynamic, since
  // the value is not read again; only the second open() creates a joystick that sees the 0.
  plain.values["DinamikJoystikAcik"] = 0;
  runtime().frame(1.0f / 60.0f);
  EXPECT_EQ(runtime().findFirst<Joystick>()->mode(), JoystickMode::Dynamic);
  open(kControls, "Level1");
  EXPECT_EQ(runtime().findFirst<Joystick>()->mode(), JoystickMode::Fixed);
}

}  // namespace
}  // namespace tervanel
