/*
 * Draws the health and experience bars and ends the level when either the hero dies or the
 * experience is full. Experience changes pass through UpdateHealthBar, which redraws both bars and
 * schedules the matching ending two seconds ahead. OpenGameOver and OpenLevelMenu then show their
 * panel, stop game time and disable the hero. They share died_, so once one panel has opened, a
 * later call to either does nothing until onStart clears it.
 */
#include "game/progress/level_bars.h"

#include <string>
#include <vector>

#include "game/platform/ads.h"
#include "game/platform/analytics.h"
#include "game/platform/character.h"
#include "game/platform/log.h"
#include "game/platform/registry.h"
#include "game/platform/scene_object.h"
#include "game/platform/scenes.h"
#include "game/platform/stores.h"
#include "game/platform/widgets.h"
#include "game/platform/world.h"
#include "game/progress/money_manager.h"
#include "game/progress/progress_keys.h"

namespace tervanel {
namespace {

constexpr float kEndingDelay = 2.0f;

// A bar shows its fraction as the horizontal scale of its object.
void setFill(const Ref<Image>& bar, float fraction) {
  if (Image* image = bar.get()) image->sceneObject().transform().scale = {fraction, 1.0f, 1.0f};
}

ObjectHandle findHero(const World& world) {
  if (HeroController* hero = world.findFirst<HeroController>().get()) return hero->object();
  return {};
}

// Disables every component of the object and of its active descendants.
void disableComponents(const ObjectHandle& handle) {
  SceneObject* object = handle.get();
  if (!object) return;
  // Copies: a component's disable step may change either list.
  const std::vector<ComponentHandle> components = object->components();
  // Each handle is resolved again at its turn, because an earlier disable step may have removed
  // that component.
  for (const ComponentHandle& component : components) {
    if (Component* c = component.get()) c->setEnabled(false);
  }
  // Read after the object's own components are disabled, so that it includes what those steps
  // changed. An inactive child is skipped with its whole subtree.
  const std::vector<ObjectHandle> children = object->children();
  for (const ObjectHandle& child : children) {
    if (SceneObject* c = child.get(); c && c->activeInHierarchy()) disableComponents(child);
  }
}

}  // namespace

// The reference leads into a value that lasts for the whole run, so writes through it outlive this
// component and the scene. That is why onStart sets it to 0.
float& LevelBars::experience() {
  return world().shared<Shared>().experience;
}

void LevelBars::onStart() {
  Player = findHero(world());
  died_ = false;
  moneyManager = world().findFirst<MoneyManager>();
  experience() = 0.0f;
  UpdateExperienceBar();
  world().ads().ShowInterstitial();
}

void LevelBars::UpdateExperienceBar() {
  showExperience();
}

void LevelBars::AddExperience() {
  float& value = experience();
  value += 1.0f;
  // The cap makes the value exactly equal to the base, which the test for a full bar relies on.
  // With a base of 2.5, three calls from 0 give 1, 2 and 2.5.
  if (value >= experienceBase) value = experienceBase;
  UpdateHealthBar();
}

void LevelBars::FillExperience() {
  experience() = experienceBase;
  UpdateHealthBar();
}

void LevelBars::UpdateHealthBar() {
  if (heroDeathSeen_) return;  // the hero's death made both bars final
  updateHealth();
  // showExperience() has to come first: with a base of 0, an experience of 0 would compare equal
  // and end the level at once. Further calls with a full bar schedule the menu again, and died_
  // stops the repeats.
  if (showExperience() && experience() == experienceBase) schedule(kOpenLevelMenu, kEndingDelay);
}

void LevelBars::updateHealth() {
  SceneObject* hero = Player.get();
  if (!hero) {
    // The hero may appear after onStart or be replaced. This call only finds it; the bar is drawn
    // from the next call on.
    Player = findHero(world());
    return;
  }
  HeroController* controller = hero->getComponent<HeroController>().get();
  if (!controller) return;
  const float health = controller->CurrentHealth();
  setFill(healthFill, health / static_cast<float>(controller->MaxHealth()));
  if (health > 0.0f) return;
  // Set before the bar is removed and the ending scheduled, so that later updates return early and
  // this path runs once. A health of 30 out of 120 would have drawn 0.25 and returned above.
  heroDeathSeen_ = true;
  if (Image* bar = healthFill.get()) bar->sceneObject().remove();
  schedule(kOpenGameOver, kEndingDelay);
}

// Shows the experience ratio and keeps the experience at most full; false when
// experienceBase cannot give a ratio.
bool LevelBars::showExperience() {
  if (!experienceBaseValid()) return false;
  float& value = experience();
  setFill(experienceFill, value / experienceBase);
  if (value >= experienceBase) value = experienceBase;
  return true;
}

bool LevelBars::experienceBaseValid() {
  // Written as a test for above 0, it also turns away a base that is not a number.
  if (experienceBase > 0.0f) return true;
  if (!reportedBadBase_) {
    reportedBadBase_ = true;
    world().log().error(
        "CanBari.experienceBase must be above 0: the experience bar is left as it is and the level "
        "cannot be completed by experience.");
  }
  return false;
}

void LevelBars::OpenGameOver() {
  // An empty panel handle returns before time is stopped, so the game does not freeze without a
  // panel to leave by.
  if (!gameOverMenu || died_) return;
  world().ads().ShowBanner();
  world().ads().ShowInterstitial();
  if (SceneObject* panel = gameOverMenu.get()) panel->setActive(true);
  world().setTimeScale(0.0f);
  died_ = true;
  freezeBehindPanel();
}

void LevelBars::OpenGameOverAfter(float time) {
  schedule(kOpenGameOver, time);
}

void LevelBars::OpenLevelMenu() {
  if (!levelMenu || died_ || !useLevelSystem) return;
  world().ads().ShowBanner();
  world().ads().ShowInterstitial();
  world().setTimeScale(0.0f);
  // Unlocks and saves the next level before the panel is shown and the one unit of money is added.
  NextLevel();
  if (SceneObject* panel = levelMenu.get()) panel->setActive(true);
  if (MoneyManager* money = moneyManager.get()) money->AddMoney(1);
  died_ = true;
  freezeBehindPanel();
}

void LevelBars::NextLevel() {
  const std::string scene = world().scenes().activeSceneName();
  // In level 3 this sets level 4's key to 1. A scene without a level number unlocks nothing and
  // sends no event, but the save below still writes what is pending in both stores.
  if (const std::optional<int> level = keys::levelNumber(scene)) {
    world().settings().set(keys::level(*level + 1), 1);
    world().analytics().CustomEvent(scene + "Completed");
  }
  world().settings().save();
}

void LevelBars::ShowInterstitial() {
  world().ads().ShowInterstitial();
}

// The level has ended: the enemy bar goes and the hero stays still behind the panel.
void LevelBars::freezeBehindPanel() {
  if (SceneObject* enemyBar = enemyHealth.get()) enemyBar->setActive(false);
  disableComponents(Player);
}

// Authored data and schedules use these strings, not the member names: "canbar" fills healthFill,
// for example. The two scheduled endings share their name constants with the schedule calls, which
// keeps both sides matched.
void registerLevelBars(Registry& registry) {
  registry.kind<LevelBars>("CanBari")
      .field("canbar", &LevelBars::healthFill)
      .field("OverMenu", &LevelBars::gameOverMenu)
      .field("LevelMenu", &LevelBars::levelMenu)
      .field("EnemyHealth", &LevelBars::enemyHealth)
      .field("exbar", &LevelBars::experienceFill)
      .field("experienceBase", &LevelBars::experienceBase)
      .field("UseLevelSystem", &LevelBars::useLevelSystem)
      .operation("AddExp", &LevelBars::AddExperience)
      .operation("ExpFulle", &LevelBars::FillExperience)
      .operation("BarUpdate", &LevelBars::UpdateHealthBar)
      .operation("ExpUpdate", &LevelBars::UpdateExperienceBar)
      .operation(LevelBars::kOpenGameOver, &LevelBars::OpenGameOver)
      .operation("OverMenuAcTime", &LevelBars::OpenGameOverAfter)
      .operation(LevelBars::kOpenLevelMenu, &LevelBars::OpenLevelMenu)
      .operation("LevelAtla", &LevelBars::NextLevel)
      .operation("Reklaminterstitial", &LevelBars::ShowInterstitial);
}

}  // namespace tervanel
