/*
 * Drives a soldier that attacks the nearest object tagged "Enemy" and otherwise follows the hero.
 * The start step gathers the object's own pieces and schedules two repeating steps: EnemyCatch
 * picks the target, and BotAI measures the distance to it and chooses between chasing, attacking,
 * following and dying. An attack is timed by the position of its clip, with soundplayed and
 * impacted recording what the swing has already done. Damage arrives through getHit, which lowers
 * health and shows blood; dying is left to a later BotAI step.
 */
#include "game/world/bot.h"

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
// Fractions of a clip's length, not seconds: in an attack clip of 2 seconds the sound is due after
// 0.2 seconds and the strike box opens after 1.8.
constexpr double kStrikeFraction = 0.9;
constexpr double kSoundFraction = 0.1;
constexpr double kRemoveWhenDeadFraction = 0.9;

}  // namespace

float Bot::Distance(glm::vec3 a, glm::vec3 b) {
  return glm::distance(a, b);
}

void Bot::onStart() {
  Ref<HeroController> hero = world().findFirst<HeroController>();
  if (!hero) {
    world().log().error("Bot on \"" + sceneObject().name() +
                        "\": no HeroController in the scene; the soldier stays inert.");
    // Leaving here means neither repeating step is scheduled, so BotAI does not run on its own.
    return;
  }
  player = hero->object();
  anim = sceneObject().getComponent<Animation>();
  box = findCollider(sceneObject(), ColliderShape::Box);
  aud = sceneObject().getComponent<AudioSource>();
  // The target search repeats at 3.0 and BotAI at 0.1, so roughly thirty decisions share one
  // search result. Both are named by text, under the names that registerBot gives these
  // operations.
  scheduleRepeating("EnemyCatch", 1.0f, 3.0f);
  soundplayed = false;
  // Replaces whatever the registered health field held before the start; maxHealth is the value
  // that counts.
  health = maxHealth;
  agent = sceneObject().getComponent<NavigationAgent>();
  scheduleRepeating("BotAI", 1.0f, 0.1f);
  findOwnPieces();
}

