#pragma once
// The label that follows the current language by itself.

#include <string>

#include "game/platform/component.h"
#include "game/platform/localization.h"

namespace tervanel {

// Shows the localized text `textId` on the Text of its own object in the
// current language, and again at every change of language while it is
// enabled. A text without a value in the new language keeps what it shows.
class LocalizedText : public Component {
 public:
  std::string textId;  // authored

  // Shows the text's value in this language now.
  void show(SystemLanguage language);

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  bool reportedFault_ = false;  // one error line per component, not one per change
};

}  // namespace tervanel
