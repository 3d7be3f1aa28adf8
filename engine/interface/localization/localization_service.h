#pragma once
// The localization kit of a run, and the labels, dropdowns and messages
// that follow the current language by themselves.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/platform/component.h"
#include "game/platform/handles.h"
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

// Shows the options of the Dropdown on its own object in the current
// language: option i is the localized text optionIds[i], at enable and at
// every change of language while enabled. The options' number and the chosen
// index stay as they are, and no change is raised; an id without a value in
// the language leaves its option as it is.
class LocalizedDropdown : public Component {
 public:
  std::vector<std::string> optionIds;  // authored

  void show(SystemLanguage language);

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  bool reportedFault_ = false;
};

// A short message to the player over the interface, in the current
// language: the localized text of `textId` on `label`, with `bubble` shown,
// for `seconds` of real time (so also while the game stands still). A new
// message replaces the one shown; showPlayerMessage (game/platform/
// localization.h) reports each and finds the bar.
class MessageBar : public Component {
 public:
  ObjectHandle bubble;       // authored: shown while a message is
  Ref<LocalizedText> label;  // authored: the message's words, inside the bubble
  float seconds = 2.0f;      // authored

  void Show(const std::string& textId);
  const std::string& shownId() const { return shownId_; }

 protected:
  void onFrame() override;

 private:
  float left_ = 0.0f;
  std::string shownId_;  // "" while none is shown
};

}  // namespace tervanel
