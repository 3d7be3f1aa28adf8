#pragma once
// A villager: walks with its navigation agent back and forth between where it
// starts and one authored far point, forever, checking its progress once a second.

#include <glm/vec3.hpp>

#include "game/platform/component.h"
#include "game/platform/handles.h"

namespace tervanel {

class NavigationAgent;
class Registry;

class Villager : public Component {
 public:
  // Operations it schedules on itself.
  static inline const OperationName<Villager> kCheckRoute{"Baslangic"};
  Ref<NavigationAgent> agent;  // the agent on the villager's own object, found at start
  glm::vec3 home{0.0f};        // home: the villager's position at start
  glm::vec3 farPoint{0.0f};    // authored: the far point; its height follows the villager's

  // One route check: once arrived, turns back towards the other end.
  void CheckRoute();

 protected:
  void onStart() override;
};

void registerVillager(Registry& registry);

}  // namespace tervanel
