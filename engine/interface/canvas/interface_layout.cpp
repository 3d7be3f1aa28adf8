/*
 * Turns the loaded scenes' widgets into a flat list of rectangles and texts, sorted from the
 * lowest to the topmost. layOutInterface gathers the roots and the active objects, finds the
 * controls under held pointers, then gives each object's image, control parts and text an item
 * paired with a DrawKey. Sorting by those keys yields the drawing order, and the keys are then
 * dropped. Rectangles are worked out with y upwards and turned to y downwards only when an item is
 * made.
 */
#include "engine/interface/canvas/interface_layout.h"

#include <algorithm>
#include <cstdint>
#include <glm/common.hpp>
#include <string_view>

#include "engine/core/runtime/runtime.h"
#include "engine/interface/ui/interface_hit.h"
#include "game/platform/scene_object.h"
#include "game/platform/widgets.h"

namespace tervanel {

namespace {

// A button with no image of its own is drawn light grey.
constexpr glm::vec4 kBareButtonColor{0.85f, 0.85f, 0.85f, 1.0f};

// A pressed control is drawn darker; one that is not interactable halfway
// to grey and half transparent.
constexpr float kPressedShade = 0.7f;
constexpr float kDisabledGrey = 0.5f;
constexpr float kDisabledAlpha = 0.5f;

// The parts of value controls: sizes as shares of the control's height.
constexpr float kSliderFillInset = 0.3f;
// With a height of 40 the box is 24 on a side, leaving 8 above and below it.
constexpr float kToggleBoxShare = 0.6f;
constexpr float kDropdownArrowShare = 0.5f;
constexpr glm::vec4 kSliderFillColor{0.35f, 0.65f, 0.95f, 1.0f};
constexpr glm::vec4 kPartColor{0.94f, 0.94f, 0.96f, 1.0f};
constexpr glm::vec4 kCheckColor{0.12f, 0.16f, 0.24f, 1.0f};
// Sprite names, passed on as an image's picture is; a part whose sprite cannot be found is filled
// with its colour.
constexpr std::string_view kSliderHandle = "slider_handle";
constexpr std::string_view kToggleCheck = "toggle_mark";
constexpr std::string_view kDropdownArrow = "dropdown_arrow";
// How far a text keeps from the sides of its own object's picture, at most.
constexpr float kChipMargin = 12.0f;
// Texts are drawn above the parts of their own object's control.
constexpr int kTextSlot = 3;

// Where an item stands in the drawing order: canvas order, then roots kept
// across scenes above the scene's, then the roots in scene order, then depth
// first within the root (a parent below its children, earlier siblings
// below later ones), then the components of one object in their order.
struct DrawKey {
  int canvasOrder = 0;
  bool kept = false;
  std::uint64_t root = 0;
  // Sibling positions from the root's child down to the object; empty for a root itself.
  std::vector<std::size_t> path;
  // 0 is the picture or bare background, 1 and 2 are the control's parts, and kTextSlot is the
  // text.
  int slot = 0;

