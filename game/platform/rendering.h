#pragma once
// The platform's rendering settings: six quality levels, 0 the lowest and 5
// the highest, and the fixed-DPI resolution factor that scales the render
// resolution of levels drawn at a fixed DPI. Settings belong to the run and
// survive scene changes; each change is reported on the timeline
// ("quality 5", "resolution factor 0.75").

#include <array>
#include <string_view>

namespace tervanel {

class World;

class RenderingSettings {
 public:
  static constexpr int kLevelCount = 6;
  // The level a run starts at.
  static constexpr int kDefaultLevel = 2;
  static constexpr std::array<std::string_view, kLevelCount> kLevelNames{
      "Very Low", "Low", "Medium", "High", "Very High", "Ultra"};

  static RenderingSettings& of(World& world);

  // "Medium" for 2; "" for a number that is no level.
  static std::string_view levelName(int level);

  int qualityLevel() const { return level_; }
  // A number outside 0 … 5 is refused with an error line; the level stays.
  void setQualityLevel(int level);

  float resolutionScalingFixedDPIFactor() const { return fixedDpiFactor_; }
  // A factor that is not a positive finite number is refused with an error
  // line; the factor stays.
  void setResolutionScalingFixedDPIFactor(float factor);

 private:
  World* world_ = nullptr;  // set by of()
  int level_ = kDefaultLevel;
  float fixedDpiFactor_ = 1.0f;
};

}  // namespace tervanel
