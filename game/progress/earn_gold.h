#pragma once
// The one-time gold box: hidden for good once its collection is remembered.

#include "game/platform/component.h"
#include "game/platform/handles.h"

namespace tervanel {

class Registry;

class EarnGold : public Component {
 public:
  ObjectHandle GoldBox;

  // Remembers that the box was collected; the scene hides it and pays the gold.
  void GoldEarned();

 protected:
  void onStart() override;
};

void registerEarnGold(Registry& registry);

}  // namespace tervanel
