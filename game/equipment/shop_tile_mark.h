#pragma once
// A shop tile's mark: "Owned" once the item is bought, "Equipped" while it is
// the one chosen, and its price only while it is for sale. It reads the
// ownership and selection keys the shop writes, each frame.

#include <string>

#include "game/platform/component.h"
#include "game/platform/handles.h"
#include "game/platform/localization.h"

namespace tervanel {

class Registry;

class ShopTileMark : public Component {
 public:
  std::string ownedKey;   // authored: "Kilic2Acik"
  std::string chosenKey;  // authored: "Kilic2"
  Ref<LocalizedText> mark;  // authored: shown while owned
  ObjectHandle price;       // authored: shown while for sale

 protected:
  void onFrame() override;
};

void registerShopTileMark(Registry& registry);

}  // namespace tervanel
