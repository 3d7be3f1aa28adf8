#pragma once
// Device services the game asks about.

namespace tervanel {

class Device {
 public:
  virtual ~Device() = default;
  // True when the device reports any network reachability.
  virtual bool networkReachable() const = 0;
};

}  // namespace tervanel
