#pragma once
// A path-finding agent: moves its object over the level's navigation mesh
// towards a destination, in game time (nothing moves at time scale 0). The
// object's position follows the agent and its facing follows the velocity.
// The mesh is built from the scene's walkable ground and obstacles when the
// scene activates; removing the agent leaves the object where it stands.

#include <glm/vec3.hpp>

#include "game/platform/component.h"

namespace tervanel {

class Registry;

class NavigationAgent : public Component {
 public:
  float speed = 3.5f;             // authored: top speed, m/s
  float acceleration = 8.0f;      // authored: m/s²
  float stoppingDistance = 0.0f;  // authored: arrived this close to the destination
  float radius = 0.5f;            // authored: kept from walls and other agents
  float height = 2.0f;            // authored

  // Where the agent is heading: the requested point moved to the nearest
  // point of the mesh; the object's own position while it has none.
  glm::vec3 destination() const;
  // Heads for `target`, or for the nearest point of the mesh when `target` is
  // off it. False (and one log line) when the agent cannot move: no mesh, the
  // agent is off the mesh, or `target` is not a finite point.
  bool setDestination(glm::vec3 target);
  // Drops the destination and the path; the agent comes to a halt.
  void ResetPath();

  // A path to the destination is still being computed.
  bool pathPending() const;
  // The agent holds a computed path (also once it has arrived at its end).
  bool hasPath() const;
  // Distance along the path to its end; 0 without a path. While a path is
  // pending: the straight-line distance to the destination.
  float remainingDistance() const;
  // The agent's current velocity (zero when stopped or not on the mesh).
  glm::vec3 velocity() const;

  // A stopped agent halts at once and stays put, keeping its destination and
  // path; it walks on when it is no longer stopped.
  bool isStopped() const { return stopped_; }
  void setIsStopped(bool stopped);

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

// The navigation kinds: NavigationAgent, NavigationGround, NavigationObstacle.

}  // namespace tervanel
