#pragma once
// The engine's path-finding agent: the implementation of the NavigationAgent
// face, registered as "NavigationAgent". Its calls forward to the runtime's
// NavigationSystem, which keeps the state below.

#include <glm/vec3.hpp>

#include "game/platform/navigation.h"

namespace tervanel {

class MeshNavigationAgent final : public NavigationAgent {
 public:
  glm::vec3 destination() const override;
  bool setDestination(glm::vec3 target) override;
  void ResetPath() override;
  bool pathPending() const override;
  bool hasPath() const override;
  float remainingDistance() const override;
  glm::vec3 velocity() const override;
  bool isStopped() const override { return stopped_; }
  void setIsStopped(bool stopped) override;

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  friend class NavigationSystem;

  // Kept by the engine's navigation system.
  int crowdIndex_ = -1;             // -1: not moving on a mesh
  bool awaitingPlacement_ = false;  // enabled; put on the mesh at the next chance
  bool stopped_ = false;
  bool hasDestination_ = false;
  bool arrived_ = false;
  bool reportedStuck_ = false;     // the "cannot move" line was written
  bool reportedSettings_ = false;  // the bad-settings line was written
  glm::vec3 requested_{0.0f};      // the destination as asked for
  glm::vec3 destination_{0.0f};    // on the mesh
  glm::vec3 pathEnd_{0.0f};        // where the path ended, once arrived
  glm::vec3 placedAt_{0.0f};       // world position the agent last gave its object
};

}  // namespace tervanel