  bool operator<(const DrawKey& other) const {
    if (canvasOrder != other.canvasOrder) return canvasOrder < other.canvasOrder;
    // The keys differ here, so this one sorts first exactly when it is the one not kept.
    if (kept != other.kept) return !kept;
    if (root != other.root) return root < other.root;
    // Vectors compare element by element and a prefix sorts first: {0} before {0, 2} before {1},
    // so a parent lies below its children and a whole subtree below the next sibling.
    if (path != other.path) return path < other.path;
    return slot < other.slot;
  }
};

// The nearest enabled canvas decides, starting with the object itself; a disabled one is passed
// over, and without any the order is 0.
int canvasOrderOf(const SceneObject& object) {
  for (const SceneObject* current = &object; current; current = current->parent().get()) {
    const Canvas* canvas = current->getComponent<Canvas>().get();
    if (canvas && canvas->enabled()) return canvas->sortingOrder;
  }
  return 0;
}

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
  // The climb collected positions from the object upwards, while the comparison needs them from
  // the root downwards.
  std::reverse(key.path.begin(), key.path.end());
  key.kept = current->keptAcrossScenes();
  // After the climb, current is the root. One missing from the list would get the list's size and
  // sort after the listed roots.
  key.root = static_cast<std::uint64_t>(std::find(roots.begin(), roots.end(), current->handle()) -
                                        roots.begin());
  return key;
}

template <class Control>
const Control* enabledOrNull(const Control* control) {
  return control && control->enabled() ? control : nullptr;
}

float toggleBoxInset(glm::vec2 size) {
  return size.y * (1.0f - kToggleBoxShare) * 0.5f;
}

// A text on a direct child of a toggle starts beside the toggle's box; one
// of a dropdown ends before its arrow (sides swapped right to left).
RectTransform::Rect besideControlParts(const SceneObject& object, RectTransform::Rect rect,
                                       glm::vec2 screen) {
  const SceneObject* parent = object.parent().get();
  if (!parent) return rect;
  const Toggle* toggle = enabledOrNull(parent->getComponent<Toggle>().get());
  const Dropdown* dropdown = enabledOrNull(parent->getComponent<Dropdown>().get());
  if (!toggle && !dropdown) return rect;
  const RectTransform::Rect outer = screenRectOf(*parent, screen);
  const glm::vec2 size = outer.max - outer.min;
  // The side comes from the parent's direction, because the parent's box or arrow is what the text
  // must clear.
  const bool fromRight = laidOutRightToLeft(*parent);
  if (toggle) {
    // The box with its inset on both sides: for a height of 40, 8 + 24 + 8 = 40. The text's edge
    // moves only if it would overlap that strip.
    const float beside = toggleBoxInset(size) * 2.0f + size.y * kToggleBoxShare;
    if (fromRight) {
      rect.max.x = std::min(rect.max.x, outer.max.x - beside);
    } else {
      rect.min.x = std::max(rect.min.x, outer.min.x + beside);
    }
  } else {
    // The arrow and a gap of a quarter height on each side: for a height of 40, 20 + 10 + 10 = 40.
    const float beside = size.y * (kDropdownArrowShare + 0.5f);
    if (fromRight) {
      rect.min.x = std::max(rect.min.x, outer.min.x + beside);
    } else {
      rect.max.x = std::min(rect.max.x, outer.max.x - beside);
    }
  }
  return rect;
}

// Absent controls do not count; with several on one object, a single one that is not interactable
// dims the whole object.
bool interactable(const Button* button, const Toggle* toggle, const Slider* slider,
                  const Dropdown* dropdown) {
  return (!button || button->interactable) && (!toggle || toggle->interactable) &&
         (!slider || slider->interactable) && (!dropdown || dropdown->interactable);
}

ControlLook lookOf(const SceneObject& object, const Button* button, const Toggle* toggle,
                   const Slider* slider, const Dropdown* dropdown,
                   const std::vector<const SceneObject*>& held) {
  if (!button && !toggle && !slider && !dropdown) return ControlLook::Normal;
  if (!interactable(button, toggle, slider, dropdown)) return ControlLook::Disabled;
  // Only buttons and toggles show a press; a held slider or dropdown keeps its normal look.
  const bool pressed =
      (button || toggle) && std::find(held.begin(), held.end(), &object) != held.end();
  return pressed ? ControlLook::Pressed : ControlLook::Normal;
}

}  // namespace

glm::vec4 lookedColor(glm::vec4 color, ControlLook look) {
  switch (look) {
    case ControlLook::Normal:
      return color;
    case ControlLook::Pressed:
      return glm::vec4(glm::vec3(color) * kPressedShade, color.a);
    case ControlLook::Disabled:
      // Opaque white becomes 0.75 grey at half opacity.
      return glm::vec4(glm::mix(glm::vec3(color), glm::vec3(kDisabledGrey), 0.5f),
                       color.a * kDisabledAlpha);
  }
  return color;
}

