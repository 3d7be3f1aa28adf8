/*
 * Holds a world's quality level and resolution factor, checking each new value before it is
 * stored. A refused value is logged as an error and leaves the old setting in place; an accepted
 * one is reported to the world. Both setters go through the world pointer, so the settings must be
 * obtained through of(), which sets it.
 */
#include <charconv>
#include <cmath>
#include <string>

#include "game/platform/log.h"
#include "game/platform/rendering.h"
#include "game/platform/world.h"

namespace tervanel {

namespace {

// The shortest text that reads back as the same number: "0.75".
std::string shortest(float value) {
  // to_chars writes no terminating zero, so the string is built from the returned end pointer.
  char text[32];
  return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}

}  // namespace

RenderingSettings& RenderingSettings::of(World& world) {
  RenderingSettings& settings = world.shared<RenderingSettings>();
  settings.world_ = &world;
  return settings;
}

// An out-of-range level gives an empty view rather than an error.
std::string_view RenderingSettings::levelName(int level) {
  if (level < 0 || level >= kLevelCount) return {};
  return kLevelNames[static_cast<std::size_t>(level)];
}

void RenderingSettings::setQualityLevel(int level) {
  if (level < 0 || level >= kLevelCount) {
    world_->log().error("Rendering: there is no quality level " + std::to_string(level) +
                        " (levels are 0 to " + std::to_string(kLevelCount - 1) + ").");
    return;
  }
  level_ = level;
  world_->report("quality " + std::to_string(level));
}

void RenderingSettings::setResolutionScalingFixedDPIFactor(float factor) {
  if (!std::isfinite(factor) || !(factor > 0.0f)) {
    world_->log().error(
        "Rendering: the fixed-DPI resolution factor must be a positive number, not " +
        shortest(factor) + ".");
    return;
  }
  fixedDpiFactor_ = factor;
  world_->report("resolution factor " + shortest(factor));
}

}  // namespace tervanel
