#pragma once
// The character kit as the game uses it: the hero's controller, the hero's
// input with its heads-up display, the health component of enemies and
// animals, and the patrol controller of computer-driven characters. The engine provides headless
// stand-ins of these kinds.

#include <string>
#include <vector>

#include "game/platform/component.h"
#include "game/platform/scene_event.h"

namespace tervanel {

class Collider;
class NavigationAgent;

// The hero's controller. Health is a real number in 0 … maximum.
class HeroController : public Component {
 public:
  float startingHealth = 100.0f;  // authored
  int maxHealth = 100;            // authored; writable at run time
  SceneEvent onHealthChanged;     // scenes bind it to the health bar

  virtual float CurrentHealth() const = 0;
  int MaxHealth() const { return maxHealth; }
  void SetMaxHealth(int value) { maxHealth = value; }
  // Sets the current health to `value`, limited to 0 … maximum.
  virtual void ChangeHealth(float value) = 0;
  bool IsDead() const { return CurrentHealth() <= 0.0f; }

  void Damage(float amount) { ChangeHealth(CurrentHealth() - amount); }
  void Heal(float amount) { ChangeHealth(CurrentHealth() + amount); }
};

// Shows a short text for a few seconds of game time.
class HudDisplay : public Component {
 public:
  float showSeconds = 2.0f;  // authored

  virtual void ShowText(const std::string& text) = 0;
  // The text on screen, or empty once it has timed out.
  virtual const std::string& shownText() const = 0;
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

  virtual float CurrentHealth() const = 0;
  int MaxHealth() const { return maxHealth; }
  bool IsDead() const { return CurrentHealth() <= 0.0f; }
  // Lowers health by `amount` (limited at 0), raises onHit, and onDeath once
  // when health reaches 0.
  virtual void Damage(float amount) = 0;
  void Kill() { Damage(CurrentHealth()); }
};

// A computer-driven character walking an authored patrol route with the
// NavigationAgent on its own object: from waypoint to waypoint in order, and
// from the last back to the first, at its patrol speed (which it gives the
// agent as its speed). The walk begins at the first waypoint.
class NpcController : public Component {
 public:
  std::vector<ObjectHandle> waypoints;  // authored: the route; empty entries are skipped
  float patrolSpeed = 2.0f;             // authored: m/s; 0 halts the character on its route

  float PatrolSpeed() const { return patrolSpeed; }
  // A positive speed walks on along the route from where the character
  // stands; 0 halts it there, keeping its place on the route. A negative or
  // non-finite speed halts it and writes one error line.
  void SetPatrolSpeed(float speed);
  // The index in `waypoints` being walked to; -1 until the walk begins (for
  // ever on a route without waypoints).
  int currentWaypoint() const { return current_; }

 protected:
  void onStart() override;
  void onFrame() override;

 private:
  NavigationAgent* findAgent();
  void applySpeed(NavigationAgent& agent);
  void headFor(NavigationAgent& agent, int index);
  // The next waypoint after `index` that still exists, wrapping round; -1 when none.
  int nextWaypoint(int index) const;

  Ref<NavigationAgent> agent_;
  int current_ = -1;
  bool headed_ = false;  // the agent took the destination of `current_`
  bool speedApplied_ = false;
  float appliedSpeed_ = 0.0f;
  bool reportedNoAgent_ = false;
};

}  // namespace tervanel
