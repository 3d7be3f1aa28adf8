#pragma once
// The localization kit of a run, and the label that follows the current
// language by itself.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/platform/component.h"
#include "game/platform/localization.h"

namespace tervanel {

// The implementation of the LocalizationService face: the table read from
// content/localization.json, the current language and the listeners. One per
// world, made by LocalizationService::of.
class ContentLocalization final : public LocalizationService {
 public:
  SystemLanguage currentLanguage() const override { return current_; }
  void setCurrentLanguage(SystemLanguage language) override;
  const std::vector<SystemLanguage>& availableLanguages() const override {
    return table_.languages;
  }
  bool isAvailable(SystemLanguage language) const override;
  bool hasText(std::string_view textId) const override;
  std::optional<std::string> text(std::string_view textId,
                                  SystemLanguage language) const override;
  void addListener(ComponentHandle owner, Listener listener) override;
  void removeListener(const ComponentHandle& owner) override;

  bool loaded() const { return world_ != nullptr; }
  void load(World& world);

 private:
  struct Entry {
    ComponentHandle owner;
    Listener listener;
  };

  World* world_ = nullptr;  // set by load
  LocalizationTable table_;
  SystemLanguage current_ = SystemLanguage::Unknown;
  std::vector<Entry> listeners_;
};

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
