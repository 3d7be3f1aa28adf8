#pragma once
// Switches between the on-foot and the riding control layouts: the one being
// left hides at once, the other shows 2 s later.

#include "game/platform/component.h"
#include "game/platform/handles.h"

namespace tervanel {

class Registry;

class ControlLayoutSwitch : public Component {
 public:
  // Operations it schedules on itself.
  static inline const OperationName<ControlLayoutSwitch> kShowRidingLayout{"HorseOn"};
  static inline const OperationName<ControlLayoutSwitch> kShowFootLayout{"ThirdOn"};
  ObjectHandle footLayout;    // the on-foot control layout
  ObjectHandle ridingLayout;  // the riding control layout

  void Mounted();
  void Dismounted();
  void ShowRidingLayout();
  void HideRidingLayout();
  void ShowFootLayout();
  void HideFootLayout();
};

void registerControlLayoutSwitch(Registry& registry);

}  // namespace tervanel
