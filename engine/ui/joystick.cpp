#include "game/platform/joystick.h"

#include <vector>

#include "game/platform/registry.h"
#include "game/platform/scene_object.h"
#include "game/platform/stores.h"
#include "game/platform/widgets.h"
#include "game/platform/world.h"

namespace tervanel {

namespace {

// Sets the drawn opacity of the images of an object and of everything below it.
void setDrawnAlphaBelow(SceneObject& object, float alpha) {
  for (const ComponentHandle& handle : object.components()) {
    if (auto* image = dynamic_cast<Image*>(handle.get())) image->setDrawnAlpha(alpha);
  }
  for (const ObjectHandle& child : object.children()) {
    if (SceneObject* c = child.get()) setDrawnAlphaBelow(*c, alpha);
  }
}

}  // namespace

void Joystick::onLoad() {
  const bool dynamic = world().settings().get("DinamikJoystikAcik") != 0;
  mode_ = dynamic ? JoystickMode::Dynamic : JoystickMode::Fixed;
  world().report(dynamic ? "joystick dynamic" : "joystick fixed");
  if (dynamic) {
    // Until a touch brings it up.
    visible_ = false;
    setDrawnAlphaBelow(sceneObject(), 0.0f);
  }
}

void registerJoystick(Registry& registry) {
  registry.kind<Joystick>("Joystick").field("movementArea", &Joystick::movementArea);
}

}  // namespace tervanel
