// The front-end verbs against a small settings panel: a dropdown, a toggle and
// a slider whose changes reach a probe, each also hidden, locked and covered.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/scenario_runner.h"
#include "app/script.h"
#include "app/timeline.h"
#include "app/verbs/verb.h"
#include "engine/core/scenes/content.h"
#include "game/platform/registry.h"
#include "tests/app/app_test_support.h"
#include "tests/app/one_scene_scripts.h"

namespace tervanel {
namespace {

// Each control's onValueChanged passes its value to the probe on "Panel":
// the dropdown's index and the toggle's 1 or 0 are added to its clicks, the
// slider's value becomes its speed. "Covered/Switch" lies under a full-screen
// raycast target drawn above it.
constexpr std::string_view kPanel = R"({"objects": [
  {"name": "Panel", "components": [{"kind": "Probe"}], "children": [
    {"name": "Pick", "components": [{"kind": "Dropdown", "fields": {
      "options": ["a", "b", "c"],
      "onValueChanged": [{"target": "Panel", "kind": "Probe", "operation": "Add", "passValue": true}]}}]},
    {"name": "Switch", "components": [{"kind": "Toggle", "fields": {
      "onValueChanged": [{"target": "Panel", "kind": "Probe", "operation": "Add", "passValue": true}]}}]},
    {"name": "Volume", "components": [{"kind": "Slider", "fields": {"minValue": 0, "maxValue": 2,
      "onValueChanged": [{"target": "Panel", "kind": "Probe", "operation": "SetSpeed", "passValue": true}]}}]},
    {"name": "LockedSwitch", "components": [{"kind": "Toggle", "fields": {"interactable": false}}]},
    {"name": "HiddenVolume", "active": false, "components": [{"kind": "Slider"}]},
    {"name": "OffPick", "components": [{"kind": "Dropdown", "enabled": false, "fields": {"options": ["x"]}}]},
    {"name": "Label", "components": [{"kind": "Text"}]}]},
  {"name": "Covered", "children": [
    {"name": "Switch", "components": [{"kind": "Toggle"}]},
    {"name": "Sheet", "components": [{"kind": "Image", "fields": {"raycastTarget": true}}]}]}
]})";

// The base registers the test kinds and adds the scene before a test body starts. Each run() loads
// "Panel" ahead of its script's lines, and "f.txt" is the script's name in messages.
class FrontendVerbsTest : public app_test::OneSceneScripts {
 protected:
  FrontendVerbsTest() : OneSceneScripts(app_test::registerTestKinds, "Panel", kPanel, "f.txt") {}
};

// The probe's clicks are a running sum, which shows both that a change was raised and what it
// passed. Choosing option 2 adds 2, switching on adds 1 and gives 3, and the second "on" would
// give 4 if it raised anything. Switching off passes 0 and leaves the sum at 3, so that step is
// checked by isOn instead.
TEST_F(FrontendVerbsTest, PlayerChangesReachTheControlsAndTheirBindings) {
  const Outcome o =
      run("choose Panel/Pick 2\n"
          "expect value Panel/Pick Dropdown.value 2\n"
          "expect field Probe.clicks 2\n"
          "toggle Panel/Switch on\n"
          "expect value Panel/Switch Toggle.isOn true\n"
          "expect field Probe.clicks 3\n"
          "toggle Panel/Switch on\n"  // nothing to switch: nothing raised
          "expect field Probe.clicks 3\n"
          "toggle Panel/Switch off\n"
          "expect value Panel/Switch Toggle.isOn false\n"
          "slide Panel/Volume 1.5\n"
          "expect field Probe.speed 1.5\n"
          "slide Panel/Volume 7\n"  // held to the slider's range
          "expect value Panel/Volume Slider.value 2\n"
          "expect field Probe.speed 2\n");
  // Checked beside the failure count because an aborted run can stop short of its expectations,
  // and then no failures would prove little.
  EXPECT_EQ(o.result.abortedBy, "");
  EXPECT_EQ(o.result.failed, 0) << (o.result.failures.empty() ? "" : o.result.failures[0]);
  EXPECT_TRUE(o.has("choose Panel/Pick 2"));
  EXPECT_TRUE(o.has("toggle Panel/Switch on"));
  EXPECT_TRUE(o.has("toggle Panel/Switch on ignored: already on"));
  // The note keeps the value the script asked for, 7, although the slider and the probe hold 2.
  EXPECT_TRUE(o.has("slide Panel/Volume 7"));
}

