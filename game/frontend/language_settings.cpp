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

struct LanguageInfo {
  std::string_view flag;
  SystemLanguage kitLanguage;  // Urdu has no identifier of its own: the unrecognised one
  ObjectHandle LanguageSettings::*indicator;
};

// Indexed by Dil::Language, in the order the flags are read at start.
const std::array<LanguageInfo, LanguageSettings::kLanguages>& languages() {
  static const std::array<LanguageInfo, LanguageSettings::kLanguages> table = {{
      {"Turkce", SystemLanguage::Turkish, &LanguageSettings::TR},
      {"English", SystemLanguage::English, &LanguageSettings::EN},
      {"Arapca", SystemLanguage::Arabic, &LanguageSettings::AR},
      {"Rusca", SystemLanguage::Russian, &LanguageSettings::RU},
      {"Spanish", SystemLanguage::Spanish, &LanguageSettings::SP},
      {"Urduca", SystemLanguage::Unknown, &LanguageSettings::UR},
  }};
  return table;
}

const LanguageInfo& infoOf(LanguageSettings::Language language) {
  return languages()[static_cast<std::size_t>(language)];
}

LanguageSettings::Language languageAt(int index) {
  return static_cast<LanguageSettings::Language>(index);
}

}  // namespace

void LanguageSettings::onStart() {
  prepareJoystickMode();
  chooseFirstLanguage();
  applyStoredLanguage();
}

void LanguageSettings::prepareJoystickMode() {
  SettingsStore& store = world().settings();
  Togglers = world().findActiveObject(kToggleObject);
  if (Togglers) MyToggle = Togglers->getComponent<Toggle>();
  if (store.get(kOpenedBefore) != 1) {
    store.set(kOpenedBefore, 1);
    store.set(kDynamicJoystick, 1);
  }
  if (store.get(kDynamicJoystick) == 1) {
    if (Toggle* toggle = MyToggle.get()) toggle->setIsOn(true);
  } else {
    if (Toggle* toggle = MyToggle.get()) toggle->setIsOn(false);
    store.set(kDynamicJoystick, 0);  // whatever it held: only 0 and 1 are modes
  }
}

void LanguageSettings::chooseFirstLanguage() {
  for (const LanguageInfo& info : languages()) {
    if (world().settings().get(info.flag) == 1) return;
  }
  // The device is asked afresh before each test.
  const Device& device = world().device();
  if (device.systemLanguage() == SystemLanguage::Turkish) Turkce();
  if (device.systemLanguage() == SystemLanguage::English) ingilizce();
  if (device.systemLanguage() == SystemLanguage::Arabic) Arapca();
  if (device.systemLanguage() == SystemLanguage::Russian) Rusca();
  if (device.systemLanguage() == SystemLanguage::Spanish) ispanyolca();
  if (device.systemLanguage() == SystemLanguage::Unknown) {
    Urduca();
    return;
  }
  // Only a store with every flag at 0 falls back; a stray value (2) is left as it is.
  for (const LanguageInfo& info : languages()) {
    if (world().settings().get(info.flag) != 0) return;
  }
  ingilizce();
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

void LanguageSettings::choose(Language language) {
  LocalizationService::of(world()).setCurrentLanguage(infoOf(language).kitLanguage);
  for (int i = 0; i < kLanguages; ++i) {
    world().settings().set(infoOf(languageAt(i)).flag, languageAt(i) == language ? 1 : 0);
  }
  showIndicator(language);
}

void LanguageSettings::showIndicator(Language language) {
  for (int i = 0; i < kLanguages; ++i) {
    if (SceneObject* indicator = (this->*infoOf(languageAt(i)).indicator).get()) {
      indicator->setActive(languageAt(i) == language);
    }
  }
}

bool LanguageSettings::isSet(Language language) const {
  return world().settings().get(infoOf(language).flag) == 1;
}

void LanguageSettings::Turkce() {
  choose(Language::Turkish);
}
void LanguageSettings::ingilizce() {
  choose(Language::English);
}
void LanguageSettings::Arapca() {
  choose(Language::Arabic);
}
void LanguageSettings::Rusca() {
  choose(Language::Russian);
}
void LanguageSettings::ispanyolca() {
  choose(Language::Spanish);
}
void LanguageSettings::Urduca() {
  choose(Language::Urdu);
}

// The arrows step through Turkish, English, Spanish, Russian, Arabic, Urdu
// and round again; each tests the flags in its own order and acts on the
// first that is set.
void LanguageSettings::Sag() {
  struct Step {
    Language set;
    Language next;
  };
  static constexpr Step kSteps[] = {
      {Language::Turkish, Language::English}, {Language::English, Language::Spanish},
      {Language::Spanish, Language::Russian}, {Language::Russian, Language::Arabic},
      {Language::Arabic, Language::Urdu},     {Language::Urdu, Language::Turkish},
  };
  for (const Step& step : kSteps) {
    if (isSet(step.set)) {
      choose(step.next);
      return;
    }
  }
}

void LanguageSettings::Sol() {
  struct Step {
    Language set;
    Language previous;
  };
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

void LanguageSettings::DinamikJoystikAcik() {
  if (const Toggle* toggle = MyToggle.get()) {
    world().settings().set(kDynamicJoystick, toggle->isOn ? 1 : 0);
  }
}

void LanguageSettings::DinamikJoystikKapali() {
  world().settings().set(kDynamicJoystick, 0);
  Toggle* toggle = MyToggle.get();
  if (!toggle) {
    world().log().error(
        "Dil.DinamikJoystikKapali on " + sceneObject().path() +
        ": no joystick toggle (MyToggle is empty and no active object named \"Toggle\" has one); "
        "the toggle is not switched.");
    return;
  }
  toggle->setIsOn(!toggle->isOn);
}

void registerLanguageSettings(Registry& registry) {
  registry.kind<LanguageSettings>("Dil")
      .field("MyToggle", &LanguageSettings::MyToggle)
      .field("TR", &LanguageSettings::TR)
      .field("EN", &LanguageSettings::EN)
      .field("RU", &LanguageSettings::RU)
      .field("SP", &LanguageSettings::SP)
      .field("AR", &LanguageSettings::AR)
      .field("UR", &LanguageSettings::UR)
      .field("Togglers", &LanguageSettings::Togglers)
      .operation("Turkce", &LanguageSettings::Turkce)
      .operation("ingilizce", &LanguageSettings::ingilizce)
      .operation("Arapca", &LanguageSettings::Arapca)
      .operation("Rusca", &LanguageSettings::Rusca)
      .operation("ispanyolca", &LanguageSettings::ispanyolca)
      .operation("Urduca", &LanguageSettings::Urduca)
      .operation("Sag", &LanguageSettings::Sag)
      .operation("Sol", &LanguageSettings::Sol)
      .operation("DinamikJoystikAcik", &LanguageSettings::DinamikJoystikAcik)
      .operation("DinamikJoystikKapali", &LanguageSettings::DinamikJoystikKapali);
}

}  // namespace tervanel
