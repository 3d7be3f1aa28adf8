/*
 * Turns the sword and shield choice kept in the settings into item ids, then grants, equips and
 * swaps those items through the hero's ItemManager. onLoad and onStart find the hero and read the
 * ids; Started spreads the grants and the first equip over half a second. After that
 * SilahDegistir, Bin and In react to switching and riding. The sword and bow fields record what is
 * in hand and guard against equipping it twice, while the shared SilahFlags hold back steps that
 * do not fit swimming or riding.
 */
#include "game/equipment/silah.h"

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

constexpr int kWeaponHand = 0;
constexpr int kShieldHand = 1;
constexpr int kBowItem = 20;
constexpr int kArrowItem = 21;
constexpr int kArrowAmount = 50;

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
  // The first member is left out of the test, since it is the one written when none of the others
  // is set.
  const auto others = family.subspan(1);
  if (std::none_of(others.begin(), others.end(),
                   [&](const Choice& c) { return keys::isSet(store.get(c.key)); })) {
    store.set(family.front().key, 1);
  }
  // Later matches overwrite earlier ones: with "Kilic2" and "Kilic4" both set the result is 26.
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

// One instance shared through the world and returned by reference, so a write here is seen by
// other users of the flags.
SilahFlags& Silah::flags() const {
  return world().shared<SilahFlags>();
}

void Silah::onLoad() {
  schedule("BtnUse", 2.5f);
  findPlayer();
  selectionToItemIds();
  Water = world().findActiveObject("Water");
}

void Silah::onStart() {
  selectionToItemIds();
  // Riding and swimming start from their defaults, whatever was left in the shared flags.
  flags() = SilahFlags{};
  findPlayer();
  autoEquip = false;
  sword = false;
  if (!items()) world().log().error("Silah: no ItemManager in the scene for the hero.");
  if (!SwordUi || !BowUi) world().log().error("Silah: SwordUi and BowUi must both be set.");
  if (!sceneObject().getComponent<Image>() || !sceneObject().getComponent<Button>()) {
    world().log().error("Silah: its object must be the switch button, with an Image and a Button.");
  }
  if (BaslangictaEkle) schedule("SilahSec", 0.1f);
}

// Runs on load and on start, so a choice changed in the store later is not picked up by this
// instance.
void Silah::selectionToItemIds() {
  SettingsStore& store = world().settings();
  KilicId = selectedItem(store, kSwords);
  KalkanId = selectedItem(store, kShields);
}

// The hero is whichever object carries the first ItemManager found; with none, Player is emptied
// and items() returns null.
void Silah::findPlayer() {
  Ref<ItemManager> manager = world().findFirst<ItemManager>();
  Player = manager ? manager->object() : ObjectHandle();
}

ItemManager* Silah::items() const {
  SceneObject* player = Player.get();
  return player ? player->getComponent<ItemManager>().get() : nullptr;
}

// The order counts: SilahSec looks the sword up by id, so it runs at 0.5 s, after the sword's
// grant at 0.3 s. The shield, granted at 0.4 s, is equipped by KalkanSec another 0.5 s after
// SilahSec, when on foot.
void Silah::Started() {
  findPlayer();
  autoEquip = false;
  schedule("OkEkle", 0.2f);
  schedule("KilicEkle", 0.3f);
  schedule("KalkanEkle", 0.4f);
  schedule("SilahSec", 0.5f);
}

// Grants whatever the id and amount fields hold, so callers fill in id right before the call.
void Silah::SilahEkle() {
  if (ItemManager* manager = items()) {
    manager->GrantItem(ItemRequest{id, amount, autoEquip, true, kWeaponHand}, false);
  }
}

void Silah::KilicEkle() {
  id = KilicId;
  SilahEkle();
}

void Silah::OkEkle() {
  id = kBowItem;
  SilahEkle();
}

void Silah::KalkanEkle() {
  id = KalkanId;
  if (!flags().Swimmming) SilahEkle();
}

void Silah::AddArrow() {
  id = kArrowItem;
  amount = kArrowAmount;
  SilahEkle();
}

void Silah::SilahSec() {
  if (sword || flags().Swimmming) return;
  SilahCikar();
  equipSword(true);
  // On horseback the shield stays off; on foot it follows half a second after the sword.
  if (!flags().Mount && !flags().Swimmming) schedule("KalkanSec", 0.5f);
}

// Sword only: unlike SilahSec it neither clears the hand first nor brings the shield. The tests in
// KilicSc run after the wait, so the state at that moment decides.
void Silah::KilicSec(float Time) {
  startSequence(kilicScAfter(Time));
}

Sequence Silah::kilicScAfter(float seconds) {
  co_await WaitSeconds{seconds};
  KilicSc();
}

void Silah::KilicSc() {
  if (sword || flags().Swimmming) return;
  equipSword(true);
}

// Sword in hand without taking anything off first, its display group shown.
void Silah::equipSword(bool autoEquipSword) {
  // The two fields change together, so sword and bow are never both true. They are set even when
  // no ItemManager is found, and the display follows them.
  sword = true;
  bow = false;
  if (ItemManager* manager = items()) {
    manager->EquipItemInArea(manager->FindItemById(KilicId), kWeaponHand, autoEquipSword, true);
  }
  showWeaponUi(true);
  setButtonPicture(BW);
}

void Silah::SilahSc(float Time) {
  schedule("SilahSec", Time);
}

