/*
 * Puts the selected sword, shield or bow into the hero's hands and keeps the switch button and
 * weapon display in line with them. Settings keys are turned into item ids on load and start;
 * later steps use those cached ids through the hero's ItemManager. Many steps are scheduled by
 * operation name with short delays, so they check the state again when they run. The sword and bow
 * flags stop a weapon from being equipped twice, while the shared riding and swimming flags block
 * or alter a change.
 */
#include "game/equipment/weapon_loadout.h"

#include <algorithm>
#include <span>
#include <string>

#include "game/platform/animator.h"
#include "game/platform/hero_actions.h"
#include "game/platform/horse.h"
#include "game/platform/items.h"
#include "game/platform/log.h"
#include "game/platform/registry.h"
#include "game/platform/riding.h"
#include "game/platform/scene_object.h"
#include "game/platform/stores.h"
#include "game/platform/widgets.h"
#include "game/platform/world.h"
#include "game/progress/progress_keys.h"

namespace tervanel {

namespace {

// Equip areas passed to the ItemManager; the bow shares the weapon hand with the sword.
constexpr int kWeaponHand = 0;
constexpr int kShieldHand = 1;
constexpr int kBowItem = 20;
constexpr int kArrowItem = 21;
constexpr int kArrowAmount = 50;

// Links a settings key to the inventory item it stands for.
struct Choice {
  const char* key;
  int itemId;
};
// The first member is the fallback selection.
constexpr Choice kSwords[] = {
    {"Kilic1", 23}, {"Kilic2", 24}, {"Kilic3", 25}, {"Kilic4", 26}, {"Kilic5", 27}};
constexpr Choice kShields[] = {
    {"Kalkan1", 29}, {"Kalkan2", 30}, {"Kalkan3", 31}, {"Kalkan4", 32}, {"Kalkan5", 33}};

// Writes the fallback when no other member is selected (not saved), then
// returns the item of the highest-numbered selected member.
int selectedItem(SettingsStore& store, std::span<const Choice> family) {
  // Leaves out the fallback, so the family must have at least one member.
  const auto others = family.subspan(1);
  if (std::none_of(others.begin(), others.end(),
                   [&](const Choice& c) { return keys::isSet(store.get(c.key)); })) {
    store.set(family.front().key, 1);
  }
  // Later members overwrite earlier ones: with "Kilic1" and "Kilic4" both set, the result is 26.
  // With none set, the fallback just written gives 23.
  int item = 0;
  for (const Choice& c : family) {
    if (keys::isSet(store.get(c.key))) item = c.itemId;
  }
  return item;
}

void show(const ObjectHandle& handle, bool visible) {
  if (SceneObject* object = handle.get()) object->setActive(visible);
}

// Restarts the animator of a kit's bow piece: disabled, enabled, rebound.
template <class BowPiece>
void restartAnimatorOf(World& world, const char* kindName) {
  // A missing piece is skipped silently, while a piece without an animator is logged.
  BowPiece* piece = world.findFirst<BowPiece>().get();
  if (!piece) return;
  Animator* animator = piece->animator().get();
  if (!animator) {
    world.log().error(std::string(kindName) + " on \"" + piece->sceneObject().name() +
                      "\" carries no Animator.");
    return;
  }
  animator->setEnabled(false);
  animator->setEnabled(true);
  animator->Rebind();
}

}  // namespace

// Returns a reference to the world's shared instance, so assigning through it changes what other
// users of the flags see.
WeaponFlags& WeaponLoadout::flags() const {
  return world().shared<WeaponFlags>();
}

void WeaponLoadout::onLoad() {
  schedule(kEnableButton, 2.5f);
  findPlayer();
  selectionToItemIds();
  // Kept for MountUp and Dismount, which change its layer; if no such object is found, they skip
  // that step.
  Water = world().findActiveObject("Water");
}

void WeaponLoadout::onStart() {
  // Read again so that a choice changed since loading is picked up.
  selectionToItemIds();
  // Clears riding and swimming carried over from an earlier scene; values set before this point
  // are lost.
  flags() = WeaponFlags{};
  findPlayer();
  autoEquip = false;
  // SelectWeapons returns early while this is true, so it must be false for the equip scheduled
  // below.
  sword = false;
  if (!items()) world().log().error("Silah: no ItemManager in the scene for the hero.");
  if (!SwordUi || !BowUi) world().log().error("Silah: SwordUi and BowUi must both be set.");
  if (!sceneObject().getComponent<Image>() || !sceneObject().getComponent<Button>()) {
    world().log().error("Silah: its object must be the switch button, with an Image and a Button.");
  }
  if (addAtStart) schedule(kSelectWeapons, 0.1f);
}

// A later change of the settings has no effect on equipping until this runs again.
void WeaponLoadout::selectionToItemIds() {
  SettingsStore& store = world().settings();
  swordId_ = selectedItem(store, kSwords);
  shieldId_ = selectedItem(store, kShields);
}

// The hero is taken to be the object carrying the first ItemManager; without one, Player becomes
// empty.
void WeaponLoadout::findPlayer() {
  Ref<ItemManager> manager = world().findFirst<ItemManager>();
  Player = manager ? manager->object() : ObjectHandle();
}

// Looked up on each call and null when Player is empty or has no ItemManager, so callers must test
// the result.
ItemManager* WeaponLoadout::items() const {
  SceneObject* player = Player.get();
  return player ? player->getComponent<ItemManager>().get() : nullptr;
}

// Grants come first and equipping last, because SelectWeapons looks the sword up by id and needs
// it in the inventory. On foot, the shield follows 0.5 seconds after SelectWeapons, about 1 second
// from here.
void WeaponLoadout::Started() {
  findPlayer();
  // The grants should only stock the inventory; SelectWeapons does the equipping.
  autoEquip = false;
  schedule(kAddBow, 0.2f);
  schedule(kAddSword, 0.3f);
  schedule(kAddShield, 0.4f);
  schedule(kSelectWeapons, 0.5f);
}

// Takes its input from the id, amount and autoEquip fields, so the Add methods set id before
// calling it.
void WeaponLoadout::AddWeapons() {
  if (ItemManager* manager = items()) {
    manager->GrantItem(ItemRequest{id, amount, autoEquip, true, kWeaponHand}, false);
  }
}

void WeaponLoadout::AddSword() {
  id = swordId_;
  AddWeapons();
}

void WeaponLoadout::AddBow() {
  id = kBowItem;
  AddWeapons();
}

void WeaponLoadout::AddShield() {
  id = shieldId_;
  // No shield is granted in the water, though id has already changed.
  if (!flags().Swimmming) AddWeapons();
}

void WeaponLoadout::AddArrow() {
  id = kArrowItem;
  amount = kArrowAmount;
  AddWeapons();
}

// Clears the weapon hand, takes the sword and, on foot, schedules the shield. Does nothing if the
// sword is already out or the hero is swimming.
void WeaponLoadout::SelectWeapons() {
  if (sword || flags().Swimmming) return;
  RemoveWeapons();
  equipSword(true);
  if (!flags().Mount && !flags().Swimmming) schedule(kSelectShield, 0.5f);
}

void WeaponLoadout::SelectSword(float Time) {
  startSequence(selectSwordAfter(Time));
}

// The guard is in selectSword, after the wait, so what counts is the state when the time is up,
// not when it was requested.
Sequence WeaponLoadout::selectSwordAfter(float seconds) {
  co_await WaitSeconds{seconds};
  selectSword();
}

void WeaponLoadout::selectSword() {
  if (sword || flags().Swimmming) return;
  equipSword(true);
}

// Sword in hand without taking anything off first, its display group shown.
void WeaponLoadout::equipSword(bool autoEquipSword) {
  // The flags, display and picture change even when there is no ItemManager.
  sword = true;
  bow = false;
  if (ItemManager* manager = items()) {
    manager->EquipItemInArea(manager->FindItemById(swordId_), kWeaponHand, autoEquipSword, true);
  }
  showWeaponUi(true);
  // The button shows the weapon it would switch to, so the bow while the sword is out.
  setButtonPicture(bowPicture);
}

void WeaponLoadout::SelectWeaponsAfter(float Time) {
  schedule(kSelectWeapons, Time);
}

void WeaponLoadout::SelectShield() {
  // This usually runs half a second after the sword; if the player took the bow meanwhile, the
  // shield is dropped.
  if (!sword) return;
  ItemManager* manager = items();
  if (!manager) return;
  manager->UnequipArea(kShieldHand, true);
  manager->EquipItemInArea(manager->FindItemById(shieldId_), kShieldHand, true, true);
}

void WeaponLoadout::SelectBow() {
  if (bow || flags().Swimmming) return;
  sword = false;
  bow = true;
  RemoveWeapons();
  if (ItemManager* manager = items()) {
    manager->EquipItemInArea(manager->FindItemById(kBowItem), kWeaponHand, true, true);
  }
  showWeaponUi(false);
  setButtonPicture(swordPicture);
  // BowActivate searches for the bow pieces when it runs, so it is delayed until after the equip
  // call. It is not scheduled while riding.
  if (!flags().Mount) schedule(kActivateBow, 0.1f);
}

// Empties the weapon hand and leaves the shield area alone.
void WeaponLoadout::RemoveWeapons() {
  if (ItemManager* manager = items()) manager->UnequipArea(kWeaponHand, true);
}

void WeaponLoadout::BowActivate() {
  restartAnimatorOf<BowController>(world(), "BowController");
  restartAnimatorOf<MountedBow>(world(), "MountedBow");
}

void WeaponLoadout::SwitchWeapons() {
  if (flags().Swimmming) return;
  // With neither weapon out, the sword is taken.
  if (sword) {
    SelectBow();
    setButtonPicture(swordPicture);
  } else {
    SelectWeapons();
    setButtonPicture(bowPicture);
  }
  // Blocks further presses for 2 seconds, longer than the 0.5 second shield delay, so one switch
  // finishes before the next begins.
  if (Button* button = sceneObject().getComponent<Button>().get()) button->interactable = false;
  schedule(kEnableButton, 2.0f);
}

void WeaponLoadout::EnableButton() {
  if (Button* button = sceneObject().getComponent<Button>().get()) button->interactable = true;
}

void WeaponLoadout::MountUp() {
  flags().Mount = true;
  // The Select methods refuse to act while swimming, so the sword is equipped directly here.
  if (flags().Swimmming) {
    sword = true;
    bow = false;
    if (ItemManager* manager = items()) {
      manager->EquipItemInArea(manager->FindItemById(swordId_), kWeaponHand, false, true);
    }
    showWeaponUi(true);
  }
  setLayerOfWater("Water");
  // No shield is carried while riding; SelectWeapons does not schedule one either while Mount is
  // set.
  if (ItemManager* manager = items()) manager->UnequipArea(kShieldHand, true);
  show(ActionButton, true);
}

void WeaponLoadout::Dismount() {
  flags().Mount = false;
  setLayerOfWater("Triggers");
  BowActivate();
}

void WeaponLoadout::setLayerOfWater(const char* layerName) {
  SceneObject* water = Water.get();
  if (!water) return;
  // A layer the project lacks is logged by the engine; the object keeps its layer.
  const int layer = world().layerFromName(layerName);
  // A negative number means the layer name was not found.
  if (layer >= 0) water->setLayer(layer);
}

// Needs no loadout in the scene. It leaves the sword and bow flags untouched, which is why AllAdd
// has to clear one.
void WeaponLoadout::AllRemove(World& world) {
  ItemManager* manager = world.findFirst<ItemManager>().get();
  if (!manager) return;
  manager->UnequipArea(kWeaponHand, true);
  manager->UnequipArea(kShieldHand, true);
}

// Brings back the sword even if the bow was out before, and SelectWeapons still refuses if the
// hero is swimming at that moment.
void WeaponLoadout::AllAdd(World& world) {
  WeaponLoadout* loadout = world.findFirst<WeaponLoadout>().get();
  if (!loadout) return;
  // Cleared so that the re-equip below is not skipped.
  loadout->sword = false;
  loadout->schedule(WeaponLoadout::kSelectWeapons, 0.15f);
}

void WeaponLoadout::showWeaponUi(bool swordUi) {
  show(SwordUi, swordUi);
  show(BowUi, !swordUi);
}

void WeaponLoadout::setButtonPicture(const std::string& picture) {
  if (Image* image = sceneObject().getComponent<Image>().get()) image->picture = picture;
}

// The k constants are used both here and in schedule(), so a scheduled step and its registered
// operation share one name.
void registerWeaponLoadout(Registry& registry) {
  registry.kind<WeaponLoadout>("Silah")
      .field("id", &WeaponLoadout::id)
      .field("amount", &WeaponLoadout::amount)
      .field("autoEquip", &WeaponLoadout::autoEquip)
      .field("BowUi", &WeaponLoadout::BowUi)
      .field("SwordUi", &WeaponLoadout::SwordUi)
      .field("ActionButton", &WeaponLoadout::ActionButton)
      .field("BaslangictaEkle", &WeaponLoadout::addAtStart)
      .field("Swrd", &WeaponLoadout::swordPicture)
      .field("BW", &WeaponLoadout::bowPicture)
      .operation("Started", &WeaponLoadout::Started)
      .operation("SilahEkle", &WeaponLoadout::AddWeapons)
      .operation(WeaponLoadout::kAddSword, &WeaponLoadout::AddSword)
      .operation(WeaponLoadout::kAddBow, &WeaponLoadout::AddBow)
      .operation(WeaponLoadout::kAddShield, &WeaponLoadout::AddShield)
      .operation("AddArrow", &WeaponLoadout::AddArrow)
      .operation(WeaponLoadout::kSelectWeapons, &WeaponLoadout::SelectWeapons)
      .operation("KilicSec", &WeaponLoadout::SelectSword)
      .operation("SilahSc", &WeaponLoadout::SelectWeaponsAfter)
      .operation(WeaponLoadout::kSelectShield, &WeaponLoadout::SelectShield)
      .operation("OkSec", &WeaponLoadout::SelectBow)
      .operation("SilahCikar", &WeaponLoadout::RemoveWeapons)
      .operation(WeaponLoadout::kActivateBow, &WeaponLoadout::BowActivate)
      .operation("SilahDegistir", &WeaponLoadout::SwitchWeapons)
      .operation(WeaponLoadout::kEnableButton, &WeaponLoadout::EnableButton)
      .operation("Bin", &WeaponLoadout::MountUp)
      .operation("In", &WeaponLoadout::Dismount)
      .staticOperation("AllRemove", &WeaponLoadout::AllRemove)
      .staticOperation("AllAdd", &WeaponLoadout::AllAdd);
}

}  // namespace tervanel
