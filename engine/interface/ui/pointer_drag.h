#pragma once
// The engine's side of the pointer: presses, movement and releases as the
// platform's input (or a headless run's steps) reports them. A press is
// tested against the object's colliders when it begins; the movement given
// for a frame is read by that frame's steps and cleared after them. Presses
// and releases are reported on the timeline ("pointer down HeroViewer/Korvan",
// "pointer down on nothing", "pointer up"); a press on an object that cannot
// take it says why ("pointer down on nothing (Menu/Logo has no collider in
// the physics world)").

#include <glm/vec2.hpp>
#include <string_view>

#include "engine/core/runtime/runtime.h"
#include "game/platform/pointer.h"

namespace tervanel {

class PointerDrag final : public Pointer, public EngineSystem {
 public:
  explicit PointerDrag(World& world) : world_(world) {}

  // The world's pointer, added to its runtime on first use.
  static PointerDrag& of(World& world);

  // A press on the object: it drags the object when a collider of the object
  // is in the physics world (enabled, on a shown object); otherwise it
  // begins on nothing. Returns whether it reached the object. A press while
  // one is held releases that one first.
  bool pressOn(ObjectHandle object);
  // A press that begins where no collider is.
  void pressOnNothing();
  // The pointer's movement in the coming frame.
  void move(glm::vec2 delta) { movement_ = delta; }
  void release();

  bool held() const { return held_; }
  ObjectHandle dragged() const { return dragged_; }

  bool isDragging(ObjectHandle object) const override;
  float GetAxis(std::string_view name) const override;

  void afterFrameSteps(float) override { movement_ = glm::vec2(0.0f); }

 private:
  World& world_;
  bool held_ = false;
  ObjectHandle dragged_;  // empty while the held press began on nothing
  glm::vec2 movement_{0.0f};
};

}  // namespace tervanel
