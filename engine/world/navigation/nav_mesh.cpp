/*
 * Turns ground and obstacle boxes into a walkable polygon mesh, bakes that mesh to bytes or loads
 * it back, and answers placement, movement and path queries on it. Building and baking share
 * buildData, which checks the boxes, sizes a grid, runs the Recast steps in a fixed order and
 * packs the polygons for Detour. meshFromData then wraps fresh or loaded data in a NavMesh, which
 * owns the Detour mesh and the query object that works on it. Problems travel as error text in the
 * returned structs. findPath and moveAlongSurface first snap their start to the mesh, because
 * Detour needs a polygon to begin from.
 */
#include "engine/world/navigation/nav_mesh.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <glm/geometric.hpp>
#include <limits>

#include "engine/world/navigation/nav_text.h"
#include "engine/core/runtime/quoted_name.h"

namespace tervanel {

namespace {

// Size of the node pool a Detour path search works with. A search that runs out of nodes gives a
// partial path towards the goal, which findPath handles like an unreachable goal.
constexpr int kQueryNodes = 2048;
// Longest corridor of polygons findPath can hold; a longer one is cut at its far end, so the path
// stops short of the goal.
constexpr int kMaxPathPolygons = 1024;
// Corners kept per path. findPath returns no more than this many, while pathLength bridges the
// remainder with a straight line.
constexpr int kMaxStraightPath = 256;
// Any nonzero flag would do: Detour's default filter accepts a polygon when at least one of its
// flag bits is set and refuses one whose flags are 0.
constexpr unsigned short kWalkableFlag = 1;

// Keeps Recast's first error line, so a failed build says why.
class RecordingContext : public rcContext {
 public:
  // Only the timers are switched off; logging must stay on, or doLog would not be reached.
  RecordingContext() { enableTimer(false); }
  std::string firstError;

