/*
 * Puts a parsed scene through the box checks, mesh build and placement that the runtime uses,
 * without making a world, and returns the faults as lines of text. placesOf() first works out
 * where each object is; one pass over the components then validates their settings and gathers
 * boxes and agents. The mesh is built after that pass, since a box late in the scene can matter to
 * an agent early in it. A faulty box is reported and left out, so the rest is still tested.
 */
#include "engine/world/navigation/navigation_check.h"

#include <memory>
#include <optional>

#include "engine/world/navigation/crowd.h"
#include "engine/world/navigation/nav_geometry.h"
#include "engine/world/navigation/nav_mesh.h"
#include "engine/world/navigation/nav_text.h"
#include "engine/world/navigation/nav_transform.h"
#include "engine/core/scenes/scene_file.h"
#include "game/platform/navigation.h"

namespace tervanel {

namespace {

// Where each object of the file is, and how it stands.
struct ObjectPlaces {
  // The four lists run parallel to scene.objects: entry i of each describes object i.
  std::vector<std::string> pointers;  // "/objects/0/children/2"
  std::vector<std::string> paths;     // "Root/Child"
  std::vector<bool> active;           // active in the hierarchy
  std::vector<glm::mat4> world;
};

// A single forward pass, so a parent must come before its children in scene.objects: a child reads
// its parent's finished entries.
ObjectPlaces placesOf(const SceneDescription& scene) {
  ObjectPlaces places;
  const std::size_t n = scene.objects.size();
  std::vector<int> children(n, 0);
  int roots = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const AuthoredObject& object = scene.objects[i];
    const glm::mat4 local = localMatrix(object.transform);
    if (object.parent < 0) {
      places.pointers.push_back("/objects/" + std::to_string(roots++));
      places.paths.push_back(object.name);
      places.active.push_back(object.active);
      places.world.push_back(local);
    } else {
      const auto p = static_cast<std::size_t>(object.parent);
      // Children are numbered per parent and roots among themselves: Root, its children A and B,
      // then Root2 give /objects/0, /objects/0/children/0, /objects/0/children/1 and /objects/1.
      places.pointers.push_back(places.pointers[p] + "/children/" + std::to_string(children[p]++));
      places.paths.push_back(places.paths[p] + "/" + object.name);
      places.active.push_back(object.active && places.active[p]);
      places.world.push_back(places.world[p] * local);
    }
  }
  return places;
}

// The component as the runtime would make it: defaults, then authored values.
template <class T>
std::unique_ptr<T> made(const AuthoredComponent& authored) {
  std::unique_ptr<Component> component = authored.kind->create();
  for (const AuthoredField& field : authored.fields) {
    if (field.field && field.objects.empty() && field.bindings.empty()) {
      field.field->assign(*component, field.value);
    }
  }
  // The cast is unchecked, so the caller must have compared kind->type with T first, as
  // checkNavigation() does.
  return std::unique_ptr<T>(static_cast<T*>(component.release()));
}

}  // namespace

std::vector<std::string> checkNavigation(const SceneDescription& scene) {
  std::vector<std::string> errors;
  const ObjectPlaces places = placesOf(scene);
  NavGeometry geometry;
  struct PlacedAgent {
    std::size_t object;
    std::string pointer;
  };
  std::vector<PlacedAgent> agents;
  bool any = false;

  for (std::size_t i = 0; i < scene.objects.size(); ++i) {
    const AuthoredObject& object = scene.objects[i];
    for (std::size_t c = 0; c < object.components.size(); ++c) {
      const AuthoredComponent& authored = object.components[c];
      if (!authored.kind) continue;
      const std::string where = scene.origin + ": " + places.pointers[i] + "/components/" +
                                std::to_string(c) + ": object \"" + places.paths[i] + "\": ";
      // A disabled or inactive component still has its settings checked, but it adds no box and
      // needs no place on the mesh.
      const bool counts = authored.enabled && places.active[i];
      auto addBox = [&](const auto& box, const char* kind, std::vector<NavBox>& boxes) {
        any = true;
        if (std::optional<std::string> problem = navBoxProblem(box.center, box.size)) {
          errors.push_back(where + kind + " " + *problem);
        } else if (counts) {
          boxes.push_back(NavBox{places.world[i], box.center, box.size, places.paths[i]});
        }
      };
      if (authored.kind->type == typeid(NavigationGround)) {
        addBox(*made<NavigationGround>(authored), "NavigationGround", geometry.grounds);
      } else if (authored.kind->type == typeid(NavigationObstacle)) {
        addBox(*made<NavigationObstacle>(authored), "NavigationObstacle", geometry.obstacles);
      } else if (authored.kind->type == typeid(NavigationAgent)) {
        any = true;
        const std::unique_ptr<NavigationAgent> agent = made<NavigationAgent>(authored);
        const CrowdAgentParams params{agent->radius, agent->height, agent->speed,
                                      agent->acceleration};
        if (std::optional<std::string> problem =
                crowdAgentProblem(params, agent->stoppingDistance)) {
          errors.push_back(where + "NavigationAgent " + *problem);
        }
        // An agent with bad settings is kept too, since its placement depends on its position
        // alone.
        if (counts) agents.push_back(PlacedAgent{i, where});
      }
    }
  }
  // A disabled component also sets the flag, so such a scene still goes on to the build.
  if (!any) return errors;

  const NavMeshBuild build = buildNavMesh(geometry);
  if (!build.mesh) {
    std::vector<std::string> names;
    for (const PlacedAgent& agent : agents) names.push_back(places.paths[agent.object]);
    // One line speaks for the agents together; with seven of them it names five "and 2 more".
    errors.push_back(
        scene.origin + ": navigation: " + build.error +
        (names.empty() ? std::string() : "; agents " + navtext::names(names) + " cannot move"));
    return errors;
  }
  for (const PlacedAgent& agent : agents) {
    // Column 3 of the matrix is its translation, the object's origin in the world.
    const glm::vec3 at(places.world[agent.object][3]);
    if (!build.mesh->placement(at)) {
      errors.push_back(agent.pointer + "NavigationAgent " + build.mesh->offMeshMessage(at));
    }
  }
  return errors;
}

}  // namespace tervanel
