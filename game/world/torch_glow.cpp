#include "game/world/torch_glow.h"

#include <glm/geometric.hpp>
#include <glm/vec4.hpp>
#include <string_view>
#include <vector>

#include "game/platform/light.h"
#include "game/platform/registry.h"
#include "game/platform/renderer.h"
#include "game/platform/scene_object.h"

namespace tervanel {

namespace {

constexpr std::string_view kFireObjectName = "fx_fire";
constexpr std::string_view kGlowMaterialPrefix = "mat_torch_01";
constexpr std::string_view kGlowProperty = "_EmissionColor";
// Each frame the light keeps 0.7 of its position and takes 0.3 of the flame's.
constexpr float kLightKeeps = 0.7f;
constexpr float kLightFollows = 0.3f;
constexpr float kGlowSizeDivisor = 3.0f;
constexpr float kGlowBase = 2.3f;

// The active components of kind T in the hierarchy of `root` (the object
// itself, then its active descendants depth first, each object's components
// in order), until `visit` returns false.
template <class T, class Visit>
void visitActiveInHierarchy(const SceneObject& root, Visit visit) {
  std::vector<const SceneObject*> pending{&root};
  while (!pending.empty()) {
    const SceneObject* object = pending.back();
    pending.pop_back();
    if (!object->activeInHierarchy()) continue;
    for (const ComponentHandle& handle : object->components()) {
      T* found = dynamic_cast<T*>(handle.get());
      if (found && found->active() && !visit(Ref<T>(handle))) return;
    }
    const std::vector<ObjectHandle>& children = object->children();
    for (auto child = children.rbegin(); child != children.rend(); ++child) {
      if (const SceneObject* next = child->get()) pending.push_back(next);
    }
  }
}

}  // namespace

Material* TorchGlow::OwnedMaterial::get() const {
  Renderer* owner = renderer.get();
  if (!owner) return nullptr;
  std::vector<Material>& copies = owner->materials();
  return index < copies.size() ? &copies[index] : nullptr;
}

void TorchGlow::onStart() {
  findFire();
  visitActiveInHierarchy<Light>(sceneObject(), [this](Ref<Light> light) {
    torchLight = light;
    return false;
  });
  if (torchLight && fire) baseIntensity = torchLight->intensity;
}

void TorchGlow::findFire() {
  visitActiveInHierarchy<Renderer>(sceneObject(), [this](Ref<Renderer> renderer) {
    if (renderer->sceneObject().name() == kFireObjectName) {
      fire = renderer;
      return false;
    }
    // The renderer's own copies, so that the glow shows on this torch only.
    std::vector<Material>& copies = renderer->materials();
    for (std::size_t i = 0; i < copies.size(); ++i) {
      if (copies[i].name().starts_with(kGlowMaterialPrefix))
        fireSource = OwnedMaterial{renderer, i};
    }
    return true;
  });
}

void TorchGlow::onFrame() {
  const Renderer* flame = fire.get();
  if (!flame) return;
  const Bounds box = flame->bounds();
  const float flameSize = glm::length(box.size);
  if (Light* light = torchLight.get()) {
    SceneObject& lamp = light->sceneObject();
    lamp.setWorldPosition(kLightKeeps * lamp.worldPosition() + kLightFollows * box.center);
    light->intensity = baseIntensity + flameSize;
  }
  if (Material* glow = fireSource.get()) {
    const float m = flameSize / kGlowSizeDivisor + kGlowBase;
    glow->setColor(kGlowProperty, glm::vec4(m));
  }
}

void registerTorchGlow(Registry& registry) {
  // Everything it uses is found at start; nothing is authored.
  registry.kind<TorchGlow>("twinkle");
}

}  // namespace tervanel
