/*
 * Gives renderers their materials and world-space bounds, and animates a flame by rewriting the
 * bounds of the renderer beside it. Materials come in two tiers: one shared object per name, kept
 * by the world, and private copies that a renderer makes on the first call to materials().
 * FireEffect remembers the renderer's box in onStart and derives each frame's box from that, so
 * bounds() picks up the flicker without knowing about it.
 */
#include "game/platform/renderer.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>
#include <memory>

#include "engine/register_kits.h"
#include "engine/world/render/renderer.h"
#include "game/platform/log.h"
#include "game/platform/noise.h"
#include "game/platform/registry.h"
#include "game/platform/scene_object.h"
#include "game/platform/world.h"

namespace tervanel {

namespace {

// The materials of one run, one per name.
struct SharedMaterials {
  std::map<std::string, Material, std::less<>> byName;

  // A known name returns the existing material and a new one is built from its name. Map nodes do
  // not move, so pointers handed out earlier stay valid as names are added.
  Material& named(const std::string& name) { return byName.try_emplace(name, name).first->second; }
};

}  // namespace

bool Material::hasColor(std::string_view property) const {
  return colors_.find(property) != colors_.end();
}

// An unset property reads as all zeros, the same as one set to zero; hasColor tells the two apart.
glm::vec4 Material::color(std::string_view property) const {
  const auto it = colors_.find(property);
  return it == colors_.end() ? glm::vec4(0.0f) : it->second;
}

void Material::setColor(std::string_view property, glm::vec4 value) {
  colors_.insert_or_assign(std::string(property), value);
}

bool Renderer::active() const {
  return enabled() && sceneObject().activeInHierarchy();
}

Bounds Renderer::bounds() const {
  const glm::mat4 matrix = sceneObject().worldMatrix();
  const glm::mat3 linear(matrix);
  // The world box around the turned and scaled local box: each world axis
  // takes the absolute reach of every local half-size along it.
  glm::mat3 reach;
  // A local size of (2, 1, 4) turned 90 degrees about y gives a world size of (4, 1, 2). Without
  // the absolute values, opposite signs would cancel and shrink the box.
  for (int column = 0; column < 3; ++column) {
    for (int row = 0; row < 3; ++row) reach[column][row] = std::fabs(linear[column][row]);
  }
  Bounds box;
  box.center = glm::vec3(matrix * glm::vec4(boundsCenter, 1.0f));
  box.size = reach * glm::abs(boundsSize);
  return box;
}

std::vector<Material*> Renderer::sharedMaterials() const {
  SharedMaterials& shared = world().shared<SharedMaterials>();
  std::vector<Material*> result;
  result.reserve(materialNames.size());
  for (const std::string& name : materialNames) result.push_back(&shared.named(name));
  return result;
}

// The flag, not an empty list, marks the copy as done. Names changed after the first call
// therefore no longer affect the list, and edits made through the reference persist.
std::vector<Material>& Renderer::materials() {
  if (!copied_) {
    copied_ = true;
    for (const Material* shared : sharedMaterials()) copies_.push_back(*shared);
  }
  return copies_;
}

void FireEffect::onStart() {
  renderer_ = sceneObject().getComponent<Renderer>();
  if (!renderer_) {
    world().log().error("The FireEffect on " + sceneObject().name() +
                        " has no Renderer on its object: it stays still.");
    // With renderer_ left empty, onFrame returns at once, so the unset start box is never applied.
    return;
  }
  baseCenter_ = renderer_->boundsCenter;
  baseSize_ = renderer_->boundsSize;
}

void FireEffect::onFrame() {
  Renderer* renderer = renderer_.get();
  if (!renderer) return;
  const float at = static_cast<float>(world().gameTime()) * speed;
  // Two rows of noise: the flame's height and its width move apart.
  const float tall = 2.0f * perlinNoise(seed, at) - 1.0f;
  const float wide = 2.0f * perlinNoise(seed + 0.5f, at + 0.5f) - 1.0f;
  const glm::vec3 grow(1.0f + flicker * wide, 1.0f + flicker * tall, 1.0f + flicker * wide);
  // Scaling the start size, not the current one, keeps the changes from compounding: with flicker
  // 0.3 each factor stays within 0.7 to 1.3.
  renderer->boundsSize = baseSize_ * grow;
  renderer->boundsCenter = baseCenter_;
  // Half the added height lifts the centre so the bottom stays put: growing from 2 to 2.6 raises
  // it by 0.3.
  renderer->boundsCenter.y += 0.5f * (renderer->boundsSize.y - baseSize_.y);
}

void registerRenderers(Registry& registry) {
  registry.kind<Renderer>("Renderer")
      .field("materials", &Renderer::materialNames)
      .field("boundsCenter", &Renderer::boundsCenter)
      .field("boundsSize", &Renderer::boundsSize);
  registry.kind<FireEffect>("FireEffect")
      .field("flicker", &FireEffect::flicker)
      .field("speed", &FireEffect::speed)
      .field("seed", &FireEffect::seed);
}

}  // namespace tervanel
