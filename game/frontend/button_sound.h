#pragma once
// A button's click sound. At start it adds an audio source to its object and
// gives its clip to the object's first source (the added one, unless the
// object had one already); each click of the button on the same object
// plays the clip once on that first source as a one-shot, so quick clicks
// overlap instead of restarting it.

#include <string>

#include "game/platform/component.h"

namespace tervanel {

class Registry;

class ButtonSound : public Component {
 public:
  std::string sound;  // authored: the click clip

  // Listens to the button's click; registered by name only so that the
  // click event can call it.
  void PlaySound();

 protected:
  void onStart() override;
};

void registerButtonSound(Registry& registry);

}  // namespace tervanel
