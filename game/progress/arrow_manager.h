#pragma once
// The arrow supply: the count, its displays, the bow's arrows for the hero,
// and the aim button that holds the virtual aim trigger "LT" only while
// arrows are left.

#include <cstdint>

#include "game/platform/component.h"
#include "game/platform/handles.h"
#include "game/platform/stores.h"

namespace tervanel {

class Button;
class Text;
class Registry;

class ArrowManager : public Component {
 public:
  // Operations it schedules on itself.
  static inline const OperationName<ArrowManager> kEnableButton{"BtnUse"};
  ObjectHandle hero;     // carries the hero's ItemManager
  Ref<Text> arrowText;   // may be empty
  Ref<Text> arrowText2;  // may be empty
  ProtectedInt arrows;
  bool aiming = false;
  int id = 0;
  int amount = 0;
  bool autoEquip = false;
  ObjectHandle otherButtons;  // the other action buttons, hidden while aiming
  Ref<Button> aimButton;
  ObjectHandle outOfArrowsNotice;  // may be empty; the out-of-arrows notice

  void AddArrow(int goToAdd);
  void ReduceArrow(int goToReduce);
  // A shot from horseback, reported with a negative amount; no save.
  void HorseAddArrow(int goToAdd);
  // Gives the hero the bow's arrows and resets the stored count to 50.
  void GrantArrows();
  void GrantBow();
  void ToggleAim();
  void AimButtonPressed();
  void EnableButton();
  void DisableButtonFor2Seconds();

 protected:
  void onStart() override;
  void onDisable() override;

 private:
  void load();
  void change(std::int64_t delta);
  void refreshDisplays();
  void toggleAimTrigger();
  void releaseAimTrigger();
  void lockAimButton(float seconds);
  bool swimming();

  bool isInUse = false;
  bool loaded_ = false;
  double unlockAt_ = 0.0;  // game time the latest lock of the aim button ends
};

void registerArrowManager(Registry& registry);

}  // namespace tervanel
