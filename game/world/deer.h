#pragma once
// A deer: stands or runs on the navigation mesh, shies aside when the hero
// comes near one of its sensors, bolts when hit, and dies into a still body.
// Its clip is brought up to date only by refreshes scheduled after each event.

#include <string>

#include "game/platform/component.h"
#include "game/platform/handles.h"

namespace tervanel {

class Animation;
class NavigationAgent;
class Registry;

class Deer : public Component {
 public:
  // Operations it schedules on itself.
  static inline const OperationName<Deer> kRefresh{"Yenile"};
  static inline const OperationName<Deer> kDestroyCapsule{"DestroyCapsule"};
  static inline const OperationName<Deer> kDestroy{"Destroy"};
  std::string run;   // authored: running clip
  std::string idle;  // authored: standing clip
  std::string dead;  // authored: death clip
  Ref<Animation> anim;
  bool isDead = false;
  Ref<NavigationAgent> agent;

  // Picks the idle or the running clip from the agent's progress.
  void Refresh();
  void Idle();
  void Run();
  // Bolts to a random point near the deer; bound to the deer's hit event.
  void BoltWhenHit();
  // Shies to world +x+z (TurnRight) or +x-z (TurnLeft); called by the side sensors.
  void TurnRight();
  void TurnLeft();
  // Dies once; bound to the deer's death event.
  void Dead();
  void DestroyCapsule();
  void Destroy();

 protected:
  void onStart() override;

 private:
  void findParts();
  void crossFadeTo(const std::string& clip);
  // Sends the agent (dx, dz) from where the deer stands, along the world axes.
  void goBy(float dx, float dz);
  void reportMissingAgent();

  bool reportedNoAgent_ = false;
};

void registerDeer(Registry& registry);

}  // namespace tervanel
