/*
 * Fills the label once, in onStart: it finds the Text on its own object, walks a table that pairs
 * each stored flag with a string member, and shows the first match.
 */
#include "game/frontend/talk_text_local.h"

#include <utility>

#include "game/platform/log.h"
#include "game/platform/registry.h"
#include "game/platform/scene_object.h"
#include "game/platform/stores.h"
#include "game/platform/widgets.h"
#include "game/platform/world.h"

namespace tervanel {

void TalkTextLocal::onStart() {
  // Txt is a registered field, but a value authored there is replaced by this lookup.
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
  // Table order decides when several flags are 1: with "Rusca" and "Spanish" both set, Rus is
  // shown. A chosen string that is empty still ends the search.
  for (const auto& [flag, value] : byFlag) {
    if (store.get(flag) == 1) {
      label->text = *value;
      return;
    }
  }
  label->text = Tr;
}

void registerTalkTextLocal(Registry& registry) {
  registry.kind<TalkTextLocal>("TalkTextLocal")
      .field("Txt", &TalkTextLocal::Txt)
      .field("Tr", &TalkTextLocal::Tr)
      .field("Eng", &TalkTextLocal::Eng)
      .field("Rus", &TalkTextLocal::Rus)
      .field("Esp", &TalkTextLocal::Esp)
      .field("Arb", &TalkTextLocal::Arb)
      .field("Urdu", &TalkTextLocal::Urdu);
}

}  // namespace tervanel
