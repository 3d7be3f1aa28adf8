/*
 * Hooks a click sound onto the button of its own object: onStart sets up the audio source, then
 * adds a click binding that names PlaySound, which looks the source up again on each click.
 */
#include "game/frontend/button_sound.h"

#include "game/platform/audio.h"
#include "game/platform/log.h"
#include "game/platform/registry.h"
#include "game/platform/scene_event.h"
#include "game/platform/scene_object.h"
#include "game/platform/widgets.h"
#include "game/platform/world.h"

namespace tervanel {

void ButtonSound::onStart() {
  SceneObject& object = sceneObject();
  AudioSource::addTo(object);
  if (AudioSource* first = object.getComponent<AudioSource>().get()) {
    first->clip = sound;
    first->playOnAwake = false;
  }
  Button* button = object.getComponent<Button>().get();
  if (!button) {
    world().log().error("ButtonSound on " + object.path() + " has no Button: it plays nothing.");
    return;
  }
  // Appended, so bindings already on the button stay. "PlaySound" has to match the operation name
  // registered below.
  button->onClick.bindings.push_back(EventBinding{handle(), "PlaySound", {}, false});
}

void ButtonSound::PlaySound() {
  if (AudioSource* first = sceneObject().getComponent<AudioSource>().get()) {
    first->PlayOneShot(sound);
  }
}

void registerButtonSound(Registry& registry) {
  registry.kind<ButtonSound>("ButtonSound")
      .field("sound", &ButtonSound::sound)
      .operation("PlaySound", &ButtonSound::PlaySound);
}

}  // namespace tervanel
