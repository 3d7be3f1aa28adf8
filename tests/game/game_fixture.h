#pragma once
// A runtime with every game component and the shipped content, on stores in
// memory and a device whose network can be switched off.

#include <memory>

#include "app/register_all.h"
#include "engine/core/runtime/runtime.h"
#include "engine/core/scenes/content.h"
#include "engine/device/services/headless_ads.h"
#include "engine/device/services/stand_ins.h"
#include "engine/core/store/memory_stores.h"
#include "game/platform/device.h"
#include "game/platform/registry.h"

namespace tervanel::testing {

class SwitchableDevice final : public Device {
 public:
  bool online = true;
  bool networkReachable() const override { return online; }
};

class GameFixture {
 public:
  GameFixture() : content(TERVANEL_CONTENT_DIR) { registerAllComponents(registry); }

  Runtime& runtime() {
    if (!runtime_) {
      runtime_ = std::make_unique<Runtime>(
          registry, content, standIns.fill(RuntimeServices{&stores.plain(), &stores.secure(), &device, &ads}));
      ads.attach(*runtime_);
    }
    return *runtime_;
  }

  void frames(int n, float dt = 1.0f / 60.0f) {
    for (int i = 0; i < n; ++i) runtime().frame(dt);
  }

  Registry registry;
  ContentLibrary content;
  MemoryStores stores;
  SwitchableDevice device;
  HeadlessAds ads;
  StandIns standIns;  // analytics and input

 private:
  std::unique_ptr<Runtime> runtime_;
};

}  // namespace tervanel::testing
