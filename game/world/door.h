#pragma once
// Opens a door once, when the hero touches this object: plays the opening
// clip on the door and removes this object.

#include <string>

#include "game/platform/component.h"
#include "game/platform/handles.h"

namespace tervanel {

class Registry;

class Door : public Component {
 public:
  std::string openingClip;  // the opening clip's name, held by the Animation of `Dor`
  ObjectHandle doorObject;  // the door; may be left empty

 protected:
  void onTriggerEnter(ObjectHandle other) override { open(other); }
  void onCollisionEnter(ObjectHandle other) override { open(other); }

 private:
  void open(ObjectHandle other);
};

void registerDoor(Registry& registry);

}  // namespace tervanel
