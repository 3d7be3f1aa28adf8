/*
 * Plays clips by name, keeping for each a track with its time, weight and fade. Play, CrossFade
 * and state find the track through track(), which makes it from a held clip on first use; onFrame
 * then moves the playing tracks on by the frame's delta time. Play switches at once, while
 * CrossFade only sets up fades that advance carries out over later frames.
 */
#include "game/platform/animation.h"

#include <algorithm>
#include <cmath>

#include "engine/register_kits.h"
#include "game/platform/log.h"
#include "game/platform/registry.h"
#include "game/platform/scene_object.h"
#include "game/platform/world.h"

namespace tervanel {

const std::string& AnimationClip::clipName() const {
  return sceneObject().name();
}

const AnimationClip* Animation::heldClip(std::string_view name) const {
  for (const Ref<AnimationClip>& clip : clips) {
    if (const AnimationClip* held = clip.get(); held && held->clipName() == name) return held;
  }
  return nullptr;
}

Animation::Track* Animation::track(std::string_view name, bool logMissing) {
  for (Track& t : tracks_) {
    if (t.state.name == name) return &t;
  }
  const AnimationClip* clip = heldClip(name);
  if (!clip) {
    if (logMissing) {
      world().log().error("The Animation on " + sceneObject().name() + " has no clip \"" +
                          std::string(name) + "\": nothing played.");
    }
    return nullptr;
  }
  // The negated test reports a NaN length too. It runs only when the track is made, so the message
  // comes once per track.
  if (!(clip->length > 0.0f)) {
    world().log().error("The animation clip \"" + std::string(name) +
                        "\" has no length: it stops as soon as it plays.");
  }
  Track& made = tracks_.emplace_back();
  made.state.name = std::string(name);
  made.state.length = clip->length;
  made.state.loop = clip->loop;
  return &made;
}

void Animation::stop(Track& t) {
  t.state.playing = false;
  t.state.time = 0.0f;
  t.state.weight = 0.0f;
  t.fadeLength = 0.0f;
}

void Animation::fadeTo(Track& t, float weight, float fadeLength) {
  // Starts from the current weight, so a fade that interrupts another does not jump: cut off at
  // 0.6, the next one runs on from 0.6.
  t.fadeFrom = t.state.weight;
  t.fadeTo = weight;
  t.fadeLength = fadeLength;
  t.fadeElapsed = 0.0f;
}

void Animation::Play(const std::string& name) {
  Track* target = track(name, true);
  if (!target) return;
  for (Track& t : tracks_) {
    if (&t != target) stop(t);
  }
  // Time is not reset here: a clip already playing carries on from where it is, while a stopped
  // one was put back to 0 by stop.
  target->state.playing = true;
  target->state.weight = 1.0f;
  target->fadeLength = 0.0f;
}

void Animation::CrossFade(const std::string& name, float fadeLength) {
  // Zero, negative and NaN lengths all switch at once.
  if (!(fadeLength > 0.0f)) {
    Play(name);
    return;
  }
  Track* target = track(name, true);
  if (!target) return;
  if (!target->state.playing) {
    target->state.playing = true;
    target->state.time = 0.0f;
    target->state.weight = 0.0f;
  }
  for (Track& t : tracks_) {
    if (&t == target) {
      fadeTo(t, 1.0f, fadeLength);
    } else if (t.state.playing) {
      fadeTo(t, 0.0f, fadeLength);
    }
  }
}

void Animation::Stop() {
  for (Track& t : tracks_) stop(t);
}

bool Animation::IsPlaying(std::string_view name) const {
  const AnimationState* s = state(name);
  return s && s->playing;
}

bool Animation::isPlaying() const {
  return std::any_of(tracks_.begin(), tracks_.end(),
                     [](const Track& t) { return t.state.playing; });
}

const AnimationState* Animation::state(std::string_view name) const {
  for (const Track& t : tracks_) {
    if (t.state.name == name) return &t.state;
  }
  // A held clip not played yet: make its track, at rest.
  if (!heldClip(name)) return nullptr;
  // heldClip has just found the name, so track can't return null here. Even a query such as
  // IsPlaying can thus add a track, hence the const_cast.
  return &const_cast<Animation*>(this)->track(name, false)->state;
}

void Animation::advance(Track& t, float dt) {
  if (t.fadeLength > 0.0f) {
    t.fadeElapsed += dt;
    // Half way through a 0.4 s fade from 1 to 0, done is 0.5 and so is the weight; min keeps a
    // long frame from overshooting.
    const float done = std::min(1.0f, t.fadeElapsed / t.fadeLength);
    t.state.weight = t.fadeFrom + (t.fadeTo - t.fadeFrom) * done;
    if (done >= 1.0f) {
      t.fadeLength = 0.0f;
      if (t.fadeTo <= 0.0f) {
        // A track that has faded out is stopped, and returning at once keeps its time at 0.
        stop(t);
        return;
      }
    }
  }
  t.state.time += dt;
  if (t.state.time < t.state.length) return;
  if (t.state.loop && t.state.length > 0.0f) {
    // Keeps the overshoot, so a loop holds its pace: 2.3 s in a 2 s clip becomes 0.3.
    t.state.time = std::fmod(t.state.time, t.state.length);
  } else {
    stop(t);  // a clip that does not loop stops at its end
  }
}

void Animation::onFrame() {
  const float dt = world().deltaTime();
  if (dt <= 0.0f) return;
  for (Track& t : tracks_) {
    if (t.state.playing) advance(t, dt);
  }
}

void registerAnimation(Registry& registry) {
  registry.kind<AnimationClip>("AnimationClip")
      .field("length", &AnimationClip::length)
      .field("loop", &AnimationClip::loop);
  registry.kind<Animation>("Animation")
      .field("clips", &Animation::clips)
      .operation("Play", &Animation::Play)
      .operation("CrossFade",
                 static_cast<void (Animation::*)(const std::string&)>(&Animation::CrossFade))
      .operation("Stop", &Animation::Stop);
}

}  // namespace tervanel
