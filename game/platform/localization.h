#pragma once
// The localization kit: the current language, the languages the game offers
// and the localized texts by text id, all from content/localization.json.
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

}  // namespace tervanel
