#pragma once
// The level's mission menu, beside the map and the inventory panels. The menu
// opens by itself 2.5 s after the level starts and closes at 15 s whatever the
// player did; a control toggles it. For the map and the inventory it only
// records an open/closed flag that their controls flip: their own authored
// events show and hide those panels.

#include "game/missions/once_log.h"
#include "game/platform/component.h"
#include "game/platform/handles.h"

namespace tervanel {

class Registry;

class MissionMenu : public Component {
 public:
  // Operations it schedules on itself.
  static inline const OperationName<MissionMenu> kClose{"GorevKapat"};
  static inline const OperationName<MissionMenu> kEnter{"GorevGir"};
  ObjectHandle GorevMenu;  // the mission menu panel

 private:
  bool Acik = false;   // true: the next GorevAc shows the menu; false: it hides it
  bool Acik2 = false;  // map flag
  bool Acik3 = false;  // inventory flag

 public:
  void GorevGir();
  void GorevAc();
  void GorevKapat();
  void HaritaAc();
  void HaritaKapat();
  void EnvanterAc();
  void EnvanterKapat();

  bool menuOpensNext() const { return Acik; }
  bool mapFlag() const { return Acik2; }
  bool inventoryFlag() const { return Acik3; }

 protected:
  void onStart() override;

 private:
  friend void registerMissionMenu(Registry& registry);

  void showMenu(bool shown);

  OnceLog notes_;
};

void registerMissionMenu(Registry& registry);

}  // namespace tervanel