// Each missing piece is named once; the steps that need it are skipped.
void Bot::findOwnPieces() {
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

ObjectHandle Bot::FindClosestEnemy() const {
  return world().findNearestWithTag("Enemy", sceneObject().worldPosition());
}

void Bot::EnemyCatch() {
  EnemyClose = FindClosestEnemy();
}

// Follows EnemyClose without testing it, so callers must know the target still exists. BotAI makes
// that test before its first distance check.
float Bot::distanceToTarget() const {
  return Distance(sceneObject().worldPosition(), EnemyClose->worldPosition());
}

bool Bot::inRange() const {
  return distanceToTarget() < range;
}

bool Bot::seePlayer() const {
  return distanceToTarget() < static_cast<float>(rangeOfTheView);
}

void Bot::BotAI() {
  // A target that was found stays held until the next refresh, even once it
  // has been removed from the scene; only "none found" counts as no target.
  if (EnemyClose == ObjectHandle()) {
    noTarget();
    return;
  }
  // Both marks are cleared once the attack clip is no longer playing, which arms the sound and the
  // strike for the next swing.
  if (!anim || !anim->IsPlaying(attackClip)) {
    soundplayed = false;
    impacted = false;
  }
  if (health <= 0.0f) {
    dieMethod();
    return;
  }
  if (!EnemyClose) return;
  // With range 2 and rangeOfTheView 10, a target at 6 is chased, one at 1.5 is attacked and one at
  // 12 counts as beyond sight. At exactly 10 none of the three tests holds, and the step changes
  // nothing.
  if (!inRange() && seePlayer()) {
    chase();
    return;
  }
  if (seePlayer()) {
    attack();
    return;
  }
  if (distanceToTarget() > static_cast<float>(rangeOfTheView)) targetBeyondSight();
}

bool Bot::closeToHero() const {
  // A hero gone from the scene leaves the soldier standing where it is.
  return !player || Distance(sceneObject().worldPosition(), player->worldPosition()) < range2;
}

void Bot::headForHero() {
  if (agent && player) agent->setDestination(player->worldPosition());
}

void Bot::targetBeyondSight() {
  // While the shared swimming flag is set the soldier idles even when the hero is far away, and no
  // new destination is given.
  if (closeToHero() || world().shared<SilahFlags>().Swimmming) {
    crossFade(idle);
  } else {
    headForHero();
    crossFade(run);
  }
  setStrikeBox(false);
}

void Bot::noTarget() {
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

void Bot::chase() {
  if (agent) agent->setDestination(EnemyClose->worldPosition());
  crossFade(run);
  // The states other than attacking close the box, so a swing that is broken off does not leave it
  // open while the soldier runs.
  setStrikeBox(false);
}

void Bot::attack() {
  // The attack is also a registered operation and can be called without a live target; the turn is
  // then skipped and the clip still plays.
  if (SceneObject* target = EnemyClose.get()) faceUpright(sceneObject(), target->worldPosition());
  play(attackClip);
  if (pastFraction(attackClip, kStrikeFraction) && !impacted) {
    impacted = true;
    setStrikeBox(true);
  }
  // An empty AtakSesi leaves soundplayed false, whereas a missing AudioSource still marks the
  // swing as sounded.
  if (pastFraction(attackClip, kSoundFraction) && !soundplayed && !AtakSesi.empty()) {
    if (aud) aud->PlayOneShot(AtakSesi);
    soundplayed = true;
  }
}

void Bot::dieMethod() {
  if (agent) agent->setIsStopped(true);
  play(dead);
  setStrikeBox(false);
  // BotAI calls this again on later steps while health is zero, so the removal can wait for the
  // clip: a 3 second dead clip has to pass 2.7 seconds first.
  if (pastFraction(dead, kRemoveWhenDeadFraction) && object()) world().removeObject(object());
}

void Bot::getHit(int damage) {
  // Stops at zero: 10 health and 25 damage leave 0, which is the value BotAI treats as dead. There
  // is no upper limit here, so a negative damage could lift health above maxHealth.
  health = std::max(health - static_cast<float>(damage), 0.0f);
  KanAksin();
}

void Bot::KanAksin() {
  if (blood.empty()) return;
  // The fourth component of 1 makes the matrix apply the object's position as well as its rotation
  // and scale. At scale 2 the point lies 5/3 above the origin instead of 5/6.
  kan = glm::vec3(sceneObject().worldMatrix() * glm::vec4(kBloodPoint, 1.0f));
  const ObjectHandle effect = world().instantiateTemplate(blood);
  if (!effect) return;  // the template is missing: the runtime has logged it
  effect->setWorldPose(kan, sceneObject().worldRotation());
  world().removeObject(effect, kBloodSeconds);
}

void Bot::onTriggerEnter(ObjectHandle other) {
  removeIfArrow(other);
}

void Bot::onCollisionEnter(ObjectHandle other) {
  removeIfArrow(other);
}

void Bot::removeIfArrow(ObjectHandle other) {
  // Touching an arrow removes the arrow and leaves health alone; damage comes in through getHit.
  if (other && other->tag() == "Arrow") world().removeObject(other);
}

// Clips the animation player does not hold were named at start; they are skipped.
bool Bot::holds(const std::string& clip) const {
  return anim && anim->state(clip);
}

void Bot::play(const std::string& clip) {
  if (holds(clip)) anim->Play(clip);
}

void Bot::crossFade(const std::string& clip) {
  if (holds(clip)) anim->CrossFade(clip);
}

// The clip's current time is past this fraction of its length; the product
// is taken in double precision.
bool Bot::pastFraction(const std::string& clip, double fraction) const {
  // A missing player or clip counts as not yet past the fraction, so steps that wait for a clip
  // position do not happen without it.
  const AnimationState* state = anim ? anim->state(clip) : nullptr;
  return state && static_cast<double>(state->time) > fraction * static_cast<double>(state->length);
}

void Bot::setStrikeBox(bool open) {
  if (Collider* strike = box.get()) strike->setEnabled(open);
}

void registerBot(Registry& registry) {
  registry.kind<Bot>("Bot")
      .field("range", &Bot::range)
      .field("range2", &Bot::range2)
      .field("rangeOfTheView", &Bot::rangeOfTheView)
      .field("maxHealth", &Bot::maxHealth)
      .field("run", &Bot::run)
      .field("idle", &Bot::idle)
      .field("dead", &Bot::dead)
      .field("attackClip", &Bot::attackClip)
      .field("impacted", &Bot::impacted)
      .field("health", &Bot::health)
      .field("AtakSesi", &Bot::AtakSesi)
      .field("soundplayed", &Bot::soundplayed)
      .field("player", &Bot::player)
      .field("blood", &Bot::blood)
      .field("kan", &Bot::kan)
      .field("anim", &Bot::anim)
      .field("agent", &Bot::agent)
      .field("EnemyClose", &Bot::EnemyClose)
      .field("box", &Bot::box)
      .field("aud", &Bot::aud)
      .operation("EnemyCatch", &Bot::EnemyCatch)
      .operation("BotAI", &Bot::BotAI)
      .operation("getHit", &Bot::getHit)
      .operation("KanAksin", &Bot::KanAksin)
      .operation("attack", &Bot::attack);
}

}  // namespace tervanel
