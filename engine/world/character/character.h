#pragma once
// The engine's character kit: the implementations of the hero's controller,
// the heads-up display and the health component (game/platform/character.h),
// registered under the faces' kind names.

#include <string>

#include "game/platform/character.h"

namespace tervanel {

class HeroCharacter final : public HeroController {
 public:
  float CurrentHealth() const override { return health_; }
  void ChangeHealth(float value) override;

 protected:
  void onLoad() override;

 private:
  float health_ = 100.0f;
};

class HudTextDisplay final : public HudDisplay {
 public:
  void ShowText(const std::string& text) override;
  const std::string& shownText() const override { return text_; }

 protected:
  void onFrame() override;

 private:
  std::string text_;
  float remaining_ = 0.0f;
};

class CreatureHealth final : public HealthComponent {
 public:
  float CurrentHealth() const override { return health_; }
  void Damage(float amount) override;

 protected:
  void onLoad() override;

 private:
  float health_ = 100.0f;
  bool deathRaised_ = false;
};

}  // namespace tervanel
