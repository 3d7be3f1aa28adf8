#include "engine/canvas/interface_layout.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/runtime.h"
#include "game/platform/scene_object.h"
#include "game/platform/widgets.h"

namespace tervanel {

namespace {

// A button with no image of its own is drawn light grey.
constexpr glm::vec4 kBareButtonColor{0.85f, 0.85f, 0.85f, 1.0f};

// Where an item stands in the drawing order: canvas order, then roots kept
// across scenes above the scene's, then the roots in scene order, then depth
// first within the root (a parent below its children, earlier siblings
// below later ones), then the components of one object in their order.
struct DrawKey {
  int canvasOrder = 0;
  bool kept = false;
  std::uint64_t root = 0;
  // The place among its siblings at each level from below the root down to the object; empty for a
  // root.
  std::vector<std::size_t> path;
  // 0 for the image or background, 1 and 2 for control parts, kTextSlot for the text.
  int slot = 0;

  bool operator<(const DrawKey& other) const {
    if (canvasOrder != other.canvasOrder) return canvasOrder < other.canvasOrder;
    // Exactly one of the two is kept here, so this one is lower when it is the one not kept.
    if (kept != other.kept) return !kept;
    if (root != other.root) return root < other.root;
    // Vectors compare element by element and a prefix comes first: {1} is below {1, 0}, which is
    // below {2}.
    if (path != other.path) return path < other.path;
    return slot < other.slot;
  }
};

// The nearest enabled canvas decides, the object's own included; a disabled one is passed over,
// and with none the order is 0.
int canvasOrderOf(const SceneObject& object) {
  for (const SceneObject* current = &object; current; current = current->parent().get()) {
    const Canvas* canvas = current->getComponent<Canvas>().get();
    if (canvas && canvas->enabled()) return canvas->sortingOrder;
  }
  return 0;
}

// The object's rectangle in RectTransform coordinates (origin lower left),
// and its root; an object without a RectTransform fills its parent's. The
// object's own scale stretches it about its pivot (a bar's fill).
RectTransform::Rect rectOf(const SceneObject& object, glm::vec2 screen) {
  const SceneObject* parent = object.parent().get();
  const RectTransform::Rect outer =
      parent ? rectOf(*parent, screen) : RectTransform::Rect{glm::vec2(0.0f), screen};
  const RectTransform* rect = object.getComponent<RectTransform>().get();
  RectTransform::Rect own = rect ? rect->rectIn(outer) : outer;
  const glm::vec2 pivotFraction = rect ? rect->pivot : glm::vec2(0.5f);
  const glm::vec2 pivot = own.min + (own.max - own.min) * pivotFraction;
  const glm::vec2 scale(object.transform().scale.x, object.transform().scale.y);
  own.min = pivot + (own.min - pivot) * scale;
  own.max = pivot + (own.max - pivot) * scale;
  return own;
}

// Climbs to the root noting sibling places, then reverses them. The second child of the first
// child of the third root notes 1, then 0, giving path {0, 1} and root 2.
DrawKey keyOf(const SceneObject& object, const std::vector<ObjectHandle>& roots) {
  DrawKey key;
  key.canvasOrder = canvasOrderOf(object);
  const SceneObject* current = &object;
  while (const SceneObject* parent = current->parent().get()) {
    const auto& siblings = parent->children();
    key.path.push_back(static_cast<std::size_t>(
        std::find(siblings.begin(), siblings.end(), current->handle()) - siblings.begin()));
    current = parent;
  }
  std::reverse(key.path.begin(), key.path.end());
  // current is the root by now, so the whole tree shares the root's kept flag.
  key.kept = current->keptAcrossScenes();
  key.root = static_cast<std::uint64_t>(std::find(roots.begin(), roots.end(), current->handle()) -
                                        roots.begin());
  return key;
}

}  // namespace

std::vector<InterfaceItem> layOutInterface(const Runtime& runtime, glm::vec2 screen) {
  std::vector<ObjectHandle> roots;
  std::vector<const SceneObject*> shown;
  runtime.forEachObject([&](SceneObject& object) {
    if (!object.parent()) roots.push_back(object.handle());
    if (object.activeInHierarchy()) shown.push_back(&object);
    return true;
  });

  std::vector<std::pair<DrawKey, InterfaceItem>> items;
  for (const SceneObject* object : shown) {
    const Image* image = object->getComponent<Image>().get();
    const Text* text = object->getComponent<Text>().get();
    const Button* button = object->getComponent<Button>().get();
    const bool drawsImage = image && image->enabled();
    const bool drawsButton = !image && button && button->enabled();
    const bool drawsText = text && text->enabled() && !text->text.empty();
    if (!drawsImage && !drawsButton && !drawsText) continue;

    const RectTransform::Rect rect = rectOf(*object, screen);
    const glm::vec2 size = rect.max - rect.min;
    if (!(size.x > 0.0f && size.y > 0.0f)) continue;
    InterfaceItem item;
    item.topLeft = glm::vec2(rect.min.x, screen.y - rect.max.y);
    item.size = size;
    DrawKey key = keyOf(*object, roots);
    if (drawsImage || drawsButton) {
      item.color =
          drawsImage ? glm::vec4(glm::vec3(image->color), image->visibleAlpha()) : kBareButtonColor;
      if (item.color.a > 0.0f) items.emplace_back(key, item);
    }
    if (drawsText && text->color.a > 0.0f) {
      item.kind = InterfaceItem::Kind::Text;
      item.color = text->color;
      item.text = text->text;
      key.slot = 1;
      items.emplace_back(std::move(key), std::move(item));
    }
  }
  std::stable_sort(items.begin(), items.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<InterfaceItem> ordered;
  ordered.reserve(items.size());
  for (auto& [key, item] : items) ordered.push_back(std::move(item));
  return ordered;
}

}  // namespace tervanel
