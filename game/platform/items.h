#pragma once
// The character kit's item manager: the hero's inventory over the game's item
// database (content/items.json), with equip areas (0 weapon hand, 1 shield hand).

#include <map>
#include <optional>

#include "game/platform/component.h"

namespace tervanel {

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
  virtual void GrantItem(const ItemRequest& request, bool skipAnimation) = 0;
  // The item with that id in the inventory, if owned.
  virtual std::optional<ItemRef> FindItemById(int id) const = 0;
  // Equips an owned item in an area; none leaves the area unchanged.
  virtual void EquipItemInArea(std::optional<ItemRef> item, int area, bool autoEquip,
                               bool skipAnimation) = 0;
  virtual void UnequipArea(int area, bool skipAnimation) = 0;

  virtual int amountOwned(int id) const = 0;
  // The item id equipped in an area, if any.
  virtual std::optional<int> equippedIn(int area) const = 0;
  virtual std::optional<EquippedItem> equipped(int area) const = 0;
  virtual const std::map<int, int>& owned() const = 0;  // id -> amount
  virtual bool knowsItem(int id) const = 0;
};

}  // namespace tervanel
