#pragma once
// The level's health and experience bars and its two endings: game over when
// the hero's health reaches zero, level complete when the experience bar is full.

#include "game/platform/component.h"
#include "game/platform/handles.h"

namespace tervanel {

class Image;
class MoneyManager;
class Registry;

class LevelBars : public Component {
 public:
  // Operations it schedules on itself.
  static inline const OperationName<LevelBars> kOpenLevelMenu{"LevelMenuAc"};
  static inline const OperationName<LevelBars> kOpenGameOver{"OverMenuAc"};
  // Class-wide: one experience value shared by all instances, for the whole run.
  struct Shared {
    float experience = 0.0f;
  };

  Ref<Image> canbar;
  ObjectHandle Player;
  ObjectHandle OverMenu;
  ObjectHandle LevelMenu;
  ObjectHandle EnemyHealth;  // may be empty
  Ref<MoneyManager> theMM;
  Ref<Image> exbar;
  float experienceBase = 0.0f;
  bool UseLevelSystem = true;

  void AddExp();
  void ExpFulle();
  void BarUpdate();
  void ExpUpdate();
  void OverMenuAc();
  void OverMenuAcTime(float time);
  void LevelMenuAc();
  void LevelAtla();
  void Reklaminterstitial();

  bool died() const { return died_; }
  float& experience();

 protected:
  void onStart() override;

 private:
  void updateHealth();
  bool showExperience();
  bool experienceBaseValid();
  void freezeBehindPanel();

  bool died_ = false;
  bool heroDeathSeen_ = false;  // the health bar is gone and BarUpdate changes nothing more
  bool reportedBadBase_ = false;
};

void registerLevelBars(Registry& registry);

}  // namespace tervanel
