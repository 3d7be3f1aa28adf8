// The on-screen joystick under a touch: which touches it takes in each mode,
// the knob held to its travel, the fade in real time and its images'
// opacity, and the touch dropped when the joystick goes away or something
// covers it.

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <string>

#include "engine/interface/ui/joystick.h"
#include "game/frontend/frontend_fixture.h"
#include "game/platform/scene_object.h"
#include "game/platform/widgets.h"

namespace tervanel {
namespace {

using ::tervanel::testing::FrontendFixture;

constexpr glm::vec2 kScreen{1280.0f, 720.0f};

// A movement area of 600 x 400 at the lower left; the base (200 wide: a
// travel of 100) centred at (200, 200) in it, its knob in the middle; an
// overlay over everything, hidden until a test shows it.
constexpr const char* kScene = R"({"objects": [
  {"name": "Area", "components": [{"kind": "RectTransform", "fields": {
      "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "sizeDelta": [600, 400]}}],
   "children": [{"name": "Analog", "components": [
      {"kind": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0],
        "sizeDelta": [200, 200], "anchoredPosition": [200, 200]}},
      {"kind": "Image"},
      {"kind": "Joystick", "fields": {"movementArea": "Area"}}], "children": [
      {"name": "Knob", "components": [
        {"kind": "RectTransform", "fields": {"sizeDelta": [80, 80]}}, {"kind": "Image"}]}]}]},
  {"name": "Overlay", "active": false, "components": [
    {"kind": "Canvas", "fields": {"sortingOrder": 5}},
    {"kind": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1]}},
    {"kind": "Image", "fields": {"raycastTarget": true}}]}
]})";

class JoystickTouchTest : public ::testing::Test, public FrontendFixture {
 protected:
  Joystick& open(bool dynamic) {
    plain.set("DinamikJoystikAcik", dynamic ? 1 : 0);
    FrontendFixture::open(kScene, "Level1");
    return *runtime().findFirst<Joystick>();
  }
  SceneObject& object(const std::string& path) { return *runtime().findObjectAnywhere(path); }
  glm::vec2 anchored(const std::string& path) {
    return object(path).getComponent<RectTransform>()->anchoredPosition;
  }
  float imageAlpha(const std::string& path) {
    return object(path).getComponent<Image>()->drawnAlpha();
  }
};

TEST_F(JoystickTouchTest, EachModeTakesTheTouchesItShould) {
  struct Case {
    const char* name;
    bool dynamic;
    glm::vec2 at;
    bool taken;
    glm::vec2 centre;  // where the base is afterwards
  };
  const Case cases[] = {
      {"dynamic, in the area off the base: comes there", true, {400, 300}, true, {400, 300}},
      {"dynamic, beside the area", true, {700, 300}, false, {200, 200}},
      {"fixed, on the base's edge", false, {290, 200}, true, {200, 200}},
      {"fixed, in the area off the base", false, {400, 300}, false, {200, 200}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Joystick& joystick = open(c.dynamic);
    EXPECT_EQ(joystick.touchBegin(c.at, kScreen), c.taken);
    EXPECT_EQ(joystick.held(), c.taken);
    EXPECT_EQ(anchored("Area/Analog"), c.centre);
    if (c.taken) {
      EXPECT_EQ(joystick.centre(), c.centre);
      // One touch at a time.
      EXPECT_FALSE(joystick.touchBegin(c.centre, kScreen));
    }
  }
}

TEST_F(JoystickTouchTest, TheKnobFollowsTheTouchWithinItsTravel) {
  Joystick& joystick = open(false);
  ASSERT_TRUE(joystick.touchBegin({200, 200}, kScreen));
  EXPECT_FLOAT_EQ(joystick.travel(), 100.0f);
  EXPECT_EQ(joystick.axes(), glm::vec2(0.0f));

  joystick.touchMove({230, 160});  // within the travel: as far as the finger
  EXPECT_NEAR(joystick.axes().x, 0.3f, 1e-5f);
  EXPECT_NEAR(joystick.axes().y, -0.4f, 1e-5f);
  EXPECT_EQ(anchored("Area/Analog/Knob"), glm::vec2(30, -40));

  joystick.touchMove({500, 600});  // far up and right: at the rim, same way
  const glm::vec2 stick = joystick.axes();
  EXPECT_NEAR(glm::length(stick), 1.0f, 1e-5f);
  EXPECT_NEAR(stick.x, 0.6f, 1e-5f);
  EXPECT_NEAR(stick.y, 0.8f, 1e-5f);
  EXPECT_NEAR(glm::length(anchored("Area/Analog/Knob")), 100.0f, 1e-3f);

  joystick.touchEnd();
  EXPECT_FALSE(joystick.held());
  EXPECT_EQ(joystick.axes(), glm::vec2(0.0f));
  EXPECT_EQ(anchored("Area/Analog/Knob"), glm::vec2(0.0f));
  joystick.touchMove({260, 200});  // a lifted finger moves nothing
  EXPECT_EQ(joystick.axes(), glm::vec2(0.0f));
}

TEST_F(JoystickTouchTest, ADynamicJoystickFadesInRealTimeAndItsImagesFollow) {
  Joystick& joystick = open(true);
  EXPECT_FLOAT_EQ(joystick.opacity(), 0.0f);
  EXPECT_FLOAT_EQ(imageAlpha("Area/Analog/Knob"), 0.0f);
  // Also while the game stands still: the fade is the interface's own.
  runtime().setTimeScale(0.0f);
  ASSERT_TRUE(joystick.touchBegin({300, 250}, kScreen));
  runtime().frame(Joystick::kFadeInSeconds / 2.0f);
  EXPECT_NEAR(joystick.opacity(), 0.5f, 1e-4f);
  EXPECT_NEAR(imageAlpha("Area/Analog"), 0.5f, 1e-4f);
  EXPECT_TRUE(joystick.visible());
  runtime().frame(Joystick::kFadeInSeconds);
  EXPECT_FLOAT_EQ(joystick.opacity(), 1.0f);

  joystick.touchEnd();
  runtime().frame(Joystick::kFadeOutSeconds / 4.0f);
  EXPECT_NEAR(joystick.opacity(), 0.75f, 1e-4f);
  EXPECT_NEAR(imageAlpha("Area/Analog/Knob"), 0.75f, 1e-4f);
  runtime().frame(Joystick::kFadeOutSeconds / 4.0f);
  EXPECT_NEAR(joystick.opacity(), 0.5f, 1e-4f);
  EXPECT_NEAR(imageAlpha("Area/Analog"), 0.5f, 1e-4f);
  runtime().frame(Joystick::kFadeOutSeconds);
  EXPECT_FLOAT_EQ(joystick.opacity(), 0.0f);
  EXPECT_FALSE(joystick.visible());
}

TEST_F(JoystickTouchTest, ACoveredOrHiddenJoystickTakesNoTouchAndDropsItsOwn) {
  Joystick& joystick = open(true);
  object("Overlay").setActive(true);
  EXPECT_FALSE(joystick.touchBegin({300, 250}, kScreen));
  object("Overlay").setActive(false);

  ASSERT_TRUE(joystick.touchBegin({300, 250}, kScreen));
  joystick.touchMove({400, 250});
  object("Area/Analog").setActive(false);
  EXPECT_FALSE(joystick.held());
  EXPECT_EQ(joystick.axes(), glm::vec2(0.0f));
  EXPECT_FALSE(joystick.touchBegin({300, 250}, kScreen));
}

}  // namespace
}  // namespace tervanel
