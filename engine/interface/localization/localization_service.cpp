/*
 * Keeps the world's current language and localized texts, and updates enabled labels when the
 * language changes. The first call to `of` loads the table and picks a starting language, so other
 * calls can count on both. `setCurrentLanguage` refuses a language that is not available, stores
 * an accepted one and then calls the listeners. A `LocalizedText` registers itself while enabled
 * and fetches its text from the service each time it is told to show a language.
 */
#include "engine/interface/localization/localization_service.h"

#include <algorithm>
#include <string>

#include "engine/interface/localization/localization_table.h"
#include "engine/register_kits.h"
#include "game/platform/localization.h"
#include "game/platform/log.h"
#include "game/platform/registry.h"
#include "game/platform/scene_object.h"
#include "game/platform/widgets.h"
#include "game/platform/world.h"

namespace tervanel {

namespace {

constexpr std::string_view kFile = "localization.json";

// For messages: a value without a name is still identified by its number.
std::string named(SystemLanguage language) {
  const std::string_view name = systemLanguageName(language);
  if (name.empty()) return "language " + std::to_string(static_cast<int>(language));
  return std::string(name) + " (" + std::to_string(static_cast<int>(language)) + ")";
}

}  // namespace

LocalizationService& LocalizationService::of(World& world) {
  LocalizationService& service = world.shared<LocalizationService>();
  // `world_` doubles as the mark that loading has been done, so a missing or faulty file is
  // reported once, not at every call.
  if (!service.world_) service.load(world);
  return service;
}

void LocalizationService::load(World& world) {
  world_ = &world;
  std::vector<std::string> faults;
  if (const auto text = world.contentData("localization")) {
    table_ = readLocalizationTable(kFile, *text, faults);
  } else {
    faults.push_back(std::string(kFile) +
                     " is missing: the game has no language list and no localized texts");
  }
  for (const std::string& fault : faults) world.log().error("LocalizationService: " + fault);
  // The device's language wins if it is available, then the first listed one; the order of the
  // list in the file therefore matters.
  const SystemLanguage device = world.device().systemLanguage();
  if (isAvailable(device)) {
    current_ = device;
  } else if (!table_.languages.empty()) {
    current_ = table_.languages.front();
  } else {
    current_ = SystemLanguage::Unknown;  // no list, and a device value that is no language
  }
}

// Without a list every real language is available. The number is checked first, because an enum
// variable can hold a value that names no language.
bool LocalizationService::isAvailable(SystemLanguage language) const {
  if (!systemLanguageFromNumber(static_cast<int>(language))) return false;
  return table_.languages.empty() || std::find(table_.languages.begin(), table_.languages.end(),
                                               language) != table_.languages.end();
}

void LocalizationService::setCurrentLanguage(SystemLanguage language) {
  if (!isAvailable(language)) {
    world_->log().error("LocalizationService: " + named(language) + " is not a language of " +
                        std::string(kFile) + "; the language stays " + named(current_) + ".");
    return;
  }
  // Choosing the current language again neither reports nor calls listeners.
  if (language == current_) return;
  // Stored before the listeners run, so that a change made from inside one is compared with the
  // new language.
  current_ = language;
  world_->report("language " + std::string(systemLanguageName(language)));
  // A listener may add or remove listeners, or change the language again.
  const std::vector<Entry> listeners = listeners_;
  // The loop runs over the entries as they stood before the round; a listener added during it
  // waits for the next change.
  for (const Entry& entry : listeners) {
    // An entry whose owner handle is empty is skipped here and dropped at the next
    // `removeListener`.
    if (entry.owner) entry.listener(language);
  }
}

bool LocalizationService::hasText(std::string_view textId) const {
  return table_.texts.find(textId) != table_.texts.end();
}

// No value means either an unknown id or no text in this language; `hasText` tells the two apart.
std::optional<std::string> LocalizationService::text(std::string_view textId,
                                                     SystemLanguage language) const {
  const auto entry = table_.texts.find(textId);
  if (entry == table_.texts.end()) return std::nullopt;
  const auto value = entry->second.find(language);
  if (value == entry->second.end()) return std::nullopt;
  return value->second;
}

void LocalizationService::addListener(ComponentHandle owner, Listener listener) {
  // Keeps one listener per owner: adding again replaces the earlier one and moves it to the end of
  // the calling order.
  removeListener(owner);
  listeners_.push_back(Entry{owner, std::move(listener)});
}

void LocalizationService::removeListener(const ComponentHandle& owner) {
  // Also sweeps out entries whose owner handle has become empty.
  std::erase_if(listeners_,
                [&](const Entry& entry) { return entry.owner == owner || !entry.owner; });
}

void LocalizedText::onEnable() {
  LocalizationService& kit = LocalizationService::of(world());
  // The listener captures `this`, so it must be removed in `onDisable`.
  kit.addListener(handle(), [this](SystemLanguage language) { show(language); });
  // Catches up with changes made while the label was disabled.
  show(kit.currentLanguage());
}

void LocalizedText::onDisable() {
  LocalizationService::of(world()).removeListener(handle());
}

void LocalizedText::show(SystemLanguage language) {
  const LocalizationService& kit = LocalizationService::of(world());
  Text* label = sceneObject().getComponent<Text>().get();
  std::string fault;
  if (!label) {
    fault = "no Text on its object";
  } else if (!kit.hasText(textId)) {
    fault = "no text \"" + textId + "\" in " + std::string(kFile);
  } else if (auto value = kit.text(textId, language)) {
    label->text = std::move(*value);
    return;
  } else {
    return;  // no value in this language: the label keeps what it shows
  }
  // One flag serves both faults: once a missing Text has been logged, an unknown id on the same
  // component stays silent.
  if (reportedFault_) return;
  reportedFault_ = true;
  world().log().error("LocalizedText on " + sceneObject().path() + ": " + fault + ".");
}

void registerLocalization(Registry& registry) {
  registry.kind<LocalizedText>("LocalizedText").field("textId", &LocalizedText::textId);
}

}  // namespace tervanel
