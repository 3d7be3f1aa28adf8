#pragma once
// The engine's rendering settings: the implementation of the
// RenderingSettings face, one per world, made by RenderingSettings::of.

#include "game/platform/rendering.h"

namespace tervanel {

class RunRenderingSettings final : public RenderingSettings {
 public:
  int qualityLevel() const override { return level_; }
  void setQualityLevel(int level) override;
  float resolutionScalingFixedDPIFactor() const override { return fixedDpiFactor_; }
  void setResolutionScalingFixedDPIFactor(float factor) override;

  void attach(World& world) { world_ = &world; }

 private:
  World* world_ = nullptr;  // set by RenderingSettings::of
  int level_ = kDefaultLevel;
  float fixedDpiFactor_ = 1.0f;
};

}  // namespace tervanel
