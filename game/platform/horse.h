#pragma once
// The mounted bow: the bow the hero shoots from the saddle. The mount
// itself and its swim state are the engine's (engine/world/horse/horse.h).

#include "game/platform/animator.h"
#include "game/platform/bow.h"
#include "game/platform/component.h"
#include "game/platform/handles.h"
#include "game/platform/scene_event.h"

namespace tervanel {

// Shoots the bow from horseback (see ArrowLauncher) while the horse is
// ridden; its animator sits on the same object, the horse is the nearest
// object up its parents with a HorseMount.
class MountedBow : public ArrowLauncher {
 public:
  Ref<Animator> animator() const;  // empty when the object carries none

 protected:
  bool shootsNow() const override;
  SceneObject* shooter() const override;
  const char* noun() const override { return "mounted bow"; }
};

}  // namespace tervanel
