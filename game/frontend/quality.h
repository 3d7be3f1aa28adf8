#pragma once
// The graphics-quality setting: restores the stored choice at start (quality
// level, the dropdown's shown entry and the level's fixed-DPI resolution
// factor), picks the highest level by itself on the first start of a device
// with at least 6001 MB, and stores the player's choices under
// "QualityLevel" as the level plus 1 (0 or absent: never chosen).

#include "game/platform/component.h"
#include "game/platform/handles.h"

namespace tervanel {

class Dropdown;
class Registry;

class Quality : public Component {
 public:
  Ref<Dropdown> qualityDropdown;  // authored: six options, option index = quality level

  // The restore step; the start step runs it.
  void PlayerQualityLevel();
  // Applies and stores the dropdown's current choice; its change event calls it.
  void SetQualityLevel();

  // The device's memory in megabytes, read at start.
  int deviceRam() const { return DeviceRam; }

 protected:
  void onStart() override;

 private:
  // Shows `index` on the dropdown when it has that option; otherwise says
  // why and leaves it (a held value would pass on another level).
  bool showOnDropdown(int index);

  friend void registerQuality(Registry& registry);

  int DeviceRam = 0;
};

void registerQuality(Registry& registry);

}  // namespace tervanel
