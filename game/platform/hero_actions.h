#pragma once
// The hero's bow on foot, whose animator the game restarts.

#include "game/platform/animator.h"
#include "game/platform/bow.h"
#include "game/platform/component.h"
#include "game/platform/handles.h"
#include "game/platform/scene_event.h"

namespace tervanel {

// Shoots the hero's bow on foot (see ArrowLauncher); its animator sits on the
// same object, the hero is the nearest object up its parents with a
// HeroController.
class BowController : public ArrowLauncher {
 public:
  Ref<Animator> animator() const;  // empty when the object carries none

 protected:
  bool shootsNow() const override;
  SceneObject* shooter() const override;
  const char* noun() const override { return "bow"; }
};

}  // namespace tervanel
