#pragma once
// Raises an authored event a set delay after the scene starts.

#include "game/platform/component.h"
#include "game/platform/scene_event.h"

namespace tervanel {

class Registry;

class RunOnStart : public Component {
 public:
  // Operations it schedules on itself.
  static inline const OperationName<RunOnStart> kRaise{"Baslat"};
  float delay = 0.0f;
  SceneEvent onDelay;

  void Raise() { onDelay.raise(); }

 protected:
  void onStart() override { schedule(kRaise, delay); }
};

void registerRunOnStart(Registry& registry);

}  // namespace tervanel
