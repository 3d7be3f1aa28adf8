#pragma once
// The analytics service: records custom events by name.

#include <string_view>

namespace tervanel {

class AnalyticsService {
 public:
  virtual ~AnalyticsService() = default;
  virtual void CustomEvent(std::string_view name) = 0;
};

}  // namespace tervanel