std::vector<InterfaceItem> layOutInterface(const Runtime& runtime, glm::vec2 screen,
                                           const std::vector<glm::vec2>& heldPoints) {
  // Inactive roots are listed too; shown holds only objects active in the hierarchy.
  std::vector<ObjectHandle> roots;
  std::vector<const SceneObject*> shown;
  runtime.forEachObject([&](SceneObject& object) {
    if (!object.parent()) roots.push_back(object.handle());
    if (object.activeInHierarchy()) shown.push_back(&object);
    return true;
  });
  // The controls a held pointer is on: the ones a tap there would reach.
  std::vector<const SceneObject*> held;
  for (const glm::vec2 point : heldPoints) {
    if (const SceneObject* control = controlAt(runtime, point, screen).get()) {
      held.push_back(control);
    }
  }

  std::vector<std::pair<DrawKey, InterfaceItem>> items;
  for (const SceneObject* object : shown) {
    const Image* image = object->getComponent<Image>().get();
    const Text* text = object->getComponent<Text>().get();
    const Button* button = enabledOrNull(object->getComponent<Button>().get());
    const Toggle* toggle = enabledOrNull(object->getComponent<Toggle>().get());
    const Slider* slider = enabledOrNull(object->getComponent<Slider>().get());
    const Dropdown* dropdown = enabledOrNull(object->getComponent<Dropdown>().get());
    const bool drawsImage = image && image->enabled();
    // Tests that there is no Image at all: a disabled one still keeps the grey button from being
    // drawn.
    const bool drawsButton = !image && button;
    const bool drawsText = text && text->enabled() && !text->text.empty();
    if (!drawsImage && !drawsButton && !drawsText && !toggle && !slider && !dropdown) continue;

    RectTransform::Rect rect = screenRectOf(*object, screen);
    // The narrowed rectangle serves everything this object draws, not just its text.
    if (drawsText) rect = besideControlParts(*object, rect, screen);
    const glm::vec2 size = rect.max - rect.min;
    // Narrowing may have left no width. Written as a negated test so that a NaN size is skipped as
    // well.
    if (!(size.x > 0.0f && size.y > 0.0f)) continue;
    const bool fromRight = laidOutRightToLeft(*object);
    const auto itemAt = [&](glm::vec2 min, glm::vec2 extent) {
      InterfaceItem item;
      // The top edge is min.y + extent.y in upward coordinates: on a screen 600 high, a box from
      // 100 to 140 gets the top 460.
      item.topLeft = glm::vec2(min.x, screen.y - (min.y + extent.y));
      item.size = extent;
      item.object = object->handle();
      item.mirrored = fromRight;
      return item;
    };
    const ControlLook look = lookOf(*object, button, toggle, slider, dropdown, held);
    DrawKey key = keyOf(*object, roots);
    if (drawsImage || drawsButton) {
      InterfaceItem item = itemAt(rect.min, size);
      item.color = lookedColor(
          drawsImage ? glm::vec4(glm::vec3(image->color), image->visibleAlpha()) : kBareButtonColor,
          look);
      if (drawsImage) {
        item.sprite = image->picture;
        item.preserveAspect = image->preserveAspect;
      }
      // Drops only the picture; the control parts and the text below are still laid out.
      if (item.color.a > 0.0f) items.emplace_back(key, std::move(item));
    }
    const auto part = [&](int slot, glm::vec2 min, glm::vec2 extent, glm::vec4 color,
                          std::string_view sprite) {
      InterfaceItem item = itemAt(min, extent);
      item.color = lookedColor(color, look);
      item.sprite = std::string(sprite);
      DrawKey partKey = key;
      partKey.slot = slot;
      items.emplace_back(std::move(partKey), std::move(item));
    };
    // Without a drawn image the slider gets a grey track, in the slot the picture would have had.
    if (slider && !drawsImage) part(0, rect.min, size, kBareButtonColor, "");
    if (slider) {
      // The fill from the left edge to the value over the middle of the
      // track, and the handle centred at the value.
      const float span = slider->maxValue - slider->minValue;
      // An empty or reversed range counts as 0, which avoids a division by zero: there is no fill
      // and the handle stands at the starting end.
      const float fraction =
          span > 0.0f ? std::clamp((slider->value - slider->minValue) / span, 0.0f, 1.0f) : 0.0f;
      const float inset = size.y * kSliderFillInset;
      // Right to left, from the right end.
      const float fillWidth = (size.x - 2.0f * inset) * fraction;
      const float fillLeft = fromRight ? rect.max.x - inset - fillWidth : rect.min.x + inset;
      if (fillWidth > 0.0f) {
        part(1, glm::vec2(fillLeft, rect.min.y + inset), glm::vec2(fillWidth, size.y - 2.0f * inset),
             kSliderFillColor, "");
      }
      const float handle = size.y;
      // The moving end of the fill: its left edge when laid out right to left, otherwise its right
      // edge. At either end of the range the handle reaches past the rectangle by a fifth of the
      // height.
      const float centre = fromRight ? fillLeft : rect.min.x + inset + fillWidth;
      part(2, glm::vec2(centre - handle * 0.5f, rect.min.y), glm::vec2(handle), kPartColor,
           kSliderHandle);
    }
    if (toggle) {
      const float side = size.y * kToggleBoxShare;
      const float boxLeft =
          fromRight ? rect.max.x - toggleBoxInset(size) - side : rect.min.x + toggleBoxInset(size);
      const glm::vec2 boxMin(boxLeft, rect.min.y + (size.y - side) * 0.5f);
      part(1, boxMin, glm::vec2(side), kPartColor, "");
      // The check covers the same square as the box; its higher slot puts it on top.
      if (toggle->isOn) part(2, boxMin, glm::vec2(side), kCheckColor, kToggleCheck);
    }
    if (dropdown) {
      const float side = size.y * kDropdownArrowShare;
      const float arrowLeft =
          fromRight ? rect.min.x + size.y * 0.25f : rect.max.x - side - size.y * 0.25f;
      part(1, glm::vec2(arrowLeft, rect.min.y + (size.y - side) * 0.5f), glm::vec2(side),
           kPartColor, kDropdownArrow);
    }
    if (drawsText && text->color.a > 0.0f) {
      // A text on its own object's picture (a counter on its chip) keeps
      // off the picture's sides.
      const float margin = drawsImage ? std::min(kChipMargin, size.y * 0.25f) : 0.0f;
      InterfaceItem item = itemAt(rect.min + glm::vec2(margin, 0.0f),
                                  size - glm::vec2(2.0f * margin, 0.0f));
      item.kind = InterfaceItem::Kind::Text;
      // The control's look is not applied, so a text on a pressed or dimmed control keeps its own
      // colour.
      item.color = text->color;
      item.centred = text->centred;
      item.text = text->text;
      key.slot = kTextSlot;
      // The key is moved away here, and part() reads it by reference, so control parts have to be
      // added before this point.
      items.emplace_back(std::move(key), std::move(item));
    }
  }
  // Keys can be equal, as when one object has both a toggle and a dropdown with parts in slot 1; a
  // stable sort keeps those in the order they were added.
  std::stable_sort(items.begin(), items.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<InterfaceItem> ordered;
  ordered.reserve(items.size());
  for (auto& [key, item] : items) ordered.push_back(std::move(item));
  return ordered;
}

}  // namespace tervanel
