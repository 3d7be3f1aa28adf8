/*
 * Works out each frame whether a tile's item is for sale, owned or equipped, and sets the price
 * and the mark to match. The settings store is the sole input, so a purchase shows on the next
 * frame without a call from the shop.
 */
#include "game/equipment/shop_tile_mark.h"

#include <algorithm>

#include "game/platform/localization.h"
#include "game/platform/registry.h"
#include "game/platform/scene_object.h"
#include "game/platform/stores.h"
#include "game/platform/widgets.h"
#include "game/platform/world.h"

namespace tervanel {

void ShopTileMark::onFrame() {
  const SettingsStore& store = world().settings();
  const bool owned = store.get(ownedKey) == 1;
  bool chosen = owned && store.get(chosenKey) == 1;
  if (owned && !chosen && familyDefault) {
    // A default tile with an empty familyKeys list also counts as chosen, since none_of is true
    // for an empty range.
    chosen = std::none_of(familyKeys.begin(), familyKeys.end(),
                          [&](const std::string& key) { return store.get(key) == 1; });
  }
  if (SceneObject* forSale = price.get()) {
    if (forSale->activeSelf() == owned) forSale->setActive(!owned);
  }
  markId_ = !owned ? "" : chosen ? "shop_equipped" : "shop_owned";
  Text* label = mark.get();
  if (!label) return;
  SceneObject& shown = label->sceneObject();
  if (shown.activeSelf() != owned) shown.setActive(owned);
  if (!owned) return;
  const LocalizationService& kit = LocalizationService::of(world());
  // If the text has no entry in the current language, the id itself is displayed.
  label->text = kit.text(markId_, kit.currentLanguage()).value_or(markId_);
}

void registerShopTileMark(Registry& registry) {
  registry.kind<ShopTileMark>("ShopTileMark")
      .field("ownedKey", &ShopTileMark::ownedKey)
      .field("chosenKey", &ShopTileMark::chosenKey)
      .field("familyKeys", &ShopTileMark::familyKeys)
      .field("familyDefault", &ShopTileMark::familyDefault)
      .field("mark", &ShopTileMark::mark)
      .field("price", &ShopTileMark::price);
}

}  // namespace tervanel
