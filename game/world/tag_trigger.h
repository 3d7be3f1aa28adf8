#pragma once
// A one-shot trigger volume: when an object whose name or tag is exactly
// `Tag` enters, raises its event and removes its own object.

#include <string>

#include "game/platform/component.h"
#include "game/platform/scene_event.h"

namespace tervanel {

class Registry;

class TagTrigger : public Component {
 public:
  std::string Tag;  // the name or tag that fires it, compared exactly
  SceneEvent OnEnter;

 protected:
  void onTriggerEnter(ObjectHandle other) override;
};

void registerTagTrigger(Registry& registry);

}  // namespace tervanel
