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

  Ref<Image> healthFill;
  ObjectHandle Player;
  ObjectHandle gameOverMenu;
  ObjectHandle levelMenu;
  ObjectHandle enemyHealth;  // may be empty
  Ref<MoneyManager> moneyManager;
  Ref<Image> experienceFill;
  float experienceBase = 0.0f;
  bool useLevelSystem = true;

  void AddExperience();
  void FillExperience();
  void UpdateHealthBar();
  void UpdateExperienceBar();
  void OpenGameOver();
  void OpenGameOverAfter(float time);
  void OpenLevelMenu();
  void NextLevel();
  void ShowInterstitial();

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
  bool heroDeathSeen_ = false;  // the health bar is gone and UpdateHealthBar changes nothing more
  bool reportedBadBase_ = false;
};

void registerLevelBars(Registry& registry);

}  // namespace tervanel
