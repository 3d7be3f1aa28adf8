#pragma once
// A strike box or a trap: what this object's colliders touch loses health.
// It lives beside the hero's and enemies' health rather than in physics, so
// that physics knows nothing of health.

#include <string>

#include "game/platform/component.h"
#include "game/platform/handles.h"

namespace tervanel {

// Deals `damage` to the HealthComponent of what this object's colliders touch
// (the touched object's own, else its nearest ancestor's), once per contact.
class DamageOnContact : public Component {
 public:
  float damage = 10.0f;       // authored
  std::string targetTag;      // authored: only objects with this tag; empty: any
  std::string colliderShape;  // authored: only this object's colliders of this shape; empty: any

 protected:
  void onLoad() override;
  void onTriggerEnter(ObjectHandle other) override;
  void onCollisionEnter(ObjectHandle other) override;

 private:
  void hit(ObjectHandle other);
};

}  // namespace tervanel
