/*
 * Drives a toggle, a slider and a dropdown through code setters and through player actions, and
 * checks which changes raise their value events. Each control's event is wired in the scene text
 * to a probe that records what it receives as text, so one list shows both the values and their
 * order across all three controls. Player actions go through the tap path, where a covering
 * sibling can swallow them and leave a report line. A test calls load() first, since the accessors
 * look objects up in the loaded scene.
 */
#include <gtest/gtest.h>

#include <charconv>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/runtime/runtime_fixture.h"
#include "game/platform/log.h"
#include "game/platform/widgets.h"

namespace tervanel {
namespace {

using ::tervanel::testing::RuntimeFixture;

// Notes every value an event passes it.
class ValueProbe : public Component {
 public:
  std::vector<std::string> heard;
  void Took(int value) { heard.push_back(std::to_string(value)); }
  void TookNumber(float value) {
    char text[32];
    // to_chars writes the shortest text that reads back as the same float and adds no terminator,
    // so the string is built from the range up to the returned end. 0.25f becomes "0.25" and 1.0f
    // becomes "1".
    heard.emplace_back(text, std::to_chars(text, text + sizeof text, value).ptr);
  }
};

// Builds the listener list for a control's event: one call to the named operation on the Probe
// object, with the new value passed along.
std::string passTo(const char* operation) {
  return std::string(R"([{"target":"Probe","kind":"ValueProbe","operation":")") + operation +
         R"(","passValue":true}])";
}

