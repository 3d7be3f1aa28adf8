#pragma once
// A shop tile's mark: "Owned" once the item is bought, "Equipped" while it is
// the one chosen, and its price only while it is for sale. It reads the
// ownership and selection keys the shop writes, each frame.

#include <string>
#include <vector>

#include "game/platform/component.h"
#include "game/platform/handles.h"
#include "game/platform/localization.h"

namespace tervanel {

class Registry;

class ShopTileMark : public Component {
 public:
  std::string ownedKey;   // authored: "Kilic2Acik"
  std::string chosenKey;  // authored: "Kilic2"
  // authored: the chosen keys of the item's family; when none is set the
  // tile that is the family's default (the first sword, the first shield)
  // counts as chosen, as a level falls back to it.
  std::vector<std::string> familyKeys;
  bool familyDefault = false;
  Ref<LocalizedText> mark;  // authored: shown while owned
  ObjectHandle price;       // authored: shown while for sale

 protected:
  void onFrame() override;
};

void registerShopTileMark(Registry& registry);

}  // namespace tervanel
