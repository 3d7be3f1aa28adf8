/*
 * Drives an allied soldier as a small decision loop. Start-up collects the object's own pieces and
 * schedules two operations: PickTarget refreshes the held target, and Think chooses one action
 * from that target, the soldier's health and the distances. The swing flags carry state from one
 * Think to the next, so that a swing sounds and opens the strike box once. GetHit only lowers
 * health and bleeds; dying is carried out by later Think calls.
 */
#include "game/world/ally_soldier.h"

#include <algorithm>
#include <glm/geometric.hpp>
#include <glm/vec4.hpp>

#include "game/platform/animation.h"
#include "game/platform/audio.h"
#include "game/platform/character.h"
#include "game/platform/log.h"
#include "game/platform/navigation.h"
#include "game/platform/physics.h"
#include "game/platform/registry.h"
#include "game/platform/riding.h"
#include "game/platform/scene_object.h"
#include "game/platform/world.h"
#include "game/world/face_point.h"

namespace tervanel {

namespace {

// Where the blood effect appears, in the soldier's own space (scaled with it).
constexpr glm::vec3 kBloodPoint{0.1f, 5.0f / 6.0f, 0.2f};
constexpr float kBloodSeconds = 1.0f;
// Fractions of a clip's length, tested by pastFraction: in a 2 s attack clip the sound is due
// after 0.2 s and the strike after 1.8 s.
constexpr double kStrikeFraction = 0.9;
constexpr double kSoundFraction = 0.1;
constexpr double kRemoveWhenDeadFraction = 0.9;

}  // namespace

float AllySoldier::Distance(glm::vec3 a, glm::vec3 b) {
  return glm::distance(a, b);
}

void AllySoldier::onStart() {
  Ref<HeroController> hero = world().findFirst<HeroController>();
  if (!hero) {
    world().log().error("Bot on \"" + sceneObject().name() +
                        "\": no HeroController in the scene; the soldier stays inert.");
    return;
  }
  player = hero->object();
  anim = sceneObject().getComponent<Animation>();
  box = findCollider(sceneObject(), ColliderShape::Box);
  aud = sceneObject().getComponent<AudioSource>();
  // Scheduled only once the hero is found, so the return above leaves nothing running. PickTarget
  // falls due at 1, 4 and 7 s.
  scheduleRepeating(kPickTarget, 1.0f, 3.0f);
  soundPlayed = false;
  health = maxHealth;
  agent = sceneObject().getComponent<NavigationAgent>();
  scheduleRepeating(kThink, 1.0f, 0.1f);
  findOwnPieces();
}

// Each missing piece is named once; the steps that need it are skipped.
void AllySoldier::findOwnPieces() {
  const std::string who = "Bot on \"" + sceneObject().name() + "\": ";
  Log& log = world().log();
  if (!anim) log.error(who + "its object carries no Animation; it plays no clips.");
  if (!agent) log.error(who + "its object carries no NavigationAgent; it does not move.");
  if (!box) log.error(who + "its object carries no box Collider; it strikes nothing.");
  if (!aud) log.error(who + "its object carries no AudioSource; its swings are silent.");
  if (!anim) return;
  for (const std::string* clip : {&run, &idle, &dead, &attackClip}) {
    if (!anim->state(*clip)) {
      log.error(who + "its Animation holds no clip \"" + *clip + "\"; it is not played.");
    }
  }
}

ObjectHandle AllySoldier::FindClosestEnemy() const {
  return world().findNearestWithTag("Enemy", sceneObject().worldPosition());
}

// Overwrites the old target even when the search finds none; that empty handle is what sends Think
// to noTarget.
void AllySoldier::PickTarget() {
  currentTarget = FindClosestEnemy();
}

// Dereferences the target, so it must still be in the scene; Think tests the handle before its
// first use.
float AllySoldier::distanceToTarget() const {
  return Distance(sceneObject().worldPosition(), currentTarget->worldPosition());
}

bool AllySoldier::inRange() const {
  return distanceToTarget() < range;
}

// Despite its name, this measures to the current target, not to the hero.
bool AllySoldier::seePlayer() const {
  return distanceToTarget() < static_cast<float>(rangeOfTheView);
}

void AllySoldier::Think() {
  // A target that was found stays held until the next refresh, even once it
  // has been removed from the scene; only "none found" counts as no target.
  if (currentTarget == ObjectHandle()) {
    noTarget();
    return;
  }
  // Once the attack clip is no longer playing, the flags are cleared so that the next swing can
  // sound and strike anew.
  if (!anim || !anim->IsPlaying(attackClip)) {
    soundPlayed = false;
    impacted = false;
  }
  // Tested before the target is dereferenced, since dying needs no live target.
  if (health <= 0.0f) {
    dieMethod();
    return;
  }
  // A held handle to a removed object differs from an empty one but tests false here, so the
  // soldier takes no new action until PickTarget replaces it, up to 3 s later.
  if (!currentTarget) return;
  // With range 2 and sight 10, a target at 5 is chased, one at 1.5 is attacked and one at 12 is
  // beyond sight. At exactly 10 no branch applies, because both sight comparisons are strict.
  if (!inRange() && seePlayer()) {
    chase();
    return;
  }
  if (seePlayer()) {
    Attack();
    return;
  }
  if (distanceToTarget() > static_cast<float>(rangeOfTheView)) targetBeyondSight();
}

bool AllySoldier::closeToHero() const {
  // A hero gone from the scene leaves the soldier standing where it is.
  return !player || Distance(sceneObject().worldPosition(), player->worldPosition()) < range2;
}

void AllySoldier::headForHero() {
  if (agent && player) agent->setDestination(player->worldPosition());
}

void AllySoldier::targetBeyondSight() {
  if (closeToHero() || world().shared<WeaponFlags>().Swimmming) {
    crossFade(idle);
  } else {
    headForHero();
    crossFade(run);
  }
  setStrikeBox(false);
}

void AllySoldier::noTarget() {
  if (closeToHero()) {
    setStrikeBox(false);
    crossFade(idle);
  } else {
    headForHero();
    setStrikeBox(false);
    crossFade(run);
  }
  setStrikeBox(false);
}

void AllySoldier::chase() {
  if (agent) agent->setDestination(currentTarget->worldPosition());
  crossFade(run);
  setStrikeBox(false);
}

void AllySoldier::Attack() {
  if (SceneObject* target = currentTarget.get())
    faceUpright(sceneObject(), target->worldPosition());
  play(attackClip);
  // Think samples the clip every 0.1 s, so the box opens at the first sample past the fraction;
  // impacted keeps later samples of the same swing from repeating it.
  if (pastFraction(attackClip, kStrikeFraction) && !impacted) {
    impacted = true;
    setStrikeBox(true);
  }
  if (pastFraction(attackClip, kSoundFraction) && !soundPlayed && !attackSound.empty()) {
    if (aud) aud->PlayOneShot(attackSound);
    soundPlayed = true;
  }
}

// Runs again at each Think that finds health at 0: the first call that sees the clip past the
// fraction removes the object, after 1.8 s of a 2 s clip.
void AllySoldier::dieMethod() {
  if (agent) agent->setIsStopped(true);
  play(dead);
  setStrikeBox(false);
  if (pastFraction(dead, kRemoveWhenDeadFraction) && object()) world().removeObject(object());
}

// Clamps at 0, so 10 health less 25 damage leaves 0, which a later Think acts on.
void AllySoldier::GetHit(int damage) {
  health = std::max(health - static_cast<float>(damage), 0.0f);
  Bleed();
}

void AllySoldier::Bleed() {
  if (blood.empty()) return;
  // The w of 1 makes the matrix apply its translation too. At scale 2 without rotation the effect
  // sits (0.2, 1.67, 0.4) from the soldier's position.
  lastBloodAt = glm::vec3(sceneObject().worldMatrix() * glm::vec4(kBloodPoint, 1.0f));
  const ObjectHandle effect = world().instantiateTemplate(blood);
  if (!effect) return;  // the template is missing: the runtime has logged it
  effect->setWorldPose(lastBloodAt, sceneObject().worldRotation());
  world().removeObject(effect, kBloodSeconds);
}

void AllySoldier::onTriggerEnter(ObjectHandle other) {
  removeIfArrow(other);
}

void AllySoldier::onCollisionEnter(ObjectHandle other) {
  removeIfArrow(other);
}

void AllySoldier::removeIfArrow(ObjectHandle other) {
  if (other && other->tag() == "Arrow") world().removeObject(other);
}

// Clips the animation player does not hold were named at start; they are skipped.
bool AllySoldier::holds(const std::string& clip) const {
  return anim && anim->state(clip);
}

void AllySoldier::play(const std::string& clip) {
  if (holds(clip)) anim->Play(clip);
}

void AllySoldier::crossFade(const std::string& clip) {
  if (holds(clip)) anim->CrossFade(clip);
}

// The clip's current time is past this fraction of its length; the product
// is taken in double precision.
bool AllySoldier::pastFraction(const std::string& clip, double fraction) const {
  const AnimationState* state = anim ? anim->state(clip) : nullptr;
  return state && static_cast<double>(state->time) > fraction * static_cast<double>(state->length);
}

void AllySoldier::setStrikeBox(bool open) {
  if (Collider* strike = box.get()) strike->setEnabled(open);
}

// Some registered names differ from the members, such as "AtakSesi" for attackSound, so renaming a
// member leaves its registered name unchanged.
void registerAllySoldier(Registry& registry) {
  registry.kind<AllySoldier>("Bot")
      .field("range", &AllySoldier::range)
      .field("range2", &AllySoldier::range2)
      .field("rangeOfTheView", &AllySoldier::rangeOfTheView)
      .field("maxHealth", &AllySoldier::maxHealth)
      .field("run", &AllySoldier::run)
      .field("idle", &AllySoldier::idle)
      .field("dead", &AllySoldier::dead)
      .field("attackClip", &AllySoldier::attackClip)
      .field("impacted", &AllySoldier::impacted)
      .field("health", &AllySoldier::health)
      .field("AtakSesi", &AllySoldier::attackSound)
      .field("soundplayed", &AllySoldier::soundPlayed)
      .field("player", &AllySoldier::player)
      .field("blood", &AllySoldier::blood)
      .field("kan", &AllySoldier::lastBloodAt)
      .field("anim", &AllySoldier::anim)
      .field("agent", &AllySoldier::agent)
      .field("EnemyClose", &AllySoldier::currentTarget)
      .field("box", &AllySoldier::box)
      .field("aud", &AllySoldier::aud)
      .operation(AllySoldier::kPickTarget, &AllySoldier::PickTarget)
      .operation(AllySoldier::kThink, &AllySoldier::Think)
      .operation("getHit", &AllySoldier::GetHit)
      .operation("KanAksin", &AllySoldier::Bleed)
      .operation("attack", &AllySoldier::Attack);
}

}  // namespace tervanel
