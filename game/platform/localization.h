#pragma once
// The localization kit: the current language, the languages the game offers
// and the localized texts by text id, all from content/localization.json,
// and LocalizedText, a label that follows the current language by itself.
// Languages are system-language numbers (game/platform/device.h).

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/platform/component.h"
#include "game/platform/device.h"
#include "game/platform/handles.h"

namespace tervanel {

class Registry;

// The kit's settings: the available languages in order, and per text id one
// value per language.
struct LocalizationTable {
  std::vector<SystemLanguage> languages;
  std::map<std::string, std::map<SystemLanguage, std::string>, std::less<>> texts;
};

class LocalizationService {
 public:
  using Listener = std::function<void(SystemLanguage)>;

  // The run's kit. The first call reads content/localization.json (faults
  // are logged, and what loaded serves) and picks the starting language: the
  // device's language when it is available, else the first available one.
  // The kit and its language survive scene changes.
  static LocalizationService& of(World& world);

  SystemLanguage currentLanguage() const { return current_; }
  // Makes `language` current. A change is reported ("language Arabic") and
  // every listener hears it, in the order they were added. A language the
  // available list lacks is refused with an error line; with no list at all
  // (the file missing or unreadable) every language is accepted.
  void setCurrentLanguage(SystemLanguage language);

  const std::vector<SystemLanguage>& availableLanguages() const { return table_.languages; }
  bool isAvailable(SystemLanguage language) const;

  bool hasText(std::string_view textId) const;
  // A localized text's value in a language; nullopt when the table has no
  // such text or no value of it in that language.
  std::optional<std::string> text(std::string_view textId, SystemLanguage language) const;

  // Listeners belong to a component: a removed owner's listener is dropped.
  void addListener(ComponentHandle owner, Listener listener);
  void removeListener(const ComponentHandle& owner);

 private:
  struct Entry {
    ComponentHandle owner;
    Listener listener;
  };
  void load(World& world);

  World* world_ = nullptr;  // set by the first of()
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
// message replaces the one shown. Every message is reported on the timeline
// ("message msg_not_enough_gold").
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

// Says `textId` to the player on the first shown MessageBar of the loaded
// scenes; with none it is only reported.
void showPlayerMessage(World& world, const std::string& textId);

void registerLocalization(Registry& registry);

}  // namespace tervanel
