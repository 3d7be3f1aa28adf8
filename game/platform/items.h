#pragma once
// The character kit's item manager: the hero's inventory over the game's item
// database (content/items.json), with equip areas (0 weapon hand, 1 shield hand).

#include <map>
#include <optional>
#include <string>

#include "game/platform/component.h"

namespace tervanel {

class Registry;

struct ItemRequest {
  int itemId = 0;
  int amount = 1;
  bool autoEquip = false;
  bool addToEquipArea = false;
  int equipAreaIndex = 0;
};

// An item of the inventory, as FindItemById returns it.
struct ItemRef {
  int id = 0;
  friend bool operator==(const ItemRef&, const ItemRef&) = default;
};

// What an equip area holds, with the auto-equip flag it was equipped with.
struct EquippedItem {
  int id = 0;
  bool autoEquip = false;
  friend bool operator==(const EquippedItem&, const EquippedItem&) = default;
};

class ItemManager : public Component {
 public:
  // Adds `amount` of the item (an id the database lacks is logged and
  // ignored); with autoEquip and addToEquipArea it is equipped in the area.
  void GrantItem(const ItemRequest& request, bool skipAnimation);
  // The item with that id in the inventory, if owned.
  std::optional<ItemRef> FindItemById(int id) const;
  // Equips an owned item in an area; none leaves the area unchanged.
  void EquipItemInArea(std::optional<ItemRef> item, int area, bool autoEquip, bool skipAnimation);
  void UnequipArea(int area, bool skipAnimation);

  int amountOwned(int id) const;
  // The item id equipped in an area, if any.
  std::optional<int> equippedIn(int area) const;
  std::optional<EquippedItem> equipped(int area) const;
  const std::map<int, int>& owned() const { return owned_; }
  bool knowsItem(int id) const;

 protected:
  void onLoad() override;

 private:
  std::map<int, std::string> database_;   // id -> name
  std::map<int, int> owned_;              // id -> amount
  std::map<int, EquippedItem> equipped_;  // by area
};

}  // namespace tervanel
