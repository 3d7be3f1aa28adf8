#pragma once
// The device services of this machine, with settings that override what the
// machine says for a run (a scenario's device).

#include <optional>

#include "game/platform/device.h"

namespace tervanel {

class SystemDevice final : public Device {
 public:
  static constexpr int kDefaultScreenWidth = 1920;
  static constexpr int kDefaultScreenHeight = 1080;

  // Real check: some network interface other than loopback is up and has an address.
  bool networkReachable() const override;
  void setNetworkOverride(std::optional<bool> reachable) { override_ = reachable; }

  // The language of the process's locale settings (LC_ALL, then LC_MESSAGES,
  // then LANG) unless a language is set.
  SystemLanguage systemLanguage() const override;
  void setLanguageOverride(std::optional<SystemLanguage> language) { language_ = language; }

  // The machine's physical memory unless a size is set (a size below 0 reads 0).
  int systemMemorySize() const override;
  void setMemoryOverride(std::optional<int> megabytes) { memory_ = megabytes; }

  float mainCameraAspect() const override;
  int screenWidth() const { return screenWidth_; }
  int screenHeight() const { return screenHeight_; }
  // False, and the size unchanged, unless both are positive.
  bool setScreenSize(int width, int height);

 private:
  std::optional<bool> override_;
  std::optional<SystemLanguage> language_;
  std::optional<int> memory_;
  int screenWidth_ = kDefaultScreenWidth;
  int screenHeight_ = kDefaultScreenHeight;
};

}  // namespace tervanel
