#pragma once
// The headless stand-ins of the device services, for runs that bring none of
// their own (tests, benchmarks, fuzz targets): the device of this machine, the
// ads layer, a memory-only analytics outbox and virtual input.

#include "engine/core/runtime/real_time_clock.h"
#include "engine/core/runtime/runtime_services.h"
#include "engine/device/system/device.h"
#include "engine/device/system/headless_input.h"
#include "engine/device/services/headless_ads.h"
#include "engine/device/services/headless_analytics.h"

namespace tervanel {

struct StandIns {
  SystemDevice device;
  HeadlessAds ads;
  HeadlessAnalytics analytics;
  HeadlessInput input;

  // `given`, with each service it leaves empty taken from these.
  RuntimeServices fill(RuntimeServices given) {
    if (!given.device) given.device = &device;
    if (!given.ads) given.ads = &ads;
    if (!given.analytics) given.analytics = &analytics;
    if (!given.input) given.input = &input;
    return given;
  }
  // Rewarded videos of the stand-in ads are delivered in this clock's real time.
  void attach(RealTimeClock& clock) { ads.attach(clock); }
};

}  // namespace tervanel
