#pragma once
// A level's navigation mesh, built with Recast from boxes: walkable ground
// boxes (their level-enough faces are walked on) and obstacle boxes (never
// walked on, kept clear by the agent radius). Queried with Detour.

#include <cstdint>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

class dtNavMesh;
class dtNavMeshQuery;

namespace tervanel {

struct NavBox {
  glm::mat4 toWorld{1.0f};  // the owning object's world transform
  glm::vec3 center{0.0f};   // in the object's space
  glm::vec3 size{1.0f};     // full extents in the object's space
  std::string label;        // the object, for messages
};

struct NavGeometry {
  std::vector<NavBox> grounds;
  std::vector<NavBox> obstacles;
};

// One mesh serves agents up to `agentRadius`; see docs/scene-format.md.
struct NavMeshSettings {
  float cellSize = 0.5f;  // horizontal voxel, m
  float cellHeight = 0.1f;
  float agentRadius = 0.5f;
  float agentHeight = 2.0f;
  float maxClimb = 0.4f;   // step height, m
  float maxSlope = 45.0f;  // degrees
};

// Limits on what a scene may author, so that bad data fails with a message
// instead of exhausting memory.
struct NavLimits {
  static constexpr float kMaxBoxSide = 10000.0f;      // m
  static constexpr float kMaxCoordinate = 100000.0f;  // m from the origin
  static constexpr int kMaxGridCells = 4096;          // per horizontal side
};

// Why a box's authored centre and size are unusable, or nothing.
std::optional<std::string> navBoxProblem(glm::vec3 center, glm::vec3 size);

struct NavPoint {
  glm::vec3 position{0.0f};
  std::uint32_t polygon = 0;
};

class NavMesh {
 public:
  NavMesh(dtNavMesh* mesh, dtNavMeshQuery* query, glm::vec3 boundsMin, glm::vec3 boundsMax,
          int polygons);
  ~NavMesh();
  NavMesh(const NavMesh&) = delete;
  NavMesh& operator=(const NavMesh&) = delete;

  // The nearest mesh point within `halfExtents` of `point` on each axis.
  std::optional<NavPoint> nearestWithin(glm::vec3 point, glm::vec3 halfExtents) const;
  // Where an agent standing at `at` is put on the mesh: the nearest point at
  // most kPlacementReach beside and kPlacementHeight above or below it.
  static constexpr float kPlacementReach = 1.0f;
  static constexpr float kPlacementHeight = 2.0f;
  std::optional<NavPoint> placement(glm::vec3 at) const;
  // Why an agent at `at` has no placement: "at [..] is not on the navigation mesh; ...".
  std::string offMeshMessage(glm::vec3 at) const;
  // The nearest mesh point anywhere (searching outwards); nothing for a
  // point that is not finite.
  std::optional<NavPoint> nearest(glm::vec3 point) const;
  // The corners of the shortest path from `from` to `to` (both moved onto the
  // mesh first), start and end included; a partial path when `to` cannot be
  // reached; empty when either is off the mesh.
  std::vector<glm::vec3> findPath(glm::vec3 from, glm::vec3 to) const;
  // Where a walker standing on the mesh near `from` ends up when it heads
  // straight for `to`: it slides along the mesh's edges and stays on the
  // mesh, at the mesh's height there. Nothing when `from` is off the mesh
  // (see placement()) or either point is not finite.
  std::optional<glm::vec3> moveAlongSurface(glm::vec3 from, glm::vec3 to) const;
  // Length of the straight path from `from` on `path` (polygons) to `end`.
  float pathLength(glm::vec3 from, glm::vec3 end, const std::uint32_t* path, int count) const;

  int polygonCount() const { return polygons_; }
  glm::vec3 boundsMin() const { return boundsMin_; }
  glm::vec3 boundsMax() const { return boundsMax_; }
  dtNavMesh& detourMesh() const { return *mesh_; }
  dtNavMeshQuery& detourQuery() const { return *query_; }

 private:
  dtNavMesh* mesh_;
  dtNavMeshQuery* query_;
  glm::vec3 boundsMin_;
  glm::vec3 boundsMax_;
  int polygons_;
};

struct NavMeshBuild {
  std::unique_ptr<NavMesh> mesh;  // null when the build failed
  std::string error;              // what went wrong
  bool stale = false;             // a baked mesh of other inputs, or of another layout
};

// Builds the mesh of one level. Deterministic: the same boxes in the same
// order give the same mesh.
NavMeshBuild buildNavMesh(const NavGeometry& geometry, const NavMeshSettings& settings = {});

// A hash of everything the mesh is built from: the boxes' transforms,
// centres and sizes in order, and the settings (not the boxes' labels).
std::uint64_t navInputHash(const NavGeometry& geometry, const NavMeshSettings& settings = {});

// The mesh built once and stored: a header with navInputHash() and a hash of
// the mesh data, then the data. Loading it gives the mesh buildNavMesh()
// gives for the same inputs.
struct NavMeshBake {
  std::vector<unsigned char> bytes;  // empty when the build failed
  std::string error;
};
NavMeshBake bakeNavMesh(const NavGeometry& geometry, const NavMeshSettings& settings = {});
// The mesh in `bytes`, or why it cannot be used: not a baked mesh, baked
// from other inputs than those `inputHash` stands for (stale), or damaged.
NavMeshBuild loadBakedNavMesh(std::span<const unsigned char> bytes, std::uint64_t inputHash);

}  // namespace tervanel
