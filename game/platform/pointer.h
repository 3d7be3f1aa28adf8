#pragma once
// The pointer over the 3D world: a touch, or the mouse with its button held.
// A press that begins on an object's collider drags that object for as long
// as it is held; a press that begins on no collider drags nothing, wherever
// it moves afterwards. The axes "Mouse X" and "Mouse Y" read the pointer's
// movement in the current frame, in pointer units (right and up are
// positive); they read 0 in a frame in which it did not move.

#include <string_view>

#include "game/platform/handles.h"

namespace tervanel {

class Pointer {
 public:
  static constexpr std::string_view kAxisX = "Mouse X";
  static constexpr std::string_view kAxisY = "Mouse Y";

  // The world's pointer.
  static Pointer& of(World& world);

  virtual ~Pointer() = default;
  // Whether a held press began on a collider of this object.
  virtual bool isDragging(ObjectHandle object) const = 0;
  // "Mouse X" or "Mouse Y"; 0 for any other name.
  virtual float GetAxis(std::string_view name) const = 0;
};

}  // namespace tervanel
