#pragma once
// The hero's melee input: weak and strong swings at the enemies in front.

#include <string>

#include "game/platform/component.h"
#include "game/platform/handles.h"
#include "game/platform/physics.h"

namespace tervanel {

// The hero's melee-attack input. Each attack, weak or strong, first has the
// game's enemy focus on the same object turn the hero (the component of kind
// "DusmanaBak", found at start, whose operation "DusmanaBaksin" it calls by
// name), then plays the attack's clip on the object's Animation when a clip
// is named, and winds up: after its wind-up the swing strikes, once. The
// strike hurts, through its HealthComponent, every shown enemy (tagged
// "Enemy") within `reach` of the hero and within the arc of `arcDegrees`
// centred on the hero's facing at that moment; a strong swing hits harder
// and winds up longer. An attack during another's wind-up replaces it. The
// strike also opens the strike collider, if one is set, for strikeSeconds
// (closed at start). A dead hero does not swing. Reported on the timeline as
// "melee Hero weak attack" and "melee Hero weak strike: 2 hit".
class MeleeInput : public Component {
 public:
  std::string weakAttackClip;        // authored; empty plays no clip
  std::string strongAttackClip;      // authored; empty plays no clip
  float weakDamage = 10.0f;          // authored
  float strongDamage = 25.0f;        // authored
  float weakWindupSeconds = 0.25f;   // authored: game time from the attack to its strike
  float strongWindupSeconds = 0.5f;  // authored
  float reach = 2.0f;                // authored, m from the hero's feet to the enemy's
  float arcDegrees = 120.0f;         // authored: the whole width of the arc in front
  Ref<Collider> strikeCollider;      // authored, may be empty
  float strikeSeconds = 0.3f;        // authored, above 0

  void WeakAttack() { attack(false); }
  void StrongAttack() { attack(true); }
  // The pending swing strikes now (scheduled by an attack).
  void Strike();
  // Closes the strike collider (scheduled by a strike).
  void EndStrike();

  // The enemy focus the attacks call, or empty when the object has none.
  ComponentHandle focus() const { return focus_; }
  bool swinging() const { return isScheduled("Strike"); }

 protected:
  void onStart() override;

 private:
  void attack(bool strong);
  bool inArc(const SceneObject& enemy) const;
  void openStrikeCollider();

  ComponentHandle focus_;
  bool strongSwing_ = false;
};

}  // namespace tervanel
