#pragma once
// An allied foot soldier: it keeps near the hero, takes the nearest enemy
// ("Enemy" tag) as its target every 3 s, runs to it and strikes it with
// back-to-back swings, bleeds when hit and dies when its health runs out.
// Two repeating schedules drive it (PickTarget every 3 s, Think every
// 0.1 s, both from 1 s after start); it has no per-frame work. Its object
// carries the animation player with the four clips, a path-finding agent,
// the box collider that is its strike box and an audio source.

#include <glm/vec3.hpp>
#include <string>

#include "game/platform/component.h"
#include "game/platform/handles.h"

namespace tervanel {

class Animation;
class AudioSource;
class Collider;
class NavigationAgent;
class Registry;

class AllySoldier : public Component {
 public:
  // Operations it schedules on itself.
  static inline const OperationName<AllySoldier> kPickTarget{"EnemyCatch"};
  static inline const OperationName<AllySoldier> kThink{"BotAI"};
  float range = 0.0f;      // strike reach
  float range2 = 0.0f;     // closer than this to the hero it stands idle
  int rangeOfTheView = 0;  // sight distance to the target
  float maxHealth = 0.0f;  // health at start
  std::string run;         // clip names
  std::string idle;
  std::string dead;
  std::string attackClip;
  bool impacted = false;        // the current swing has opened the strike box
  float health = 0.0f;          // never below 0 through GetHit
  std::string attackSound;      // attack sound, may be empty
  bool soundPlayed = false;     // the current swing has sounded
  ObjectHandle player;          // the hero's object, found at start
  std::string blood;            // blood-effect template, may be empty
  glm::vec3 lastBloodAt{0.0f};  // where the last blood effect was spawned
  Ref<Animation> anim;          // the rest are found at start on the soldier's own object
  Ref<NavigationAgent> agent;
  ObjectHandle currentTarget;  // current target, refreshed by PickTarget
  Ref<Collider> box;
  Ref<AudioSource> aud;

  void PickTarget();
  void Think();
  void GetHit(int damage);
  void Bleed();
  void Attack();
  bool isDead() const { return health <= 0.0f; }
  static float Distance(glm::vec3 a, glm::vec3 b);

 protected:
  void onStart() override;
  void onTriggerEnter(ObjectHandle other) override;
  void onCollisionEnter(ObjectHandle other) override;

 private:
  ObjectHandle FindClosestEnemy() const;
  float distanceToTarget() const;
  bool inRange() const;
  bool seePlayer() const;
  bool closeToHero() const;
  void headForHero();
  void targetBeyondSight();
  void noTarget();
  void chase();
  void dieMethod();
  bool holds(const std::string& clip) const;
  void play(const std::string& clip);
  void crossFade(const std::string& clip);
  bool pastFraction(const std::string& clip, double fraction) const;
  void setStrikeBox(bool open);
  void findOwnPieces();
  void removeIfArrow(ObjectHandle other);
};

void registerAllySoldier(Registry& registry);

}  // namespace tervanel
