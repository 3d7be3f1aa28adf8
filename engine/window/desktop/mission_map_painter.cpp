/*
 * Finds the map panel, works out the part of it left for the map in window pixels, paints the
 * gathered world there and puts the hero's and the goal's marks on top. One camera, fitted to that
 * size, places both the world and the marks, so they agree. The goal is read through the kind's
 * registered fields rather than the component's own type.
 */
#include "engine/window/desktop/mission_map_painter.h"

#include <glm/vec3.hpp>
#include <variant>

#include "engine/core/runtime/runtime.h"
#include "engine/interface/ui/interface_hit.h"
#include "engine/window/desktop/paint_target.h"
#include "engine/window/desktop/play_controls.h"
#include "engine/window/worldview/world_painter.h"
#include "engine/window/worldview/world_scene.h"
#include "game/platform/registry.h"
#include "game/platform/scene_object.h"

namespace tervanel {

namespace {

// Room kept inside the panel's rectangle, in interface units: its title and
// close button above, its frame at the sides and below.
constexpr float kTitleBand = 100.0f;
constexpr float kMargin = 36.0f;
constexpr Color kGoal{255, 200, 40, 255};
constexpr Color kGoalCore{120, 70, 0, 255};
constexpr Color kHeroRing{255, 255, 255, 255};

// False, with `value` left as it was, when the kind or field is not registered or the field holds
// another type than T.
template <class T>
bool readField(const Runtime& runtime, const Component& component, const char* name, T& value) {
  const KindInfo* kind = runtime.registry().find("MissionMap");
  const FieldInfo* field = kind ? kind->findField(name) : nullptr;
  if (!field) return false;
  const FieldValue read = field->read(component);
  if (const T* held = std::get_if<T>(&read)) {
    value = *held;
    return true;
  }
  return false;
}

void ring(PaintTarget& target, glm::vec2 centre, float outer, float inner, Color colour,
          Color within) {
  target.fillDisc(centre, outer, colour);
  target.fillDisc(centre, inner, within);
}

}  // namespace

bool paintMissionMap(const Runtime& runtime, PaintTarget& target, const InterfaceScale& scale) {
  const ComponentHandle handle = runtime.findFirstComponentByKindName("MissionMap", false);
  const Component* map = handle.get();
  if (!map || !map->enabled()) return false;
  const SceneObject& panel = map->sceneObject();
  const RectTransform::Rect rect = screenRectOf(panel, scale.layoutSize);
  // Layout units (origin lower left) to window pixels (origin top left).
  const float ppu = scale.pixelsPerUnit;
  // With 1.5 pixels per unit, a layout 720 high and a panel from (100, 60) to (700, 660), the map
  // starts at pixel (204, 240) and measures 792 by 696.
  const glm::vec2 topLeft{(rect.min.x + kMargin) * ppu,
                          (scale.layoutSize.y - rect.max.y + kTitleBand) * ppu};
  const glm::vec2 size{(rect.max.x - rect.min.x - 2.0f * kMargin) * ppu,
                       (rect.max.y - rect.min.y - kTitleBand - kMargin) * ppu};
  // A panel smaller than its margins gives a negative size, which stops here too, before a camera
  // is fitted to it.
  if (size.x <= 1.0f || size.y <= 1.0f) return false;

  const WorldPicture picture = gatherWorld(runtime);
  const WorldCamera camera = WorldCamera::fitting(picture, size);
  const WorldFrame frame{topLeft, size};
  paintWorld(target, picture, camera, frame);
  // Marks scale with the interface but keep at least 5 pixels, the floor taking over below 0.5
  // pixels per unit.
  const float mark = std::max(5.0f, 10.0f * ppu);
  // Keeps marks near the edge from spilling over the panel's frame; each path from here must reach
  // unclip().
  target.clip(topLeft, size);
  if (picture.hero) {
    const glm::vec2 hero = topLeft + camera.toPicture(*picture.hero, size);
    ring(target, hero, mark, mark * 0.6f, kHeroRing, worldColor(WorldKind::Hero));
  }
  bool hasGoal = false;
  glm::vec3 goal(0.0f);
  if (readField(runtime, *map, "hasGoal", hasGoal) && hasGoal &&
      readField(runtime, *map, "goal", goal)) {
    const glm::vec2 at = topLeft + camera.toPicture({goal.x, goal.z}, size);
    ring(target, at, mark * 1.4f, mark * 0.9f, kGoal, kGoalCore);
    target.fillDisc(at, mark * 0.45f, kGoal);
  }
  target.unclip();
  return true;
}

}  // namespace tervanel
