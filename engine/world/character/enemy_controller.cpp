/*
 * Drives a foe as a state machine. The start step looks up its components and remembers its home;
 * each frame then tests for death first, measures the distance to the hero and runs the step for
 * the current state. The chase, strike and give-up steps change state through enter, which only
 * records and reports the change, so agent and clip are set beside each call. Chase and strike
 * share strikeAt_, the game time before which no blow lands.
 */
#include "engine/world/character/enemy_controller.h"

#include <algorithm>
#include <glm/geometric.hpp>
#include <sstream>

#include "engine/world/character/facing.h"
#include "game/platform/animation.h"
#include "game/platform/character.h"
#include "game/platform/log.h"
#include "game/platform/navigation.h"
#include "game/platform/physics.h"
#include "game/platform/registry.h"
#include "game/platform/scene_object.h"
#include "game/platform/world.h"

namespace tervanel {

namespace {

// Out of reach by this share of it, a striking enemy chases again.
constexpr float kReachSlack = 1.25f;

}  // namespace

const char* enemyStateName(EnemyController::State state) {
  switch (state) {
    case EnemyController::State::Idle:
      return "Idle";
    case EnemyController::State::Chase:
      return "Chase";
    case EnemyController::State::Strike:
      return "Strike";
    case EnemyController::State::Return:
      return "Return";
    case EnemyController::State::Dead:
      return "Dead";
  }
  return "Idle";
}

void EnemyController::onStart() {
  SceneObject& self = sceneObject();
  home_ = self.worldPosition();
  health_ = self.getComponent<HealthComponent>();
  agent_ = self.getComponent<NavigationAgent>();
  animation_ = self.getComponent<Animation>();
  hero_ = world().findFirst<HeroController>();
  const std::string who = "EnemyController on \"" + self.path() + "\": ";
  if (!health_) {
    // From here on both onFrame and Die return at once, so nothing below needs to be set up.
    inert_ = true;
    world().log().error(who + "its object carries no HealthComponent; it stays inert.");
    return;
  }
  if (!agent_)
    world().log().error(who + "its object carries no NavigationAgent; it does not move.");
  if (loseRadius < sightRadius) {
    world().log().error(who + "loseRadius is below sightRadius; it gives up at sightRadius.");
    // Without this the foe would flicker between states: with sight 10 and lose 6, a hero at 8 m
    // would be chased and given up by turns.
    loseRadius = sightRadius;
  }
  // Standing, it keeps out of the crowd: nobody steers round it, and it costs nothing.
  walk(false);
  play(idleClip);
  // The first look of each foe falls on a frame of its own within lookSeconds.
  lookAt_ = world().gameTime() + static_cast<double>(std::max(lookSeconds, 0.0f)) *
                                     static_cast<double>(handle().index() % 16) / 16.0;
}

void EnemyController::walk(bool on) {
  if (NavigationAgent* agent = agent_.get()) {
    // The agent is switched only on a real change, so chase can ask for it every frame.
    if (agent->enabled() != on) agent->setEnabled(on);
  }
}

void EnemyController::onFrame() {
  if (inert_ || state_ == State::Dead) return;
  if (!health_) return;  // removed under it
  // Tested before the frozen-time return, so a foe whose health is gone dies even while the clock
  // stands still.
  if (health_->IsDead()) {
    die();
    return;
  }
  if (!(world().deltaTime() > 0.0f)) return;  // frozen
  // Standing, it looks about now and then; the foes of a level take turns.
  if (state_ == State::Idle) {
    const double now = world().gameTime();
    if (now < lookAt_) return;
    // Only the idle state waits between looks; the other states run every frame.
    lookAt_ = now + static_cast<double>(std::max(lookSeconds, 0.0f));
  }
  // Looked up again while the handle is empty, so a hero that appears after this foe's start is
  // still found.
  if (!hero_) hero_ = world().findFirst<HeroController>();
  HeroController* hero = hero_.get();
  const bool heroAlive = hero && hero->enabled() && !hero->IsDead();
  // The distance is 0 without a living hero, so the cases below must test heroAlive before they
  // trust it.
  const float distance =
      heroAlive ? glm::distance(sceneObject().worldPosition(), hero->sceneObject().worldPosition())
                : 0.0f;
  switch (state_) {
    case State::Idle:
    case State::Return:
      if (heroAlive && distance <= sightRadius) {
        enter(State::Chase, "chases");
        // Home counts as reached only once the path is worked out, since a pending path has no
        // dependable remaining distance.
        chase(*hero, distance);
      } else if (state_ == State::Return && agent_ && agent_->hasPath() && !agent_->pathPending() &&
                 agent_->remainingDistance() <= agent_->stoppingDistance + 0.05f) {
        enter(State::Idle, nullptr);
        walk(false);
        play(idleClip);
      }
      break;
    case State::Chase:
      if (!heroAlive || distance > loseRadius) {
        giveUp();
      } else {
        chase(*hero, distance);
      }
      break;
    case State::Strike:
      if (!heroAlive || distance > loseRadius) {
        // With reach 1.6 the foe chases again only beyond 2.0 m. Between the two it keeps facing
        // the hero without landing a blow, which stops it from switching back and forth at the
        // edge of its reach.
        giveUp();
      } else if (distance > reach * kReachSlack) {
        enter(State::Chase, "chases");
        chase(*hero, distance);
      } else {
        strike(*hero, distance);
      }
      break;
    case State::Dead:
      break;
  }
}

void EnemyController::enter(State next, const char* line) {
  // Must run before state_ is overwritten, as it depends on the state being left. Coming from
  // Strike, the agent was only stopped and keeps its path, so the usual distance test decides
  // whether a new one is needed.
  if (next == State::Chase && state_ != State::Strike) freshChase_ = true;
  state_ = next;
  if (line) world().report("enemy " + sceneObject().name() + " " + line);
}

void EnemyController::chase(HeroController& hero, float distance) {
  const glm::vec3 heroAt = hero.sceneObject().worldPosition();
  if (distance <= reach) {
    enter(State::Strike, nullptr);
    if (agent_) agent_->setIsStopped(true);
    // Arriving at game time 12.0 with windupSeconds 0.4 allows the first blow from 12.4.
    strikeAt_ = world().gameTime() + windupSeconds;
    kit::faceTowards(sceneObject(), heroAt);
    play(attackClip);
    return;
  }
  if (!agent_) return;
  walk(true);
  if (agent_->isStopped()) agent_->setIsStopped(false);
  // A new path only once the hero has moved on, and the farther the hero
  // the farther it may go first: paths are costly, and far off a few metres
  // do not change the way.
  const float slack = std::max(repathDistance, repathShare * distance);
  // With repathDistance 0.5 and repathShare 0.25, a hero 10 m away may move 2.5 m before a new
  // path is asked for; at 1.8 m the share is only 0.45, so 0.5 applies.
  if (freshChase_ || glm::distance(heroAt, chasedTo_) > slack) {
    freshChase_ = false;
    chasedTo_ = heroAt;
    agent_->setDestination(heroAt);
    play(runClip);
  }
}

void EnemyController::strike(HeroController& hero, float distance) {
  kit::faceTowards(sceneObject(), hero.sceneObject().worldPosition());
  // A blow that falls due while the hero is out of reach is held, not lost: the time stays as it
  // is, and the blow lands on the first frame the hero is back in reach.
  if (world().gameTime() < strikeAt_ || distance > reach) return;
  ++strikes_;
  std::ostringstream amount;
  amount << damage;
  world().report("enemy " + sceneObject().name() + " strikes " + amount.str());
  // ChangeHealth expects the resulting health, so the subtraction is done here.
  hero.ChangeHealth(hero.CurrentHealth() - damage);
  // Counted from the blow itself, so a late blow delays the next and none are made up.
  strikeAt_ = world().gameTime() + strikeSeconds;
  play(attackClip);
}

void EnemyController::giveUp() {
  // Strike leaves the agent stopped; unless released, it would not walk home.
  if (agent_ && agent_->isStopped()) agent_->setIsStopped(false);
  if (returnHome && agent_) {
    walk(true);
    enter(State::Return, "gives up");
    agent_->setDestination(home_);
    play(runClip);
  } else {
    enter(State::Idle, "gives up");
    if (agent_) agent_->ResetPath();
    walk(false);
    play(idleClip);
  }
}

void EnemyController::Die() {
  // The guard lets an event and the next frame both announce the same death, with only the first
  // taking effect.
  if (inert_ || state_ == State::Dead) return;
  die();
}

void EnemyController::die() {
  enter(State::Dead, "dies");
  if (agent_) agent_->ResetPath();
  walk(false);
  // The cast picks out the colliders of any shape and gives null for everything else.
  for (const ComponentHandle& handle : sceneObject().components()) {
    Component* component = handle.get();
    if (auto* collider = dynamic_cast<Collider*>(component)) collider->setEnabled(false);
  }
  play(deathClip);
}

void EnemyController::play(const std::string& clip) {
  if (clip.empty() || !animation_) return;
  Animation& animation = *animation_;
  // A clip already playing is left to run on, so the repeated calls for new paths do not restart
  // the run.
  if (!animation.state(clip) || animation.IsPlaying(clip)) return;
  animation.CrossFade(clip);
}

void registerEnemyController(Registry& registry) {
  registry.kind<EnemyController>("EnemyController")
      .field("sightRadius", &EnemyController::sightRadius)
      .field("loseRadius", &EnemyController::loseRadius)
      .field("reach", &EnemyController::reach)
      .field("damage", &EnemyController::damage)
      .field("windupSeconds", &EnemyController::windupSeconds)
      .field("strikeSeconds", &EnemyController::strikeSeconds)
      .field("repathDistance", &EnemyController::repathDistance)
      .field("repathShare", &EnemyController::repathShare)
      .field("returnHome", &EnemyController::returnHome)
      .field("lookSeconds", &EnemyController::lookSeconds)
      .field("runClip", &EnemyController::runClip)
      .field("idleClip", &EnemyController::idleClip)
      .field("attackClip", &EnemyController::attackClip)
      .field("deathClip", &EnemyController::deathClip)
      .operation("Die", &EnemyController::Die);
}

}  // namespace tervanel
