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
  Txt = sceneObject().getComponent<Text>();
  Text* label = Txt.get();
  if (!label) {
    world().log().error("TalkTextLocal on " + sceneObject().path() + " has no Text on its object.");
    return;
  }
  const SettingsStore& store = world().settings();
  // Turkish is the fallback, so its flag is not read.
  const std::pair<const char*, const std::string*> byFlag[] = {
      {"English", &Eng}, {"Rusca", &Rus}, {"Spanish", &Esp}, {"Arapca", &Arb}, {"Urduca", &Urdu},
  };
  for (const auto& [flag, value] : byFlag) {
    if (store.get(flag) == 1) {
      label->text = *value;
      return;
    }
  }
  label->text = Tr;
}

void registerLocalizedLabel(Registry& registry) {
  registry.kind<LocalizedLabel>("TalkTextLocal")
      .field("Txt", &LocalizedLabel::Txt)
      .field("Tr", &LocalizedLabel::Tr)
      .field("Eng", &LocalizedLabel::Eng)
      .field("Rus", &LocalizedLabel::Rus)
      .field("Esp", &LocalizedLabel::Esp)
      .field("Arb", &LocalizedLabel::Arb)
      .field("Urdu", &LocalizedLabel::Urdu);
}

}  // namespace tervanel
