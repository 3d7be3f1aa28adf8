#pragma once
// The character kit as the game uses it: the hero's controller, the hero's
// input with its heads-up display, the hero's melee input, and the health
// component of enemies and animals. The engine provides headless stand-ins
// of these kinds.

#include <string>

#include "game/platform/component.h"
#include "game/platform/scene_event.h"

namespace tervanel {

class Collider;
class Registry;

// The hero's controller. Health is a real number in 0 … maximum.
class HeroController : public Component {
 public:
  float startingHealth = 100.0f;  // authored
  int maxHealth = 100;            // authored; writable at run time
  SceneEvent onHealthChanged;     // scenes bind it to the health bar

  float CurrentHealth() const { return health_; }
  int MaxHealth() const { return maxHealth; }
  void SetMaxHealth(int value) { maxHealth = value; }
  // Sets the current health to `value`, limited to 0 … maximum.
  void ChangeHealth(float value);
  bool IsDead() const { return health_ <= 0.0f; }

  void Damage(float amount) { ChangeHealth(health_ - amount); }
  void Heal(float amount) { ChangeHealth(health_ + amount); }

 protected:
  void onLoad() override;

 private:
  float health_ = 100.0f;
};

// Shows a short text for a few seconds of game time.
class HudDisplay : public Component {
 public:
  float showSeconds = 2.0f;  // authored

  void ShowText(const std::string& text);
  // The text on screen, or empty once it has timed out.
  const std::string& shownText() const { return text_; }

 protected:
  void onFrame() override;

 private:
  std::string text_;
  float remaining_ = 0.0f;
};

// The hero's input component; it owns the heads-up display.
class HeroInput : public Component {
 public:
  Ref<HudDisplay> hud;  // authored
};

// Health of an enemy or animal, with hit and death events.
class HealthComponent : public Component {
 public:
  float startingHealth = 100.0f;  // authored
  int maxHealth = 100;            // authored
  SceneEvent onHit;
  SceneEvent onDeath;

  float CurrentHealth() const { return health_; }
  int MaxHealth() const { return maxHealth; }
  bool IsDead() const { return health_ <= 0.0f; }
  // Lowers health by `amount` (limited at 0), raises onHit, and onDeath once
  // when health reaches 0.
  void Damage(float amount);
  void Kill() { Damage(health_); }

 protected:
  void onLoad() override;

 private:
  float health_ = 100.0f;
  bool deathRaised_ = false;
};

// The hero's melee-attack input. Each attack, weak or strong, first has the
// game's enemy focus on the same object turn the hero (the component of kind
// "DusmanaBak", found at start, whose operation "DusmanaBaksin" it calls by
// name), then plays the attack's clip on the object's Animation when a clip
// is named, and opens the strike collider, if one is set, for strikeSeconds
// of game time. Every attack opens the strike anew, so each can hit once.
// The strike collider is closed at start. Reported on the timeline as
// "melee Hero weak attack" / "... strong attack".
class MeleeInput : public Component {
 public:
  std::string weakAttackClip;    // authored; empty plays no clip
  std::string strongAttackClip;  // authored; empty plays no clip
  Ref<Collider> strikeCollider;  // authored, may be empty
  float strikeSeconds = 0.3f;    // authored, above 0

  void WeakAttack() { attack("weak", weakAttackClip); }
  void StrongAttack() { attack("strong", strongAttackClip); }
  // Closes the strike collider (scheduled by an attack).
  void EndStrike();

  // The enemy focus the attacks call, or empty when the object has none.
  ComponentHandle focus() const { return focus_; }

 protected:
  void onStart() override;

 private:
  void attack(const char* kind, const std::string& clip);

  ComponentHandle focus_;
};

void registerCharacterKit(Registry& registry);
void registerMeleeInput(Registry& registry);

}  // namespace tervanel
