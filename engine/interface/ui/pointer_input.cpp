/*
 * Decides which of two interface elements is drawn above the other, and from that which image
 * would take a tap meant for another element. drawnOrder compares canvas order first, then the
 * roots, then the places in the tree. PointerTargets holds the list of live images, and blockerOf
 * filters it afresh on each call with drawnOrder and coversScreen.
 */
#include "engine/interface/ui/pointer_input.h"

#include <algorithm>
#include <cstddef>

#include "game/platform/scene_object.h"
#include "game/platform/widgets.h"
#include "game/platform/world.h"

namespace tervanel {

namespace {

const SceneObject& rootOf(const SceneObject& object) {
  const SceneObject* current = &object;
  while (const SceneObject* parent = current->parent().get()) current = parent;
  return *current;
}

// The sortingOrder of the nearest enabled Canvas on the object or above it.
int canvasOrderOf(const SceneObject& object) {
  for (const SceneObject* current = &object; current; current = current->parent().get()) {
    const Canvas* canvas = current->getComponent<Canvas>().get();
    if (canvas && canvas->enabled()) return canvas->sortingOrder;
  }
  // With no enabled canvas up to the root the order is 0, which ties with a canvas whose
  // sortingOrder is 0 and leaves the choice to the later rules.
  return 0;
}

// The child indices from the root down to the object.
std::vector<std::size_t> hierarchyPath(const SceneObject& object) {
  // Gathered from the object upwards and then reversed: the second child of the root's first child
  // gives {0, 1}, and a root gives an empty path.
  std::vector<std::size_t> path;
  for (const SceneObject* current = &object; const SceneObject* parent = current->parent().get();
       current = parent) {
    const auto& siblings = parent->children();
    const auto at = std::find(siblings.begin(), siblings.end(), current->handle());
    path.push_back(static_cast<std::size_t>(at - siblings.begin()));
  }
  std::reverse(path.begin(), path.end());
  return path;
}

// An object counts as within itself, so an image on the target's own object does not block it.
bool isWithin(const SceneObject& object, const SceneObject& ancestor) {
  for (const SceneObject* current = &object; current; current = current->parent().get()) {
    if (current == &ancestor) return true;
  }
  return false;
}

// Anchors on or beyond the parent's edges, and no corner moved inside them.
bool stretchesOverParent(const RectTransform& rect) {
  // Reaching past the parent also counts: an offsetMin.x of -10 passes, while 5 leaves a strip
  // uncovered and fails.
  const glm::vec2 offsetMin = rect.offsetMin();
  const glm::vec2 offsetMax = rect.offsetMax();
  return rect.anchorMin.x <= 0.0f && rect.anchorMin.y <= 0.0f && rect.anchorMax.x >= 1.0f &&
         rect.anchorMax.y >= 1.0f && offsetMin.x <= 0.0f && offsetMin.y <= 0.0f &&
         offsetMax.x >= 0.0f && offsetMax.y >= 0.0f;
}

}  // namespace

DrawnOrder drawnOrder(const SceneObject& a, const SceneObject& b) {
  if (&a == &b) return DrawnOrder::Unordered;
  const int orderA = canvasOrderOf(a);
  const int orderB = canvasOrderOf(b);
  if (orderA != orderB) return orderA > orderB ? DrawnOrder::Above : DrawnOrder::Below;
  const SceneObject& rootA = rootOf(a);
  const SceneObject& rootB = rootOf(b);
  if (&rootA != &rootB) {
    if (rootA.keptAcrossScenes() == rootB.keptAcrossScenes()) return DrawnOrder::Unordered;
    return rootA.keptAcrossScenes() ? DrawnOrder::Above : DrawnOrder::Below;
  }
  // One tree, drawn depth first: an ancestor's path is a prefix of its
  // descendants' and compares lower, so it is drawn below them.
  const std::vector<std::size_t> pathA = hierarchyPath(a);
  const std::vector<std::size_t> pathB = hierarchyPath(b);
  // With a at {0, 2} and b at {0, 1}, b's path compares lower and a is Above; with a at {0} it is
  // b's ancestor and Below.
  return std::lexicographical_compare(pathB.begin(), pathB.end(), pathA.begin(), pathA.end())
             ? DrawnOrder::Above
             : DrawnOrder::Below;
}

bool coversScreen(const SceneObject& object) {
  for (const SceneObject* current = &object; current; current = current->parent().get()) {
    const RectTransform* rect = current->getComponent<RectTransform>().get();
    if (rect && !stretchesOverParent(*rect)) return false;
  }
  return true;
}

PointerTargets& PointerTargets::of(World& world) {
  return world.shared<PointerTargets>();
}

void PointerTargets::add(const Ref<Image>& image) {
  if (std::find(images_.begin(), images_.end(), image) == images_.end()) images_.push_back(image);
}

void PointerTargets::remove(const ComponentHandle& image) {
  // Entries that have gone empty are swept out in the same pass.
  std::erase_if(images_, [&](const Ref<Image>& entry) { return entry == image || !entry; });
}

const Image* PointerTargets::blockerOf(const SceneObject& target) const {
  const Image* topmost = nullptr;
  for (const Ref<Image>& entry : images_) {
    const Image* image = entry.get();
    // Both flags are read at tap time, so a change made while the image is listed counts at once.
    if (!image || !image->raycastTarget || !image->enabled()) continue;
    const SceneObject& where = image->sceneObject();
    if (!where.activeInHierarchy() || isWithin(where, target)) continue;
    // Unordered does not block: only an image known to be drawn above the target takes its tap.
    if (drawnOrder(where, target) != DrawnOrder::Above || !coversScreen(where)) continue;
    // Of two candidates with no order between them, the one found first stays.
    if (!topmost || drawnOrder(where, topmost->sceneObject()) == DrawnOrder::Above) {
      topmost = image;
    }
  }
  return topmost;
}

}  // namespace tervanel
