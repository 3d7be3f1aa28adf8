#pragma once
// A path-finding agent: moves its object over the level's navigation mesh
// towards a destination, in game time (nothing moves at time scale 0). The
// object's position follows the agent and its facing follows the velocity.
// The mesh is built from the scene's walkable ground and obstacles when the
// scene activates; removing the agent leaves the object where it stands.

#include <glm/vec3.hpp>

#include "game/platform/component.h"

namespace tervanel {

class NavigationAgent : public Component {
 public:
  float speed = 3.5f;             // authored: top speed, m/s
  float acceleration = 8.0f;      // authored: m/s²
  float stoppingDistance = 0.0f;  // authored: arrived this close to the destination
  float radius = 0.5f;            // authored: kept from walls and other agents
  float height = 2.0f;            // authored

  // Where the agent is heading: the requested point moved to the nearest
  // point of the mesh; the object's own position while it has none.
  virtual glm::vec3 destination() const = 0;
  // Heads for `target`, or for the nearest point of the mesh when `target` is
  // off it. False (and one log line) when the agent cannot move: no mesh, the
  // agent is off the mesh, or `target` is not a finite point.
  virtual bool setDestination(glm::vec3 target) = 0;
  // Drops the destination and the path; the agent comes to a halt.
  virtual void ResetPath() = 0;

  // A path to the destination is still being computed.
  virtual bool pathPending() const = 0;
  // The agent holds a computed path (also once it has arrived at its end).
  virtual bool hasPath() const = 0;
  // Distance along the path to its end; 0 without a path. While a path is
  // pending: the straight-line distance to the destination.
  virtual float remainingDistance() const = 0;
  // The agent's current velocity (zero when stopped or not on the mesh).
  virtual glm::vec3 velocity() const = 0;

  // A stopped agent halts at once and stays put, keeping its destination and
  // path; it walks on when it is no longer stopped.
  virtual bool isStopped() const = 0;
  virtual void setIsStopped(bool stopped) = 0;
};

// The navigation kinds: NavigationAgent, NavigationGround, NavigationObstacle.

}  // namespace tervanel
