#pragma once
// One run of the game: the save folder's stores, the device, the ads layer and
// a runtime over the given component kinds and content, with every event it
// raises noted on a timeline.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/runtime/runtime.h"
#include "engine/device/system/device.h"
#include "engine/device/system/headless_input.h"
#include "engine/device/services/headless_ads.h"
#include "engine/device/services/headless_analytics.h"
#include "engine/core/store/save_container.h"
#include "game/platform/log.h"

namespace tervanel {

class Timeline;

struct SessionOptions {
  std::filesystem::path saveFolder;
  std::uint32_t seed = 0;
  std::optional<bool> network;  // overrides the device's own network check
  std::string sqliteVfs;        // the save's SQLite file layer; empty: the default
};

class GameSession {
 public:
  // The running session, or nullptr with `error` set when the save folder
  // cannot be used (for one, while another running game holds it).
  static std::unique_ptr<GameSession> open(const Registry& registry, const ContentLibrary& content,
                                           const SessionOptions& options, Timeline& timeline,
                                           std::string& error);

  GameSession(const GameSession&) = delete;
  GameSession& operator=(const GameSession&) = delete;
  ~GameSession();

  Runtime& runtime() { return *runtime_; }
  SettingsStore& plain() { return saves_->plain(); }
  ProtectedSettingsStore& secure() { return saves_->secure(); }
  bool save() { return saves_->save(); }
  // Every value of one store ("plain" or "protected"), sorted by key.
  std::vector<std::pair<std::string, std::int32_t>> storedValues(std::string_view store) const {
    return saves_ ? saves_->values(store) : std::vector<std::pair<std::string, std::int32_t>>{};
  }
  void setNetwork(std::optional<bool> reachable) { device_.setNetworkOverride(reachable); }
  SystemDevice& device() { return device_; }
  HeadlessAds& ads() { return ads_; }
  HeadlessAnalytics& analytics() { return *analytics_; }
  HeadlessInput& input() { return input_; }

  // Whether the game asked to end (Application's Quit); after quit(), whether
  // it had. The caller that runs frames polls it after each one and ends
  // the session with quit().
  bool quitRequested() const;
  const std::filesystem::path& saveFolder() const { return saveFolder_; }

  // Orderly end: commits what is pending, ends the runtime and releases the
  // save folder. True when nothing was left unsaved. Only the first call counts.
  bool quit();
  // After a quit() that left writes unsaved: how many (a key written again
  // before a save counts once).
  std::size_t lostWrites() const { return lostWrites_; }

 private:
  class StoreEvents final : public StoreObserver {
   public:
    explicit StoreEvents(Timeline& timeline) : timeline_(timeline) {}
    void onWrite(std::string_view store, std::string_view key, std::int32_t value) override;
    void onSave(bool ok) override;
    // The keys written since the last save that succeeded.
    std::size_t unsavedKeys() const { return unsaved_.size(); }

   private:
    Timeline& timeline_;
    std::set<std::pair<std::string, std::string>, std::less<>> unsaved_;
  };

  explicit GameSession(Timeline& timeline);
  void wire(const SessionOptions& options);

  Timeline& timeline_;
  StoreEvents storeEvents_;
  Log storeLog_;  // outlives the container, which writes to it
  std::unique_ptr<SaveContainer> saves_;
  SystemDevice device_;
  HeadlessAds ads_;
  std::unique_ptr<HeadlessAnalytics> analytics_;  // its outbox lives in the save folder
  HeadlessInput input_;
  std::unique_ptr<Runtime> runtime_;
  std::filesystem::path saveFolder_;
  bool quitRequested_ = false;  // as it was when the runtime ended
  bool quitResult_ = true;
  std::size_t lostWrites_ = 0;
};

}  // namespace tervanel
