// The settings screen in the window: its controls carry their names in the
// player's language, the quality options follow a change of language at
// once, and the volume slider's handle follows a held mouse or finger.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/platform/localization.h"
#include "game/platform/scene_object.h"
#include "game/platform/stores.h"
#include "game/platform/widgets.h"
#include "window_play_fixture.h"

namespace tervanel {
namespace {

class WindowSettingsTest : public test_support::WindowPlayTest {
 protected:
  void openSettings() {
    openMenu();
    ASSERT_TRUE(play);
    tap(centreOf("Canvas/Navigation/SettingsButton"));
    frames(70);
  }
  Slider& volume() { return *shown("Canvas/Settings/VolumeSlider")->getComponent<Slider>(); }
  std::string text(std::string_view path) { return shown(path)->getComponent<Text>()->text; }
  LocalizationService& kit() { return LocalizationService::of(play->runtime()); }
};

TEST_F(WindowSettingsTest, TheVolumeHandleFollowsAHeldPointerAndOnlyIt) {
  openSettings();
  const std::int64_t pointers[] = {0, 2};  // the mouse, then a finger
  for (const std::int64_t pointer : pointers) {
    SCOPED_TRACE(pointer);
    press(at("Canvas/Settings/VolumeSlider", {0.2f, 0.5f}), pointer);
    frames(1);
    EXPECT_NEAR(volume().value, 0.2f, 0.02f);
    drag(at("Canvas/Settings/VolumeSlider", {0.7f, 0.5f}), pointer);
    frames(1);
    EXPECT_NEAR(volume().value, 0.7f, 0.02f);
    // Above and past the end, the handle stays at the end.
    drag(at("Canvas/Settings/VolumeSlider", {1.5f, -2.0f}), pointer);
    frames(1);
    EXPECT_FLOAT_EQ(volume().value, 1.0f);
    drag(at("Canvas/Settings/VolumeSlider", {-0.5f, 0.5f}), pointer);
    frames(1);
    EXPECT_FLOAT_EQ(volume().value, 0.0f);
    EXPECT_EQ(play->runtime().settings().get("VolumeZero"), 1);
    lift(at("Canvas/Settings/VolumeSlider", {-0.5f, 0.5f}), pointer);
    // Once let go, moving no longer drags it.
    drag(at("Canvas/Settings/VolumeSlider", {0.5f, 0.5f}), pointer);
    frames(1);
    EXPECT_FLOAT_EQ(volume().value, 0.0f);
  }
  // A press beside the slider that moves onto it drags nothing.
  press(at("Canvas/Settings/VolumeSlider", {0.5f, 4.0f}));
  drag(at("Canvas/Settings/VolumeSlider", {0.5f, 0.5f}));
  frames(1);
  EXPECT_FLOAT_EQ(volume().value, 0.0f);
}

TEST_F(WindowSettingsTest, TheControlsNamesAndTheQualityOptionsFollowTheLanguage) {
  openSettings();
  const Dropdown& quality =
      *shown("Canvas/Settings/QualityDropdown")->getComponent<Dropdown>();
  for (const SystemLanguage language :
       {SystemLanguage::Arabic, SystemLanguage::Russian, SystemLanguage::English}) {
    SCOPED_TRACE(static_cast<int>(language));
    kit().setCurrentLanguage(language);
    frames(1);
    EXPECT_EQ(text("Canvas/Settings/QualityDropdown/Title"),
              kit().text("settings_quality", language).value_or("?"));
    EXPECT_EQ(text("Canvas/Settings/VolumeSlider/Title"),
              kit().text("settings_volume", language).value_or("?"));
    ASSERT_EQ(quality.options.size(), 6u);
    EXPECT_EQ(quality.options[0], kit().text("quality_very_low", language).value_or("?"));
    EXPECT_EQ(text("Canvas/Settings/QualityDropdown/Label"),
              quality.options[static_cast<std::size_t>(quality.value)]);
  }
  EXPECT_EQ(quality.options[5], "Ultra");
}

// The joystick's mode has a switch here too: it shows the language screen's
// and a tap turns the setting, each switch following the other.
TEST_F(WindowSettingsTest, TheJoystickSwitchShowsAndTurnsTheStoredMode) {
  openSettings();
  SettingsStore& store = play->runtime().settings();
  const Toggle& here = *shown("Canvas/Settings/JoystickToggle")->getComponent<Toggle>();
  const Toggle& there = *shown("Canvas/LanguageScreen/Toggle")->getComponent<Toggle>();
  EXPECT_EQ(store.get("DinamikJoystikAcik"), 1);  // a first start: dynamic
  EXPECT_TRUE(here.isOn);
  EXPECT_EQ(text("Canvas/Settings/JoystickToggle/Label"),
            kit().text("joystick_dynamic", kit().currentLanguage()).value_or("?"));
  for (const int expected : {0, 1, 0}) {
    tap(centreOf("Canvas/Settings/JoystickToggle"));
    frames(1);
    EXPECT_EQ(store.get("DinamikJoystikAcik"), expected);
    EXPECT_EQ(there.isOn, expected == 1);
    EXPECT_EQ(here.isOn, expected == 1);
  }
}

}  // namespace
}  // namespace tervanel
