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
  Acik3 = true;
  Acik = false;
  Acik2 = true;
  schedule(kEnter, kOpenAfter);
}

void MissionMenu::GorevGir() {
  showMenu(true);
}

void MissionMenu::GorevAc() {
  if (!Acik) {
    Acik = true;
    showMenu(false);
  } else {
    showMenu(true);
    Acik = false;
  }
}

void MissionMenu::GorevKapat() {
  Acik = true;
  showMenu(false);
}

void MissionMenu::HaritaAc() {
  Acik2 = !Acik2;
}

void MissionMenu::HaritaKapat() {
  Acik2 = true;
}

void MissionMenu::EnvanterAc() {
  Acik3 = !Acik3;
}

void MissionMenu::EnvanterKapat() {
  Acik3 = true;
}

void MissionMenu::showMenu(bool shown) {
  if (SceneObject* menu = GorevMenu.get()) {
    menu->setActive(shown);
  } else {
    notes_.error(world(), "Gorev on \"" + sceneObject().path() +
                              "\": no GorevMenu panel; the mission menu is not shown or hidden.");
  }
}

void registerMissionMenu(Registry& registry) {
  registry.kind<MissionMenu>("Gorev")
      .field("GorevMenu", &MissionMenu::GorevMenu)
      .field("Acik", &MissionMenu::Acik)
      .field("Acik2", &MissionMenu::Acik2)
      .field("Acik3", &MissionMenu::Acik3)
      .operation(MissionMenu::kEnter, &MissionMenu::GorevGir)
      .operation("GorevAc", &MissionMenu::GorevAc)
      .operation(MissionMenu::kClose, &MissionMenu::GorevKapat)
      .operation("HaritaAc", &MissionMenu::HaritaAc)
      .operation("HaritaKapat", &MissionMenu::HaritaKapat)
      .operation("EnvanterAc", &MissionMenu::EnvanterAc)
      .operation("EnvanterKapat", &MissionMenu::EnvanterKapat);
}

}  // namespace tervanel
