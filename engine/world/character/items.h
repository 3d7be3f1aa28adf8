#pragma once
// The engine's item manager: the implementation of the ItemManager face,
// registered as "ItemManager". It reads the item database (content/items.json)
// when its object loads and keeps the inventory and the equip areas.

#include <map>
#include <optional>
#include <string>

#include "game/platform/items.h"

namespace tervanel {

class ItemInventory final : public ItemManager {
 public:
  void GrantItem(const ItemRequest& request, bool skipAnimation) override;
  std::optional<ItemRef> FindItemById(int id) const override;
  void EquipItemInArea(std::optional<ItemRef> item, int area, bool autoEquip,
                       bool skipAnimation) override;
  void UnequipArea(int area, bool skipAnimation) override;

  int amountOwned(int id) const override;
  std::optional<int> equippedIn(int area) const override;
  std::optional<EquippedItem> equipped(int area) const override;
  const std::map<int, int>& owned() const override { return owned_; }
  bool knowsItem(int id) const override;

 protected:
  void onLoad() override;

 private:
  std::map<int, std::string> database_;   // id -> name
  std::map<int, int> owned_;              // id -> amount
  std::map<int, EquippedItem> equipped_;  // by area
};

}  // namespace tervanel
