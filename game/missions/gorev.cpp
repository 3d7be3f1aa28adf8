/*
 * Opens and closes the mission menu by two timers and a toggle, all through showMenu. The flags
 * read inversely: true stands for closed, so onStart sets the map and inventory flags to true.
 */
#include "game/missions/gorev.h"

#include "game/platform/registry.h"
#include "game/platform/scene_object.h"

namespace tervanel {
namespace {

constexpr float kOpenAfter = 2.5f;
constexpr float kCloseAfter = 15.0f;

}  // namespace

void Gorev::onStart() {
  // Neither schedule is cancelled later: both run whatever the player does.
  schedule("GorevKapat", kCloseAfter);
  showMenu(false);
  Acik3 = true;
  // False although the menu is hidden now: GorevGir will open it without touching the flag, and
  // the next GorevAc must then hide it.
  Acik = false;
  Acik2 = true;
  schedule("GorevGir", kOpenAfter);
}

void Gorev::GorevGir() {
  showMenu(true);
}

void Gorev::GorevAc() {
  if (!Acik) {
    Acik = true;
    showMenu(false);
  } else {
    showMenu(true);
    Acik = false;
  }
}

void Gorev::GorevKapat() {
  // Keeps the toggle in step, so the first GorevAc after the close at 15 s shows the menu again.
  Acik = true;
  showMenu(false);
}

// From the starting true, one call gives false and a second true again; HaritaKapat gives true
// from either state.
void Gorev::HaritaAc() {
  Acik2 = !Acik2;
}

void Gorev::HaritaKapat() {
  Acik2 = true;
}

void Gorev::EnvanterAc() {
  Acik3 = !Acik3;
}

void Gorev::EnvanterKapat() {
  Acik3 = true;
}

void Gorev::showMenu(bool shown) {
  if (SceneObject* menu = GorevMenu.get()) {
    menu->setActive(shown);
  } else {
    // Callers change Acik whether or not the panel exists.
    notes_.error(world(), "Gorev on \"" + sceneObject().path() +
                              "\": no GorevMenu panel; the mission menu is not shown or hidden.");
  }
}

void registerGorev(Registry& registry) {
  registry.kind<Gorev>("Gorev")
      .field("GorevMenu", &Gorev::GorevMenu)
      .field("Acik", &Gorev::Acik)
      .field("Acik2", &Gorev::Acik2)
      .field("Acik3", &Gorev::Acik3)
      .operation("GorevGir", &Gorev::GorevGir)
      .operation("GorevAc", &Gorev::GorevAc)
      .operation("GorevKapat", &Gorev::GorevKapat)
      .operation("HaritaAc", &Gorev::HaritaAc)
      .operation("HaritaKapat", &Gorev::HaritaKapat)
      .operation("EnvanterAc", &Gorev::EnvanterAc)
      .operation("EnvanterKapat", &Gorev::EnvanterKapat);
}

}  // namespace tervanel
