#pragma once
// A runtime with every game component and the shipped content for the front
// end's tests: a plain store that keeps every write in order, a device whose
// language and screen shape the test sets, and the platform's reports.

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/register_all.h"
#include "engine/core/runtime/runtime.h"
#include "engine/core/scenes/content.h"
#include "engine/device/services/stand_ins.h"
#include "engine/core/store/memory_stores.h"
#include "game/platform/device.h"
#include "game/platform/log.h"
#include "game/platform/registry.h"
#include "game/platform/scenes.h"
#include "game/platform/stores.h"

namespace tervanel::testing {

class RecordingStore final : public SettingsStore {
 public:
  void set(std::string_view key, std::int32_t value) override {
    values[std::string(key)] = value;
    writes.emplace_back(std::string(key), value);
  }
  std::int32_t get(std::string_view key) const override {
    const auto it = values.find(key);
    return it == values.end() ? 0 : it->second;
  }
  bool save() override { return ++saves, true; }

  std::size_t writesOf(std::string_view key) const {
    std::size_t count = 0;
    for (const auto& write : writes) count += write.first == key;
    return count;
  }

  std::map<std::string, std::int32_t, std::less<>> values;
  std::vector<std::pair<std::string, std::int32_t>> writes;
  int saves = 0;
};

// Answers `language` to every question, or the `answers` in turn while any are left.
class ScriptedDevice final : public Device {
 public:
  bool networkReachable() const override { return true; }
  SystemLanguage systemLanguage() const override {
    ++reads;
    if (!answers.empty()) {
      const SystemLanguage next = answers.front();
      answers.erase(answers.begin());
      return next;
    }
    return language;
  }
  float mainCameraAspect() const override { return aspect; }

  SystemLanguage language = SystemLanguage::English;
  mutable std::vector<SystemLanguage> answers;
  mutable int reads = 0;
  float aspect = 16.0f / 9.0f;
};

class FrontendFixture {
 public:
  FrontendFixture() : content(TERVANEL_CONTENT_DIR) { registerAllComponents(registry); }

  Runtime& runtime() {
    if (!runtime_) {
      runtime_ = std::make_unique<Runtime>(registry, content,
                                           standIns.fill(RuntimeServices{&plain, &stores.secure(), &device}));
      standIns.attach(*runtime_);
      runtime_->setReportListener([this](const std::string& line) { reports.push_back(line); });
    }
    return *runtime_;
  }
  // Loads a scene given as JSON and runs its first frame.
  void open(const std::string& json, const std::string& name = "Menu") {
    content.addScene(name, json);
    runtime().scenes().loadScene(name);
    runtime().frame(1.0f / 60.0f);
  }
  std::size_t errors() {
    std::size_t count = 0;
    for (const LogLine& line : runtime().log().lines()) count += line.level == LogLevel::Error;
    return count;
  }
  std::size_t reportsOf(const std::string& line) const {
    std::size_t count = 0;
    for (const std::string& r : reports) count += r == line;
    return count;
  }

  Registry registry;
  ContentLibrary content;
  RecordingStore plain;
  MemoryStores stores;  // the protected store
  ScriptedDevice device;
  std::vector<std::string> reports;

 private:
  StandIns standIns;
  std::unique_ptr<Runtime> runtime_;
};

}  // namespace tervanel::testing
