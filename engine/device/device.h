#pragma once
// The device services of this machine, with a setting that overrides the
// network check for a run.

#include <optional>

#include "game/platform/device.h"

namespace tervanel {

class SystemDevice final : public Device {
 public:
  // Real check: some network interface other than loopback is up and has an address.
  bool networkReachable() const override;
  void setNetworkOverride(std::optional<bool> reachable) { override_ = reachable; }

 private:
  std::optional<bool> override_;
};

}  // namespace tervanel
