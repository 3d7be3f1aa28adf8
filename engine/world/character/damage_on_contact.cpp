/*
 * Takes health from what this object touches. Triggers and collisions both lead to hit, which
 * filters by the shape of its own collider, then by the other's tag, and then climbs the parents
 * to the first health it finds.
 */
#include "engine/world/character/damage_on_contact.h"

#include "engine/world/physics/colliders.h"
#include "engine/register_kits.h"
#include "game/platform/character.h"
#include "game/platform/log.h"
#include "game/platform/physics.h"
#include "game/platform/registry.h"
#include "game/platform/scene_object.h"
#include "game/platform/world.h"

namespace tervanel {

void DamageOnContact::onLoad() {
  if (!colliderShape.empty() && !colliderShapeFromName(colliderShape)) {
    world().log().error("DamageOnContact on \"" + sceneObject().name() +
                        "\": unknown collider shape \"" + colliderShape +
                        "\" (expected \"Box\", \"Capsule\", \"Sphere\" or nothing); it deals no "
                        "damage.");
  }
}

void DamageOnContact::onTriggerEnter(ObjectHandle other) {
  hit(other);
}

void DamageOnContact::onCollisionEnter(ObjectHandle other) {
  hit(other);
}

void DamageOnContact::hit(ObjectHandle other) {
  if (!other) return;
  if (!colliderShape.empty()) {
    // The shape tested is that of this object's collider in the contact being reported, so hit
    // belongs inside the contact callbacks.
    const Ref<Collider> own = reportedContact(world()).own;
    if (!own || own->shapeKind() != colliderShapeFromName(colliderShape)) return;
  }
  // The tag is read from the touched object itself, so a limb without the tag is passed over even
  // when its body has it.
  if (!targetTag.empty() && other->tag() != targetTag) return;
  // A collider on a part of a body hurts the body.
  for (SceneObject* target = other.get(); target; target = target->parent().get()) {
    if (Ref<HealthComponent> health = target->getComponent<HealthComponent>()) {
      health->Damage(damage);
      // Stopping at the first health keeps one contact from hurting several ancestors.
      return;
    }
  }
}

void registerDamageOnContact(Registry& registry) {
  registry.kind<DamageOnContact>("DamageOnContact")
      .field("damage", &DamageOnContact::damage)
      .field("targetTag", &DamageOnContact::targetTag)
      .field("colliderShape", &DamageOnContact::colliderShape);
}

}  // namespace tervanel
