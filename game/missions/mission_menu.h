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
  ObjectHandle menuPanel;  // the mission menu panel

 private:
  bool menuOpensNext_ = false;  // true: the next Toggle shows the menu; false: it hides it
  bool mapFlag_ = false;        // map flag
  bool inventoryFlag_ = false;  // inventory flag

 public:
  void Enter();
  void Toggle();
  void Close();
  void OpenMap();
  void CloseMap();
  void OpenInventory();
  void CloseInventory();

  bool menuOpensNext() const { return menuOpensNext_; }
  bool mapFlag() const { return mapFlag_; }
  bool inventoryFlag() const { return inventoryFlag_; }

 protected:
  void onStart() override;

 private:
  friend void registerMissionMenu(Registry& registry);

  void showMenu(bool shown);

  OnceLog notes_;
};

void registerMissionMenu(Registry& registry);

}  // namespace tervanel
