#pragma once
// A shop tile's mark: "Owned" once the item is bought, "Equipped" while it is
// the one chosen, and its price only while it is for sale. It reads the
// ownership and selection keys the shop writes, each frame.

#include <string>
#include <vector>

#include "game/platform/component.h"
#include "game/platform/handles.h"

namespace tervanel {

class Registry;
class Text;

class ShopTileMark : public Component {
 public:
  std::string ownedKey;   // authored: "Kilic2Acik"
  std::string chosenKey;  // authored: "Kilic2"
  // authored: the chosen keys of the item's family; when none is set the
  // tile that is the family's default (the first sword, the first shield)
  // counts as chosen, as a level falls back to it.
  std::vector<std::string> familyKeys;
  bool familyDefault = false;
  Ref<Text> mark;      // authored: shown while owned, in the current language
  ObjectHandle price;  // authored: shown while for sale

  // The text id the mark shows: "shop_equipped", "shop_owned", or "" while
  // the item is for sale.
  const std::string& markId() const { return markId_; }

 protected:
  void onFrame() override;

 private:
  std::string markId_;
};

void registerShopTileMark(Registry& registry);

}  // namespace tervanel
