/*
 * Turns two input axes into motion of a physics body at each physics step. Pulling goes through
 * the body's velocity, while turning writes the object's pose directly, so a wagon without a body
 * can still turn. Start must run first, as it finds the body and fills in an empty pivot.
 */
#include "game/world/pull_wagons.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/trigonometric.hpp>
#include <glm/vec3.hpp>

#include "game/platform/physics.h"
#include "game/platform/registry.h"
#include "game/platform/scene_object.h"
#include "game/platform/virtual_input.h"
#include "game/platform/world.h"

namespace tervanel {

namespace {

constexpr glm::vec3 kForward{0.0f, 0.0f, 1.0f};
constexpr glm::vec3 kWorldUp{0.0f, 1.0f, 0.0f};

}  // namespace

void PullWagons::onStart() {
  rigidBody = sceneObject().getComponent<RigidBody>();
  if (!rotationPivot) rotationPivot = object();
}

void PullWagons::onPhysicsStep() {
  const VirtualInput& input = world().input();
  const float v = input.GetAxis("Vertical");
  const float h = input.GetAxis("Horizontal");
  // Pulling comes first, so this step's velocity follows the heading from before its turn.
  pull(v);
  turn(h);
}

void PullWagons::pull(float input) {
  RigidBody* body = rigidBody.get();
  if (!body) return;
  const glm::vec3 f = sceneObject().worldRotation() * kForward;
  const float speed = pullSpeed * input;
  // The vertical speed is passed back unchanged, so falling carries on while the wagon is pulled.
  body->setVelocity({f.x * speed, body->velocity().y, f.z * speed});
}

void PullWagons::turn(float input) {
  const float degrees = input * turnStep;
  // No turn leaves the transform untouched, so a resting body is not moved by rounding.
  if (degrees == 0.0f) return;
  // A pivot removed since start is an empty reference: no turn.
  const SceneObject* pivot = rotationPivot.get();
  if (!pivot) return;
  SceneObject& self = sceneObject();
  const glm::quat spin = glm::angleAxis(glm::radians(degrees), kWorldUp);
  const glm::vec3 centre = pivot->worldPosition();
  // The offset from the pivot is turned along with the heading: 2 units along +z becomes 2 along
  // +x after 90 degrees. When the object is its own pivot the offset is zero and it turns on the
  // spot.
  self.setWorldPose(centre + spin * (self.worldPosition() - centre), spin * self.worldRotation());
}

void registerPullWagons(Registry& registry) {
  registry.kind<PullWagons>("PullWagons")
      .field("rotationPivot", &PullWagons::rotationPivot)
      .field("Pullforce", &PullWagons::pullSpeed)
      .field("RotationA", &PullWagons::turnStep);
}

}  // namespace tervanel
