/*
 * Turns an attack into one delayed strike. attack() stores the swing's strength in strongSwing_
 * and schedules Strike(), which damages the enemies that pass inArc() at that later moment and
 * then opens the strike collider until EndStrike() closes it. At most one strike and one closing
 * are pending at a time, because each step cancels its earlier schedule before setting a new one.
 */
#include "engine/world/character/melee_input.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <sstream>
#include <string>
#include <typeindex>

#include "engine/world/character/facing.h"
#include "engine/register_kits.h"
#include "game/platform/animation.h"
#include "game/platform/character.h"
#include "game/platform/log.h"
#include "game/platform/physics.h"
#include "game/platform/registry.h"
#include "game/platform/scene_object.h"
#include "game/platform/world.h"

namespace tervanel {

namespace {

// The game's enemy focus, reached by kind and operation name so that the kit
// does not depend on the game.
constexpr std::string_view kFocusKind = "DusmanaBak";
constexpr std::string_view kFocusOperation = "DusmanaBaksin";
constexpr float kPi = 3.14159265358979f;

ComponentHandle findByKindName(World& world, const SceneObject& object, std::string_view kind) {
  for (const ComponentHandle& handle : object.components()) {
    const Component* component = handle.get();
    if (!component) continue;
    // typeid on the dereferenced component gives its dynamic type, which is what the registry
    // lookup needs; the static type would be Component for all of them.
    const KindInfo* info = world.registry().find(std::type_index(typeid(*component)));
    if (info && info->name == kind) return handle;
  }
  return {};
}

// An object without a HeroController counts as alive, so it can still attack.
bool heroIsDead(const SceneObject& object) {
  const Ref<HeroController> hero = object.getComponent<HeroController>();
  return hero && hero->IsDead();
}

}  // namespace

void MeleeInput::onStart() {
  focus_ = findByKindName(world(), sceneObject(), kFocusKind);
  if (!(strikeSeconds > 0.0f)) {
    std::ostringstream seconds;
    seconds << strikeSeconds;
    world().log().error("MeleeInput on \"" + sceneObject().name() + "\": strikeSeconds is " +
                        seconds.str() + ", expected above 0; attacks open no strike.");
  }
  if (Collider* strike = strikeCollider.get()) strike->setEnabled(false);
}

void MeleeInput::attack(bool strong) {
  world().report("melee " + sceneObject().name() + (strong ? " strong" : " weak") + " attack");
  // The report and the focus call come before the death check, so they happen for a dead hero as
  // well; the clip and the strike do not.
  if (focus_) world().invoke(focus_, kFocusOperation);
  if (heroIsDead(sceneObject())) return;
  const std::string& clip = strong ? strongAttackClip : weakAttackClip;
  if (!clip.empty()) {
    if (Animation* animation = sceneObject().getComponent<Animation>().get()) animation->Play(clip);
  }
  // Both strengths share one flag and one schedule name. With the default wind-ups, a weak attack
  // at 0 s and a strong one at 0.1 s drop the strike due at 0.25 s and leave a single strong one
  // at 0.6 s.
  cancelSchedules("Strike");
  strongSwing_ = strong;
  const float windup = strong ? strongWindupSeconds : weakWindupSeconds;
  if (std::isfinite(windup) && windup > 0.0f) {
    schedule("Strike", windup);
  } else {
    Strike();
  }
}

bool MeleeInput::inArc(const SceneObject& enemy) const {
  const glm::vec3 from = sceneObject().worldPosition();
  const glm::vec3 offset = enemy.worldPosition() - from;
  // Reach is measured in three dimensions, height included, while the arc below is judged on the
  // ground plane only. The negated test also rejects a NaN distance.
  if (!(glm::length(offset) <= reach)) return false;
  const glm::vec3 flat(offset.x, 0.0f, offset.z);
  const float across = glm::length(flat);
  if (across < 1e-4f) return true;  // standing on the hero: in front whatever its facing
  glm::vec3 forward = kit::forwardOf(sceneObject());
  forward.y = 0.0f;
  // A hero facing straight up or down has no direction on the ground, and normalizing a zero
  // vector would give NaN.
  if (glm::length(forward) < 1e-6f) return false;
  const float cosine = glm::dot(flat / across, glm::normalize(forward));
  const float half = std::clamp(arcDegrees, 0.0f, 360.0f) * 0.5f * kPi / 180.0f;
  // A larger cosine means a smaller angle. For 120 degrees the half arc is 60, with cosine 0.5: an
  // enemy 45 degrees aside (0.71) is hit, one at 90 degrees (0) is not. The small margin keeps
  // rounding from dropping enemies exactly on the edge.
  return cosine >= std::cos(half) - 1e-6f;
}

void MeleeInput::Strike() {
  // Strike() is also a registered operation, so it can run ahead of its timer; cancelling stops
  // the same swing from landing again.
  cancelSchedules("Strike");
  // Checked again because the hero may have died during the wind-up.
  if (heroIsDead(sceneObject())) return;
  const float damage = strongSwing_ ? strongDamage : weakDamage;
  int hits = 0;
  // Each enemy once: the strike is one moment of the swing.
  for (const ObjectHandle& handle : world().findActiveObjectsWithTag("Enemy")) {
    SceneObject* enemy = handle.get();
    if (!enemy || !inArc(*enemy)) continue;
    // The tagged object may be a part of the enemy, with the health on an ancestor.
    SceneObject* body = kit::selfOrAncestorWith<HealthComponent>(enemy);
    HealthComponent* health = body ? body->getComponent<HealthComponent>().get() : nullptr;
    if (!health || health->IsDead()) continue;
    health->Damage(damage);
    ++hits;
  }
  world().report("melee " + sceneObject().name() + (strongSwing_ ? " strong" : " weak") +
                 " strike: " + std::to_string(hits) + " hit");
  openStrikeCollider();
}

void MeleeInput::openStrikeCollider() {
  Collider* strike = strikeCollider.get();
  if (!strike || !(strikeSeconds > 0.0f)) return;
  // Closed and opened again: a new contact with whatever the strike touches.
  strike->setEnabled(false);
  strike->setEnabled(true);
  // Without this, a strike 0.2 s after another would be closed by the first one's timer 0.1 s
  // later, instead of after its own 0.3 s.
  cancelSchedules("EndStrike");
  schedule("EndStrike", strikeSeconds);
}

void MeleeInput::EndStrike() {
  if (Collider* strike = strikeCollider.get()) strike->setEnabled(false);
}

void registerMeleeInput(Registry& registry) {
  registry.kind<MeleeInput>("MeleeInput")
      .field("weakAttackClip", &MeleeInput::weakAttackClip)
      .field("strongAttackClip", &MeleeInput::strongAttackClip)
      .field("weakDamage", &MeleeInput::weakDamage)
      .field("strongDamage", &MeleeInput::strongDamage)
      .field("weakWindupSeconds", &MeleeInput::weakWindupSeconds)
      .field("strongWindupSeconds", &MeleeInput::strongWindupSeconds)
      .field("reach", &MeleeInput::reach)
      .field("arcDegrees", &MeleeInput::arcDegrees)
      .field("strikeCollider", &MeleeInput::strikeCollider)
      .field("strikeSeconds", &MeleeInput::strikeSeconds)
      .operation("WeakAttack", &MeleeInput::WeakAttack)
      .operation("StrongAttack", &MeleeInput::StrongAttack)
      .operation("Strike", &MeleeInput::Strike)
      .operation("EndStrike", &MeleeInput::EndStrike);
}

}  // namespace tervanel
