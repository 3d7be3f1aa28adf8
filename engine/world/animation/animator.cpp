/*
 * Puts rebinds, disables and later enables into the world's report by object name, so animator
 * restarts can be followed there; the first enable only sets a flag.
 */
#include "game/platform/animator.h"

#include <string>

#include "game/platform/scene_object.h"
#include "game/platform/world.h"

namespace tervanel {

void Animator::Rebind() {
  ++rebinds_;
  world().report("animator " + sceneObject().name() + " rebind");
}

void Animator::onEnable() {
  if (!enabledOnce_) {
    enabledOnce_ = true;  // the enable that follows loading
    return;
  }
  world().report("animator " + sceneObject().name() + " enabled");
}

void Animator::onDisable() {
  if (!object() || !handle()) return;  // removed: nothing restarts
  ++disables_;
  world().report("animator " + sceneObject().name() + " disabled");
}

}  // namespace tervanel
