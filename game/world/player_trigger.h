#pragma once
// A one-shot trigger volume: when the hero (an object named or tagged
// "Player") enters, raises its event and removes its own object.

#include "game/platform/component.h"
#include "game/platform/scene_event.h"

namespace tervanel {

class Registry;

class PlayerTrigger : public Component {
 public:
  SceneEvent OnEnter;

 protected:
  void onTriggerEnter(ObjectHandle other) override;
};

void registerPlayerTrigger(Registry& registry);

}  // namespace tervanel
