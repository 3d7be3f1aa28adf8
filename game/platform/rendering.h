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

  virtual int qualityLevel() const = 0;
  // A number outside 0 … 5 is refused with an error line; the level stays.
  virtual void setQualityLevel(int level) = 0;

  virtual float resolutionScalingFixedDPIFactor() const = 0;
  // A factor that is not a positive finite number is refused with an error
  // line; the factor stays.
  virtual void setResolutionScalingFixedDPIFactor(float factor) = 0;

 protected:
  ~RenderingSettings() = default;  // the world owns the settings
};

}  // namespace tervanel
