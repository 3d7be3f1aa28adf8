#include "game/progress/money_manager.h"

#include <algorithm>
#include <limits>

#include "game/platform/registry.h"
#include "game/platform/widgets.h"
#include "game/platform/world.h"

namespace tervanel {

namespace {

constexpr const char* kMoneyKey = "CurrentMoney";

// The count has no bound of its own, but it is a 32-bit integer: a change
// past that range stops at its edge instead of wrapping around.
std::int32_t clampToCount(std::int64_t value) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(
      value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

void MoneyManager::onStart() {
  if (!loaded_) load();
  refreshDisplays();
}

void MoneyManager::load() {
  ProtectedSettingsStore& store = world().protectedSettings();
  if (store.hasKey(kMoneyKey)) {
    currentGold = store.get(kMoneyKey);
  } else {
    currentGold = 0;
    store.set(kMoneyKey, 0);
  }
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
  currentGold = clampToCount(static_cast<std::int64_t>(currentGold) + delta);
  store();
  refreshDisplays();
  // A failed save is logged by the store and retried at the next save.
  world().protectedSettings().save();
}

void MoneyManager::store() {
  world().protectedSettings().set(kMoneyKey, currentGold);
}

void MoneyManager::refreshDisplays() {
  const std::string shown = currentGold.toString();
  for (const Ref<Text>& display : {moneyText, moneyText2, moneyText3}) {
    if (Text* text = display.get()) text->text = shown;
  }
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