void Silah::KalkanSec() {
  // The bow may have been drawn during the delay before this call; then no shield is added.
  if (!sword) return;
  ItemManager* manager = items();
  if (!manager) return;
  manager->UnequipArea(kShieldHand, true);
  manager->EquipItemInArea(manager->FindItemById(KalkanId), kShieldHand, true, true);
}

void Silah::OkSec() {
  if (bow || flags().Swimmming) return;
  sword = false;
  bow = true;
  SilahCikar();
  if (ItemManager* manager = items()) {
    manager->EquipItemInArea(manager->FindItemById(kBowItem), kWeaponHand, true, true);
  }
  showWeaponUi(false);
  setButtonPicture(Swrd);
  if (!flags().Mount) schedule("BowActivate", 0.1f);
}

void Silah::SilahCikar() {
  if (ItemManager* manager = items()) manager->UnequipArea(kWeaponHand, true);
}

void Silah::BowActivate() {
  restartAnimatorOf<BowController>(world(), "BowController");
  restartAnimatorOf<MountedBow>(world(), "MountedBow");
}

// Switches from sword to bow, and from bow or empty hands to sword. The button then stays off for
// 2 s, longer than the 0.5 s the shield takes to follow.
void Silah::SilahDegistir() {
  if (flags().Swimmming) return;
  if (sword) {
    OkSec();
    setButtonPicture(Swrd);
  } else {
    SilahSec();
    setButtonPicture(BW);
  }
  if (Button* button = sceneObject().getComponent<Button>().get()) button->interactable = false;
  schedule("BtnUse", 2.0f);
}

void Silah::BtnUse() {
  if (Button* button = sceneObject().getComponent<Button>().get()) button->interactable = true;
}

void Silah::Bin() {
  flags().Mount = true;
  // SilahSec refuses while swimming, so the sword is equipped directly here.
  if (flags().Swimmming) {
    sword = true;
    bow = false;
    if (ItemManager* manager = items()) {
      manager->EquipItemInArea(manager->FindItemById(KilicId), kWeaponHand, false, true);
    }
    showWeaponUi(true);
  }
  setLayerOfWater("Water");
  if (ItemManager* manager = items()) manager->UnequipArea(kShieldHand, true);
  show(ActionButton, true);
}

void Silah::In() {
  flags().Mount = false;
  setLayerOfWater("Triggers");
  BowActivate();
}

void Silah::setLayerOfWater(const char* layerName) {
  SceneObject* water = Water.get();
  if (!water) return;
  // A layer the project lacks is logged by the engine; the object keeps its layer.
  const int layer = world().layerFromName(layerName);
  if (layer >= 0) water->setLayer(layer);
}

// Static, so it works from the world alone. It leaves a Silah's sword field as it was, which is
// why AllAdd has to clear it.
void Silah::AllRemove(World& world) {
  ItemManager* manager = world.findFirst<ItemManager>().get();
  if (!manager) return;
  manager->UnequipArea(kWeaponHand, true);
  manager->UnequipArea(kShieldHand, true);
}

void Silah::AllAdd(World& world) {
  Silah* loadout = world.findFirst<Silah>().get();
  if (!loadout) return;
  // Cleared so that the re-equip below is not skipped.
  loadout->sword = false;
  // Brings back the sword and, on foot, the shield, even if the bow was in hand before; SilahSec
  // does nothing if the hero is swimming by then.
  loadout->schedule("SilahSec", 0.15f);
}

void Silah::showWeaponUi(bool swordUi) {
  show(SwordUi, swordUi);
  show(BowUi, !swordUi);
}

void Silah::setButtonPicture(const std::string& picture) {
  if (Image* image = sceneObject().getComponent<Image>().get()) image->picture = picture;
}

void registerSilah(Registry& registry) {
  registry.kind<Silah>("Silah")
      .field("id", &Silah::id)
      .field("amount", &Silah::amount)
      .field("autoEquip", &Silah::autoEquip)
      .field("BowUi", &Silah::BowUi)
      .field("SwordUi", &Silah::SwordUi)
      .field("ActionButton", &Silah::ActionButton)
      .field("BaslangictaEkle", &Silah::BaslangictaEkle)
      .field("Swrd", &Silah::Swrd)
      .field("BW", &Silah::BW)
      .operation("Started", &Silah::Started)
      .operation("SilahEkle", &Silah::SilahEkle)
      .operation("KilicEkle", &Silah::KilicEkle)
      .operation("OkEkle", &Silah::OkEkle)
      .operation("KalkanEkle", &Silah::KalkanEkle)
      .operation("AddArrow", &Silah::AddArrow)
      .operation("SilahSec", &Silah::SilahSec)
      .operation("KilicSec", &Silah::KilicSec)
      .operation("SilahSc", &Silah::SilahSc)
      .operation("KalkanSec", &Silah::KalkanSec)
      .operation("OkSec", &Silah::OkSec)
      .operation("SilahCikar", &Silah::SilahCikar)
      .operation("BowActivate", &Silah::BowActivate)
      .operation("SilahDegistir", &Silah::SilahDegistir)
      .operation("BtnUse", &Silah::BtnUse)
      .operation("Bin", &Silah::Bin)
      .operation("In", &Silah::In)
      .staticOperation("AllRemove", &Silah::AllRemove)
      .staticOperation("AllAdd", &Silah::AllAdd);
}

}  // namespace tervanel