// A control that exists but cannot be used does not stop the run: the step is noted with its
// reason and the script goes on to its next line.
TEST_F(FrontendVerbsTest, ChangesThatCannotReachAControlAreNotedAndChangeNothing) {
  struct Case {
    std::string step;
    std::string noted;
    std::string unchanged;  // an expectation that still holds
  };
  // There is one row for each way a control is out of reach: locked, inactive object, disabled
  // component, covered. The covered row's note speaks of a tap and names the object that took it,
  // not the toggle step.
  const std::vector<Case> cases = {
      {"toggle Panel/LockedSwitch on", "toggle Panel/LockedSwitch on ignored: not interactable",
       "expect value Panel/LockedSwitch Toggle.isOn false"},
      {"slide Panel/HiddenVolume 0.5", "slide Panel/HiddenVolume 0.5 ignored: hidden",
       "expect value Panel/HiddenVolume Slider.value 0"},
      {"choose Panel/OffPick 0", "choose Panel/OffPick 0 ignored: disabled",
       "expect value Panel/OffPick Dropdown.value 0"},
      {"toggle Covered/Switch on", "tap Covered/Switch swallowed by Covered/Sheet",
       "expect value Covered/Switch Toggle.isOn false"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.step);
    const Outcome o = run(c.step + "\n" + c.unchanged + "\n");
    EXPECT_EQ(o.result.abortedBy, "");
    // One pass means the expectation after the ignored step was reached and held.
    EXPECT_EQ(o.result.passed, 1);
    EXPECT_TRUE(o.has(c.noted));
  }
}

// Unlike a control that is out of reach, a path, component or option that does not exist ends the
// run.
TEST_F(FrontendVerbsTest, AMissingControlOrOptionEndsTheRunNamingIt) {
  struct Case {
    std::string step;
    std::string why;
  };
  // Options count from 0, so the three of "Panel/Pick" are 0 to 2 and 3 is the first one out of
  // range. "Panel/Label" and "Panel/Switch" do exist, but carry another kind of component than the
  // verb needs.
  const std::vector<Case> cases = {
      {"choose Panel/Pick 3", "the Dropdown on \"Panel/Pick\" has no option 3 (it has 3)"},
      {"choose Panel/Label 0", "no Dropdown on \"Panel/Label\""},
      {"toggle Nobody on", "no object \"Nobody\" in the loaded scenes"},
      {"slide Panel/Switch 1", "no Slider on \"Panel/Switch\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.step);
    const Outcome o = run(c.step + "\n");
    // Only a part of the reason is looked for, so the text around it may change freely.
    EXPECT_NE(o.result.abortedBy.find(c.why), std::string::npos) << o.result.abortedBy;
  }
}

// These lines are wrong whatever the scene holds, so parsing alone must refuse them and no script
// is run.
TEST_F(FrontendVerbsTest, BadWordsAreRefusedBeforeTheRun) {
  // The lines cover a missing last word, an index that is negative or no number, a toggle word
  // other than on or off, and a slider value that is no number.
  for (const std::string line : {"choose Panel/Pick", "choose Panel/Pick -1", "choose Panel/Pick x",
                                 "toggle Panel/Switch yes", "toggle Panel/Switch",
                                 "slide Panel/Volume", "slide Panel/Volume loud"}) {
    SCOPED_TRACE(line);
    std::vector<std::string> errors;
    // The valid load comes first, so the bad line is the second one and the error must begin its
    // place with "f.txt:2".
    EXPECT_FALSE(parseScript("f.txt", "load Panel\n" + line + "\n",
                             ScriptContext{registry, content}, errors));
    // Stops the test here if no error was given, since errors[0] is read next.
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors[0].find("f.txt:2"), std::string::npos) << errors[0];
  }
}

}  // namespace
}  // namespace tervanel
