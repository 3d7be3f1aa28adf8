#pragma once
// The services a runtime is wired with. Every one is required: the app wires
// its own, tests and tools the headless stand-ins (engine/device/services/stand_ins.h).

namespace tervanel {

class SettingsStore;
class ProtectedSettingsStore;
class Device;
class AdService;
class AnalyticsService;
class VirtualInput;

struct RuntimeServices {
  SettingsStore* settings = nullptr;
  ProtectedSettingsStore* protectedSettings = nullptr;
  Device* device = nullptr;
  AdService* ads = nullptr;
  AnalyticsService* analytics = nullptr;
  VirtualInput* input = nullptr;
};

}  // namespace tervanel
