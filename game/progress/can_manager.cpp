/*
 * Keeps the stock of potions and spends one to fill the hero's health. onStart loads and shows the
 * count and, outside the "Menu" scene, finds the hero and schedules the shield bonuses for one
 * second later. Additions and uses both go through change(), which writes the count to the
 * protected store, redraws it and saves. Healing, bonuses and HUD messages depend on Player, which
 * onStart sets.
 */
#include "game/progress/can_manager.h"

#include <algorithm>
#include <limits>

#include "game/platform/character.h"
#include "game/platform/log.h"
#include "game/platform/registry.h"
#include "game/platform/scene_object.h"
#include "game/platform/scenes.h"
#include "game/platform/stores.h"
#include "game/platform/widgets.h"
#include "game/platform/world.h"
#include "game/platform/localization.h"
#include "game/progress/can_bari.h"
#include "game/progress/progress_keys.h"
#include "game/progress/stored_count.h"

namespace tervanel {

namespace {

constexpr const char* kPotionKey = "CurrentHeal";
constexpr int kNewPlayerPotions = 1;

struct ShieldBonus {
  const char* key;
  int percent;
};
// Tested in this order; each selected one raises the maximum left by the one before.
constexpr ShieldBonus kShieldBonuses[] = {
    {"Kalkan2", 25}, {"Kalkan3", 50}, {"Kalkan4", 75}, {"Kalkan5", 100}};

HeroController* heroOf(const ObjectHandle& player) {
  SceneObject* object = player.get();
  return object ? object->getComponent<HeroController>().get() : nullptr;
}

}  // namespace

void CanManager::onStart() {
  if (!loaded_) load();
  refreshDisplays();
  if (world().scenes().activeSceneName() == "Menu") return;
  // The search covers active objects alone. When it finds no hero, Player is empty and both
  // healing and the bonuses return without effect.
  Ref<HeroController> hero = world().findFirst<HeroController>();
  Player = hero ? hero->object() : ObjectHandle();
  schedule("KalkanaGoreCanEkle", 1.0f);
}

void CanManager::load() {
  currentCan = counts::loadOrCreate(world().protectedSettings(), kPotionKey, kNewPlayerPotions);
  loaded_ = true;
}

// With all four shields selected, a maximum of 100 becomes 125, then 175, 250 and 450, the last
// step counting two whole hundreds. A second run would start from the raised maximum.
void CanManager::KalkanaGoreCanEkle() {
  HeroController* hero = heroOf(Player);
  if (!hero) return;
  for (const ShieldBonus& bonus : kShieldBonuses) {
    if (!keys::isSet(world().settings().get(bonus.key))) continue;
    const int maximum = hero->MaxHealth();
    // Whole hundredths only: a maximum below 100 gets no raise.
    const int raised =
        counts::add(maximum, static_cast<std::int64_t>(maximum / 100) * bonus.percent);
    hero->SetMaxHealth(raised);
    hero->ChangeHealth(static_cast<float>(raised));
  }
}

void CanManager::AddCan(int goToAdd) {
  change(goToAdd);
}

void CanManager::ReduceCan(int goToReduce) {
  // Widened before the sign changes: the lowest int, -2147483648, has no positive counterpart in
  // 32 bits.
  change(-static_cast<std::int64_t>(goToReduce));
}

void CanManager::change(std::int64_t delta) {
  // An operation may come before onStart. Without this load, adding 1 to a stored 3 would start
  // from 0 and overwrite it with 1.
  if (!loaded_) load();
  currentCan = counts::add(currentCan, delta);
  world().protectedSettings().set(kPotionKey, currentCan);
  refreshDisplays();
  // A failed save is logged by the store and retried at the next save.
  world().protectedSettings().save();
}

void CanManager::CanFulle() {
  HeroController* hero = heroOf(Player);
  if (!hero) return;
  if (currentCan < 1 || !(hero->CurrentHealth() < static_cast<float>(hero->MaxHealth())) ||
      hero->IsDead()) {
    showHudText("Health is Full");
    // The player reads why, in the current language.
    if (!hero->IsDead()) {
      // With no potions and full health at once, the message names the missing potions.
      showPlayerMessage(world(), currentCan < 1 ? "msg_no_potions" : "msg_health_full");
    }
    return;
  }
  ReduceCan(1);
  hero->ChangeHealth(static_cast<float>(hero->MaxHealth()));
  // The potion is already spent and the health changed, so an empty Bar skips just the redraw.
  SceneObject* bar = Bar.get();
  if (!bar) return;
  if (CanBari* healthBar = bar->getComponent<CanBari>().get()) {
    healthBar->BarUpdate();
  } else {
    world().log().error("CanManager.Bar carries no CanBari.");
  }
}

void CanManager::showHudText(const char* text) {
  SceneObject* player = Player.get();
  Ref<HeroInput> input = player ? player->getComponent<HeroInput>() : Ref<HeroInput>();
  HudDisplay* hud = input ? input->hud.get() : nullptr;
  if (hud) hud->ShowText(text);
}

void CanManager::refreshDisplays() {
  counts::show(currentCan, {canText, canText2});
}

void registerCanManager(Registry& registry) {
  registry.kind<CanManager>("CanManager")
      .field("canText", &CanManager::canText)
      .field("canText2", &CanManager::canText2)
      .field("Bar", &CanManager::Bar)
      .operation("AddCan", &CanManager::AddCan)
      .operation("ReduceCan", &CanManager::ReduceCan)
      .operation("CanFulle", &CanManager::CanFulle)
      .operation("KalkanaGoreCanEkle", &CanManager::KalkanaGoreCanEkle);
}

}  // namespace tervanel
