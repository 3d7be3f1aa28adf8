#pragma once
// A runtime for the settings components: scenes given as text, a device of
// a chosen memory size (4096 MB unless set), a plain store that notes every write, and the
// run's reports and log lines in one list. start() begins a new run on the
// same stores, as the next start of the game does.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/register_all.h"
#include "engine/core/runtime/runtime.h"
#include "engine/device/system/device.h"
#include "engine/core/scenes/content.h"
#include "engine/device/services/stand_ins.h"
#include "engine/core/store/memory_stores.h"
#include "game/platform/log.h"
#include "game/platform/registry.h"
#include "game/platform/stores.h"

namespace tervanel::testing {

class NotingStore final : public SettingsStore {
 public:
  void set(std::string_view key, std::int32_t value) override {
    values_[std::string(key)] = value;
    writes.push_back(std::string(key) + "=" + std::to_string(value));
  }
  std::int32_t get(std::string_view key) const override {
    const auto it = values_.find(key);
    return it == values_.end() ? 0 : it->second;
  }
  bool save() override { return true; }
  // A fresh install.
  void clear() {
    values_.clear();
    writes.clear();
  }

  std::vector<std::string> writes;

 private:
  std::map<std::string, std::int32_t, std::less<>> values_;
};

class SettingsFixture {
 public:
  // The device of a scripted run, whatever the machine: English, 4096 MB.
  SettingsFixture() : content(TERVANEL_CONTENT_DIR) {
    registerAllComponents(registry);
    device.setLanguageOverride(SystemLanguage::English);
    device.setMemoryOverride(4096);
  }

  // A new run that loads `scene` (added with addScene) and runs its first frame.
  Runtime& start(const std::string& scene) {
    events.clear();
    runtime_.reset();
    runtime_ = std::make_unique<Runtime>(registry, content,
                                         standIns.fill(RuntimeServices{&plain, &secure.secure(), &device}));
    standIns.attach(*runtime_);
    runtime_->setReportListener([this](const std::string& line) { events.push_back(line); });
    runtime_->log().setListener([this](const LogLine& line) {
      events.push_back((line.level == LogLevel::Debug ? "debug " : "error ") + line.text);
    });
    runtime_->scenes().loadScene(scene);
    runtime_->frame(kFrame);
    return *runtime_;
  }
  Runtime& runtime() { return *runtime_; }
  void frames(int n, float dt = kFrame) {
    for (int i = 0; i < n; ++i) runtime_->frame(dt);
  }
  template <class T>
  T& on(const std::string& path) {
    ObjectHandle object = runtime_->findObjectAnywhere(path);
    EXPECT_TRUE(object) << path;
    Ref<T> component = object->getComponent<T>();
    EXPECT_TRUE(component) << path;
    return *component;
  }
  std::size_t count(const std::string& event) const {
    return static_cast<std::size_t>(std::count(events.begin(), events.end(), event));
  }
  std::size_t errors() const {
    return static_cast<std::size_t>(
        std::count_if(events.begin(), events.end(),
                      [](const std::string& e) { return e.starts_with("error "); }));
  }

  static constexpr float kFrame = 1.0f / 60.0f;

  Registry registry;
  ContentLibrary content;
  NotingStore plain;
  MemoryStores secure;
  SystemDevice device;
  std::vector<std::string> events;  // reports and log lines, in order

 private:
  StandIns standIns;
  std::unique_ptr<Runtime> runtime_;
};

}  // namespace tervanel::testing