class ValueControlsTest : public ::testing::Test, public RuntimeFixture {
 protected:
  ValueControlsTest() {
    // Registered in the constructor because the scene names this kind and its operations, so they
    // must be known before load() runs.
    registry.kind<ValueProbe>("ValueProbe")
        .operation("Took", &ValueProbe::Took)
        .operation("TookNumber", &ValueProbe::TookNumber);
  }
  // The controls, with authored values that raise nothing, under "Ui"; a
  // later sibling "Cover" takes taps while shown.
  void load() {
    content.addScene("Menu", R"({"objects":[
      {"name":"Probe","components":[{"kind":"ValueProbe"}]},
      {"name":"Ui","children":[
        {"name":"Joystick","components":[{"kind":"Toggle","fields":{"isOn":true,
            "onValueChanged":)" + passTo("Took") +
                                 R"(}}]},
        {"name":"Volume","components":[{"kind":"Slider","fields":{"value":0.5,
            "onValueChanged":)" + passTo("TookNumber") +
                                 R"(}}]},
        {"name":"Caption","components":[{"kind":"Text"}]},
        {"name":"Quality","components":[{"kind":"Dropdown","fields":{"value":2,
            "options":["Very Low","Low","Medium","High","Very High","Ultra"],
            "captionText":"Ui/Caption","onValueChanged":)" +
                                 passTo("Took") + R"(}}]},
        {"name":"Cover","active":false,"components":[
            {"kind":"RectTransform","fields":{"anchorMin":[0,0],"anchorMax":[1,1]}},
            {"kind":"Image","fields":{"raycastTarget":true}}]}]}]})");
    // Attached before the scene loads, so reports made during loading would be collected too.
    runtime().setReportListener([this](const std::string& line) { reports.push_back(line); });
    runtime().scenes().loadScene("Menu");
    frames(1);
  }
  // These accessors search the active objects and dereference the result at once, so they suit
  // only objects that are active at the time of the call.
  Toggle& toggle() { return *runtime().findActiveObject("Ui/Joystick")->getComponent<Toggle>(); }
  Slider& slider() { return *runtime().findActiveObject("Ui/Volume")->getComponent<Slider>(); }
  Dropdown& dropdown() {
    return *runtime().findActiveObject("Ui/Quality")->getComponent<Dropdown>();
  }
  std::string caption() {
    return runtime().findActiveObject("Ui/Caption")->getComponent<Text>()->text;
  }
  std::vector<std::string>& heard() {
    return runtime().findActiveObject("Probe")->getComponent<ValueProbe>()->heard;
  }
  std::vector<std::string> reports;
};

TEST_F(ValueControlsTest, SettingAValueFromCodeRaisesTheEventOnlyWhenItChanges) {
  load();
  EXPECT_TRUE(heard().empty());  // the scene's values raise nothing
  EXPECT_EQ(caption(), "Medium");
  // The scene already has the toggle on, the slider at 0.5 and the dropdown at 2, so the first
  // call of each pair changes nothing. Only the second calls are heard, giving 0, 0.25 and 5.
  toggle().setIsOn(true);
  toggle().setIsOn(false);
  slider().setValue(0.5f);
  slider().setValue(0.25f);
  dropdown().setValue(2);
  dropdown().setValue(5);
  EXPECT_EQ(heard(), (std::vector<std::string>{"0", "0.25", "5"}));
  EXPECT_EQ(caption(), "Ultra");
  // The silent setters change the value alone; the caption still follows.
  toggle().setIsOnWithoutNotify(true);
  slider().setValueWithoutNotify(1.0f);
  dropdown().setValueWithoutNotify(0);
  EXPECT_TRUE(toggle().isOn);
  EXPECT_EQ(slider().value, 1.0f);
  EXPECT_EQ(dropdown().value, 0);
  EXPECT_EQ(caption(), "Very Low");
  EXPECT_EQ(heard().size(), 3u);
}

TEST_F(ValueControlsTest, AValueIsHeldToTheControlsRange) {
  load();
  slider().setValue(7.0f);
  slider().setValue(-3.0f);
  // The range checks cannot place a NaN, so both setters refuse it, log an error and keep the
  // previous value, here the 0 left by -3.
  slider().setValue(std::numeric_limits<float>::quiet_NaN());
  slider().setValueWithoutNotify(std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(slider().value, 0.0f);
  dropdown().setValue(9);
  dropdown().setValue(-4);
  // 7 is held to 1 and -3 to 0 on the slider; 9 is held to the last index, 5, and -4 to 0 on the
  // dropdown. The NaN calls add no entry.
  EXPECT_EQ(heard(), (std::vector<std::string>{"1", "0", "5", "0"}));
  EXPECT_EQ(runtime().log().count(
                LogLevel::Error, "The Slider on Ui/Volume was given a value that is not a number."),
            2u);
  // A range written backwards is the same range.
  slider().minValue = 1.0f;
  slider().maxValue = 0.0f;
  slider().setValue(0.75f);
  EXPECT_EQ(slider().value, 0.75f);
}

TEST_F(ValueControlsTest, OptionsAddedAtRunTimeAndClearedKeepTheValueInside) {
  load();
  // The authored value 2 has no option left to name, so it falls back to 0. That change is silent,
  // as the empty list below shows.
  dropdown().clearOptions();
  EXPECT_EQ(dropdown().value, 0);
  EXPECT_EQ(caption(), "");
  dropdown().setValue(3);  // no options: held at 0, unchanged, nothing raised
  EXPECT_TRUE(heard().empty());
  dropdown().addOptions({"Türkçe", "English"});
  dropdown().addOptions({"العربية"});
  EXPECT_EQ(dropdown().options.size(), 3u);
  // The value was already 0, so adding options raises nothing, yet the caption must be refreshed
  // to show the option that 0 now names.
  EXPECT_EQ(caption(), "Türkçe");
  dropdown().setValue(2);
  EXPECT_EQ(caption(), "العربية");
  EXPECT_EQ(heard(), (std::vector<std::string>{"2"}));
}

TEST_F(ValueControlsTest, APlayersChangeRaisesTheEventAsACodeChangeDoes) {
  load();
  // The toggle starts on, so two clicks are heard as 0 and then 1.
  EXPECT_TRUE(toggle().click());
  EXPECT_TRUE(toggle().click());
  EXPECT_TRUE(slider().drag(0.3f));
  // The return value says that the action was taken, not that the value changed: the repeat
  // returns true but adds no event.
  EXPECT_TRUE(slider().drag(0.3f));  // the same place: no change
  EXPECT_TRUE(dropdown().choose(4));
  EXPECT_TRUE(dropdown().choose(4));
  EXPECT_EQ(heard(), (std::vector<std::string>{"0", "1", "0.3", "4"}));
  // A player's choice outside the list is refused, whereas setValue(9) from code is held to the
  // last option.
  EXPECT_FALSE(dropdown().choose(6));
  EXPECT_EQ(runtime().log().count(LogLevel::Error,
                                  "The Dropdown on Ui/Quality has no option 6 (it has 6)."),
            1u);
  EXPECT_EQ(dropdown().value, 4);
  EXPECT_TRUE(reports.empty());
}

TEST_F(ValueControlsTest, APlayersChangeIsATapThatACoverOrAnOffControlDoesNotTake) {
  load();
  // Cover starts inactive, so it is looked up with findObjectAnywhere rather than among the active
  // objects.
  runtime().findObjectAnywhere("Ui/Cover")->setActive(true);
  EXPECT_FALSE(toggle().click());
  EXPECT_FALSE(slider().drag(0.9f));
  EXPECT_FALSE(dropdown().choose(0));
  EXPECT_EQ(reports, (std::vector<std::string>{"tap Ui/Joystick swallowed by Ui/Cover",
                                               "tap Ui/Volume swallowed by Ui/Cover",
                                               "tap Ui/Quality swallowed by Ui/Cover"}));
  runtime().findObjectAnywhere("Ui/Cover")->setActive(false);
  // Three separate ways to be off are tried, one per control: not interactable, a disabled
  // component and an inactive object.
  toggle().interactable = false;
  slider().setEnabled(false);
  dropdown().sceneObject().setActive(false);
  EXPECT_FALSE(toggle().click());
  EXPECT_FALSE(slider().drag(0.9f));
  // Quality is inactive by now, so the dropdown() accessor would not find it.
  EXPECT_FALSE(runtime().findObjectAnywhere("Ui/Quality")->getComponent<Dropdown>()->choose(0));
  EXPECT_TRUE(heard().empty());
  EXPECT_TRUE(toggle().isOn);
  EXPECT_EQ(slider().value, 0.5f);
  // Code still sets what the player cannot.
  toggle().setIsOn(false);
  EXPECT_EQ(heard(), (std::vector<std::string>{"0"}));
}

}  // namespace
}  // namespace tervanel
