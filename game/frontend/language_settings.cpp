/*
 * Keeps the chosen language as flags in the settings store and brings the localization kit and the
 * indicator objects into line with them. One table links each language to its flag, kit identifier
 * and indicator. The buttons and arrows all end in choose, which rewrites the flags; the start
 * step fills them in if none is set and then applies what is stored. The joystick mode shares the
 * store but is otherwise independent of the language.
 */
#include "game/frontend/language_settings.h"

#include <array>
#include <string_view>

#include "game/platform/device.h"
#include "game/platform/localization.h"
#include "game/platform/log.h"
#include "game/platform/registry.h"
#include "game/platform/scene_object.h"
#include "game/platform/stores.h"
#include "game/platform/widgets.h"
#include "game/platform/world.h"

namespace tervanel {

namespace {

constexpr std::string_view kToggleObject = "Toggle";
constexpr std::string_view kOpenedBefore = "DahaOnceAcildi";
constexpr std::string_view kDynamicJoystick = "DinamikJoystikAcik";

// One row per language. The indicator is a pointer to a member rather than an object, so a single
// static table serves any instance; showIndicator resolves it with this->*.
struct LanguageInfo {
  std::string_view flag;
  SystemLanguage kitLanguage;  // Urdu has no identifier of its own: the unrecognised one
  ObjectHandle LanguageSettings::*indicator;
};

// Indexed by Dil::Language, in the order the flags are read at start.
const std::array<LanguageInfo, LanguageSettings::kLanguages>& languages() {
  // The row order must match the Language enumerators, since infoOf indexes by their value:
  // Russian is 3, hence the fourth row. If kLanguages grew without a new row, the missing one
  // would be zero-filled and its null member pointer dereferenced in showIndicator. A new language
  // also needs an entry in both arrow tables.
  static const std::array<LanguageInfo, LanguageSettings::kLanguages> table = {{
      {"Turkce", SystemLanguage::Turkish, &LanguageSettings::turkishMark},
      {"English", SystemLanguage::English, &LanguageSettings::englishMark},
      {"Arapca", SystemLanguage::Arabic, &LanguageSettings::arabicMark},
      {"Rusca", SystemLanguage::Russian, &LanguageSettings::russianMark},
      {"Spanish", SystemLanguage::Spanish, &LanguageSettings::spanishMark},
      {"Urduca", SystemLanguage::Unknown, &LanguageSettings::urduMark},
  }};
  return table;
}

const LanguageInfo& infoOf(LanguageSettings::Language language) {
  return languages()[static_cast<std::size_t>(language)];
}

// There is no range check; the loops here pass 0 to kLanguages - 1.
LanguageSettings::Language languageAt(int index) {
  return static_cast<LanguageSettings::Language>(index);
}

}  // namespace

// The first choice must come before the apply step, which reads the flags that choice writes.
void LanguageSettings::onStart() {
  prepareJoystickMode();
  chooseFirstLanguage();
  applyStoredLanguage();
}

// The toggle is looked up before the mode is read, so that it can be set to match. On the first
// run the mode is stored as 1 before it is read back, so the game begins with the dynamic joystick
// on. Later runs keep the stored mode: a 0 stays 0, and a stray 5 turns the toggle off and becomes
// 0.
void LanguageSettings::prepareJoystickMode() {
  SettingsStore& store = world().settings();
  toggleObject = world().findActiveObject(kToggleObject);
  if (toggleObject) joystickToggle = toggleObject->getComponent<Toggle>();
  if (store.get(kOpenedBefore) != 1) {
    store.set(kOpenedBefore, 1);
    store.set(kDynamicJoystick, 1);
  }
  if (store.get(kDynamicJoystick) == 1) {
    if (Toggle* toggle = joystickToggle.get()) toggle->setIsOn(true);
  } else {
    if (Toggle* toggle = joystickToggle.get()) toggle->setIsOn(false);
    store.set(kDynamicJoystick, 0);  // whatever it held: only 0 and 1 are modes
  }
}

// Returns at once when some flag is 1, so the device's language never overrides a stored choice.
// Otherwise at most one of the device tests matches. On a Turkish device ChooseTurkish sets its
// flag, the other tests fail, and the last loop sees the 1 and returns before the English
// fallback. On a French device nothing matches, so with all flags at 0 English is chosen.
void LanguageSettings::chooseFirstLanguage() {
  for (const LanguageInfo& info : languages()) {
    if (world().settings().get(info.flag) == 1) return;
  }
  // The device is asked afresh before each test.
  const Device& device = world().device();
  if (device.systemLanguage() == SystemLanguage::Turkish) ChooseTurkish();
  if (device.systemLanguage() == SystemLanguage::English) ChooseEnglish();
  if (device.systemLanguage() == SystemLanguage::Arabic) ChooseArabic();
  if (device.systemLanguage() == SystemLanguage::Russian) ChooseRussian();
  if (device.systemLanguage() == SystemLanguage::Spanish) ChooseSpanish();
  if (device.systemLanguage() == SystemLanguage::Unknown) {
    ChooseUrdu();
    return;
  }
  // Only a store with every flag at 0 falls back; a stray value (2) is left as it is.
  for (const LanguageInfo& info : languages()) {
    if (world().settings().get(info.flag) != 0) return;
  }
  ChooseEnglish();
}

// Every set flag is applied in turn: with more than one set (a store this
// game did not write), the last one read wins.
void LanguageSettings::applyStoredLanguage() {
  for (int i = 0; i < kLanguages; ++i) {
    if (!isSet(languageAt(i))) continue;
    LocalizationService::of(world()).setCurrentLanguage(infoOf(languageAt(i)).kitLanguage);
    showIndicator(languageAt(i));
  }
}

// Writes all six flags, not just the new one, which keeps them one-hot and clears stray values.
// Choosing Russian stores 0, 0, 0, 1, 0, 0 in table order.
void LanguageSettings::choose(Language language) {
  LocalizationService::of(world()).setCurrentLanguage(infoOf(language).kitLanguage);
  for (int i = 0; i < kLanguages; ++i) {
    world().settings().set(infoOf(languageAt(i)).flag, languageAt(i) == language ? 1 : 0);
  }
  showIndicator(language);
}

// Visits every indicator so that the previous one is hidden as the new one appears; empty handles
// are skipped.
void LanguageSettings::showIndicator(Language language) {
  for (int i = 0; i < kLanguages; ++i) {
    if (SceneObject* indicator = (this->*infoOf(languageAt(i)).indicator).get()) {
      indicator->setActive(languageAt(i) == language);
    }
  }
}

// Only exactly 1 counts as set; a stray 2 reads as not set.
bool LanguageSettings::isSet(Language language) const {
  return world().settings().get(infoOf(language).flag) == 1;
}

void LanguageSettings::ChooseTurkish() {
  choose(Language::Turkish);
}
void LanguageSettings::ChooseEnglish() {
  choose(Language::English);
}
void LanguageSettings::ChooseArabic() {
  choose(Language::Arabic);
}
void LanguageSettings::ChooseRussian() {
  choose(Language::Russian);
}
void LanguageSettings::ChooseSpanish() {
  choose(Language::Spanish);
}
void LanguageSettings::ChooseUrdu() {
  choose(Language::Urdu);
}

// The arrows step through Turkish, English, Spanish, Russian, Arabic, Urdu
// and round again; each tests the flags in its own order and acts on the
// first that is set.
void LanguageSettings::NextLanguage() {
  struct Step {
    Language set;
    Language next;
  };
  static constexpr Step kSteps[] = {
      {Language::Turkish, Language::English}, {Language::English, Language::Spanish},
      {Language::Spanish, Language::Russian}, {Language::Russian, Language::Arabic},
      {Language::Arabic, Language::Urdu},     {Language::Urdu, Language::Turkish},
  };
  // The return after choose is essential, because choose changes the flags the loop is testing.
  // Without it, Turkish would step to English, the next entry would find English set, and so on
  // round to Turkish again. With no flag set, the arrow does nothing.
  for (const Step& step : kSteps) {
    if (isSet(step.set)) {
      choose(step.next);
      return;
    }
  }
}

void LanguageSettings::PreviousLanguage() {
  struct Step {
    Language set;
    Language previous;
  };
  // Not simply the other table reversed: the test order differs too. With both Turkish and English
  // set, this arrow finds English first and goes to Turkish, while NextLanguage finds Turkish
  // first and goes to English.
  static constexpr Step kSteps[] = {
      {Language::English, Language::Turkish}, {Language::Turkish, Language::Urdu},
      {Language::Urdu, Language::Arabic},     {Language::Arabic, Language::Russian},
      {Language::Russian, Language::Spanish}, {Language::Spanish, Language::English},
  };
  for (const Step& step : kSteps) {
    if (isSet(step.set)) {
      choose(step.previous);
      return;
    }
  }
}

// Reads the state from the toggle itself; without a toggle the stored mode is left alone.
void LanguageSettings::DynamicJoystickOn() {
  if (const Toggle* toggle = joystickToggle.get()) {
    world().settings().set(kDynamicJoystick, toggle->isOn ? 1 : 0);
  }
}

void LanguageSettings::DynamicJoystickOff() {
  // Stored before the toggle is looked up, so the mode becomes 0 even when the missing toggle ends
  // the call early.
  world().settings().set(kDynamicJoystick, 0);
  Toggle* toggle = joystickToggle.get();
  if (!toggle) {
    world().log().error(
        "Dil.DinamikJoystikKapali on " + sceneObject().path() +
        ": no joystick toggle (MyToggle is empty and no active object named \"Toggle\" has one); "
        "the toggle is not switched.");
    return;
  }
  toggle->setIsOn(!toggle->isOn);
}

// The quoted names are the ones the registry knows; they differ from the C++ names, so a member
// can be renamed here without changing them.
void registerLanguageSettings(Registry& registry) {
  registry.kind<LanguageSettings>("Dil")
      .field("MyToggle", &LanguageSettings::joystickToggle)
      .field("TR", &LanguageSettings::turkishMark)
      .field("EN", &LanguageSettings::englishMark)
      .field("RU", &LanguageSettings::russianMark)
      .field("SP", &LanguageSettings::spanishMark)
      .field("AR", &LanguageSettings::arabicMark)
      .field("UR", &LanguageSettings::urduMark)
      .field("Togglers", &LanguageSettings::toggleObject)
      .operation("Turkce", &LanguageSettings::ChooseTurkish)
      .operation("ingilizce", &LanguageSettings::ChooseEnglish)
      .operation("Arapca", &LanguageSettings::ChooseArabic)
      .operation("Rusca", &LanguageSettings::ChooseRussian)
      .operation("ispanyolca", &LanguageSettings::ChooseSpanish)
      .operation("Urduca", &LanguageSettings::ChooseUrdu)
      .operation("Sag", &LanguageSettings::NextLanguage)
      .operation("Sol", &LanguageSettings::PreviousLanguage)
      .operation("DinamikJoystikAcik", &LanguageSettings::DynamicJoystickOn)
      .operation("DinamikJoystikKapali", &LanguageSettings::DynamicJoystickOff);
}

}  // namespace tervanel
