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

class World;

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

  virtual SystemLanguage currentLanguage() const = 0;
  // Makes `language` current. A change is reported ("language Arabic") and
  // every listener hears it, in the order they were added. A language the
  // available list lacks is refused with an error line; with no list at all
  // (the file missing or unreadable) every language is accepted.
  virtual void setCurrentLanguage(SystemLanguage language) = 0;

  virtual const std::vector<SystemLanguage>& availableLanguages() const = 0;
  virtual bool isAvailable(SystemLanguage language) const = 0;

  virtual bool hasText(std::string_view textId) const = 0;
  // A localized text's value in a language; nullopt when the table has no
  // such text or no value of it in that language.
  virtual std::optional<std::string> text(std::string_view textId,
                                          SystemLanguage language) const = 0;

  // Listeners belong to a component: a removed owner's listener is dropped.
  virtual void addListener(ComponentHandle owner, Listener listener) = 0;
  virtual void removeListener(const ComponentHandle& owner) = 0;

 protected:
  ~LocalizationService() = default;  // the world owns the kit
};

// Says a short message to the player in the current language: the localized
// text `textId`, shown for a moment over the interface by the first shown
// message bar of the loaded scenes (the engine's MessageBar) and reported on
// the timeline ("message msg_not_enough_gold"); with no bar it is only
// reported.
void showPlayerMessage(World& world, const std::string& textId);

}  // namespace tervanel
