#pragma once
// The runtime's navigation: gives the level its mesh when a scene activates
// (the scene's baked mesh when it matches the enabled NavigationGround and
// NavigationObstacle boxes, else built from them; built on demand too),
// keeps every enabled NavigationAgent in one crowd on it, and moves the crowd
// once per frame by the frame's game time.

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/runtime/runtime.h"
#include "engine/world/navigation/crowd.h"
#include "engine/world/navigation/nav_geometry.h"
#include "engine/world/navigation/nav_mesh.h"
#include "engine/world/navigation/navigation_agent.h"

namespace tervanel {

class NavigationSystem final : public EngineSystem {
 public:
  // An agent this close to its path's end has arrived even with a stopping
  // distance of 0 (it is then put exactly on the end).
  static constexpr float kArrivalTolerance = 0.05f;
  // Longest crowd step; longer frames are split into equal steps, at most
  // kMaxSteps of them (a frame of several seconds takes longer steps).
  static constexpr float kMaxStep = 0.1f;
  static constexpr int kMaxSteps = 20;

  explicit NavigationSystem(Runtime& runtime);
  ~NavigationSystem() override;

  // The runtime's navigation, added on first use.
  static NavigationSystem& of(Runtime& runtime);
  // The navigation of the runtime behind `world`; null when it has none yet.
  static NavigationSystem* find(World& world);
  // Like `of`, for the components: null when `world` is not a Runtime.
  static NavigationSystem* ensure(World& world);

  // Builds the mesh from the boxes live now and puts every agent on it.
  // Errors go to the error log, prefixed with the active scene's file. False
  // when there is no mesh afterwards.
  bool rebuild();
  // Whether activating a scene gives it a mesh; tools that only want a
  // scene's geometry turn it off. On by default.
  void setMeshOnActivation(bool on) { meshOnActivation_ = on; }
  // Whether any navigation component is live.
  bool hasNavigation() const {
    return !grounds_.empty() || !obstacles_.empty() || !agents_.empty();
  }
  // What the mesh is made from now: the enabled boxes live now. A box with
  // unusable numbers is left out with an error line.
  NavGeometry geometry() { return collectGeometry(); }
  const NavMesh* mesh() const { return mesh_.get(); }
  // Why the last build gave no mesh; empty after a good one.
  const std::string& buildError() const { return buildError_; }
  // How long the last rebuild took (the mesh read or built, the crowd and
  // placing the agents), for profiling a level's load; zero before the first.
  std::chrono::steady_clock::duration lastBuildTime() const { return lastBuildTime_; }

  void afterFrameSteps(float dt) override;
  void afterSceneActivated(const std::string& name) override;

  // Called by the components as they come up and go down.
  void addGround(Ref<NavigationGround> ground);
  void removeGround(const ComponentHandle& ground);
  void addObstacle(Ref<NavigationObstacle> obstacle);
  void removeObstacle(const ComponentHandle& obstacle);
  void addAgent(MeshNavigationAgent& agent);
  void removeAgent(MeshNavigationAgent& agent);

  // The agent operations (NavigationAgent forwards to these).
  bool setDestination(MeshNavigationAgent& agent, glm::vec3 target);
  void resetPath(MeshNavigationAgent& agent);
  bool pathPending(const MeshNavigationAgent& agent) const;
  bool hasPath(const MeshNavigationAgent& agent) const;
  float remainingDistance(const MeshNavigationAgent& agent) const;
  glm::vec3 velocity(const MeshNavigationAgent& agent) const;
  void setStopped(MeshNavigationAgent& agent, bool stopped);

 private:
  // The active scene's file, for messages.
  std::string sceneFile() const;
  std::string agentLine(const MeshNavigationAgent& agent, const std::string& what) const;
  bool rebuildMesh(bool baked);
  NavMeshBuild bakedMesh(const NavGeometry& geometry);
  NavGeometry collectGeometry();
  void placeAll();
  // Puts the agent into the crowd at its object's position. Returns why it
  // could not be, or nothing.
  std::optional<std::string> place(MeshNavigationAgent& agent);
  void unplace(MeshNavigationAgent& agent);
  bool growCrowd();
  void requestDestination(MeshNavigationAgent& agent);
  CrowdAgentParams paramsOf(MeshNavigationAgent& agent);
  void followObject(MeshNavigationAgent& agent);
  void step(float dt);
  void checkArrival(MeshNavigationAgent& agent);
  void moveObject(MeshNavigationAgent& agent);
  void reportStuck(MeshNavigationAgent& agent, const std::string& why);

  Runtime& runtime_;
  std::string sceneName_;
  mutable std::optional<std::string> sceneFile_;
  std::vector<Ref<NavigationGround>> grounds_;
  std::vector<Ref<NavigationObstacle>> obstacles_;
  std::vector<Ref<MeshNavigationAgent>> agents_;  // in the order they came up
  std::unique_ptr<NavMesh> mesh_;
  std::unique_ptr<Crowd> crowd_;
  std::string buildError_;
  std::chrono::steady_clock::duration lastBuildTime_{};
  // The stopped agents' places during a step (kept to spare an allocation a frame).
  std::vector<std::pair<int, glm::vec3>> held_;
  bool meshOnActivation_ = true;
};

}  // namespace tervanel
