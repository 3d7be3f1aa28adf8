#pragma once
// A thin adapter over DetourCrowd: agents by index, moving on one mesh.
// Single-threaded and deterministic: the same calls give the same motion.

#include <glm/vec3.hpp>
#include <optional>
#include <string>

#include "engine/world/navigation/nav_mesh.h"

class dtCrowd;

namespace tervanel {

struct CrowdAgentParams {
  float radius = 0.5f;
  float height = 2.0f;
  float speed = 3.5f;
  float acceleration = 8.0f;
  // Standing still (arrived, stopped, or nowhere to go): no steering of its
  // own; the others still walk round it.
  bool idle = false;
  // Dodges others and walls. Off on the final approach: near a wall the
  // dodging would hold the agent a radius short of a destination there.
  bool avoid = true;

  friend bool operator==(const CrowdAgentParams&, const CrowdAgentParams&) = default;
};

// Limits on an agent's authored settings.
struct CrowdLimits {
  static constexpr float kMaxSpeed = 50.0f;           // m/s
  static constexpr float kMaxAcceleration = 1000.0f;  // m/s²
  static constexpr float kMaxStoppingDistance = 1000.0f;
  static constexpr float kMaxRadius = 2.0f;
  static constexpr float kMaxHeight = 20.0f;
};

// What is wrong with an agent's settings ("speed must be ..."), or nothing.
std::optional<std::string> crowdAgentProblem(const CrowdAgentParams& params,
                                             float stoppingDistance);

enum class CrowdTarget { None, Pending, Valid, Failed };

class Crowd {
 public:
  Crowd(const NavMesh& mesh, int capacity);
  ~Crowd();
  Crowd(const Crowd&) = delete;
  Crowd& operator=(const Crowd&) = delete;

  bool valid() const { return crowd_ != nullptr; }
  int capacity() const { return capacity_; }

  // Adds an agent at a point on the mesh; -1 when the crowd is full.
  int add(glm::vec3 position, const CrowdAgentParams& params);
  void remove(int index);
  void setParams(int index, const CrowdAgentParams& params);
  CrowdAgentParams params(int index) const;

  bool requestTarget(int index, const NavPoint& target);
  // Steering stops; the agent slows to a halt.
  void clearTarget(int index);
  void update(float dt);

  CrowdTarget target(int index) const;
  glm::vec3 position(int index) const;
  glm::vec3 velocity(int index) const;
  // The end of the agent's path: its destination, or the nearest point it
  // can reach when the destination cannot be reached.
  glm::vec3 pathEnd(int index) const;
  // The end of the path is among the next corners the agent steers by.
  bool endInSight(int index) const;
  // Distance along the path to its end.
  float remainingDistance(int index) const;
  // A little less than the straight distance to the end, so never more than
  // remainingDistance (a path is no shorter than the straight line): a cheap
  // bound that settles most comparisons without following the path.
  float remainingDistanceAtLeast(int index) const;

  // Moves the agent over the mesh to `position` (near where it is).
  void moveTo(int index, glm::vec3 position);
  // Sets the agent's velocity to zero at once.
  void halt(int index);

 private:
  const NavMesh& mesh_;
  dtCrowd* crowd_ = nullptr;
  int capacity_ = 0;
};

}  // namespace tervanel
