#pragma once
// Virtual buttons and axes of headless runs: their state, and every change
// reported.

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <functional>
#include <set>
#include <string>

#include "game/platform/virtual_input.h"

namespace tervanel {

class HeadlessInput final : public VirtualInput {
 public:
  static constexpr std::array<std::string_view, 2> kAxes{"Horizontal", "Vertical"};

  void SetButtonDown(std::string_view name) override {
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
  float GetAxis(std::string_view name) const override {
    const int at = axisIndex(name);
    return at < 0 ? 0.0f : axes_[static_cast<std::size_t>(at)];
  }
  // Moves a named axis, held to -1 … 1 (a value that is not a number counts
  // as 0); a change is reported ("input axis Vertical 0.5"). False for a name
  // that is not one of kAxes.
  bool SetAxis(std::string_view name, float value) {
    const int at = axisIndex(name);
    if (at < 0) return false;
    value = std::isnan(value) ? 0.0f : std::clamp(value, -1.0f, 1.0f);
    float& axis = axes_[static_cast<std::size_t>(at)];
    if (axis == value) return true;
    axis = value;
    report("input axis " + std::string(name) + " " + formatAxis(value));
    return true;
  }
  void setListener(std::function<void(const std::string&)> listener) {
    listener_ = std::move(listener);
  }

 private:
  static int axisIndex(std::string_view name) {
    const auto it = std::find(kAxes.begin(), kAxes.end(), name);
    return it == kAxes.end() ? -1 : static_cast<int>(it - kAxes.begin());
  }
  // The shortest text that reads back as the same number: "0.5", "-1".
  static std::string formatAxis(float value) {
    char text[32];
    return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
  }
  void report(const std::string& line) {
    if (listener_) listener_(line);
  }
  std::set<std::string, std::less<>> down_;
  std::array<float, kAxes.size()> axes_{};
  std::function<void(const std::string&)> listener_;
};

}  // namespace tervanel
