/*
 * Holds the health of the hero and of creatures and the text on the display, and registers the
 * kit's kinds. Both healths start clamped at load, but change differently: ChangeHealth takes the
 * new value, Damage the amount to subtract. Listeners learn of changes through the scene events
 * raised after the value is stored.
 */
#include "engine/world/character/character.h"

#include <algorithm>

#include "engine/world/character/arrow_flight.h"
#include "engine/world/character/enemy_controller.h"
#include "engine/world/character/hero_locomotion.h"
#include "engine/register_kits.h"
#include "game/platform/registry.h"
#include "game/platform/world.h"

namespace tervanel {

void HeroCharacter::onLoad() {
  // The upper bound is kept at zero or more because std::clamp needs its low end not above its
  // high end; a maxHealth of -5 gives a health of 0.
  health_ = std::clamp(startingHealth, 0.0f, static_cast<float>(std::max(0, maxHealth)));
}

void HeroCharacter::ChangeHealth(float value) {
  // With maxHealth 100, a value of 150 stores 100. The event is raised even when the stored health
  // stays the same.
  health_ = std::clamp(value, 0.0f, static_cast<float>(std::max(0, maxHealth)));
  onHealthChanged.raise();
}

void HudTextDisplay::ShowText(const std::string& text) {
  text_ = text;
  // A new text replaces the one showing and restarts the full time.
  remaining_ = showSeconds;
  world().report("hud \"" + text + "\"");
}

void HudTextDisplay::onFrame() {
  if (text_.empty()) return;
  remaining_ -= world().deltaTime();
  if (remaining_ <= 0.0f) text_.clear();
}

void CreatureHealth::onLoad() {
  health_ = std::clamp(startingHealth, 0.0f, static_cast<float>(std::max(0, maxHealth)));
}

void CreatureHealth::Damage(float amount) {
  // Once dead, further damage raises neither event.
  if (deathRaised_) return;
  health_ = std::max(0.0f, health_ - amount);
  onHit.raise();
  // The flag is tested again because an onHit listener may itself call Damage; if that inner call
  // was the fatal one, onDeath is not raised twice.
  if (health_ <= 0.0f && !deathRaised_) {
    deathRaised_ = true;
    onDeath.raise();
  }
}

void registerCharacterKit(Registry& registry) {
  registry.kind<HeroCharacter>("HeroController")
      .face<HeroController>()
      .field("startingHealth", &HeroController::startingHealth)
      .field("maxHealth", &HeroController::maxHealth)
      .field("onHealthChanged", &HeroController::onHealthChanged)
      .operation("Damage", &HeroController::Damage)
      .operation("Heal", &HeroController::Heal)
      .operation("ChangeHealth", &HeroController::ChangeHealth);
  registry.kind<HudTextDisplay>("HudDisplay")
      .face<HudDisplay>()
      .field("showSeconds", &HudDisplay::showSeconds)
      .operation("ShowText", &HudDisplay::ShowText);
  registry.kind<HeroInput>("HeroInput").field("hud", &HeroInput::hud);
  registry.kind<CreatureHealth>("HealthComponent")
      .face<HealthComponent>()
      .field("startingHealth", &HealthComponent::startingHealth)
      .field("maxHealth", &HealthComponent::maxHealth)
      .field("onHit", &HealthComponent::onHit)
      .field("onDeath", &HealthComponent::onDeath)
      .operation("Damage", &HealthComponent::Damage)
      .operation("Kill", &HealthComponent::Kill);
  registerHeroLocomotion(registry);
  registerEnemyController(registry);
  registerArrowFlight(registry);
}

}  // namespace tervanel
