/*
 * Loads item names from JSON content data and keeps two tables beside them: how many of each id
 * are owned, and which item sits in each area. onLoad has to fill the database before GrantItem
 * can accept an id, and an id must have been granted before it can be equipped. A grant may carry
 * straight on into equipping, and successful changes are reported to the world.
 */
#include "game/platform/items.h"

#include <nlohmann/json.hpp>

#include "game/platform/log.h"
#include "game/platform/registry.h"
#include "game/platform/world.h"

namespace tervanel {

void ItemManager::onLoad() {
  database_.clear();
  const auto text = world().contentData("items");
  if (!text) {
    world().log().error("ItemManager: the item database items.json is missing.");
    return;
  }
  // With exceptions turned off, malformed text gives a discarded value, so it ends in the logged
  // error below and not in a throw.
  const auto doc = nlohmann::json::parse(*text, nullptr, false);
  if (doc.is_discarded() || !doc.contains("items") || !doc["items"].is_array()) {
    world().log().error(
        "ItemManager: items.json: / : expected {\"items\": [{\"id\": N, \"name\": TEXT}]}");
    return;
  }
  const auto& items = doc["items"];
  for (std::size_t i = 0; i < items.size(); ++i) {
    const auto& item = items[i];
    if (!item.is_object() || !item.contains("id") || !item["id"].is_number_integer() ||
        !item.contains("name") || !item["name"].is_string()) {
      world().log().error("ItemManager: items.json: /items/" + std::to_string(i) +
                          ": expected {\"id\": integer, \"name\": text}");
      // One bad entry is logged and passed over; the entries after it still load.
      continue;
    }
    database_[item["id"].get<int>()] = item["name"].get<std::string>();
  }
}

bool ItemManager::knowsItem(int id) const {
  return database_.contains(id);
}

void ItemManager::GrantItem(const ItemRequest& request, bool skipAnimation) {
  if (!knowsItem(request.itemId)) {
    world().log().error("ItemManager: no item with id " + std::to_string(request.itemId) + ".");
    return;
  }
  // A new id starts at 0 and grants add up: 2 and then 3 leaves 5.
  owned_[request.itemId] += request.amount;
  world().report("items grant " + std::to_string(request.itemId) + " x" +
                 std::to_string(request.amount));
  // Comes after the amount is entered above, since EquipItemInArea ignores an id that has no entry
  // in owned_.
  if (request.autoEquip && request.addToEquipArea) {
    EquipItemInArea(ItemRef{request.itemId}, request.equipAreaIndex, true, skipAnimation);
  }
}

std::optional<ItemRef> ItemManager::FindItemById(int id) const {
  if (!owned_.contains(id)) return std::nullopt;
  return ItemRef{id};
}

void ItemManager::EquipItemInArea(std::optional<ItemRef> item, int area, bool autoEquip, bool) {
  if (!item || !owned_.contains(item->id)) return;
  // Replaces whatever the area held before.
  equipped_[area] = EquippedItem{item->id, autoEquip};
  world().report("items equip " + std::to_string(item->id) + " in area " + std::to_string(area) +
                 (autoEquip ? "" : " without auto-equip"));
}

void ItemManager::UnequipArea(int area, bool) {
  if (equipped_.erase(area) > 0) world().report("items unequip area " + std::to_string(area));
}

int ItemManager::amountOwned(int id) const {
  auto it = owned_.find(id);
  return it == owned_.end() ? 0 : it->second;
}

std::optional<int> ItemManager::equippedIn(int area) const {
  auto it = equipped_.find(area);
  if (it == equipped_.end()) return std::nullopt;
  return it->second.id;
}

std::optional<EquippedItem> ItemManager::equipped(int area) const {
  auto it = equipped_.find(area);
  if (it == equipped_.end()) return std::nullopt;
  return it->second;
}

void registerItemManager(Registry& registry) {
  registry.kind<ItemManager>("ItemManager");
}

}  // namespace tervanel
