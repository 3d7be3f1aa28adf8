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
  Aim = false;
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
  currentOk = counts::loadOrCreate(world().protectedSettings(), kArrowKey, kGameArrows);
  loaded_ = true;
}

bool ArrowManager::swimming() {
  return world().shared<WeaponFlags>().Swimmming;
}

void ArrowManager::OyunaOkEkle() {
  // The displays keep their old number until the next refreshing operation.
  currentOk = kGameArrows;
  loaded_ = true;
  world().protectedSettings().set(kArrowKey, kGameArrows);
  id = kArrowItemId;
  amount = kArrowItemAmount;
  SilahEkle();
}

void ArrowManager::SilahEkle() {
  SceneObject* player = Player.get();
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
  currentOk = counts::add(currentOk, delta);
  world().protectedSettings().set(kArrowKey, currentOk);
  refreshDisplays();
  // A failed save is logged by the store and retried at the next save.
  world().protectedSettings().save();
}

void ArrowManager::HorseAddArrow(int goToAdd) {
  if (!loaded_) load();
  if (Aim) {
    currentOk = counts::add(currentOk, goToAdd);
    world().protectedSettings().set(kArrowKey, currentOk);
  }
  refreshDisplays();
  if (currentOk > 0) return;
  if (Aim) {
    Aim = false;
    show(Buttons, true);
    // Out of arrows the trigger is only ever let go, never pressed.
    releaseAimTrigger();
  }
  show(OkYetersiz, true);
}

void ArrowManager::AimChanger() {
  if (!loaded_) load();
  if (swimming()) return;
  // Without arrows aim mode cannot start, but aim mode that is on can end.
  if (currentOk < 1 && !Aim) return;
  Aim = !Aim;
  show(Buttons, !Aim);
}

void ArrowManager::AimBut() {
  lockAimButton(kTapLockSeconds);
  ProtectedSettingsStore& store = world().protectedSettings();
  // Without arrows the tap can still let go of a held trigger, never press it.
  if (!swimming() && (store.get(kArrowKey) > 0 || isInUse)) toggleAimTrigger();
  if (store.get(kArrowKey) <= 0) show(OkYetersiz, true);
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

void ArrowManager::BtnUse() {
  if (Button* button = AimButton.get()) button->interactable = true;
}

void ArrowManager::BtnDontUse2Second() {
  lockAimButton(kLongLockSeconds);
}

void ArrowManager::lockAimButton(float seconds) {
  Button* button = AimButton.get();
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
  counts::show(currentOk, {ArrowText, ArrowText2});
}

void registerArrowManager(Registry& registry) {
  registry.kind<ArrowManager>("ArrowManager")
      .field("Player", &ArrowManager::Player)
      .field("ArrowText", &ArrowManager::ArrowText)
      .field("ArrowText2", &ArrowManager::ArrowText2)
      .field("id", &ArrowManager::id)
      .field("amount", &ArrowManager::amount)
      .field("autoEquip", &ArrowManager::autoEquip)
      .field("Buttons", &ArrowManager::Buttons)
      .field("AimButton", &ArrowManager::AimButton)
      .field("OkYetersiz", &ArrowManager::OkYetersiz)
      .operation("AddArrow", &ArrowManager::AddArrow)
      .operation("ReduceArrow", &ArrowManager::ReduceArrow)
      .operation("HorseAddArrow", &ArrowManager::HorseAddArrow)
      .operation("OyunaOkEkle", &ArrowManager::OyunaOkEkle)
      .operation("SilahEkle", &ArrowManager::SilahEkle)
      .operation("AimChanger", &ArrowManager::AimChanger)
      .operation("AimBut", &ArrowManager::AimBut)
      .operation(ArrowManager::kEnableButton, &ArrowManager::BtnUse)
      .operation("BtnDontUse2Second", &ArrowManager::BtnDontUse2Second);
}

}  // namespace tervanel
