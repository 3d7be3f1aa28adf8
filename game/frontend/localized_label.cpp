/*
 * Picks one of six authored texts once, at start, by testing the language flags in the settings
 * store, and writes it into the Text on the same object. Without a Text it logs an error and
 * changes nothing.
 */
#include "game/frontend/localized_label.h"

#include <utility>

#include "game/platform/log.h"
#include "game/platform/registry.h"
#include "game/platform/scene_object.h"
#include "game/platform/stores.h"
#include "game/platform/widgets.h"
#include "game/platform/world.h"

namespace tervanel {

void LocalizedLabel::onStart() {
  // Replaces whatever the field held before, so the label written is the one on this object.
  textComponent = sceneObject().getComponent<Text>();
  Text* label = textComponent.get();
  if (!label) {
    world().log().error("TalkTextLocal on " + sceneObject().path() + " has no Text on its object.");
    return;
  }
  const SettingsStore& store = world().settings();
  // Turkish is the fallback, so its flag is not read.
  const std::pair<const char*, const std::string*> byFlag[] = {
      {"English", &english}, {"Rusca", &russian}, {"Spanish", &spanish},
      {"Arapca", &arabic},   {"Urduca", &urdu},
  };
  // The first flag equal to 1 decides: with English and Urdu both set, the English text is shown.
  for (const auto& [flag, value] : byFlag) {
    if (store.get(flag) == 1) {
      label->text = *value;
      return;
    }
  }
  label->text = turkish;
}

void registerLocalizedLabel(Registry& registry) {
  registry.kind<LocalizedLabel>("TalkTextLocal")
      .field("Txt", &LocalizedLabel::textComponent)
      .field("Tr", &LocalizedLabel::turkish)
      .field("Eng", &LocalizedLabel::english)
      .field("Rus", &LocalizedLabel::russian)
      .field("Esp", &LocalizedLabel::spanish)
      .field("Arb", &LocalizedLabel::arabic)
      .field("Urdu", &LocalizedLabel::urdu);
}

}  // namespace tervanel
