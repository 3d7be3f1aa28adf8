/*
 * Opens and closes the mission menu through two schedules set at start and through a toggle, and
 * keeps separate flags for the map and the inventory. Menu changes go through showMenu, which
 * touches only the panel, so Toggle and Close set menuOpensNext_ themselves.
 */
#include "game/missions/mission_menu.h"

#include "game/platform/registry.h"
#include "game/platform/scene_object.h"

namespace tervanel {
namespace {

constexpr float kOpenAfter = 2.5f;
constexpr float kCloseAfter = 15.0f;

}  // namespace

void MissionMenu::onStart() {
  // Neither schedule is cancelled later: both run whatever the player does.
  schedule(kClose, kCloseAfter);
  showMenu(false);
  inventoryFlag_ = true;
  // Already false before the opening at 2.5 s, because Enter does not change it: the first Toggle
  // after that opening then hides the menu.
  menuOpensNext_ = false;
  mapFlag_ = true;
  schedule(kEnter, kOpenAfter);
}

void MissionMenu::Enter() {
  showMenu(true);
}

void MissionMenu::Toggle() {
  if (!menuOpensNext_) {
    menuOpensNext_ = true;
    showMenu(false);
  } else {
    showMenu(true);
    menuOpensNext_ = false;
  }
}

void MissionMenu::Close() {
  // Set, not flipped, so the next Toggle shows the menu however often Close has run.
  menuOpensNext_ = true;
  showMenu(false);
}

void MissionMenu::OpenMap() {
  // Opening flips the flag while closing sets it to true: from the start value true, one call
  // gives false and a second gives true again.
  mapFlag_ = !mapFlag_;
}

void MissionMenu::CloseMap() {
  mapFlag_ = true;
}

void MissionMenu::OpenInventory() {
  inventoryFlag_ = !inventoryFlag_;
}

void MissionMenu::CloseInventory() {
  inventoryFlag_ = true;
}

void MissionMenu::showMenu(bool shown) {
  if (SceneObject* menu = menuPanel.get()) {
    menu->setActive(shown);
  } else {
    notes_.error(world(), "Gorev on \"" + sceneObject().path() +
                              "\": no GorevMenu panel; the mission menu is not shown or hidden.");
  }
}

void registerMissionMenu(Registry& registry) {
  registry.kind<MissionMenu>("Gorev")
      .field("GorevMenu", &MissionMenu::menuPanel)
      .field("Acik", &MissionMenu::menuOpensNext_)
      .field("Acik2", &MissionMenu::mapFlag_)
      .field("Acik3", &MissionMenu::inventoryFlag_)
      .operation(MissionMenu::kEnter, &MissionMenu::Enter)
      .operation("GorevAc", &MissionMenu::Toggle)
      .operation(MissionMenu::kClose, &MissionMenu::Close)
      .operation("HaritaAc", &MissionMenu::OpenMap)
      .operation("HaritaKapat", &MissionMenu::CloseMap)
      .operation("EnvanterAc", &MissionMenu::OpenInventory)
      .operation("EnvanterKapat", &MissionMenu::CloseInventory);
}

}  // namespace tervanel
