#pragma once
// Raises an authored event a set time after the scene starts.

#include "game/platform/component.h"
#include "game/platform/scene_event.h"

namespace tervanel {

class Registry;

class RunOnStart : public Component {
 public:
  // Operations it schedules on itself.
  static inline const OperationName<RunOnStart> kRaise{"Baslat"};
  float time = 0.0f;
  SceneEvent OnStart;

  void Baslat() { OnStart.raise(); }

 protected:
  void onStart() override { schedule(kRaise, time); }
};

void registerRunOnStart(Registry& registry);

}  // namespace tervanel
