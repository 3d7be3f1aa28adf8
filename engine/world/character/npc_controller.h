#pragma once
// The engine's patrol controller: the implementation of the NpcController
// face, registered as "NpcController". It walks the route with the object's
// NavigationAgent and gives the agent the patrol speed.

#include "game/platform/character.h"
#include "game/platform/handles.h"
#include "game/platform/navigation.h"

namespace tervanel {

class PatrolController final : public NpcController {
 public:
  void SetPatrolSpeed(float speed) override;
  int currentWaypoint() const override { return current_; }

 protected:
  void onStart() override;
  void onFrame() override;

 private:
  NavigationAgent* findAgent();
  void applySpeed(NavigationAgent& agent);
  void headFor(NavigationAgent& agent, int index);
  // The next waypoint after `index` that still exists, wrapping round; -1 when none.
  int nextWaypoint(int index) const;

  Ref<NavigationAgent> agent_;
  int current_ = -1;
  bool headed_ = false;  // the agent took the destination of `current_`
  bool speedApplied_ = false;
  float appliedSpeed_ = 0.0f;
  bool reportedNoAgent_ = false;
};

}  // namespace tervanel
