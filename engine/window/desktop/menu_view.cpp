#include "engine/window/desktop/menu_view.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <string>

#include "engine/core/runtime/runtime.h"
#include "engine/interface/ui/interface_hit.h"
#include "engine/interface/ui/menu_screen.h"
#include "game/platform/registry.h"
#include "game/platform/scene_object.h"
#include "game/platform/widgets.h"

namespace tervanel {

namespace {

// The camera's mount, read through the kind's registered field: the camera
// is a component of the game, which the engine does not include.
ObjectHandle mountOf(const Runtime& runtime, const Component& camera) {
  const KindInfo* kind = runtime.registry().find("MenuCamControl");
  const FieldInfo* field = kind ? kind->findField("currentMount") : nullptr;
  if (!field || field->type != FieldType::Object) return {};
  return std::get<ObjectHandle>(field->read(camera));
}

const SceneObject& rootOf(const SceneObject& object) {
  const SceneObject* current = &object;
  while (const SceneObject* parent = current->parent().get()) current = parent;
  return *current;
}

// A screen's place in its canvas, in screen widths from the canvas's own
// place: 0 for the canvas itself.
float slotOf(const SceneObject& screenObject, glm::vec2 screen) {
  const RectTransform::Rect own = screenRectOf(screenObject, screen);
  const RectTransform::Rect root = screenRectOf(rootOf(screenObject), screen);
  const float width = root.max.x - root.min.x;
  if (!(width > 0.0f)) return 0.0f;
  // To a 1/1024 of a screen: the rounding of a moved canvas's rectangles
  // does not move the screen's place, and whole slots stay whole.
  return std::round((own.min.x - root.min.x) / width * 1024.0f) / 1024.0f;
}

// The slot of the shown screen seen from `mount`, if one is.
std::optional<float> slotOfMount(const Runtime& runtime, ObjectHandle mount, glm::vec2 screen) {
  std::optional<float> slot;
  if (!mount) return slot;
  runtime.forEachObject([&](SceneObject& object) {
    if (!object.activeInHierarchy()) return true;
    const MenuScreen* menuScreen = object.getComponent<MenuScreen>().get();
    if (!menuScreen || !menuScreen->enabled() || !(menuScreen->mount == mount)) return true;
    slot = slotOf(object, screen);
    return false;
  });
  return slot;
}

bool anyMenuScreen(const Runtime& runtime) {
  bool found = false;
  runtime.forEachObject([&](SceneObject& object) {
    found = object.activeInHierarchy() && object.getComponent<MenuScreen>();
    return !found;
  });
  return found;
}

}  // namespace

ComponentHandle MenuView::menuCamera(const Runtime& runtime) {
  const std::string scene = runtime.activeSceneName();
  if (scene != searchedIn_ || (foundCamera_ && !foundCamera_.get())) {
    foundCamera_ = runtime.findFirstComponentByKindName("MenuCamControl", true);
    searchedIn_ = scene;
  }
  const Component* camera = foundCamera_.get();
  const bool shown = camera && camera->enabled() && camera->sceneObject().activeInHierarchy();
  return shown ? foundCamera_ : ComponentHandle{};
}

void MenuView::follow(Runtime& runtime, glm::vec2 screen) {
  const ComponentHandle camera = menuCamera(runtime);
  const Component* cameraComponent = camera.get();
  if (!cameraComponent || !anyMenuScreen(runtime)) {
    forget();
    return;
  }
  const ObjectHandle mount = mountOf(runtime, *cameraComponent);
  const glm::vec3 cameraAt = cameraComponent->sceneObject().worldPosition();
  const std::optional<float> target = slotOfMount(runtime, mount, screen);
  if (!(camera_ == camera)) {
    // A menu shown afresh: on its mount's screen from the start.
    forget();
    camera_ = camera;
    mount_ = mount;
    shown_ = from_ = to_ = target.value_or(0.0f);
    startDistance_ = 0.0f;
  } else if (!(mount_ == mount)) {
    // Off to another mount: the slide starts from where the view stands, and
    // the glide from where the camera stood before this frame moved it.
    mount_ = mount;
    from_ = shown_;
    to_ = target.value_or(shown_);
    startDistance_ = mount ? glm::length(mount->worldPosition() - cameraBefore_) : 0.0f;
  } else if (target) {
    to_ = *target;
  }
  float progress = 1.0f;
  if (mount && startDistance_ > 0.0f) {
    const float remaining = glm::length(mount->worldPosition() - cameraAt);
    progress = std::clamp(1.0f - remaining / startDistance_, 0.0f, 1.0f);
    if (progress >= kSettled) progress = 1.0f;
  }
  shown_ = progress >= 1.0f ? to_ : from_ + (to_ - from_) * progress;
  cameraBefore_ = cameraAt;
  place(runtime, shown_);
}

std::vector<ViewerModel> MenuView::models(const Runtime& runtime, glm::vec2 screen) const {
  if (!camera_) return {};
  return viewerModels(runtime, screen);
}

std::optional<float> MenuView::shownSlot() const {
  if (!camera_) return std::nullopt;
  return shown_;
}

void MenuView::place(Runtime& runtime, float slot) {
  runtime.forEachObject([&](SceneObject& object) {
    if (object.parent() || object.keptAcrossScenes()) return true;
    RectTransform* rect = object.getComponent<RectTransform>().get();
    if (!rect) return true;
    auto known = std::find_if(authored_.begin(), authored_.end(),
                              [&](const auto& entry) { return entry.first == object.handle(); });
    if (known == authored_.end()) {
      authored_.emplace_back(object.handle(), glm::vec2(rect->anchorMin.x, rect->anchorMax.x));
      known = authored_.end() - 1;
    }
    rect->anchorMin.x = known->second.x - slot;
    rect->anchorMax.x = known->second.y - slot;
    return true;
  });
}

void MenuView::forget() {
  // Roots still loaded go back to where they were authored.
  for (const auto& [handle, anchors] : authored_) {
    SceneObject* object = handle.get();
    RectTransform* rect = object ? object->getComponent<RectTransform>().get() : nullptr;
    if (!rect) continue;
    rect->anchorMin.x = anchors.x;
    rect->anchorMax.x = anchors.y;
  }
  authored_.clear();
  camera_ = {};
  mount_ = {};
  shown_ = from_ = to_ = startDistance_ = 0.0f;
  cameraBefore_ = glm::vec3(0.0f);
}

}  // namespace tervanel
