/*
 * Fills the dropdown on its object from the kit's available languages and turns a chosen option
 * back into a language. Both ways rest on one rule: options are added in the order of
 * availableLanguages(), and the listener uses the dropdown's value as an index into that same
 * list. The start step comes first, since it adds the options and binds the listener.
 */
#include "game/frontend/localization_dropdown.h"

#include <algorithm>
#include <vector>

#include "game/platform/localization.h"
#include "game/platform/log.h"
#include "game/platform/registry.h"
#include "game/platform/scene_object.h"
#include "game/platform/widgets.h"
#include "game/platform/world.h"

namespace tervanel {

void LocalizationDropdown::onStart() {
  LocalizationService& kit = LocalizationService::of(world());
  const std::vector<SystemLanguage>& languages = kit.availableLanguages();
  std::vector<std::string> options;
  std::vector<std::string> unnamed;
  for (SystemLanguage language : languages) {
    // A language without a value still gets an option below; skipping it would shift the later
    // options away from their languages.
    if (auto name = kit.text(m_Languages, language)) {
      options.push_back(std::move(*name));
    } else {
      // An option must read as something: the platform's own name of the language.
      options.emplace_back(systemLanguageName(language));
      unnamed.emplace_back(systemLanguageName(language));
    }
  }
  // A missing text id is reported alone; the languages are listed only when the id exists and some
  // of them lack a value.
  if (!kit.hasText(m_Languages)) {
    world().log().error("LocalizationDropdown on " + sceneObject().path() +
                        ": the kit has no localized text \"" + m_Languages +
                        "\"; the options show the languages' platform names.");
  } else if (!unnamed.empty()) {
    std::string list;
    // The separator is empty only for the first name, so two names become "A, B".
    for (const std::string& name : unnamed) list += (list.empty() ? "" : ", ") + name;
    world().log().error("LocalizationDropdown on " + sceneObject().path() + ": the text \"" +
                        m_Languages + "\" has no value in " + list +
                        "; those options show the language's platform name.");
  }
  // Looked up after the text checks, so a text problem is reported even when the object has no
  // Dropdown.
  Dropdown* dropdown = sceneObject().getComponent<Dropdown>().get();
  if (!dropdown) {
    world().log().error("LocalizationDropdown on " + sceneObject().path() +
                        " has no Dropdown on its object.");
    return;
  }
  dropdown->addOptions(options);
  // The listener is bound by name: this string has to match the operation registered below.
  dropdown->onValueChanged.bindings.push_back(EventBinding{handle(), "LanguageChosen", {}, false});
  const auto at = std::find(languages.begin(), languages.end(), kit.currentLanguage());
  // A current language outside the list has no option: the dropdown keeps its value.
  if (at != languages.end()) dropdown->setValue(static_cast<int>(at - languages.begin()));
}

void LocalizationDropdown::LanguageChosen() {
  const Dropdown* dropdown = sceneObject().getComponent<Dropdown>().get();
  if (!dropdown) return;
  LocalizationService& kit = LocalizationService::of(world());
  const std::vector<SystemLanguage>& languages = kit.availableLanguages();
  // Tested before the cast to size_t, which would turn -1 into a huge index. With six languages, 0
  // to 5 pass.
  if (dropdown->value < 0 || dropdown->value >= static_cast<int>(languages.size())) {
    world().log().error("LocalizationDropdown on " + sceneObject().path() + ": option " +
                        std::to_string(dropdown->value) + " is no language of the kit (it has " +
                        std::to_string(languages.size()) + ").");
    return;
  }
  kit.setCurrentLanguage(languages[static_cast<std::size_t>(dropdown->value)]);
}

void registerLocalizationDropdown(Registry& registry) {
  registry.kind<LocalizationDropdown>("LocalizationDropdown")
      .field("m_Languages", &LocalizationDropdown::m_Languages)
      .operation("LanguageChosen", &LocalizationDropdown::LanguageChosen);
}

}  // namespace tervanel
