#pragma once
// The on-screen input layer's named virtual buttons ("LT" is the aim trigger)
// and named axes ("Horizontal", "Vertical").

#include <string_view>

namespace tervanel {

class VirtualInput {
 public:
  virtual ~VirtualInput() = default;
  virtual void SetButtonDown(std::string_view name) = 0;
  virtual void SetButtonUp(std::string_view name) = 0;
  virtual bool IsButtonDown(std::string_view name) const = 0;
  // The axis's position, -1 … 1; 0 for an axis nothing drives and for a name
  // the input layer has no axis of.
  virtual float GetAxis(std::string_view name) const = 0;
};

}  // namespace tervanel
