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
  Ref<Toggle> MyToggle;  // authored; replaced at start by the Toggle of the object "Toggle"
  ObjectHandle TR;       // indicators, each may be empty
  ObjectHandle EN;
  ObjectHandle RU;
  ObjectHandle SP;
  ObjectHandle AR;
  ObjectHandle UR;
  ObjectHandle Togglers;  // the object named "Toggle", set at start

  // The six languages, in the order the flags are read.
  enum class Language { Turkish, English, Arabic, Russian, Spanish, Urdu };
  static constexpr int kLanguages = 6;

  void Turkce();
  void ingilizce();
  void Arapca();
  void Rusca();
  void ispanyolca();
  void Urduca();
  // Next and previous language.
  void Sag();
  void Sol();
  // The toggle's change event: stores the toggle's state.
  void DinamikJoystikAcik();
  // Stores 0, then flips the toggle.
  void DinamikJoystikKapali();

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
