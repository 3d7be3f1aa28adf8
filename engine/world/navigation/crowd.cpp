/*
 * Wraps a dtCrowd so that callers add, steer and query agents by index in the engine's own types.
 * A target is requested first, update then advances path finding and motion, and the queries read
 * the state held in the agent. moveTo and halt write to that state directly, between updates. The
 * range check on settings stands apart: add and setParams do not run it.
 */
#include "engine/world/navigation/crowd.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>

#include <cmath>

#include "engine/world/navigation/nav_text.h"

namespace tervanel {

namespace {

dtCrowdAgentParams detourParams(const CrowdAgentParams& params) {
  dtCrowdAgentParams p{};
  p.radius = params.radius;
  p.height = params.height;
  p.maxAcceleration = params.acceleration;
  p.maxSpeed = params.speed;
  // Both ranges grow with the agent: a radius of 0.5 gives 4 for neighbours and walls, and 15 for
  // shortening the path.
  p.collisionQueryRange = params.radius * 8.0f;
  p.pathOptimizationRange = params.radius * 30.0f;
  p.separationWeight = 2.0f;
  // An idle agent keeps updateFlags at zero, which is also how params() recognises it later.
  if (!params.idle) {
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                    DT_CROWD_SEPARATION;
    if (params.avoid) p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
  }
  // Slot 0 is the avoidance set the Crowd constructor tunes, and filter 0 is the one moveTo uses;
  // change them together.
  p.obstacleAvoidanceType = 0;
  p.queryFilterType = 0;
  return p;
}

glm::vec3 vec(const float* v) {
  return glm::vec3(v[0], v[1], v[2]);
}

std::optional<std::string> outside(const char* name, float value, float low, float high,
                                   bool lowIncluded) {
  // NaN and infinity fail here too. With lowIncluded a speed of 0 passes, while a radius of 0 is
  // refused.
  const bool ok =
      std::isfinite(value) && (lowIncluded ? value >= low : value > low) && value <= high;
  if (ok) return std::nullopt;
  return std::string(name) + " must be " + (lowIncluded ? "at least " : "above ") +
         navtext::number(low) + " and at most " + navtext::number(high) + ", got " +
         navtext::number(value);
}

}  // namespace

std::optional<std::string> crowdAgentProblem(const CrowdAgentParams& params,
                                             float stoppingDistance) {
  // The checks all run before the loop, and the first problem in this order is the one reported.
  for (auto problem :
       {outside("speed", params.speed, 0.0f, CrowdLimits::kMaxSpeed, true),
        outside("acceleration", params.acceleration, 0.0f, CrowdLimits::kMaxAcceleration, true),
        outside("stoppingDistance", stoppingDistance, 0.0f, CrowdLimits::kMaxStoppingDistance,
                true),
        outside("radius", params.radius, 0.0f, CrowdLimits::kMaxRadius, false),
        outside("height", params.height, 0.0f, CrowdLimits::kMaxHeight, false)}) {
    if (problem) return problem;
  }
  return std::nullopt;
}

// Keeps a reference to the mesh, which must outlive the crowd. If allocation or init fails, crowd_
// stays null and capacity_ 0; the other methods use crowd_ unchecked, so valid() has to be asked
// first.
Crowd::Crowd(const NavMesh& mesh, int capacity) : mesh_(mesh) {
  dtCrowd* crowd = dtAllocCrowd();
  if (!crowd || !crowd->init(capacity, CrowdLimits::kMaxRadius, &mesh.detourMesh())) {
    dtFreeCrowd(crowd);
    return;
  }
  // Starts from Detour's defaults, so the fields not set below keep their values.
  dtObstacleAvoidanceParams avoidance = *crowd->getObstacleAvoidanceParams(0);
  avoidance.velBias = 0.5f;
  avoidance.adaptiveDivs = 5;
  avoidance.adaptiveRings = 2;
  avoidance.adaptiveDepth = 1;
  crowd->setObstacleAvoidanceParams(0, &avoidance);
  crowd_ = crowd;
  capacity_ = capacity;
}

Crowd::~Crowd() {
  dtFreeCrowd(crowd_);
}

int Crowd::add(glm::vec3 position, const CrowdAgentParams& params) {
  const dtCrowdAgentParams p = detourParams(params);
  return crowd_->addAgent(&position.x, &p);
}

void Crowd::remove(int index) {
  crowd_->removeAgent(index);
}

void Crowd::setParams(int index, const CrowdAgentParams& params) {
  // Replaces the whole set, so a caller changing one value passes the others along, for instance
  // from params().
  const dtCrowdAgentParams p = detourParams(params);
  crowd_->updateAgentParameters(index, &p);
}

CrowdAgentParams Crowd::params(int index) const {
  const dtCrowdAgentParams& p = crowd_->getAgent(index)->params;
  // Rebuilt from Detour's flags: an idle agent has none, so it reads back with avoid false
  // whatever was passed in.
  return CrowdAgentParams{p.radius,           p.height,
                          p.maxSpeed,         p.maxAcceleration,
                          p.updateFlags == 0, (p.updateFlags & DT_CROWD_OBSTACLE_AVOIDANCE) != 0};
}

bool Crowd::requestTarget(int index, const NavPoint& target) {
  // True means only that the request was accepted. The path is found during later updates, and
  // target() tells how that went.
  return crowd_->requestMoveTarget(index, target.polygon, &target.position.x);
}

void Crowd::clearTarget(int index) {
  crowd_->resetMoveTarget(index);
}

void Crowd::update(float dt) {
  crowd_->update(dt, nullptr);
}

CrowdTarget Crowd::target(int index) const {
  switch (crowd_->getAgent(index)->targetState) {
    case DT_CROWDAGENT_TARGET_VALID:
      return CrowdTarget::Valid;
    case DT_CROWDAGENT_TARGET_FAILED:
      return CrowdTarget::Failed;
    case DT_CROWDAGENT_TARGET_REQUESTING:
    case DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE:
    case DT_CROWDAGENT_TARGET_WAITING_FOR_PATH:
      return CrowdTarget::Pending;
    // Covers an agent without a target and one steered by velocity.
    default:
      return CrowdTarget::None;
  }
}

glm::vec3 Crowd::position(int index) const {
  return vec(crowd_->getAgent(index)->npos);
}

glm::vec3 Crowd::velocity(int index) const {
  return vec(crowd_->getAgent(index)->vel);
}

glm::vec3 Crowd::pathEnd(int index) const {
  return vec(crowd_->getAgent(index)->corridor.getTarget());
}

bool Crowd::endInSight(int index) const {
  const dtCrowdAgent* agent = crowd_->getAgent(index);
  // No corner left: the agent is within a centimetre of the end.
  if (agent->ncorners == 0) return true;
  // The corner list is short and holds just the next few turns. Its last entry carries the end
  // flag only when no further corners lie beyond it.
  return (agent->cornerFlags[agent->ncorners - 1] & DT_STRAIGHTPATH_END) != 0;
}

float Crowd::remainingDistance(int index) const {
  const dtCrowdAgent* agent = crowd_->getAgent(index);
  const dtPathCorridor& corridor = agent->corridor;
  // Measured through the corridor's polygons, so it costs more than the straight bound below.
  return mesh_.pathLength(vec(agent->npos), vec(corridor.getTarget()), corridor.getPath(),
                          corridor.getPathCount());
}

float Crowd::remainingDistanceAtLeast(int index) const {
  const dtCrowdAgent* agent = crowd_->getAgent(index);
  const float straight = dtVdist(agent->npos, agent->corridor.getTarget());
  // The margin covers the rounding of the path's sum of segments.
  return straight * 0.999f - 0.001f;
}

void Crowd::moveTo(int index, glm::vec3 position) {
  dtCrowdAgent* agent = crowd_->getEditableAgent(index);
  // The corridor slides along the mesh surface and may stop short of the position asked for.
  // Copying its result into npos keeps the agent and its path in agreement.
  agent->corridor.movePosition(&position.x, &mesh_.detourQuery(), crowd_->getFilter(0));
  dtVcopy(agent->npos, agent->corridor.getPos());
}

void Crowd::halt(int index) {
  dtCrowdAgent* agent = crowd_->getEditableAgent(index);
  // Clears the actual, the avoidance-adjusted and the desired velocity. The target stays, so an
  // agent that still steers picks up speed again at the next update.
  dtVset(agent->vel, 0.0f, 0.0f, 0.0f);
  dtVset(agent->nvel, 0.0f, 0.0f, 0.0f);
  dtVset(agent->dvel, 0.0f, 0.0f, 0.0f);
}

}  // namespace tervanel
