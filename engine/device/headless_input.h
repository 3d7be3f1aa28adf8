/*
 * Keeps the set of virtual buttons held down and hands the listener a line of text for each press
 * or release call.
 */
#pragma once
// Virtual buttons of headless runs: their state, and every change reported.

#include <functional>
#include <set>
#include <string>

#include "game/platform/virtual_input.h"

namespace tervanel {

class HeadlessInput final : public VirtualInput {
 public:
  void SetButtonDown(std::string_view name) override {
    // A set holds a name once, so pressing a held button again changes nothing but is still
    // reported, and one release clears it.
    down_.insert(std::string(name));
    report("input " + std::string(name) + " down");
  }
  void SetButtonUp(std::string_view name) override {
    down_.erase(std::string(name));
    report("input " + std::string(name) + " up");
  }
  bool IsButtonDown(std::string_view name) const override {
    return down_.find(name) != down_.end();
  }
  void setListener(std::function<void(const std::string&)> listener) {
    listener_ = std::move(listener);
  }

 private:
  void report(const std::string& line) {
    if (listener_) listener_(line);
  }
  std::set<std::string, std::less<>> down_;
  std::function<void(const std::string&)> listener_;
};

}  // namespace tervanel
