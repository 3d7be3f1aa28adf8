#include "game/progress/money_manager.h"

#include <algorithm>
#include <limits>

#include "game/platform/registry.h"
#include "game/platform/widgets.h"
#include "game/platform/world.h"
#include "game/progress/stored_count.h"

namespace tervanel {

namespace {

constexpr const char* kMoneyKey = "CurrentMoney";

}  // namespace

void MoneyManager::onStart() {
  if (!loaded_) load();
  refreshDisplays();
}

void MoneyManager::load() {
  currentGold = counts::loadOrCreate(world().protectedSettings(), kMoneyKey, 0);
  loaded_ = true;
}

void MoneyManager::AddMoney(int goToAdd) {
  change(goToAdd);
}

void MoneyManager::ReduceMoney(int goToReduce) {
  change(-static_cast<std::int64_t>(goToReduce));
}

void MoneyManager::change(std::int64_t delta) {
  // A change that arrives before the start step (a caller showing this
  // object in the same step) must add to the saved gold, not to zero.
  if (!loaded_) load();
  currentGold = counts::add(currentGold, delta);
  store();
  refreshDisplays();
  // A failed save is logged by the store and retried at the next save.
  world().protectedSettings().save();
}

void MoneyManager::store() {
  world().protectedSettings().set(kMoneyKey, currentGold);
}

void MoneyManager::refreshDisplays() {
  counts::show(currentGold, {moneyText, moneyText2, moneyText3});
}

void registerMoneyManager(Registry& registry) {
  registry.kind<MoneyManager>("MoneyManager")
      .field("moneyText", &MoneyManager::moneyText)
      .field("moneyText2", &MoneyManager::moneyText2)
      .field("moneyText3", &MoneyManager::moneyText3)
      .operation("AddMoney", &MoneyManager::AddMoney)
      .operation("ReduceMoney", &MoneyManager::ReduceMoney);
}

}  // namespace tervanel
