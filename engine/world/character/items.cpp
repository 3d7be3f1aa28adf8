/*
 * Loads the known items from content and tracks what is owned and what each equip area holds. The
 * three maps gate one another: GrantItem() accepts only ids in database_, and EquipItemInArea()
 * accepts only ids in owned_. Changes to the last two maps are reported on the world's timeline,
 * while load faults and unknown ids go to the log.
 */
#include "game/platform/items.h"

#include <nlohmann/json.hpp>

#include "engine/register_kits.h"
#include "engine/core/scenes/content_json.h"
#include "game/platform/log.h"
#include "game/platform/registry.h"
#include "game/platform/world.h"

namespace tervanel {

namespace {

// The entries of items.json into `database`; a faulty entry is left out and
// named in `faults` with what was expected.
void readItems(const nlohmann::ordered_json& doc, std::map<int, std::string>& database,
               std::vector<std::string>& faults) {
  // A document that is not an object gets the end iterator, so a wrong root and a missing "items"
  // share one fault.
  const auto items = doc.is_object() ? doc.find("items") : doc.end();
  if (items == doc.end() || !items->is_array()) {
    faults.push_back("items.json: /: expected {\"items\": [{\"id\": N, \"name\": TEXT}]}");
    return;
  }
  for (std::size_t i = 0; i < items->size(); ++i) {
    const auto& item = (*items)[i];
    const std::string at = "items.json: /items/" + std::to_string(i);
    // The end iterator must come from this same item, because nlohmann's iterators throw when
    // compared across containers.
    const auto id = item.is_object() ? item.find("id") : item.end();
    const auto name = item.is_object() ? item.find("name") : item.end();
    if (id == item.end() || !id->is_number() || name == item.end() || !name->is_string()) {
      faults.push_back(at + ": expected {\"id\": integer, \"name\": text}");
      continue;
    }
    std::string fault;
    // Has to run before get<int>(), which converts without a range check of its own and would
    // silently mangle an id such as 3000000000.
    if (!fitsRange(JsonNumber::of(*id), *fieldNumbers(FieldType::Int), fault)) {
      faults.push_back(at + "/id: " + fault);
      continue;
    }
    // A repeated id overwrites the earlier name: 7 "Rope" followed by 7 "Bow" leaves "Bow".
    database[id->get<int>()] = name->get<std::string>();
  }
}

}  // namespace

void ItemManager::onLoad() {
  // Cleared before the content is fetched, so a missing file leaves no known items and GrantItem()
  // refuses every id. owned_ and equipped_ are not touched by loading.
  database_.clear();
  const auto text = world().contentData("items");
  if (!text) {
    world().log().error("ItemManager: the item database items.json is missing.");
    return;
  }
  std::vector<std::string> faults;
  // Parsing and reading add to the same fault list, and a faulty entry does not discard the good
  // ones around it.
  if (const auto doc = parseContentJson("items.json", *text, faults)) {
    readItems(*doc, database_, faults);
  }
  for (const std::string& fault : faults) world().log().error("ItemManager: " + fault);
}

bool ItemManager::knowsItem(int id) const {
  return database_.contains(id);
}

void ItemManager::GrantItem(const ItemRequest& request, bool skipAnimation) {
  if (!knowsItem(request.itemId)) {
    world().log().error("ItemManager: no item with id " + std::to_string(request.itemId) + ".");
    return;
  }
  // The amount must be added before the equip step below, since EquipItemInArea() ignores an item
  // that has no entry in owned_.
  owned_[request.itemId] += request.amount;
  world().report("items grant " + std::to_string(request.itemId) + " x" +
                 std::to_string(request.amount));
  if (request.autoEquip && request.addToEquipArea) {
    EquipItemInArea(ItemRef{request.itemId}, request.equipAreaIndex, true, skipAnimation);
  }
}

// Looks for an entry in owned_, not in the database: a known item that was never granted gives
// nullopt.
std::optional<ItemRef> ItemManager::FindItemById(int id) const {
  if (!owned_.contains(id)) return std::nullopt;
  return ItemRef{id};
}

void ItemManager::EquipItemInArea(std::optional<ItemRef> item, int area, bool autoEquip, bool) {
  if (!item || !owned_.contains(item->id)) return;
  // Assignment replaces whatever the area held, so each area has at most one item.
  equipped_[area] = EquippedItem{item->id, autoEquip};
  world().report("items equip " + std::to_string(item->id) + " in area " + std::to_string(area) +
                 (autoEquip ? "" : " without auto-equip"));
}

void ItemManager::UnequipArea(int area, bool) {
  // erase() returns how many entries went, which keeps an already empty area out of the timeline.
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
