/*
 * Owns the level's navigation mesh and the crowd walking on it, and keeps agent components, crowd
 * entries and scene objects in step. Scene activation or rebuild() makes the mesh and the crowd,
 * then places the waiting agents. After that, each frame in which time passes places newcomers,
 * picks up outside changes, steps the crowd, tests for arrival and moves the objects. An agent's
 * crowdIndex_ ties it to the current crowd and means nothing in another one; -1 says it has no
 * entry. Failures are logged once per agent, through flags kept on the agent.
 */
#include "engine/world/navigation/navigation_system.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <filesystem>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <tuple>
#include <utility>

#include "engine/world/navigation/baked_mesh_file.h"
#include "engine/world/navigation/nav_text.h"
#include "engine/world/navigation/nav_transform.h"
#include "engine/core/runtime/quoted_name.h"
#include "game/platform/log.h"
#include "game/platform/scene_object.h"

namespace tervanel {

namespace {

constexpr int kFirstCrowdCapacity = 64;
constexpr std::size_t kMaxPlacementLines = 20;
// An object moved more than this since the agent last placed it was moved by
// someone else: the agent follows it there.
constexpr float kMovedElsewhere = 0.01f;
// An arrived agent pushed this much beyond its stopping distance walks back.
constexpr float kResumeMargin = 0.5f;
// Facing follows the velocity once the agent moves at least this fast.
constexpr float kFacingSpeed = 0.1f;
// Slowest approach while braking towards the stopping distance.
constexpr float kMinApproachSpeed = 0.2f;

bool finite(glm::vec3 v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Made usable at each use, while the component keeps its value: NaN and infinity become 0, -1
// becomes 0, and a finite value above the limit becomes the limit.
float usableStoppingDistance(const MeshNavigationAgent& agent) {
  const float d = agent.stoppingDistance;
  return std::isfinite(d) ? std::clamp(d, 0.0f, CrowdLimits::kMaxStoppingDistance) : 0.0f;
}

}  // namespace

NavigationSystem::NavigationSystem(Runtime& runtime) : runtime_(runtime) {}

NavigationSystem::~NavigationSystem() = default;

NavigationSystem& NavigationSystem::of(Runtime& runtime) {
  return runtime.system<NavigationSystem>(runtime);
}

// The cast gives null for a World that is not a Runtime, so callers must be ready for null.
NavigationSystem* NavigationSystem::find(World& world) {
  auto* runtime = dynamic_cast<Runtime*>(&world);
  return runtime ? runtime->findSystem<NavigationSystem>() : nullptr;
}

NavigationSystem* NavigationSystem::ensure(World& world) {
  auto* runtime = dynamic_cast<Runtime*>(&world);
  return runtime ? &of(*runtime) : nullptr;
}

// --- the mesh --------------------------------------------------------------------

std::string NavigationSystem::sceneFile() const {
  // Cached until afterSceneActivated() clears it; without that, messages would go on naming the
  // scene before. The "(no scene)" answer is not cached, so a scene that gets its name later is
  // still found.
  if (sceneFile_) return *sceneFile_;
  const std::string name = sceneName_.empty() ? runtime_.activeSceneName() : sceneName_;
  if (name.empty()) return "(no scene)";
  std::optional<ContentLibrary::Source> source = runtime_.content().scene(name);
  sceneFile_ = source ? source->origin : name;
  return *sceneFile_;
}

std::string NavigationSystem::agentLine(const MeshNavigationAgent& agent,
                                        const std::string& what) const {
  return sceneFile() + ": object " + quotedName(agent.sceneObject().path()) + ": NavigationAgent " +
         what;
}

// Boxes go in the order their components were added. navInputHash() covers that order, so the same
// boxes added in another order no longer match a baked mesh.
NavGeometry NavigationSystem::collectGeometry() {
  NavGeometry geometry;
  auto collect = [&](const auto& components, std::vector<NavBox>& boxes, const char* kind) {
    for (const auto& ref : components) {
      // The lists hold handles, and one whose component is gone gives null.
      const auto* component = ref.get();
      if (!component) continue;
      const SceneObject& object = component->sceneObject();
      if (std::optional<std::string> problem = navBoxProblem(component->center, component->size)) {
        runtime_.log().error(sceneFile() + ": object " + quotedName(object.path()) + ": " + kind +
                             " " + *problem + "; the box is left out of the navigation mesh");
        continue;
      }
      boxes.push_back(
          NavBox{object.worldMatrix(), component->center, component->size, object.path()});
    }
  };
  collect(grounds_, geometry.grounds, "NavigationGround");
  collect(obstacles_, geometry.obstacles, "NavigationObstacle");
  return geometry;
}

// Passes false to build from the boxes as they stand now, without looking for a baked file; scene
// activation tries the file first.
bool NavigationSystem::rebuild() {
  const auto start = std::chrono::steady_clock::now();
  const bool built = rebuildMesh(false);
  lastBuildTime_ = std::chrono::steady_clock::now() - start;
  return built;
}

// The active scene's baked mesh, when the file beside the scene's holds one
// of the boxes live now. A scene of the content folder without a usable one
// says why in one line; a scene held in memory or a script's own scene has
// none, and builds its mesh without a word.
NavMeshBuild NavigationSystem::bakedMesh(const NavGeometry& geometry) {
  const std::string& origin = runtime_.activeSceneOrigin();
  // An empty result is no failure: rebuildMesh() takes the null mesh as its cue to build one.
  if (origin.empty() || origin.front() == '<') return {};
  const std::filesystem::path scene(origin);
  const std::filesystem::path file = bakedMeshFile(scene);
  const std::filesystem::path& root = runtime_.content().root();
  // The paths are compared as written, without resolving links or "..". The result decides only
  // whether a missing file is mentioned, not whether a baked mesh is used.
  const bool ofContent = !root.empty() && scene.parent_path() == root / "scenes";
  std::vector<unsigned char> bytes;
  std::string why;
  switch (readBakedMeshFile(file, bytes, why)) {
    case BakedFileRead::Missing:
      if (ofContent) {
        runtime_.log().debug(file.string() +
                             ": no baked navigation mesh; the mesh is built at load");
      }
      return {};
    case BakedFileRead::Unreadable:
      runtime_.log().error(file.string() + ": cannot be read: " + why +
                           "; the mesh is built at load");
      return {};
    case BakedFileRead::Read:
      break;
  }
  // The hash takes the default settings, as the buildNavMesh() call in rebuildMesh() does, so a
  // mesh baked with other settings counts as stale.
  NavMeshBuild loaded = loadBakedNavMesh(bytes, navInputHash(geometry));
  if (!loaded.mesh) {
    const std::string line = file.string() + ": " + loaded.error + "; the mesh is built at load";
    // Stale means baked from other inputs or in another layout, which goes to the debug log; a
    // file that is damaged or no baked mesh at all is an error.
    if (loaded.stale) {
      runtime_.log().debug(line);
    } else {
      runtime_.log().error(line);
    }
  }
  return loaded;
}

bool NavigationSystem::rebuildMesh(bool baked) {
  // The indices belong to the crowd dropped below. One left standing could point at a different
  // agent in the next crowd.
  for (const Ref<MeshNavigationAgent>& ref : agents_) {
    if (MeshNavigationAgent* agent = ref.get()) {
      agent->crowdIndex_ = -1;
      agent->awaitingPlacement_ = true;
    }
  }
  // The crowd was made on *mesh_, so it goes before the mesh does.
  crowd_.reset();
  mesh_.reset();
  const NavGeometry geometry = collectGeometry();
  NavMeshBuild build;
  if (baked) build = bakedMesh(geometry);
  if (!build.mesh) build = buildNavMesh(geometry);
  if (!build.mesh) {
    // Kept so that place() can give the reason to agents that turn up later.
    buildError_ = build.error;
    std::vector<std::string> stuck;
    for (const Ref<MeshNavigationAgent>& ref : agents_) {
      if (MeshNavigationAgent* agent = ref.get()) {
        stuck.push_back(agent->sceneObject().path());
        agent->reportedStuck_ = true;  // this line speaks for them
        // Ends the wait, so the next frame does not try them again and setDestination() returns
        // false instead of promising a later start.
        agent->awaitingPlacement_ = false;
      }
    }
    runtime_.log().error(
        sceneFile() + ": navigation: " + build.error +
        (stuck.empty() ? std::string() : "; agents " + navtext::names(stuck) + " cannot move"));
    return false;
  }
  buildError_.clear();
  mesh_ = std::move(build.mesh);
  // Leaves room for twice the present agents, rounded up to a power of two: 10 agents give 32,
  // raised to 64, while 100 give 256.
  const int capacity =
      std::max(kFirstCrowdCapacity, static_cast<int>(std::bit_ceil(agents_.size() * 2)));
  crowd_ = std::make_unique<Crowd>(*mesh_, capacity);
  if (!crowd_->valid()) {
    crowd_.reset();
    // The agents are still waiting at this point, so the next frame's place() passes this reason
    // on to them.
    buildError_ = "Detour could not make a crowd of " + std::to_string(capacity) + " agents";
    runtime_.log().error(sceneFile() + ": navigation: " + buildError_);
    return false;
  }
  placeAll();
  return true;
}

void NavigationSystem::afterSceneActivated(const std::string& name) {
  // The name is set and the cached file dropped before the rebuild, because its messages begin
  // with sceneFile().
  sceneName_ = name;
  sceneFile_.reset();
  if (!hasNavigation() || !meshOnActivation_) {
    crowd_.reset();
    mesh_.reset();
    buildError_.clear();
    return;
  }
  const auto start = std::chrono::steady_clock::now();
  rebuildMesh(true);
  lastBuildTime_ = std::chrono::steady_clock::now() - start;
}

// --- agents on the mesh --------------------------------------------------------

void NavigationSystem::placeAll() {
  // Collected before logging so that the number of lines can be capped: 26 misplaced agents write
  // 20 lines and one more for the other 6.
  std::vector<std::string> problems;
  for (const Ref<MeshNavigationAgent>& ref : agents_) {
    MeshNavigationAgent* agent = ref.get();
    if (!agent || !agent->awaitingPlacement_) continue;
    if (std::optional<std::string> problem = place(*agent)) {
      // Also set for agents past the cap, so the summary line covers them and they do not report
      // the same trouble later.
      agent->reportedStuck_ = true;
      problems.push_back(agentLine(*agent, *problem));
    }
  }
  for (std::size_t i = 0; i < problems.size() && i < kMaxPlacementLines; ++i) {
    runtime_.log().error(problems[i]);
  }
  if (problems.size() > kMaxPlacementLines) {
    runtime_.log().error(sceneFile() +
                         ": navigation: " + std::to_string(problems.size() - kMaxPlacementLines) +
                         " more agents are not on the navigation mesh");
  }
}

// Gives a waiting agent its crowd entry; returns nothing on success, or the reason, which the
// caller logs. The wait ends on failure too, so a misplaced agent is not tried again each frame:
// it gets another chance when the mesh is rebuilt or the agent is enabled again.
std::optional<std::string> NavigationSystem::place(MeshNavigationAgent& agent) {
  agent.awaitingPlacement_ = false;
  if (!mesh_ || !crowd_) {
    return "cannot move: the scene has no navigation mesh" +
           (buildError_.empty() ? std::string() : " (" + buildError_ + ")");
  }
  SceneObject& object = agent.sceneObject();
  const glm::vec3 at = object.worldPosition();
  const std::optional<NavPoint> point = mesh_->placement(at);
  if (!point) return mesh_->offMeshMessage(at);
  int index = crowd_->add(point->position, paramsOf(agent));
  // The crowd is full, so it is replaced by a larger one. This agent's crowdIndex_ is still -1, so
  // growCrowd() does not carry it over and it has to be added here.
  if (index < 0 && growCrowd()) index = crowd_->add(point->position, paramsOf(agent));
  if (index < 0) return "cannot move: the crowd is full";
  agent.crowdIndex_ = index;
  agent.reportedStuck_ = false;
  // Has to match where the object is put, or followObject() would take this move for someone
  // else's.
  agent.placedAt_ = point->position;
  placeObject(object, point->position, nullptr);
  if (agent.stopped_) crowd_->halt(index);
  // Covers a destination set during the wait and one held from before a rebuild. An arrived agent
  // is left where it is.
  if (agent.hasDestination_ && !agent.arrived_) requestDestination(agent);
  return std::nullopt;
}

void NavigationSystem::unplace(MeshNavigationAgent& agent) {
  if (agent.crowdIndex_ >= 0 && crowd_) crowd_->remove(agent.crowdIndex_);
  agent.crowdIndex_ = -1;
}

// A crowd has a fixed size: a bigger one takes the agents over where they
// stand, each walking on to its destination.
bool NavigationSystem::growCrowd() {
  auto bigger = std::make_unique<Crowd>(*mesh_, crowd_->capacity() * 2);
  // Checked before any index changes, so on failure the agents carry on in the old crowd.
  if (!bigger->valid()) return false;
  for (const Ref<MeshNavigationAgent>& ref : agents_) {
    MeshNavigationAgent* agent = ref.get();
    if (!agent || agent->crowdIndex_ < 0) continue;
    // Read through the old index before the next line overwrites it with one of the bigger crowd.
    const glm::vec3 at = crowd_->position(agent->crowdIndex_);
    agent->crowdIndex_ = bigger->add(at, paramsOf(*agent));
  }
  crowd_ = std::move(bigger);
  // A second pass, after the swap, because requestDestination() talks to crowd_ and the indices
  // now belong to the new one.
  for (const Ref<MeshNavigationAgent>& ref : agents_) {
    MeshNavigationAgent* agent = ref.get();
    if (agent && agent->crowdIndex_ >= 0 && agent->hasDestination_ && !agent->arrived_) {
      requestDestination(*agent);
    }
  }
  return true;
}

// Turns the component's settings into crowd parameters. If any setting is unusable, each is judged
// by itself: a NaN speed falls back to the default while a good radius stays. The component's own
// values are not changed.
CrowdAgentParams NavigationSystem::paramsOf(MeshNavigationAgent& agent) {
  CrowdAgentParams params{agent.radius, agent.height, agent.speed, agent.acceleration};
  if (std::optional<std::string> problem = crowdAgentProblem(params, agent.stoppingDistance)) {
    if (!agent.reportedSettings_) {
      agent.reportedSettings_ = true;
      runtime_.log().error(agentLine(agent, *problem + "; the agent uses the default for it"));
    }
    const CrowdAgentParams defaults;
    // A speed or acceleration of 0 is allowed, a radius or height of 0 is not; lowIncluded makes
    // that difference. NaN and infinity fail for all four.
    auto usable = [](float value, float low, float high, bool lowIncluded, float fallback) {
      const bool ok =
          std::isfinite(value) && (lowIncluded ? value >= low : value > low) && value <= high;
      return ok ? value : fallback;
    };
    params.radius = usable(params.radius, 0.0f, CrowdLimits::kMaxRadius, false, defaults.radius);
    params.height = usable(params.height, 0.0f, CrowdLimits::kMaxHeight, false, defaults.height);
    params.speed = usable(params.speed, 0.0f, CrowdLimits::kMaxSpeed, true, defaults.speed);
    params.acceleration = usable(params.acceleration, 0.0f, CrowdLimits::kMaxAcceleration, true,
                                 defaults.acceleration);
  }
  // Comes after the substitution, so that a default speed cannot set a stopped agent moving.
  if (agent.stopped_) params.speed = 0.0f;
  params.idle = agent.stopped_ || agent.arrived_ || !agent.hasDestination_;
  return params;
}

// Needs a mesh and an agent with a crowd entry; the callers see to both. It starts from
// requested_, the point as asked for, so after a rebuild the target is fitted to the new mesh
// afresh and not to a point of the old one.
void NavigationSystem::requestDestination(MeshNavigationAgent& agent) {
  agent.arrived_ = false;
  const std::optional<NavPoint> point = mesh_->nearest(agent.requested_);
  if (!point) return;
  agent.destination_ = point->position;
  crowd_->requestTarget(agent.crowdIndex_, *point);
}

// place() clears the flag when it succeeds, so an agent that gets stuck again after a new
// placement is reported again.
void NavigationSystem::reportStuck(MeshNavigationAgent& agent, const std::string& why) {
  if (agent.reportedStuck_) return;
  agent.reportedStuck_ = true;
  runtime_.log().error(agentLine(agent, why));
}

// --- components coming and going ---------------------------------------------------

void NavigationSystem::addGround(Ref<NavigationGround> ground) {
  // Changes the list alone: the mesh and the crowd stay as they are until the next rebuild or
  // scene activation. The same goes for removing a box and for obstacles.
  grounds_.push_back(ground);
}
void NavigationSystem::removeGround(const ComponentHandle& ground) {
  std::erase_if(grounds_, [&](const ComponentHandle& h) { return h == ground; });
}
void NavigationSystem::addObstacle(Ref<NavigationObstacle> obstacle) {
  obstacles_.push_back(obstacle);
}
void NavigationSystem::removeObstacle(const ComponentHandle& obstacle) {
  std::erase_if(obstacles_, [&](const ComponentHandle& h) { return h == obstacle; });
}

void NavigationSystem::addAgent(MeshNavigationAgent& agent) {
  agents_.push_back(agent.ref<MeshNavigationAgent>());
  // Placed at the next frame step or scene activation, whichever comes first,
  // so that an agent of a scene being loaded never meets the previous mesh.
  agent.crowdIndex_ = -1;
  agent.awaitingPlacement_ = true;
}

void NavigationSystem::removeAgent(MeshNavigationAgent& agent) {
  unplace(agent);
  agent.awaitingPlacement_ = false;
  const ComponentHandle self = agent.handle();
  std::erase_if(agents_, [&](const ComponentHandle& h) { return h == self; });
}

// --- agent operations -----------------------------------------------------------

bool NavigationSystem::setDestination(MeshNavigationAgent& agent, glm::vec3 target) {
  // Refused before anything is stored, so an earlier destination stays in force.
  if (!finite(target)) {
    reportStuck(agent, "was sent to " + navtext::point(target) + ", which is not a point");
    return false;
  }
  // Stored even if the agent turns out to have no place on the mesh and the call returns false: a
  // later placement then sends it there.
  agent.requested_ = target;
  agent.destination_ = target;
  agent.hasDestination_ = true;
  agent.arrived_ = false;
  if (agent.awaitingPlacement_) return true;  // requested once it is placed
  if (agent.crowdIndex_ < 0) {
    reportStuck(agent, mesh_ ? "cannot move: it is not on the navigation mesh"
                             : "cannot move: the scene has no navigation mesh");
    return false;
  }
  requestDestination(agent);
  return true;
}

// Works for a waiting agent too: with the flag down, place() requests nothing.
void NavigationSystem::resetPath(MeshNavigationAgent& agent) {
  agent.hasDestination_ = false;
  agent.arrived_ = false;
  if (agent.crowdIndex_ >= 0) crowd_->clearTarget(agent.crowdIndex_);
}

// Waiting for placement counts as pending. remainingDistance() gives 0 during that time, which a
// caller could otherwise mistake for having arrived.
bool NavigationSystem::pathPending(const MeshNavigationAgent& agent) const {
  if (!agent.hasDestination_ || agent.arrived_) return false;
  if (agent.awaitingPlacement_) return true;
  return agent.crowdIndex_ >= 0 && crowd_->target(agent.crowdIndex_) == CrowdTarget::Pending;
}

bool NavigationSystem::hasPath(const MeshNavigationAgent& agent) const {
  if (!agent.hasDestination_ || agent.crowdIndex_ < 0) return false;
  // checkArrival() clears the crowd's target, so arrived_ has to be asked first for an arrived
  // agent to keep its path.
  return agent.arrived_ || crowd_->target(agent.crowdIndex_) == CrowdTarget::Valid;
}

float NavigationSystem::remainingDistance(const MeshNavigationAgent& agent) const {
  // Here 0 means there is nothing to measure, not that the agent is there; hasPath() tells the two
  // apart.
  if (!agent.hasDestination_ || agent.crowdIndex_ < 0) return 0.0f;
  const int index = agent.crowdIndex_;
  // With the crowd's target cleared, the straight line to the stored path end is measured; it
  // grows when others push the agent away.
  if (agent.arrived_) return glm::length(agent.pathEnd_ - crowd_->position(index));
  switch (crowd_->target(index)) {
    case CrowdTarget::Valid:
      return crowd_->remainingDistance(index);
    case CrowdTarget::Pending:
      // There is no path to measure yet, so the straight line serves as an estimate.
      return glm::length(agent.destination_ - crowd_->position(index));
    default:
      return 0.0f;
  }
}

glm::vec3 NavigationSystem::velocity(const MeshNavigationAgent& agent) const {
  if (agent.crowdIndex_ < 0 || agent.stopped_) return glm::vec3(0.0f);
  return crowd_->velocity(agent.crowdIndex_);
}

void NavigationSystem::setStopped(MeshNavigationAgent& agent, bool stopped) {
  // Set first because paramsOf() reads it: it gives speed 0 while stopped and the agent's own
  // speed again on release. The destination is kept throughout.
  agent.stopped_ = stopped;
  if (agent.crowdIndex_ < 0) return;
  crowd_->setParams(agent.crowdIndex_, paramsOf(agent));
  if (stopped) crowd_->halt(agent.crowdIndex_);
}

// --- the frame -------------------------------------------------------------------

void NavigationSystem::afterFrameSteps(float dt) {
  // Written as a negation so that NaN, which fails every comparison, returns here as well;
  // infinity gets past it and stops at the next line.
  if (!(dt > 0.0f)) return;  // game time stands still
  if (!std::isfinite(dt)) return;
  // Walked by index, which stays usable if agents_ grows during the pass.
  for (std::size_t i = 0; i < agents_.size(); ++i) {
    MeshNavigationAgent* agent = agents_[i].get();
    if (!agent || !agent->awaitingPlacement_) continue;
    if (std::optional<std::string> problem = place(*agent)) reportStuck(*agent, *problem);
  }
  if (!crowd_) return;
  for (const Ref<MeshNavigationAgent>& ref : agents_) {
    if (MeshNavigationAgent* agent = ref.get(); agent && agent->crowdIndex_ >= 0) {
      followObject(*agent);
    }
  }
  step(dt);
  for (const Ref<MeshNavigationAgent>& ref : agents_) {
    if (MeshNavigationAgent* agent = ref.get(); agent && agent->crowdIndex_ >= 0) {
      checkArrival(*agent);
      moveObject(*agent);
    }
  }
}

// Picks up what others changed since the last frame: the object moved by
// hand, new settings, and braking towards the stopping distance.
void NavigationSystem::followObject(MeshNavigationAgent& agent) {
  const glm::vec3 at = agent.sceneObject().worldPosition();
  // A script that shifts the object by 1 m makes the agent start afresh from there; a shift of up
  // to 0.01 is ignored here and overwritten by moveObject().
  if (glm::length(at - agent.placedAt_) > kMovedElsewhere) {
    unplace(agent);
    if (std::optional<std::string> problem = place(agent)) {
      reportStuck(agent, *problem);
      return;
    }
  }
  // Read after the block above, since place() may have given the agent another index.
  const int index = agent.crowdIndex_;
  // Built afresh each frame, so a braking speed set below lapses by itself once its conditions no
  // longer hold.
  CrowdAgentParams wanted = paramsOf(agent);
  // A stopped agent stands whatever the distance (speed 0, no steering).
  if (!wanted.idle && agent.hasDestination_ && !agent.arrived_ &&
      crowd_->target(index) == CrowdTarget::Valid && crowd_->endInSight(index)) {
    // Brake so as to come to rest at the stopping distance. Both settings
    // grow with the distance left, so when the straight distance already
    // gives full speed and avoidance, the path (costly to follow) gives them too.
    const float stopping = usableStoppingDistance(agent);
    const float acceleration = std::max(wanted.acceleration, 0.1f);
    auto brake = [&](float left) {
      // The speed from which a steady acceleration a stops within distance d is sqrt(2ad): with a
      // = 8 and 1 m left it is 4 m/s. An agent set to 3.5 therefore still walks at full speed
      // there, and close to the end it creeps at 0.2.
      const float braking = std::sqrt(2.0f * acceleration * std::max(left, 0.0f));
      // Avoidance goes off within two radii of the stopping distance: for radius 0.5, over the
      // last 1 m.
      return std::pair(left > 2.0f * wanted.radius,
                       std::min(wanted.speed, std::max(braking, kMinApproachSpeed)));
    };
    auto settings = brake(crowd_->remainingDistanceAtLeast(index) - stopping);
    if (!settings.first || settings.second < wanted.speed) {
      settings = brake(crowd_->remainingDistance(index) - stopping);
    }
    std::tie(wanted.avoid, wanted.speed) = settings;
  }
  if (crowd_->params(index) != wanted) crowd_->setParams(index, wanted);
}

// Cuts a long frame into equal updates: one of 2.5 kMaxStep becomes 3, if kMaxSteps allows. Past
// that limit the updates grow longer, so they still add up to dt. Clamping comes before the
// conversion to int, which a huge dt could overflow.
void NavigationSystem::step(float dt) {
  const int steps =
      static_cast<int>(std::clamp(std::ceil(dt / kMaxStep), 1.0f, static_cast<float>(kMaxSteps)));
  const float h = dt / static_cast<float>(steps);
  // A member is reused so that its storage carries over from frame to frame.
  std::vector<std::pair<int, glm::vec3>>& held = held_;
  held.clear();
  for (const Ref<MeshNavigationAgent>& ref : agents_) {
    MeshNavigationAgent* agent = ref.get();
    if (agent && agent->crowdIndex_ >= 0 && agent->stopped_) {
      held.emplace_back(agent->crowdIndex_, crowd_->position(agent->crowdIndex_));
    }
  }
  for (int i = 0; i < steps; ++i) {
    crowd_->update(h);
    // Stopped agents stay put even when others push them.
    for (const auto& [index, at] : held) {
      // Done after each update and not once at the end, so that the next update starts with them
      // in their true places.
      crowd_->moveTo(index, at);
      crowd_->halt(index);
    }
  }
}

void NavigationSystem::checkArrival(MeshNavigationAgent& agent) {
  if (!agent.hasDestination_) return;
  const int index = agent.crowdIndex_;
  const float stopping = usableStoppingDistance(agent);
  if (agent.arrived_) {
    // Pushed away by others: walk back.
    if (!agent.stopped_ &&
        glm::length(crowd_->position(index) - agent.pathEnd_) > stopping + kResumeMargin) {
      // The margin leaves a gap between arriving and setting off again, so small pushes do not
      // make the agent flip between the two: with a stopping distance of 1 it arrives within 1 and
      // resumes beyond 1.5.
      requestDestination(agent);
    }
    return;
  }
  if (crowd_->target(index) != CrowdTarget::Valid || !crowd_->endInSight(index)) return;
  // A stopping distance of 0 would demand an exact hit, so kArrivalTolerance is the least that
  // counts as arrived.
  const float arrivedWithin = std::max(stopping, kArrivalTolerance);
  // Farther than that in a straight line is farther along the path too.
  if (crowd_->remainingDistanceAtLeast(index) > arrivedWithin) return;
  const float remaining = crowd_->remainingDistance(index);
  if (remaining > arrivedWithin) return;
  // Read while the crowd still has the target, which is cleared below; remainingDistance() and the
  // walk back rely on the stored point.
  agent.pathEnd_ = crowd_->pathEnd(index);
  // Within the tolerance but not yet within the stopping distance: the agent is set on the path's
  // end. With a stopping distance of 1 and 0.8 left it stays where it is.
  if (remaining > stopping) crowd_->moveTo(index, agent.pathEnd_);
  crowd_->halt(index);
  crowd_->clearTarget(index);
  agent.arrived_ = true;
}

void NavigationSystem::moveObject(MeshNavigationAgent& agent) {
  const int index = agent.crowdIndex_;
  const glm::vec3 at = crowd_->position(index);
  const glm::vec3 v = crowd_->velocity(index);
  // Horizontal speed, compared squared to spare a root: x and z of 0.1 each give 0.02, above 0.01,
  // so the agent turns; 0.05 each give 0.005 and it keeps its rotation.
  const bool turning = !agent.stopped_ && v.x * v.x + v.z * v.z >= kFacingSpeed * kFacingSpeed;
  // An angle of 0 faces +Z and moving along +X gives 90 degrees. Turning about Y alone keeps the
  // agent upright on slopes.
  const glm::quat facing = glm::angleAxis(std::atan2(v.x, v.z), glm::vec3(0.0f, 1.0f, 0.0f));
  placeObject(agent.sceneObject(), at, turning ? &facing : nullptr);
  // Read back instead of copied from the crowd, because the way through the parent's transform can
  // round and followObject() compares with the object's real position.
  agent.placedAt_ = agent.sceneObject().worldPosition();
}

}  // namespace tervanel
