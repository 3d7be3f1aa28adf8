#include "game/progress/arrow_manager.h"

#include <algorithm>
#include <limits>

#include "game/equipment/weapon_flags.h"
#include "game/platform/items.h"
#include "game/platform/log.h"
#include "game/platform/registry.h"
#include "game/platform/scene_object.h"
#include "game/platform/stores.h"
#include "game/platform/virtual_input.h"
#include "game/platform/widgets.h"
#include "game/platform/world.h"
#include "game/progress/stored_count.h"

namespace tervanel {

namespace {

constexpr const char* kArrowKey = "CurrentArrow";
constexpr const char* kAimTrigger = "LT";
constexpr int kGameArrows = 50;
constexpr int kArrowItemId = 21;
constexpr int kArrowItemAmount = 9999;
constexpr float kTapLockSeconds = 0.5f;
constexpr float kLongLockSeconds = 2.0f;

void show(const ObjectHandle& handle, bool visible) {
  if (SceneObject* object = handle.get()) object->setActive(visible);
}

}  // namespace

void ArrowManager::onStart() {
  aiming = false;
  if (!loaded_) load();
  refreshDisplays();
}

void ArrowManager::onDisable() {
  // The input layer outlives the scene: a trigger held by a component that is
  // being removed (its handle or its object's reads empty) must not stay down.
  // Merely hidden, the component keeps it and its next tap releases it.
  if (object() && handle()) return;
  releaseAimTrigger();
}

void ArrowManager::load() {
  arrows = counts::loadOrCreate(world().protectedSettings(), kArrowKey, kGameArrows);
  loaded_ = true;
}

bool ArrowManager::swimming() {
  return world().shared<WeaponFlags>().Swimmming;
}

void ArrowManager::GrantArrows() {
  // The displays keep their old number until the next refreshing operation.
  arrows = kGameArrows;
  loaded_ = true;
  world().protectedSettings().set(kArrowKey, kGameArrows);
  id = kArrowItemId;
  amount = kArrowItemAmount;
  GrantBow();
}

void ArrowManager::GrantBow() {
  SceneObject* player = hero.get();
  if (!player) return;
  ItemManager* items = player->getComponent<ItemManager>().get();
  if (!items) {
    world().log().error("ArrowManager.Player carries no ItemManager.");
    return;
  }
  items->GrantItem(ItemRequest{id, amount, autoEquip, true, 0}, false);
}

void ArrowManager::AddArrow(int goToAdd) {
  change(goToAdd);
}

void ArrowManager::ReduceArrow(int goToReduce) {
  change(-static_cast<std::int64_t>(goToReduce));
}

void ArrowManager::change(std::int64_t delta) {
  if (!loaded_) load();
  arrows = counts::add(arrows, delta);
  world().protectedSettings().set(kArrowKey, arrows);
  refreshDisplays();
  // A failed save is logged by the store and retried at the next save.
  world().protectedSettings().save();
}

void ArrowManager::HorseAddArrow(int goToAdd) {
  if (!loaded_) load();
  if (aiming) {
    arrows = counts::add(arrows, goToAdd);
    world().protectedSettings().set(kArrowKey, arrows);
  }
  refreshDisplays();
  if (arrows > 0) return;
  if (aiming) {
    aiming = false;
    show(otherButtons, true);
    // Out of arrows the trigger is only ever let go, never pressed.
    releaseAimTrigger();
  }
  show(outOfArrowsNotice, true);
}

void ArrowManager::ToggleAim() {
  if (!loaded_) load();
  if (swimming()) return;
  // Without arrows aim mode cannot start, but aim mode that is on can end.
  if (arrows < 1 && !aiming) return;
  aiming = !aiming;
  show(otherButtons, !aiming);
}

void ArrowManager::AimButtonPressed() {
  lockAimButton(kTapLockSeconds);
  ProtectedSettingsStore& store = world().protectedSettings();
  // Without arrows the tap can still let go of a held trigger, never press it.
  if (!swimming() && (store.get(kArrowKey) > 0 || isInUse)) toggleAimTrigger();
  if (store.get(kArrowKey) <= 0) show(outOfArrowsNotice, true);
}

void ArrowManager::toggleAimTrigger() {
  if (isInUse) {
    releaseAimTrigger();
    return;
  }
  world().input().SetButtonDown(kAimTrigger);
  isInUse = true;
}

void ArrowManager::releaseAimTrigger() {
  if (!isInUse) return;
  isInUse = false;
  world().input().SetButtonUp(kAimTrigger);
}

void ArrowManager::EnableButton() {
  if (Button* button = aimButton.get()) button->interactable = true;
}

void ArrowManager::DisableButtonFor2Seconds() {
  lockAimButton(kLongLockSeconds);
}

void ArrowManager::lockAimButton(float seconds) {
  Button* button = aimButton.get();
  if (!button) return;
  button->interactable = false;
  // Overlapping locks end with the latest one: a short lock never cuts a
  // longer one short.
  const double until = world().gameTime() + seconds;
  if (isScheduled(kEnableButton) && until <= unlockAt_) return;
  cancelSchedules(kEnableButton);
  schedule(kEnableButton, seconds);
  unlockAt_ = until;
}

void ArrowManager::refreshDisplays() {
  counts::show(arrows, {arrowText, arrowText2});
}

void registerArrowManager(Registry& registry) {
  registry.kind<ArrowManager>("ArrowManager")
      .field("Player", &ArrowManager::hero)
      .field("ArrowText", &ArrowManager::arrowText)
      .field("ArrowText2", &ArrowManager::arrowText2)
      .field("id", &ArrowManager::id)
      .field("amount", &ArrowManager::amount)
      .field("autoEquip", &ArrowManager::autoEquip)
      .field("Buttons", &ArrowManager::otherButtons)
      .field("AimButton", &ArrowManager::aimButton)
      .field("OkYetersiz", &ArrowManager::outOfArrowsNotice)
      .operation("AddArrow", &ArrowManager::AddArrow)
      .operation("ReduceArrow", &ArrowManager::ReduceArrow)
      .operation("HorseAddArrow", &ArrowManager::HorseAddArrow)
      .operation("OyunaOkEkle", &ArrowManager::GrantArrows)
      .operation("SilahEkle", &ArrowManager::GrantBow)
      .operation("AimChanger", &ArrowManager::ToggleAim)
      .operation("AimBut", &ArrowManager::AimButtonPressed)
      .operation(ArrowManager::kEnableButton, &ArrowManager::EnableButton)
      .operation("BtnDontUse2Second", &ArrowManager::DisableButtonFor2Seconds);
}

}  // namespace tervanel