 protected:
  // The message's extent comes from `length`, not from a terminator. Warnings and progress lines
  // are dropped, and so are errors after the first.
  void doLog(const rcLogCategory category, const char* message, const int length) override {
    if (category == RC_LOG_ERROR && firstError.empty()) firstError.assign(message, length);
  }
};

// Recast objects have to be released by their matching rcFree function, not by delete. One
// overload per type lets a single deleter serve every RecastPtr.
struct RecastDeleter {
  void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
  void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
  void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
  void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
  void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
template <class T>
using RecastPtr = std::unique_ptr<T, RecastDeleter>;

// The boxes as one triangle soup; ground triangles walkable where level
// enough, obstacle triangles never.
struct TriangleSoup {
  // Three floats per vertex, three vertex indices per triangle and one area per triangle. The
  // counts must stay in step, since Recast is handed bare pointers and takes the triangle count
  // from `areas`.
  std::vector<float> vertices;
  std::vector<int> triangles;
  std::vector<unsigned char> areas;
};

// The bits of a corner's index pick its side on each axis, and kFaces in addBox relies on that
// numbering. With size (10, 1, 10) and centre 0, corner 5 (binary 101) is (5, -0.5, 5) before
// toWorld moves, turns and scales it.
std::array<glm::vec3, 8> corners(const NavBox& box) {
  std::array<glm::vec3, 8> result;
  for (int i = 0; i < 8; ++i) {
    const glm::vec3 sign((i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f);
    result[i] = glm::vec3(box.toWorld * glm::vec4(box.center + sign * box.size, 1.0f));
  }
  return result;
}

// Appends to the soup, so several boxes can share one. Earlier boxes keep their areas because the
// slope test at the end covers just the triangles added here.
void addBox(TriangleSoup& soup, const NavBox& box, bool walkable, float walkableSlope) {
  const std::array<glm::vec3, 8> c = corners(box);
  // The mean of the corners lies inside the box, so it serves as the reference for which way is
  // out.
  glm::vec3 middle(0.0f);
  for (const glm::vec3& p : c) middle += p / 8.0f;
  // Indices in the soup are absolute: the box's corner numbers are shifted by the vertices already
  // present.
  const int first = static_cast<int>(soup.vertices.size() / 3);
  for (const glm::vec3& p : c) soup.vertices.insert(soup.vertices.end(), {p.x, p.y, p.z});
  // The six faces as corner quads (bit 0: x, bit 1: y, bit 2: z).
  static constexpr int kFaces[6][4] = {{0, 2, 6, 4}, {1, 3, 7, 5}, {0, 1, 5, 4},
                                       {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 5, 7, 6}};
  const std::size_t firstTriangle = soup.triangles.size() / 3;
  for (const auto& face : kFaces) {
    glm::vec3 faceMiddle(0.0f);
    for (int k : face) faceMiddle += c[k] / 4.0f;
    // The quad is split along the diagonal from its first to its third corner.
    for (const std::array<int, 3> t : {std::array<int, 3>{face[0], face[1], face[2]},
                                       std::array<int, 3>{face[0], face[2], face[3]}}) {
      // Recast reads a triangle's normal as (v1 - v0) x (v2 - v0): point it outwards.
      const glm::vec3 normal = glm::cross(c[t[1]] - c[t[0]], c[t[2]] - c[t[0]]);
      // Tested per triangle because the kFaces windings are mixed and a mirroring toWorld flips
      // them. For an unturned box, face {2, 3, 7, 6} is the top, yet x cross z points down; the
      // dot product is negative, the last two corners swap and the normal points up. Without this
      // the top would fail the slope test.
      const bool outwards = glm::dot(normal, faceMiddle - middle) >= 0.0f;
      soup.triangles.insert(soup.triangles.end(), {first + t[0], first + (outwards ? t[1] : t[2]),
                                                   first + (outwards ? t[2] : t[1])});
      // Everything starts unwalkable, which is the final answer for an obstacle.
      soup.areas.push_back(RC_NULL_AREA);
    }
  }
  if (!walkable) return;
  rcContext quiet(false);
  // Compares the upward part of each triangle's normal with the cosine of the slope limit.
  // Undersides and vertical sides fail it, so a box's level faces are raised to walkable and the
  // others keep the null area.
  rcMarkWalkableTriangles(&quiet, walkableSlope, soup.vertices.data(),
                          static_cast<int>(soup.vertices.size() / 3),
                          soup.triangles.data() + firstTriangle * 3,
                          static_cast<int>(soup.triangles.size() / 3 - firstTriangle),
                          soup.areas.data() + firstTriangle);
}

// The box's outline seen from above (the convex hull of its corners) and its
// height range, for marking it unwalkable through its whole height.
struct Footprint {
  std::vector<float> outline;  // x, y, z per corner; y unused
  float low = 0.0f;
  float high = 0.0f;
};

// The height range comes from all eight corners, so it also holds for a tilted box. An upright
// box's corners coincide in pairs from above and give 4 outline corners, or 12 floats; a box seen
// edge-on gives 2 corners, which callers detect as fewer than 9 floats.
Footprint footprintOf(const NavBox& box) {
  std::array<glm::vec3, 8> c = corners(box);
  Footprint footprint;
  footprint.low = c[0].y;
  footprint.high = c[0].y;
  for (const glm::vec3& p : c) {
    footprint.low = std::min(footprint.low, p.y);
    footprint.high = std::max(footprint.high, p.y);
  }
  // The hull walk needs the corners ordered by x, with ties broken by z.
  std::sort(c.begin(), c.end(), [](const glm::vec3& a, const glm::vec3& b) {
    return a.x < b.x || (a.x == b.x && a.z < b.z);
  });
  // Twice the signed area of the triangle o, a, b in the x-z plane. Zero means the three are in
  // line or two coincide; the loops below drop the middle point then, so duplicates and points
  // along an edge leave the outline.
  auto turn = [](const glm::vec3& o, const glm::vec3& a, const glm::vec3& b) {
    return (a.x - o.x) * (b.z - o.z) - (a.z - o.z) * (b.x - o.x);
  };
  // Andrew's monotone chain.
  std::vector<glm::vec3> hull(16);
  // `k` counts the hull points in use. Eight corners over two sweeps fit the 16 slots.
  std::size_t k = 0;
  for (std::size_t i = 0; i < c.size(); ++i) {
    while (k >= 2 && turn(hull[k - 2], hull[k - 1], c[i]) <= 0.0f) --k;
    hull[k++] = c[i];
  }
  // The second sweep runs back from the last corner but one. `lower` stops it from removing points
  // of the first sweep, whose last corner is shared by both.
  for (std::size_t i = c.size() - 1, lower = k + 1; i-- > 0;) {
    while (k >= lower && turn(hull[k - 2], hull[k - 1], c[i]) <= 0.0f) --k;
    hull[k++] = c[i];
  }
  // The sweep back ends on the corner it began with, so the final entry repeats the first and is
  // left out.
  for (std::size_t i = 0; i + 1 < k; ++i) {
    footprint.outline.insert(footprint.outline.end(), {hull[i].x, 0.0f, hull[i].z});
  }
  return footprint;
}

// A box standing upright (turned about the vertical only) is a prism: it is
// added to the height field as solid columns, which is several times faster
// than rasterizing its faces and keeps it solid from bottom to top.
bool upright(const NavBox& box) {
  // Relative to the axis length, so the box's scale does not affect the answer: an axis of length
  // 10 may stray by 0.0001. Both the tilt of the x and z axes and the lean of the y axis are
  // tested, since a sheared box can pass one and fail the other.
  constexpr float kLevel = 1e-5f;
  const glm::vec3 x(box.toWorld[0]);
  const glm::vec3 y(box.toWorld[1]);
  const glm::vec3 z(box.toWorld[2]);
  return std::abs(x.y) <= kLevel * glm::length(x) && std::abs(z.y) <= kLevel * glm::length(z) &&
         std::abs(y.x) <= kLevel * glm::length(y) && std::abs(y.z) <= kLevel * glm::length(y);
}

// Where the line z = `z` crosses the convex outline: [from, to] in x; false
// when it misses it.
bool crossing(const std::vector<float>& outline, float z, float& from, float& to) {
  // Starting with `from` above `to` makes the final comparison fail when no edge is crossed. For a
  // square from 0 to 4 in x and z, z = 1 meets the edges at x = 0 and x = 4 and gives [0, 4].
  const std::size_t n = outline.size() / 3;
  from = std::numeric_limits<float>::max();
  to = std::numeric_limits<float>::lowest();
  for (std::size_t i = 0; i < n; ++i) {
    const float* a = &outline[i * 3];
    const float* b = &outline[((i + 1) % n) * 3];
    // An edge wholly to one side has no crossing. An edge along x is skipped because the division
    // below would be by zero; its ends are still found through the edges that join it.
    if ((z < a[2] && z < b[2]) || (z > a[2] && z > b[2]) || a[2] == b[2]) continue;
    const float x = a[0] + (b[0] - a[0]) * (z - a[2]) / (b[2] - a[2]);
    from = std::min(from, x);
    to = std::max(to, x);
  }
  return from <= to;
}

// Adds the prism's columns: every cell whose centre lies in its outline.
void addPrism(rcContext& context, rcHeightfield& field, const Footprint& prism, unsigned char area,
              int mergeThreshold) {
  // From here heights are measured from the field's floor. The outline must have at least one
  // corner, which rasterize ensures by asking for three.
  const float cs = field.cs;
  const float ch = field.ch;
  const float top = field.bmax[1] - field.bmin[1];
  float low = prism.low - field.bmin[1];
  float high = prism.high - field.bmin[1];
  // A box entirely below or above the grid adds nothing; one that sticks out is cut to the grid's
  // height.
  if (high < 0.0f || low > top) return;
  low = std::max(low, 0.0f);
  high = std::min(high, top);
  // The bottom rounds down and the top up, so the column covers the whole box and is at least one
  // cell tall. With ch = 0.5, a box from 0.75 to 1.75 becomes cells 1 to 4. gridProblem has kept
  // the grid below RC_SPAN_MAX_HEIGHT cells, which leaves room for spanLow + 1.
  const int spanLow = std::clamp(static_cast<int>(std::floor(low / ch)), 0, RC_SPAN_MAX_HEIGHT);
  const int spanHigh =
      std::clamp(static_cast<int>(std::ceil(high / ch)), spanLow + 1, RC_SPAN_MAX_HEIGHT);
  float minZ = prism.outline[2];
  float maxZ = minZ;
  for (std::size_t i = 0; i < prism.outline.size(); i += 3) {
    minZ = std::min(minZ, prism.outline[i + 2]);
    maxZ = std::max(maxZ, prism.outline[i + 2]);
  }
  // Rows are limited to the grid, so a box reaching past the ground's bounds is clipped there. The
  // range may include a row at either end whose centre misses the outline; crossing rejects it.
  const int z0 = std::max(0, static_cast<int>(std::floor((minZ - field.bmin[2]) / cs)));
  const int z1 =
      std::min(field.height - 1, static_cast<int>(std::floor((maxZ - field.bmin[2]) / cs)));
  for (int z = z0; z <= z1; ++z) {
    float from = 0.0f;
    float to = 0.0f;
    if (!crossing(prism.outline, field.bmin[2] + (static_cast<float>(z) + 0.5f) * cs, from, to)) {
      continue;
    }
    // The cells whose centres lie in [from, to].
    const int x0 = std::max(0, static_cast<int>(std::ceil((from - field.bmin[0]) / cs - 0.5f)));
    // The half cell moves the test from cell edges to cell centres. With cs = 0.5 and a stretch
    // from 1 to 3 m past the grid's edge, x runs from 2 to 5, whose centres are 1.25 to 2.75. If
    // no centre lies inside, x0 exceeds x1 and the loop does not run.
    const int x1 =
        std::min(field.width - 1, static_cast<int>(std::floor((to - field.bmin[0]) / cs - 0.5f)));
    for (int x = x0; x <= x1; ++x) {
      // rcAddSpan merges the new span with those it touches in the same cell. The threshold is in
      // height cells: when the two tops are that close, the higher area value wins.
      rcAddSpan(&context, field, x, z, static_cast<unsigned short>(spanLow),
                static_cast<unsigned short>(spanHigh), area, mergeThreshold);
    }
  }
}

bool finite(glm::vec3 v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

std::string groundNames(const NavGeometry& geometry) {
  std::vector<std::string> names;
  for (const NavBox& box : geometry.grounds) names.push_back(box.label);
  return navtext::names(names);
}

// A default filter includes all flag bits and excludes none, so polygons flagged 0 are the ones it
// turns away. It is created on first use and shared by the queries.
const dtQueryFilter& walkableFilter() {
  static const dtQueryFilter filter;
  return filter;
}

}  // namespace

// Judges the authored numbers alone, before toWorld is applied; groundBounds checks where a ground
// box ends up in the world. Both limits are inclusive, and size is reported before centre when
// both are wrong. No value means the box is fine.
std::optional<std::string> navBoxProblem(glm::vec3 center, glm::vec3 size) {
  const bool sizeOk = finite(size) && size.x > 0.0f && size.y > 0.0f && size.z > 0.0f &&
                      std::max({size.x, size.y, size.z}) <= NavLimits::kMaxBoxSide;
  if (!sizeOk) {
    return "size must be three numbers above 0 and at most " +
           navtext::number(NavLimits::kMaxBoxSide) + " m, got " + navtext::point(size);
  }
  const bool centerOk = finite(center) && std::abs(center.x) <= NavLimits::kMaxCoordinate &&
                        std::abs(center.y) <= NavLimits::kMaxCoordinate &&
                        std::abs(center.z) <= NavLimits::kMaxCoordinate;
  if (!centerOk) {
    return "center must be three numbers within " + navtext::number(NavLimits::kMaxCoordinate) +
           " m of the origin, got " + navtext::point(center);
  }
  return std::nullopt;
}

// Takes ownership of both pointers; they must come from Detour's own allocators, since the
// destructor returns them there.
NavMesh::NavMesh(dtNavMesh* mesh, dtNavMeshQuery* query, glm::vec3 boundsMin, glm::vec3 boundsMax,
                 int polygons)
    : mesh_(mesh),
      query_(query),
      boundsMin_(boundsMin),
      boundsMax_(boundsMax),
      polygons_(polygons) {}

// The query goes first because it refers to the mesh.
NavMesh::~NavMesh() {
  dtFreeNavMeshQuery(query_);
  dtFreeNavMesh(mesh_);
}

// The search box reaches `halfExtents` to either side of the point on each axis. Non-finite input
// is refused here, so callers need not test it before Detour sees it.
std::optional<NavPoint> NavMesh::nearestWithin(glm::vec3 point, glm::vec3 halfExtents) const {
  if (!finite(point) || !finite(halfExtents)) return std::nullopt;
  dtPolyRef ref = 0;
  float found[3];
  const dtStatus status =
      query_->findNearestPoly(&point.x, &halfExtents.x, &walkableFilter(), &ref, found);
  // Detour reports success with a zero reference when the box holds no polygon, so the status
  // alone does not show that something was found.
  if (dtStatusFailed(status) || ref == 0) return std::nullopt;
  return NavPoint{glm::vec3(found[0], found[1], found[2]), ref};
}

std::optional<NavPoint> NavMesh::nearest(glm::vec3 point) const {
  if (!finite(point)) return std::nullopt;
  // Grow a search box until it meets the mesh, then search once more with a
  // cube that holds every point nearer than the one found.
  const glm::vec3 farthest = glm::max(glm::abs(point - boundsMin_), glm::abs(point - boundsMax_));
  // At this reach the search box covers the mesh's whole bounds from wherever the point lies, so a
  // miss at the limit means there is nothing to find.
  const float limit = std::max({farthest.x, farthest.y, farthest.z}) + 1.0f;
  for (float extent = 2.0f;; extent *= 2.0f) {
    // The reach doubles until it is capped. With a limit of 11 the searches use 2, 4, 8 and then
    // 11.
    const float clamped = std::min(extent, limit);
    std::optional<NavPoint> found = nearestWithin(point, glm::vec3(clamped));
    if (found) {
      const float distance = glm::length(found->position - point) + 0.01f;
      if (distance < clamped) {
        if (std::optional<NavPoint> better = nearestWithin(point, glm::vec3(distance))) {
          return better;
        }
      }
      return found;
    }
    // Ends the otherwise endless loop once the capped box has been tried.
    if (clamped >= limit) return std::nullopt;
  }
}

// The rule for standing on the mesh: a box, not a sphere, with separate reaches sideways and up or
// down. moveAlongSurface applies it to its start, and offMeshMessage quotes the same two limits.
std::optional<NavPoint> NavMesh::placement(glm::vec3 at) const {
  return nearestWithin(at, glm::vec3(kPlacementReach, kPlacementHeight, kPlacementReach));
}

// Uses nearest rather than placement, since it has to look beyond placement's box to say how far
// off the point is. When nothing is found, as for a non-finite point, the distance part is left
// out.
std::string NavMesh::offMeshMessage(glm::vec3 at) const {
  const std::optional<NavPoint> found = nearest(at);
  return "at " + navtext::point(at) + " is not on the navigation mesh" +
         (found ? "; the nearest mesh point " + navtext::point(found->position) + " is " +
                      navtext::number(glm::length(found->position - at)) + " m away"
                : std::string()) +
         " (at most " + navtext::number(kPlacementReach) + " m beside and " +
         navtext::number(kPlacementHeight) + " m above or below it)";
}

// No value means `from` is off the mesh or an input is not finite. A blocked move still returns a
// point: the walk slides along the mesh's borders towards `to` and ends where it can get no
// closer.
std::optional<glm::vec3> NavMesh::moveAlongSurface(glm::vec3 from, glm::vec3 to) const {
  if (!finite(to)) return std::nullopt;
  const std::optional<NavPoint> start = placement(from);
  if (!start) return std::nullopt;
  constexpr int kMaxVisited = 16;
  std::array<dtPolyRef, kMaxVisited> visited{};
  int visitedCount = 0;
  glm::vec3 reached = start->position;
  const dtStatus status =
      query_->moveAlongSurface(start->polygon, &start->position.x, &to.x, &walkableFilter(),
                               &reached.x, visited.data(), &visitedCount, kMaxVisited);
  // The caller gets the snapped start, so a failed move leaves the agent on the mesh.
  if (dtStatusFailed(status) || visitedCount == 0) return start->position;
  // The move keeps the start's height: take the mesh's height where it ended.
  float height = reached.y;
  // The last polygon visited is the one the move ended on. If its height cannot be read, the
  // height from the move stays.
  if (dtStatusSucceed(query_->getPolyHeight(visited[visitedCount - 1], &reached.x, &height))) {
    reached.y = height;
  }
  return reached;
}

// `path` is a corridor of polygon references, as findPath gets from Detour, and both ends should
// lie on it. Without a usable corridor the result is the straight distance. Corners (0,0,0),
// (3,0,0) and (3,0,4) give 3 + 4 = 7; the last corner is then `end`, so the closing term adds 0.
float NavMesh::pathLength(glm::vec3 from, glm::vec3 end, const std::uint32_t* path,
                          int count) const {
  if (count <= 0) return glm::length(end - from);
  std::array<float, kMaxStraightPath * 3> corners{};
  int cornerCount = 0;
  const dtStatus status =
      query_->findStraightPath(&from.x, &end.x, path, count, corners.data(), nullptr, nullptr,
                               &cornerCount, kMaxStraightPath);
  if (dtStatusFailed(status) || cornerCount == 0) return glm::length(end - from);
  float length = 0.0f;
  glm::vec3 previous = from;
  for (int i = 0; i < cornerCount; ++i) {
    const glm::vec3 corner(corners[i * 3], corners[i * 3 + 1], corners[i * 3 + 2]);
    length += glm::length(corner - previous);
    previous = corner;
  }
  // A path with more corners than the buffer holds: the rest as the crow flies.
  return length + glm::length(end - previous);
}

// Returns the corners from the snapped start to the end, both included unless the corner buffer
// fills up. Empty means that one of the points found no mesh or that no corridor exists. An
// unreachable goal does not give an empty path but one that leads as near as the search got.
std::vector<glm::vec3> NavMesh::findPath(glm::vec3 from, glm::vec3 to) const {
  const std::optional<NavPoint> start = nearest(from);
  const std::optional<NavPoint> goal = nearest(to);
  if (!start || !goal) return {};
  std::array<dtPolyRef, kMaxPathPolygons> path{};
  int count = 0;
  query_->findPath(start->polygon, goal->polygon, &start->position.x, &goal->position.x,
                   &walkableFilter(), path.data(), &count, kMaxPathPolygons);
  // Detour sets the count to 0 when the search fails, so this covers the unchecked status.
  if (count == 0) return {};
  glm::vec3 end = goal->position;
  // The corridor stops at another polygon when the goal is cut off, the nodes ran out or the
  // buffer filled up. The end is then pulled onto that last polygon, so that the straight path
  // does not aim outside the corridor.
  if (path[count - 1] != goal->polygon) {
    query_->closestPointOnPoly(path[count - 1], &goal->position.x, &end.x, nullptr);
  }
  std::array<float, kMaxStraightPath * 3> corners{};
  int cornerCount = 0;
  query_->findStraightPath(&start->position.x, &end.x, path.data(), count, corners.data(), nullptr,
                           nullptr, &cornerCount, kMaxStraightPath);
  std::vector<glm::vec3> result;
  for (int i = 0; i < cornerCount; ++i) {
    result.emplace_back(corners[i * 3], corners[i * 3 + 1], corners[i * 3 + 2]);
  }
  return result;
}

namespace {

// The problem of the first box that cannot be built on, if any.
std::optional<std::string> boxesProblem(const NavGeometry& geometry) {
  // Obstacles may be absent but a ground may not: groundBounds needs at least one box to give
  // meaningful bounds.
  if (geometry.grounds.empty()) return "no NavigationGround: agents have no ground to walk on";
  for (const std::vector<NavBox>* boxes : {&geometry.grounds, &geometry.obstacles}) {
    for (const NavBox& box : *boxes) {
      if (std::optional<std::string> problem = navBoxProblem(box.center, box.size)) {
        return quotedName(box.label) + ": " + *problem;
      }
    }
  }
  return std::nullopt;
}

// The space the grid spans: the ground's, with room above for an agent.
// Obstacles outside it do not matter.
std::optional<std::string> groundBounds(const NavGeometry& geometry,
                                        const NavMeshSettings& settings, glm::vec3& low,
                                        glm::vec3& high) {
  // Inverted extremes, so the first corner replaces both.
  low = glm::vec3(std::numeric_limits<float>::max());
  high = glm::vec3(std::numeric_limits<float>::lowest());
  for (const NavBox& box : geometry.grounds) {
    for (const glm::vec3& corner : corners(box)) {
      // Catches a toWorld that scales or moves an otherwise valid box too far, or that holds
      // non-finite numbers.
      if (!finite(corner) || glm::length(corner) > NavLimits::kMaxCoordinate) {
        return quotedName(box.label) + ": the ground box reaches beyond " +
               navtext::number(NavLimits::kMaxCoordinate) + " m from the origin";
      }
      low = glm::min(low, corner);
      high = glm::max(high, corner);
    }
  }
  // Keeps obstacles hanging low over the highest ground inside the grid, where they can still take
  // headroom from it.
  high.y += settings.agentHeight + 1.0f;
  return std::nullopt;
}

// Turns metres into grid cells, rounding against the agent: height and radius up, climb down. With
// ch = 0.5 and cs = 0.25, a height of 1.75 becomes 4 cells, a climb of 0.75 becomes 1 and a radius
// of 0.4 becomes 2.
rcConfig gridConfig(const NavMeshSettings& settings, glm::vec3 low, glm::vec3 high) {
  rcConfig config{};
  config.cs = settings.cellSize;
  config.ch = settings.cellHeight;
  config.walkableSlopeAngle = settings.maxSlope;
  config.walkableHeight = static_cast<int>(std::ceil(settings.agentHeight / config.ch));
  config.walkableClimb = static_cast<int>(std::floor(settings.maxClimb / config.ch));
  config.walkableRadius = static_cast<int>(std::ceil(settings.agentRadius / config.cs));
  // 12 m expressed in cells, 48 of them at cs = 0.25. The simplification error on the next line is
  // in cells too.
  config.maxEdgeLen = static_cast<int>(12.0f / config.cs);
  config.maxSimplificationError = 1.3f;
  // Areas in cells: at cs = 0.25, isolated regions under 4 square metres are dropped, and those
  // under 25 are merged into a neighbour where possible.
  config.minRegionArea = 8 * 8;
  config.mergeRegionArea = 20 * 20;
  config.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
  // Unlike the values above, the detail settings are in metres, hence the scaling by cell size.
  config.detailSampleDist = config.cs * 6.0f;
  config.detailSampleMaxError = config.ch;
  std::memcpy(config.bmin, &low.x, sizeof(config.bmin));
  std::memcpy(config.bmax, &high.x, sizeof(config.bmax));
  // Needs the bounds and cell size already in place; it derives the cell counts that gridProblem
  // checks.
  rcCalcGridSize(config.bmin, config.bmax, config.cs, &config.width, &config.height);
  return config;
}

// Why the grid cannot be built, if it is too wide or too tall.
std::optional<std::string> gridProblem(const rcConfig& config, const NavGeometry& geometry,
                                       const NavMeshSettings& settings, glm::vec3 low,
                                       glm::vec3 high) {
  const float maxSide = NavLimits::kMaxGridCells * config.cs;
  if (config.width > NavLimits::kMaxGridCells || config.height > NavLimits::kMaxGridCells) {
    return "the ground spans " + navtext::number(high.x - low.x) + " x " +
           navtext::number(high.z - low.z) + " m; a navigation area is at most " +
           navtext::number(maxSide) + " x " + navtext::number(maxSide) + " m (grounds " +
           groundNames(geometry) + ")";
  }
  // A span stores its bottom and top in a few bits, so a taller grid could not be represented.
  // addPrism's clamps depend on this check having passed.
  if ((high.y - low.y) / config.ch >= static_cast<float>(RC_SPAN_MAX_HEIGHT)) {
    return "the ground spans " + navtext::number(high.y - low.y) + " m in height; at most " +
           navtext::number(RC_SPAN_MAX_HEIGHT * config.ch - settings.agentHeight - 1.0f) +
           " m (grounds " + groundNames(geometry) + ")";
  }
  return std::nullopt;
}

// The Recast steps from boxes to polygons. Each step returns false when
// Recast fails it; `failedStep` then names it.
class RecastSteps {
 public:
  // Keeps references, not copies: the geometry, settings and config must outlive this object, as
  // they do in buildData.
  RecastSteps(const NavGeometry& geometry, const NavMeshSettings& settings, const rcConfig& config)
      : geometry_(geometry), settings_(settings), config_(config) {}

  // Each step uses what the one before it left behind. The chain stops at the first failure, so
  // failedStep_ names that step.
  bool run() { return rasterize() && compact() && markObstacles() && partition() && polygonize(); }
  const char* failedStep() const { return failedStep_; }
  const std::string& recastError() const { return context_.firstError; }
  const rcPolyMesh& polygons() const { return *polygons_; }
  rcPolyMesh& polygons() { return *polygons_; }
  // Call it after run has succeeded. It reads both the polygons and the compact field, which is
  // why compact_ is kept to the end. It is apart from run so that an empty mesh can be reported
  // first.
  bool buildDetail() {
    detail_.reset(rcAllocPolyMeshDetail());
    return check(
        detail_ && rcBuildPolyMeshDetail(&context_, *polygons_, *compact_, config_.detailSampleDist,
                                         config_.detailSampleMaxError, *detail_),
        "build the detail mesh");
  }
  const rcPolyMeshDetail& detail() const { return *detail_; }

 private:
  // `step` must be a string literal or live as long as this object, since just the pointer is
  // kept. It completes the sentence "Recast could not ...".
  bool check(bool ok, const char* step) {
    if (!ok) failedStep_ = step;
    return ok;
  }

  // Ground first: where an obstacle's column meets the ground's, the merged
  // column takes the obstacle's area.
  bool rasterize() {
    solid_.reset(rcAllocHeightfield());
    if (!check(solid_ && rcCreateHeightfield(&context_, *solid_, config_.width, config_.height,
                                             config_.bmin, config_.bmax, config_.cs, config_.ch),
               "create the height field")) {
      return false;
    }
    TriangleSoup soup;
    // Pass 0 adds the grounds, pass 1 the obstacles. Within a pass upright boxes enter the field
    // at once, while tilted ones gather in the soup and are rasterized together afterwards.
    for (int pass = 0; pass < 2; ++pass) {
      const bool ground = pass == 0;
      for (const NavBox& box : ground ? geometry_.grounds : geometry_.obstacles) {
        Footprint outline = footprintOf(box);
        if (!upright(box)) {
          addBox(soup, box, ground, settings_.maxSlope);
        } else if (outline.outline.size() >= 9) {
          addPrism(context_, *solid_, outline, ground ? RC_WALKABLE_AREA : RC_NULL_AREA,
                   config_.walkableClimb);
        }
        // Recorded for tilted and upright obstacles alike, as markObstacles needs both. The move
        // comes last because addPrism reads the outline before it.
        if (!ground) obstacleOutlines_.push_back(std::move(outline));
      }
      if (!check(
              soup.areas.empty() || rcRasterizeTriangles(&context_, soup.vertices.data(),
                                                         static_cast<int>(soup.vertices.size() / 3),
                                                         soup.triangles.data(), soup.areas.data(),
                                                         static_cast<int>(soup.areas.size()),
                                                         *solid_, config_.walkableClimb),
              "rasterize the boxes")) {
        return false;
      }
      // Emptied so that the second pass does not rasterize the tilted grounds again.
      soup = TriangleSoup{};
    }
    // The order matters. The first filter can make a span walkable when it is a climbable step
    // above a walkable one; the next two take walkability away at ledges and where headroom is
    // short, and must also judge the spans just added.
    rcFilterLowHangingWalkableObstacles(&context_, config_.walkableClimb, *solid_);
    rcFilterLedgeSpans(&context_, config_.walkableHeight, config_.walkableClimb, *solid_);
    rcFilterWalkableLowHeightSpans(&context_, config_.walkableHeight, *solid_);
    return true;
  }

  // Switches from solid columns to the open space above them, which the remaining steps work on.
  // The solid field is released whether or not this succeeds, as nothing reads it afterwards.
  bool compact() {
    compact_.reset(rcAllocCompactHeightfield());
    const bool ok =
        compact_ && rcBuildCompactHeightfield(&context_, config_.walkableHeight,
                                              config_.walkableClimb, *solid_, *compact_);
    solid_.reset();
    return check(ok, "compact the height field");
  }

  // Boxes are rasterized as surfaces; marking each obstacle's outline through
  // its height makes it solid, so no walkable island is left inside it. The
  // erosion then keeps agents their radius away from it.
  bool markObstacles() {
    for (const Footprint& footprint : obstacleOutlines_) {
      if (footprint.outline.size() < 9) continue;  // seen from above it is a line
      // Limited to the obstacle's own height range, so ground well below a raised obstacle keeps
      // its area.
      rcMarkConvexPolyArea(&context_, footprint.outline.data(),
                           static_cast<int>(footprint.outline.size() / 3), footprint.low,
                           footprint.high, RC_NULL_AREA, *compact_);
    }
    // Has to follow the marking: erosion pulls the walkable area back from unwalkable cells, and
    // an obstacle marked later would get no clearance. The radius is in cells.
    return check(rcErodeWalkableArea(&context_, config_.walkableRadius, *compact_),
                 "erode the walkable area");
  }

  // Monotone partitioning: no distance field, a third faster than watershed
  // on a large level, at the price of longer, thinner polygons.
  bool partition() {
    // The border size is 0 because the whole area is a single tile with no neighbours to match.
    if (!check(rcBuildRegionsMonotone(&context_, *compact_, 0, config_.minRegionArea,
                                      config_.mergeRegionArea),
               "build regions")) {
      return false;
    }
    contours_.reset(rcAllocContourSet());
    return check(contours_ && rcBuildContours(&context_, *compact_, config_.maxSimplificationError,
                                              config_.maxEdgeLen, *contours_),
                 "build contours");
  }

  // Joins the contours into convex polygons. The vertex limit is Detour's own, so detourData can
  // pass them on unchanged.
  bool polygonize() {
    polygons_.reset(rcAllocPolyMesh());
    return check(
        polygons_ && rcBuildPolyMesh(&context_, *contours_, config_.maxVertsPerPoly, *polygons_),
        "build polygons");
  }

  const NavGeometry& geometry_;
  const NavMeshSettings& settings_;
  const rcConfig& config_;
  RecordingContext context_;
  // Filled by rasterize and read by markObstacles.
  std::vector<Footprint> obstacleOutlines_;
  RecastPtr<rcHeightfield> solid_;
  RecastPtr<rcCompactHeightfield> compact_;
  RecastPtr<rcContourSet> contours_;
  RecastPtr<rcPolyMesh> polygons_;
  RecastPtr<rcPolyMeshDetail> detail_;
  // Never null, so a caller can put it into a message at any time.
  const char* failedStep_ = "";
};

// A Detour mesh with its query over `data` (owned by Detour from here on,
// freed with it), or what went wrong.
NavMeshBuild meshFromData(unsigned char* data, int dataSize, glm::vec3 boundsMin,
                          glm::vec3 boundsMax, int polygons) {
  // Takes over `data` whether it succeeds or fails; the caller must not free it afterwards. The
  // data has to come from Detour's allocator.
  NavMeshBuild build;
  dtNavMesh* mesh = dtAllocNavMesh();
  if (!mesh || dtStatusFailed(mesh->init(data, dataSize, DT_TILE_FREE_DATA))) {
    // The mesh did not accept the data, so it is still ours to free. Freeing a null mesh does
    // nothing.
    dtFree(data);
    dtFreeNavMesh(mesh);
    build.error = "Detour could not load the mesh";
    return build;
  }
  dtNavMeshQuery* query = dtAllocNavMeshQuery();
  if (!query || dtStatusFailed(query->init(mesh, kQueryNodes))) {
    // By now the mesh owns the data and frees it along with itself; a dtFree here would free it
    // twice.
    dtFreeNavMeshQuery(query);
    dtFreeNavMesh(mesh);
    build.error = "Detour could not query the mesh";
    return build;
  }
  build.mesh = std::make_unique<NavMesh>(mesh, query, boundsMin, boundsMax, polygons);
  return build;
}

// The polygons as Detour's mesh data (allocated by Detour), or what went wrong.
struct DetourData {
  // Null exactly when the build failed, and callers test this rather than `error`. The struct does
  // not free it: it must go to meshFromData or dtFree.
  unsigned char* data = nullptr;
  int size = 0;
  glm::vec3 boundsMin{0.0f};
  glm::vec3 boundsMax{0.0f};
  int polygons = 0;
  std::string error;
};

DetourData detourData(const rcPolyMesh& polygons, const rcPolyMeshDetail& detail,
                      const rcConfig& config, const NavMeshSettings& settings) {
  DetourData out;
  // The pointers are borrowed for the call; Detour copies what it needs into one block of its own,
  // so the Recast meshes may go away afterwards.
  dtNavMeshCreateParams params{};
  params.verts = polygons.verts;
  params.vertCount = polygons.nverts;
  params.polys = polygons.polys;
  params.polyAreas = polygons.areas;
  params.polyFlags = polygons.flags;
  params.polyCount = polygons.npolys;
  params.nvp = polygons.nvp;
  params.detailMeshes = detail.meshes;
  params.detailVerts = detail.verts;
  params.detailVertsCount = detail.nverts;
  params.detailTris = detail.tris;
  params.detailTriCount = detail.ntris;
  // The agent's sizes go in as metres from the settings, not as the rounded cell counts in the
  // config.
  params.walkableHeight = settings.agentHeight;
  params.walkableRadius = settings.agentRadius;
  params.walkableClimb = settings.maxClimb;
  std::memcpy(params.bmin, polygons.bmin, sizeof(params.bmin));
  std::memcpy(params.bmax, polygons.bmax, sizeof(params.bmax));
  params.cs = config.cs;
  params.ch = config.ch;
  // A bounding volume tree over the polygons, which lets box searches such as nearestWithin skip
  // most of a large mesh.
  params.buildBvTree = true;
  if (!dtCreateNavMeshData(&params, &out.data, &out.size)) {
    out.error = "Detour could not store the mesh (" + std::to_string(polygons.nverts) +
                " vertices, " + std::to_string(polygons.npolys) + " polygons)";
    return out;
  }
  // The polygon mesh's bounds, which NavMesh::nearest later uses to limit its search.
  out.boundsMin = glm::vec3(params.bmin[0], params.bmin[1], params.bmin[2]);
  out.boundsMax = glm::vec3(params.bmax[0], params.bmax[1], params.bmax[2]);
  out.polygons = polygons.npolys;
  return out;
}

NavMeshBuild failure(std::string error) {
  NavMeshBuild build;
  build.error = std::move(error);
  return build;
}

// Runs the build up to Detour's mesh data.
DetourData buildData(const NavGeometry& geometry, const NavMeshSettings& settings) {
  auto fail = [](std::string error) {
    DetourData out;
    out.error = std::move(error);
    return out;
  };
  // Each check relies on the one before it: bounds need valid boxes, and the grid size needs
  // finite bounds. All of them run before any grid memory is allocated.
  if (std::optional<std::string> problem = boxesProblem(geometry)) return fail(*problem);
  glm::vec3 low;
  glm::vec3 high;
  if (std::optional<std::string> problem = groundBounds(geometry, settings, low, high)) {
    return fail(*problem);
  }
  const rcConfig config = gridConfig(settings, low, high);
  if (std::optional<std::string> problem = gridProblem(config, geometry, settings, low, high)) {
    return fail(*problem);
  }

  RecastSteps steps(geometry, settings, config);
  // Reads the step and error when called, so the same lambda serves both run and buildDetail.
  auto failed = [&steps, &fail] {
    return fail(std::string("Recast could not ") + steps.failedStep() +
                   (steps.recastError().empty() ? "" : ": " + steps.recastError()));
  };
  if (!steps.run()) return failed();
  rcPolyMesh& polygons = steps.polygons();
  // Recast counts an empty result as success, so it is caught here. The width in the message is
  // twice the radius because erosion works from both sides: at radius 0.4, a strip must be wider
  // than 0.8 m.
  if (polygons.npolys == 0) {
    return fail(
        "the ground gives no navigation mesh: no part of it is level enough (at most " +
        navtext::number(settings.maxSlope) + " degrees), clear of obstacles and wider than " +
        navtext::number(2.0f * settings.agentRadius) + " m (grounds " + groundNames(geometry) +
        ")");
  }
  if (!steps.buildDetail()) return failed();
  // Recast leaves the flags at 0. They must be set before detourData copies them, or the query
  // filter would refuse every polygon.
  for (int i = 0; i < polygons.npolys; ++i) {
    polygons.flags[i] = polygons.areas[i] == RC_WALKABLE_AREA ? kWalkableFlag : 0;
  }
  return detourData(polygons, steps.detail(), config, settings);
}

// FNV-1a, 64 bits: the same bytes give the same hash on every machine.
class InputHash {
 public:
  // Continues from the current state, so the order of calls counts and the same bytes may be fed
  // in pieces. The product wraps at 64 bits by design.
  void bytes(const void* data, std::size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) hash_ = (hash_ ^ p[i]) * 0x100000001b3ull;
  }
  // Hashes the exact bit pattern, so the smallest change to a value gives other input bytes.
  void number(float f) {
    if (f == 0.0f) f = 0.0f;  // -0 and 0 build the same mesh
    std::uint32_t bits = 0;
    std::memcpy(&bits, &f, sizeof bits);
    bytes(&bits, sizeof bits);
  }
  // Counts mark where one list ends and the next begins; without them, a box moved from the end of
  // the grounds to the start of the obstacles would hash the same.
  void count(std::uint64_t n) { bytes(&n, sizeof n); }
  std::uint64_t value() const { return hash_; }

 private:
  std::uint64_t hash_ = 0xcbf29ce484222325ull;
};

// The baked file: a fixed header, then Detour's mesh data as it built it.
//   magic "TVNM", layout version (u32), input hash (u64), data hash (u64),
//   bounds min and max (6 x f32), polygons (u32), data size (u32).
// Numbers are little-endian, as every device the game runs on stores them.
constexpr char kBakedMagic[4] = {'T', 'V', 'N', 'M'};
// Raise it whenever the header or the way the mesh is built changes. navInputHash includes it as
// well, so older hashes stop matching too.
constexpr std::uint32_t kBakedLayout = 1;
// The sum is 56 bytes. It must agree with what bakeNavMesh writes and loadBakedNavMesh takes.
constexpr std::size_t kBakedHeaderBytes = 4 + 4 + 8 + 8 + 6 * 4 + 4 + 4;

// Writes exactly sizeof(T) raw bytes, so the type at the call sets the file layout; that is why
// callers cast to fixed-width integers.
template <typename T>
void put(std::vector<unsigned char>& out, T value) {
  unsigned char bytes[sizeof(T)];
  std::memcpy(bytes, &value, sizeof(T));
  out.insert(out.end(), bytes, bytes + sizeof(T));
}

// Reads one value and moves `at` past it, with no bounds check: the caller must know that enough
// bytes remain. The copy avoids reading through a pointer that may not be aligned for T.
template <typename T>
T take(const unsigned char*& at) {
  T value;
  std::memcpy(&value, at, sizeof(T));
  at += sizeof(T);
  return value;
}

std::uint64_t dataHash(const unsigned char* data, std::size_t size) {
  InputHash hash;
  hash.bytes(data, size);
  return hash.value();
}

}  // namespace

// The direct route: the same data a bake would store, handed to Detour without passing through a
// file.
NavMeshBuild buildNavMesh(const NavGeometry& geometry, const NavMeshSettings& settings) {
  DetourData built = buildData(geometry, settings);
  if (!built.data) return failure(std::move(built.error));
  return meshFromData(built.data, built.size, built.boundsMin, built.boundsMax, built.polygons);
}

// Covers what shapes the mesh: the settings, then the matrix, centre and size of each box. Labels
// are left out, so renaming an object does not make a bake stale, but reordering the boxes does.
std::uint64_t navInputHash(const NavGeometry& geometry, const NavMeshSettings& settings) {
  InputHash hash;
  hash.count(kBakedLayout);
  for (float f : {settings.cellSize, settings.cellHeight, settings.agentRadius,
                  settings.agentHeight, settings.maxClimb, settings.maxSlope}) {
    hash.number(f);
  }
  for (const std::vector<NavBox>* boxes : {&geometry.grounds, &geometry.obstacles}) {
    hash.count(boxes->size());
    for (const NavBox& box : *boxes) {
      for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row) hash.number(box.toWorld[column][row]);
      }
      for (int axis = 0; axis < 3; ++axis) hash.number(box.center[axis]);
      for (int axis = 0; axis < 3; ++axis) hash.number(box.size[axis]);
    }
  }
  return hash.value();
}

NavMeshBake bakeNavMesh(const NavGeometry& geometry, const NavMeshSettings& settings) {
  NavMeshBake bake;
  DetourData built = buildData(geometry, settings);
  if (!built.data) {
    bake.error = std::move(built.error);
    return bake;
  }
  const auto size = static_cast<std::size_t>(built.size);
  // One reservation for header and mesh, so the appends below do not reallocate.
  bake.bytes.reserve(kBakedHeaderBytes + size);
  bake.bytes.insert(bake.bytes.end(), kBakedMagic, kBakedMagic + 4);
  put(bake.bytes, kBakedLayout);
  put(bake.bytes, navInputHash(geometry, settings));
  // Covers the mesh bytes alone and lets loading tell damage from a changed input.
  put(bake.bytes, dataHash(built.data, size));
  for (const glm::vec3& v : {built.boundsMin, built.boundsMax}) {
    for (int axis = 0; axis < 3; ++axis) put(bake.bytes, v[axis]);
  }
  put(bake.bytes, static_cast<std::uint32_t>(built.polygons));
  put(bake.bytes, static_cast<std::uint32_t>(size));
  bake.bytes.insert(bake.bytes.end(), built.data, built.data + size);
  // No NavMesh takes over the data on this route, so it is freed here once copied.
  dtFree(built.data);
  return bake;
}

// Checks the header in file order and creates the mesh last. `stale` is set when the file is
// intact but made for other input or another layout, so a caller can tell a needed rebake from a
// broken file.
NavMeshBuild loadBakedNavMesh(std::span<const unsigned char> bytes, std::uint64_t inputHash) {
  // The length test comes first: it is what allows the takes below to read without checks of their
  // own.
  if (bytes.size() < kBakedHeaderBytes || std::memcmp(bytes.data(), kBakedMagic, 4) != 0) {
    return failure("not a baked navigation mesh (no \"TVNM\" header)");
  }
  const unsigned char* at = bytes.data() + 4;
  const auto layout = take<std::uint32_t>(at);
  // Tested before the input hash, since a layout change alters that hash as well and the message
  // would blame the ground or settings.
  if (layout != kBakedLayout) {
    NavMeshBuild stale = failure("stale: baked with layout " + std::to_string(layout) +
                                 ", expected " + std::to_string(kBakedLayout));
    stale.stale = true;
    return stale;
  }
  if (take<std::uint64_t>(at) != inputHash) {
    NavMeshBuild stale =
        failure("stale: the ground, obstacles or agent settings changed since it was baked");
    stale.stale = true;
    return stale;
  }
  const auto expectedDataHash = take<std::uint64_t>(at);
  glm::vec3 bounds[2];
  for (glm::vec3& v : bounds) {
    for (int axis = 0; axis < 3; ++axis) v[axis] = take<float>(at);
  }
  const auto polygons = take<std::uint32_t>(at);
  const auto size = take<std::uint32_t>(at);
  // The size must match exactly, so both a truncated file and trailing bytes are refused. The
  // polygon count must fit the int it is cast to below.
  if (size != bytes.size() - kBakedHeaderBytes ||
      polygons > static_cast<std::uint32_t>(std::numeric_limits<int>::max())) {
    return failure("its header gives " + std::to_string(size) + " bytes of mesh, the file holds " +
                   std::to_string(bytes.size() - kBakedHeaderBytes));
  }
  // Detour trusts its data: damaged bytes must not reach it.
  if (dataHash(at, size) != expectedDataHash) return failure("its mesh data is damaged");
  // Allocated through Detour because the mesh will release it with dtFree. A copy is needed as the
  // mesh keeps the data beyond this call, while `bytes` belongs to the caller.
  auto* data = static_cast<unsigned char*>(dtAlloc(size, DT_ALLOC_PERM));
  if (!data) return failure("no memory for the mesh");
  std::memcpy(data, at, size);
  return meshFromData(data, static_cast<int>(size), bounds[0], bounds[1],
                      static_cast<int>(polygons));
}

}  // namespace tervanel
