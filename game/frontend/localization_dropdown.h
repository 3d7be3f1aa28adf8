#pragma once
// A dropdown of the localization kit's languages, each shown by its own name
// (the localized text m_Languages in that language). Choosing one sets the
// kit's language directly: no flag of the store is written, so the game's
// own texts that read the flags do not follow it.

#include <string>

#include "game/platform/component.h"

namespace tervanel {

class Registry;

class LocalizationDropdown : public Component {
 public:
  std::string m_Languages;  // a text id of the kit, authored

  // The dropdown's change listener: the kit's language becomes the available
  // language at the dropdown's current index.
  void LanguageChosen();

 protected:
  void onStart() override;
};

void registerLocalizationDropdown(Registry& registry);

}  // namespace tervanel
