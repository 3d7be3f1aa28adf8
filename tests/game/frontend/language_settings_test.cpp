#include "game/frontend/language_settings.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "game/frontend/frontend_fixture.h"
#include "game/platform/localization.h"
#include "game/platform/scene_object.h"
#include "game/platform/widgets.h"

namespace tervanel {
namespace {

using nlohmann::json;
using ::tervanel::testing::FrontendFixture;
using Keys = std::vector<std::pair<std::string, int>>;

const char* const kFlags[] = {"Turkce", "English", "Arapca", "Rusca", "Spanish", "Urduca"};
const char* const kIndicators[] = {"TR", "EN", "AR", "RU", "SP", "UR"};  // in the flags' order

// Where the scene's object named "Toggle" stands.
enum class ToggleObject { Shown, Absent, Hidden, WithoutToggle };

struct Layout {
  ToggleObject toggleObject = ToggleObject::Shown;
  bool authoredToggle = true;  // joystickToggle set to "Settings/AuthoredSwitch"
  std::set<std::string> emptyIndicators;
};

json bindDynamicJoystickOn() {
  return json::array(
      {{{"target", "Settings"}, {"kind", "Dil"}, {"operation", "DinamikJoystikAcik"}}});
}

json toggleOn(const std::string& name, bool active = true, bool withToggle = true) {
  json object = {{"name", name}, {"active", active}};
  if (withToggle) {
    object["components"] = {
        {{"kind", "Toggle"}, {"fields", {{"onValueChanged", bindDynamicJoystickOn()}}}}};
  }
  return object;
}

// The language and joystick settings screen: Dil on "Settings", its six
// indicators below it, an authored joystick switch and the object "Toggle".
std::string settingsScene(const Layout& layout) {
  json fields = {{"MyToggle", layout.authoredToggle ? json("Settings/AuthoredSwitch") : json()}};
  json children = json::array({toggleOn("AuthoredSwitch")});
  for (const char* indicator : kIndicators) {
    children.push_back({{"name", indicator}, {"active", true}});
    fields[indicator] = layout.emptyIndicators.count(indicator)
                            ? json()
                            : json(std::string("Settings/") + indicator);
  }
  json objects = json::array();
  objects.push_back({{"name", "Settings"},
                     {"components", {{{"kind", "Dil"}, {"fields", fields}}}},
                     {"children", children}});
  switch (layout.toggleObject) {
    case ToggleObject::Shown:
      objects.push_back(toggleOn("Toggle"));
      break;
    case ToggleObject::Hidden:
      objects.push_back(toggleOn("Toggle", false));
      break;
    case ToggleObject::WithoutToggle:
      objects.push_back(toggleOn("Toggle", true, false));
      break;
    case ToggleObject::Absent:
      break;
  }
  return json{{"objects", objects}}.dump();
}

class LanguageSettingsTest : public ::testing::Test, public FrontendFixture {
 protected:
  void start(const Keys& keys = {}, const Layout& layout = {}) {
    for (const auto& [key, value] : keys) plain.values[key] = value;
    open(settingsScene(layout));
  }
  LanguageSettings& dil() { return *runtime().findFirst<LanguageSettings>(); }
  void call(const std::string& operation) {
    ASSERT_TRUE(runtime().invoke(dil().handle(), operation)) << operation;
  }
  SystemLanguage kitLanguage() { return LocalizationService::of(runtime()).currentLanguage(); }
  bool shown(const std::string& path) { return runtime().findObjectAnywhere(path)->activeSelf(); }
  bool toggleIsOn(const std::string& path) {
    return runtime().findObjectAnywhere(path)->getComponent<Toggle>()->isOn;
  }
  // The stored flags as a one-hot word: "010000" is English.
  std::string flags() {
    std::string word;
    for (const char* flag : kFlags) word += std::to_string(plain.get(flag));
    return word;
  }
  std::string shownIndicators() {
    std::string word;
    for (const char* indicator : kIndicators) {
      word += shown(std::string("Settings/") + indicator) ? "1" : "0";
    }
    return word;
  }
};

// The first run by the device's language: flags, the kit's language and the
// indicator all name the same language.
struct FirstRunCase {
  const char* name;
  SystemLanguage device;
  const char* flags;  // also the indicators shown
  SystemLanguage kit;
};

void PrintTo(const FirstRunCase& c, std::ostream* out) {
  *out << c.name;
}

class LanguageSettingsFirstRunTest : public LanguageSettingsTest,
                                     public ::testing::WithParamInterface<FirstRunCase> {};

TEST_P(LanguageSettingsFirstRunTest, PicksTheLanguageFromTheDevice) {
  const FirstRunCase& c = GetParam();
  device.language = c.device;
  start();
  EXPECT_EQ(flags(), c.flags);
  EXPECT_EQ(shownIndicators(), c.flags);
  EXPECT_EQ(kitLanguage(), c.kit);
  EXPECT_EQ(plain.saves, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Devices, LanguageSettingsFirstRunTest,
    ::testing::Values(
        FirstRunCase{"turkish", SystemLanguage::Turkish, "100000", SystemLanguage::Turkish},
        FirstRunCase{"english", SystemLanguage::English, "010000", SystemLanguage::English},
        FirstRunCase{"arabic", SystemLanguage::Arabic, "001000", SystemLanguage::Arabic},
        FirstRunCase{"russian", SystemLanguage::Russian, "000100", SystemLanguage::Russian},
        FirstRunCase{"spanish", SystemLanguage::Spanish, "000010", SystemLanguage::Spanish},
        FirstRunCase{"unrecognised_is_urdu", SystemLanguage::Unknown, "000001",
                     SystemLanguage::Unknown},
        FirstRunCase{"french_falls_back_to_english", SystemLanguage::French, "010000",
                     SystemLanguage::English}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LanguageSettingsTest, FirstRunOnTurkishWritesTheFlagsOnceAndTheApplyStepWritesNone) {
  device.language = SystemLanguage::Turkish;
  start();
  for (const char* flag : kFlags) EXPECT_EQ(plain.writesOf(flag), 1u) << flag;
  EXPECT_EQ(kitLanguage(), SystemLanguage::Turkish);
}

TEST_F(LanguageSettingsTest, TheDeviceIsAskedAfreshBeforeEachTest) {
  LocalizationService::of(runtime());  // the kit has asked for its own start already
  device.reads = 0;
  // The second question (English?) is answered English, whatever the first said.
  device.answers = {SystemLanguage::German, SystemLanguage::English};
  device.language = SystemLanguage::German;
  start();
  EXPECT_EQ(flags(), "010000");
  // Five language tests and the unrecognised-language test.
  EXPECT_EQ(device.reads, 6);
}

TEST_F(LanguageSettingsTest, AStoredLanguageIsAppliedWithoutWritingFlags) {
  device.language = SystemLanguage::Turkish;
  start({{"Rusca", 1}, {"DahaOnceAcildi", 1}, {"DinamikJoystikAcik", 1}});
  EXPECT_EQ(kitLanguage(), SystemLanguage::Russian);
  EXPECT_EQ(shownIndicators(), "000100");
  for (const char* flag : kFlags) EXPECT_EQ(plain.writesOf(flag), 0u) << flag;
}

// A stray value (2) and no flag at 1: the first-run step runs, but a device
// language that is none of the five and not unrecognised neither chooses nor
// falls back (the fallback needs every flag at 0). Nothing is applied.
TEST_F(LanguageSettingsTest, AStrayFlagOnAnotherLanguagesDeviceAppliesNothing) {
  device.language = SystemLanguage::German;
  start({{"Spanish", 2}});
  EXPECT_EQ(flags(), "000020");
  for (const char* flag : kFlags) EXPECT_EQ(plain.writesOf(flag), 0u) << flag;
  EXPECT_EQ(shownIndicators(), "111111");  // as authored
  // The kit keeps the language it started in: the first it offers.
  EXPECT_EQ(kitLanguage(), LocalizationService::of(runtime()).availableLanguages().front());
  // With no flag at 1 the arrows have nothing to step from.
  call("Sag");
  call("Sol");
  EXPECT_EQ(flags(), "000020");
}

TEST_F(LanguageSettingsTest, AStrayFlagOnARecognisedDeviceStillChoosesItsLanguage) {
  device.language = SystemLanguage::Arabic;
  start({{"Spanish", 2}});
  EXPECT_EQ(flags(), "001000");
  EXPECT_EQ(kitLanguage(), SystemLanguage::Arabic);
}

TEST_F(LanguageSettingsTest, ChoosingSpanishThenTurkishLeavesOnlyTheTurkishIndicator) {
  start();
  call("ispanyolca");
  EXPECT_EQ(shownIndicators(), "000010");
  call("Turkce");
  EXPECT_EQ(shownIndicators(), "100000");
  EXPECT_EQ(flags(), "100000");
  EXPECT_EQ(kitLanguage(), SystemLanguage::Turkish);
}

TEST_F(LanguageSettingsTest, EmptyIndicatorsAreSkipped) {
  Layout layout;
  layout.emptyIndicators = {"TR", "SP"};
  start({}, layout);
  call("Turkce");
  EXPECT_EQ(flags(), "100000");
  EXPECT_EQ(kitLanguage(), SystemLanguage::Turkish);
  // The others are hidden; the two empty ones are left as authored.
  EXPECT_EQ(shownIndicators(), "100010");
  EXPECT_EQ(errors(), 0u);
}

// NextLanguage's successor and PreviousLanguage's predecessor of each language.
struct ArrowCase {
  const char* operation;  // the language operation that sets it
  const char* afterNext;
  const char* afterPrevious;
};

class LanguageSettingsArrowTest : public LanguageSettingsTest,
                                  public ::testing::WithParamInterface<ArrowCase> {};

TEST_P(LanguageSettingsArrowTest, ArrowsStepThroughTheLanguagesBothWays) {
  const ArrowCase& c = GetParam();
  start();
  call(c.operation);
  const std::string from = flags();
  call("Sag");
  EXPECT_EQ(flags(), c.afterNext);
  call("Sol");
  EXPECT_EQ(flags(), from);
  call("Sol");
  EXPECT_EQ(flags(), c.afterPrevious);
  call("Sag");
  EXPECT_EQ(flags(), from);
  for (int i = 0; i < 6; ++i) call("Sag");
  EXPECT_EQ(flags(), from);
  for (int i = 0; i < 6; ++i) call("Sol");
  EXPECT_EQ(flags(), from);
}

// Turkish, English, Spanish, Russian, Arabic, Urdu and round again.
INSTANTIATE_TEST_SUITE_P(Languages, LanguageSettingsArrowTest,
                         ::testing::Values(ArrowCase{"Turkce", "010000", "000001"},
                                           ArrowCase{"ingilizce", "000010", "100000"},
                                           ArrowCase{"ispanyolca", "000100", "010000"},
                                           ArrowCase{"Rusca", "001000", "000010"},
                                           ArrowCase{"Arapca", "000001", "000100"},
                                           ArrowCase{"Urduca", "100000", "001000"}),
                         [](const auto& info) { return std::string(info.param.operation); });

// With two flags at 1 (a store this game did not write) each arrow acts on
// the first it tests: NextLanguage tests Turkish first, PreviousLanguage English first.
TEST_F(LanguageSettingsTest, ArrowsActOnTheFirstFlagTheyTest) {
  start({{"Turkce", 1}, {"English", 1}});
  call("Sag");
  EXPECT_EQ(flags(), "010000");  // from Turkish
  plain.values["Turkce"] = 1;
  call("Sol");
  EXPECT_EQ(flags(), "100000");  // from English
}

// The joystick part of the start step.
struct JoystickCase {
  const char* name;
  Keys keys;
  bool toggleOn;
  int stored;
};

void PrintTo(const JoystickCase& c, std::ostream* out) {
  *out << c.name;
}

class LanguageSettingsJoystickStartTest : public LanguageSettingsTest,
                                          public ::testing::WithParamInterface<JoystickCase> {};

TEST_P(LanguageSettingsJoystickStartTest, SetsTheToggleFromTheStoredMode) {
  const JoystickCase& c = GetParam();
  start(c.keys);
  EXPECT_EQ(toggleIsOn("Toggle"), c.toggleOn);
  EXPECT_EQ(plain.get("DinamikJoystikAcik"), c.stored);
  EXPECT_EQ(plain.get("DahaOnceAcildi"), 1);
  EXPECT_EQ(dil().toggleObject.get(), runtime().findActiveObject("Toggle").get());
}

INSTANTIATE_TEST_SUITE_P(
    Stores, LanguageSettingsJoystickStartTest,
    ::testing::Values(
        JoystickCase{"first_run_is_dynamic", {}, true, 1},
        JoystickCase{"dynamic", {{"DahaOnceAcildi", 1}, {"DinamikJoystikAcik", 1}}, true, 1},
        JoystickCase{"fixed", {{"DahaOnceAcildi", 1}, {"DinamikJoystikAcik", 0}}, false, 0},
        JoystickCase{"stray_value_is_rewritten_to_fixed",
                     {{"DahaOnceAcildi", 1}, {"DinamikJoystikAcik", 2}},
                     false,
                     0},
        // A marker that is not exactly 1 is a first run again.
        JoystickCase{"stray_marker_starts_dynamic",
                     {{"DahaOnceAcildi", 2}, {"DinamikJoystikAcik", 0}},
                     true,
                     1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LanguageSettingsTest, WithoutAnActiveObjectNamedToggleTheAuthoredToggleIsUsed) {
  for (ToggleObject where : {ToggleObject::Absent, ToggleObject::Hidden}) {
    SCOPED_TRACE(static_cast<int>(where));
    Layout layout;
    layout.toggleObject = where;
    start({}, layout);
    EXPECT_FALSE(dil().toggleObject);
    EXPECT_EQ(
        dil().joystickToggle.get(),
        runtime().findObjectAnywhere("Settings/AuthoredSwitch")->getComponent<Toggle>().get());
    EXPECT_TRUE(toggleIsOn("Settings/AuthoredSwitch"));
  }
}

TEST_F(LanguageSettingsTest, AnObjectNamedToggleWithoutAToggleLeavesNoToggle) {
  Layout layout;
  layout.toggleObject = ToggleObject::WithoutToggle;
  start({}, layout);
  EXPECT_TRUE(dil().toggleObject);
  EXPECT_FALSE(dil().joystickToggle);
  EXPECT_FALSE(toggleIsOn("Settings/AuthoredSwitch"));
  EXPECT_EQ(plain.get("DinamikJoystikAcik"), 1);
  call("DinamikJoystikAcik");  // no toggle to read: nothing is stored
  EXPECT_EQ(plain.writesOf("DinamikJoystikAcik"), 1u);
  EXPECT_EQ(errors(), 0u);
}

// The toggle's change event calls DynamicJoystickOn, so a player's switch
// stores its state, and DynamicJoystickOff acts as a switch both ways.
TEST_F(LanguageSettingsTest, TheJoystickTogglePairActsAsASwitch) {
  start();
  Toggle& toggle = *runtime().findActiveObject("Toggle")->getComponent<Toggle>();
  ASSERT_TRUE(toggle.isOn);
  ASSERT_TRUE(toggle.click());
  EXPECT_EQ(plain.get("DinamikJoystikAcik"), 0);
  ASSERT_TRUE(toggle.click());
  EXPECT_EQ(plain.get("DinamikJoystikAcik"), 1);
  call("DinamikJoystikKapali");
  EXPECT_FALSE(toggle.isOn);
  EXPECT_EQ(plain.get("DinamikJoystikAcik"), 0);
  call("DinamikJoystikKapali");
  EXPECT_TRUE(toggle.isOn);
  EXPECT_EQ(plain.get("DinamikJoystikAcik"), 1);
  EXPECT_EQ(plain.saves, 0);
}

TEST_F(LanguageSettingsTest, KapaliWithoutAToggleStoresFixedAndSaysWhyNothingWasSwitched) {
  Layout layout;
  layout.toggleObject = ToggleObject::Absent;
  layout.authoredToggle = false;
  start({}, layout);
  EXPECT_EQ(plain.get("DinamikJoystikAcik"), 1);
  call("DinamikJoystikKapali");
  EXPECT_EQ(plain.get("DinamikJoystikAcik"), 0);
  EXPECT_EQ(errors(), 1u);
  EXPECT_EQ(runtime().log().lines().back().text,
            "Dil.DinamikJoystikKapali on Settings: no joystick toggle (MyToggle is empty and no "
            "active object named \"Toggle\" has one); the toggle is not switched.");
}

// A faulty localization file: the kit says so and serves what loaded; Dil
// still stores and shows the player's choice.
TEST_F(LanguageSettingsTest, AFaultyLocalizationFileLeavesTheChoiceStoredAndShown) {
  struct Case {
    const char* name;
    const char* file;  // nullptr: the shipped one
    SystemLanguage kitAfterUrdu;
  };
  const Case cases[] = {
      // No list: any language is accepted.
      {"malformed", "{\"languages\": [", SystemLanguage::Unknown},
      // Urdu refused: the kit stays where it was.
      {"lacks_urdu",
       R"({"languages": ["Turkish", "English", "Arabic", "Russian", "Spanish"], "texts": {}})",
       SystemLanguage::Turkish},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FrontendFixture game;
    game.content.addData("localization", c.file);
    game.device.language = SystemLanguage::Turkish;
    game.open(settingsScene({}));
    LanguageSettings& dil = *game.runtime().findFirst<LanguageSettings>();
    EXPECT_EQ(LocalizationService::of(game.runtime()).currentLanguage(), SystemLanguage::Turkish);
    const std::size_t errorsBefore = game.errors();
    // A malformed file is the kit's own error line; a short list is a valid file.
    EXPECT_EQ(errorsBefore > 0, c.kitAfterUrdu == SystemLanguage::Unknown);
    ASSERT_TRUE(game.runtime().invoke(dil.handle(), "Urduca"));
    EXPECT_EQ(game.plain.get("Urduca"), 1);
    EXPECT_EQ(game.plain.get("Turkce"), 0);
    EXPECT_TRUE(game.runtime().findObjectAnywhere("Settings/UR")->activeSelf());
    EXPECT_EQ(LocalizationService::of(game.runtime()).currentLanguage(), c.kitAfterUrdu);
    EXPECT_EQ(game.errors() > errorsBefore, c.kitAfterUrdu == SystemLanguage::Turkish);
  }
}

}  // namespace
}  // namespace tervanel
