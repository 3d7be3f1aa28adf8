/*
 * Keeps the saved potion count and spends potions on the hero's health. Every change of the count
 * runs through change(), which loads if needed, clamps, stores, redraws and saves in that order.
 * Outside the menu the start step also finds the hero and schedules the shield raise; drinking and
 * the raise do nothing without that hero.
 */
#include "game/progress/potion_manager.h"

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
#include "game/progress/level_bars.h"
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

// Gives null both for an empty handle and for an object without a HeroController, so callers need
// a single test. The hero is looked up at each use because the object may be gone by then.
HeroController* heroOf(const ObjectHandle& player) {
  SceneObject* object = player.get();
  return object ? object->getComponent<HeroController>().get() : nullptr;
}

}  // namespace

void PotionManager::onStart() {
  // A change that came before the start step has already loaded the count; loading again is
  // skipped.
  if (!loaded_) load();
  refreshDisplays();
  // The menu needs the count and its displays but no hero and no shield raise.
  if (world().scenes().activeSceneName() == "Menu") return;
  Ref<HeroController> hero = world().findFirst<HeroController>();
  Player = hero ? hero->object() : ObjectHandle();
  // Runs by operation name, so the same constant must be registered below.
  schedule(kAddShieldHealth, 1.0f);
}

void PotionManager::load() {
  potions = counts::loadOrCreate(world().protectedSettings(), kPotionKey, kNewPlayerPotions);
  loaded_ = true;
}

void PotionManager::AddShieldHealth() {
  HeroController* hero = heroOf(Player);
  if (!hero) return;
  for (const ShieldBonus& bonus : kShieldBonuses) {
    if (!keys::isSet(world().settings().get(bonus.key))) continue;
    // Read anew for each bonus, so raises compound. With a maximum of 250, "Kalkan2" adds 2 * 25
    // and gives 300; if "Kalkan3" is set too, it adds 3 * 50 and gives 450.
    const int maximum = hero->MaxHealth();
    // Whole hundredths only: a maximum below 100 gets no raise.
    const int raised =
        counts::add(maximum, static_cast<std::int64_t>(maximum / 100) * bonus.percent);
    hero->SetMaxHealth(raised);
    hero->ChangeHealth(static_cast<float>(raised));
  }
}

void PotionManager::AddPotions(int goToAdd) {
  change(goToAdd);
}

void PotionManager::ReducePotions(int goToReduce) {
  // Widened before the sign is turned, since the lowest int has no positive counterpart in 32
  // bits.
  change(-static_cast<std::int64_t>(goToReduce));
}

void PotionManager::change(std::int64_t delta) {
  // Without this, a change arriving before the start step would count from zero and overwrite the
  // saved potions.
  if (!loaded_) load();
  // The sum stops at the 32-bit edges but not at zero, so a caller that must not go negative
  // checks first, as DrinkPotion does.
  potions = counts::add(potions, delta);
  world().protectedSettings().set(kPotionKey, potions);
  refreshDisplays();
  // A failed save is logged by the store and retried at the next save.
  world().protectedSettings().save();
}

void PotionManager::DrinkPotion() {
  HeroController* hero = heroOf(Player);
  if (!hero) return;
  // The negated comparison refuses health equal to the maximum as well as above it: 100 of 100 is
  // refused, 99.5 of 100 is accepted.
  if (potions < 1 || !(hero->CurrentHealth() < static_cast<float>(hero->MaxHealth())) ||
      hero->IsDead()) {
    showHudText("Health is Full");
    return;
  }
  ReducePotions(1);
  hero->ChangeHealth(static_cast<float>(hero->MaxHealth()));
  SceneObject* bar = barsObject.get();
  // The bar is optional; by now the potion is spent and the health changed, so only the redraw is
  // left out.
  if (!bar) return;
  if (LevelBars* healthBar = bar->getComponent<LevelBars>().get()) {
    // Must follow the health change, or the bar would be redrawn from the old value.
    healthBar->UpdateHealthBar();
  } else {
    world().log().error("CanManager.Bar carries no CanBari.");
  }
}

void PotionManager::showHudText(const char* text) {
  SceneObject* player = Player.get();
  Ref<HeroInput> input = player ? player->getComponent<HeroInput>() : Ref<HeroInput>();
  HudDisplay* hud = input ? input->hud.get() : nullptr;
  if (hud) hud->ShowText(text);
}

void PotionManager::refreshDisplays() {
  counts::show(potions, {potionText, potionText2});
}

void registerPotionManager(Registry& registry) {
  registry.kind<PotionManager>("CanManager")
      .field("canText", &PotionManager::potionText)
      .field("canText2", &PotionManager::potionText2)
      .field("Bar", &PotionManager::barsObject)
      .operation("AddCan", &PotionManager::AddPotions)
      .operation("ReduceCan", &PotionManager::ReducePotions)
      .operation("CanFulle", &PotionManager::DrinkPotion)
      .operation(PotionManager::kAddShieldHealth, &PotionManager::AddShieldHealth);
}

}  // namespace tervanel
