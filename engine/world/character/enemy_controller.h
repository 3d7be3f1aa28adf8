#pragma once
// A foe of the hero: an object tagged "Enemy" with a HealthComponent and a
// NavigationAgent. It stands (or walks back to where it started) until the
// hero comes within sightRadius, then chases the hero over the navigation
// mesh; within reach it winds up and strikes, through the hero's
// ChangeHealth, every strikeSeconds. It gives up once the hero is beyond
// loseRadius or dead. When its health runs out it stops, plays its death
// clip and switches its colliders off. Clips are played on the object's
// Animation when it holds them. Its agent is switched off while it stands
// (idle, dead), so that standing foes cost the crowd nothing. Changes of state are reported on the
// timeline ("enemy Enemy1 chases", "... strikes 5", "... dies").

#include <glm/vec3.hpp>
#include <string>

#include "game/platform/component.h"
#include "game/platform/handles.h"

namespace tervanel {

class Animation;
class HealthComponent;
class HeroController;
class NavigationAgent;
class Registry;

class EnemyController : public Component {
 public:
  enum class State { Idle, Chase, Strike, Return, Dead };

  float sightRadius = 10.0f;    // authored, m
  float loseRadius = 20.0f;     // authored, m; at least sightRadius
  float reach = 1.6f;           // authored, m
  float damage = 5.0f;          // authored, per strike
  float windupSeconds = 0.4f;   // authored: in reach, this long before the first strike
  float strikeSeconds = 1.5f;   // authored: between two strikes
  float repathDistance = 0.5f;  // authored: the hero moved this far: a new path
  float repathShare = 0.25f;    // authored: or this share of the distance to it, if more
  bool returnHome = true;       // authored: walks back when it gives up; else stays
  float lookSeconds = 0.2f;     // authored: standing, it looks for the hero this often
  std::string runClip;          // authored clip names; empty plays none
  std::string idleClip;
  std::string attackClip;
  std::string deathClip;

  // Stops for good, at once: what it does by itself at the first frame its
  // health is gone. Scenes bind it to the health's onDeath when they hide or
  // remove the fallen before that frame.
  void Die();

  State state() const { return state_; }
  int strikes() const { return strikes_; }

 protected:
  void onStart() override;
  void onFrame() override;

 private:
  void enter(State next, const char* line);
  void die();
  void chase(HeroController& hero, float distance);
  void strike(HeroController& hero, float distance);
  void giveUp();
  void play(const std::string& clip);
  // Puts its agent into the crowd, or takes it out.
  void walk(bool on);

  Ref<HealthComponent> health_;
  Ref<NavigationAgent> agent_;
  Ref<Animation> animation_;
  Ref<HeroController> hero_;
  glm::vec3 home_{0.0f};
  glm::vec3 chasedTo_{0.0f};
  double strikeAt_ = 0.0;
  double lookAt_ = 0.0;  // standing, the game time of its next look
  State state_ = State::Idle;
  int strikes_ = 0;
  bool inert_ = false;
  bool freshChase_ = false;  // the next chase step asks for a path whatever
};

// "Idle", "Chase", "Strike", "Return" or "Dead".
const char* enemyStateName(EnemyController::State state);

void registerEnemyController(Registry& registry);

}  // namespace tervanel
