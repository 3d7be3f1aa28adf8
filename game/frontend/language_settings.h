#pragma once
// The language controls of the menu and the joystick-mode setting. Dil keeps
// the chosen language as six one-hot flags of the plain store ("Turkce",
// "English", "Arapca", "Rusca", "Spanish", "Urduca"), picks one on the first
// run from the device's language, tells the localization kit, and shows one
// indicator object per language. Its start step also prepares the
// joystick-mode toggle ("DinamikJoystikAcik", read by the on-screen joystick
// when a level creates it).

#include "game/platform/component.h"
#include "game/platform/handles.h"

namespace tervanel {

class Registry;
class Toggle;

class LanguageSettings : public Component {
 public:
  Ref<Toggle> joystickToggle;  // authored; replaced at start by the Toggle of the object "Toggle"
  ObjectHandle turkishMark;    // indicators, each may be empty
  ObjectHandle englishMark;
  ObjectHandle russianMark;
  ObjectHandle spanishMark;
  ObjectHandle arabicMark;
  ObjectHandle urduMark;
  ObjectHandle toggleObject;  // the object named "Toggle", set at start

  // The six languages, in the order the flags are read.
  enum class Language { Turkish, English, Arabic, Russian, Spanish, Urdu };
  static constexpr int kLanguages = 6;

  void ChooseTurkish();
  void ChooseEnglish();
  void ChooseArabic();
  void ChooseRussian();
  void ChooseSpanish();
  void ChooseUrdu();
  // Next and previous language.
  void NextLanguage();
  void PreviousLanguage();
  // The toggle's change event: stores the toggle's state.
  void DynamicJoystickOn();
  // Stores 0, then flips the toggle.
  void DynamicJoystickOff();

 protected:
  void onStart() override;

 private:
  void prepareJoystickMode();
  void chooseFirstLanguage();
  void applyStoredLanguage();
  void choose(Language language);
  void showIndicator(Language language);
  bool isSet(Language language) const;
};

void registerLanguageSettings(Registry& registry);

}  // namespace tervanel
