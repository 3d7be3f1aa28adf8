/*
 * Turns an attack into a report, a call to the enemy focus, an animation clip and a strike
 * collider that is enabled for a short time. The start looks up the focus once and closes the
 * collider; each attack opens it and schedules EndStrike, under its registered name, to close it
 * again.
 */
#include <sstream>
#include <string>
#include <typeindex>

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

// Gives the first component whose actual class is registered under `kind`. Handles that no longer
// resolve and unregistered classes are skipped; no match gives an empty handle.
ComponentHandle findByKindName(World& world, const SceneObject& object, std::string_view kind) {
  for (const ComponentHandle& handle : object.components()) {
    const Component* component = handle.get();
    if (!component) continue;
    const KindInfo* info = world.registry().find(std::type_index(typeid(*component)));
    if (info && info->name == kind) return handle;
  }
  return {};
}

}  // namespace

void MeleeInput::onStart() {
  focus_ = findByKindName(world(), sceneObject(), kFocusKind);
  // Written as a negation so that NaN is refused too.
  if (!(strikeSeconds > 0.0f)) {
    std::ostringstream seconds;
    seconds << strikeSeconds;
    world().log().error("MeleeInput on \"" + sceneObject().name() + "\": strikeSeconds is " +
                        seconds.str() + ", expected above 0; attacks open no strike.");
  }
  if (Collider* strike = strikeCollider.get()) strike->setEnabled(false);
}

void MeleeInput::attack(const char* kind, const std::string& clip) {
  world().report("melee " + sceneObject().name() + " " + kind + " attack");
  if (focus_) world().invoke(focus_, kFocusOperation);
  if (!clip.empty()) {
    if (Animation* animation = sceneObject().getComponent<Animation>().get()) animation->Play(clip);
  }
  Collider* strike = strikeCollider.get();
  // The report, the focus and the clip above happen even when no strike can be opened.
  if (!strike || !(strikeSeconds > 0.0f)) return;
  // Closed and opened again: a new contact with whatever the strike touches.
  strike->setEnabled(false);
  strike->setEnabled(true);
  // Drops the end of an earlier strike, which would cut this one short. With strikeSeconds 0.5 and
  // attacks at 0 and 0.3, the collider closes at 0.8 and not at 0.5.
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
      .field("strikeCollider", &MeleeInput::strikeCollider)
      .field("strikeSeconds", &MeleeInput::strikeSeconds)
      .operation("WeakAttack", &MeleeInput::WeakAttack)
      .operation("StrongAttack", &MeleeInput::StrongAttack)
      .operation("EndStrike", &MeleeInput::EndStrike);
}

}  // namespace tervanel
