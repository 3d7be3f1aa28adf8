/*
 * Keeps the rendering level, the dropdown and the stored number in step. At start the stored
 * number is looked up in a table; 0 leads to a choice by device memory instead. SetQualityLevel
 * works the other way, from the dropdown to rendering and the store. Both directions must agree on
 * the same offset between stored number and level.
 */
#include "game/frontend/quality.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "game/platform/device.h"
#include "game/platform/log.h"
#include "game/platform/registry.h"
#include "game/platform/rendering.h"
#include "game/platform/scene_object.h"
#include "game/platform/stores.h"
#include "game/platform/widgets.h"
#include "game/platform/world.h"

namespace tervanel {

namespace {

constexpr std::string_view kQualityKey = "QualityLevel";
// A device with at least this much memory starts at the highest level.
constexpr int kHighEndMegabytes = 6001;
// Levels count from 0. The table below ends at level 5, so the two agree only while kLevelCount is
// 6.
constexpr int kHighestLevel = RenderingSettings::kLevelCount - 1;

// One row ties a stored number to its level and resolution factor: a stored 2 means level 1 at a
// factor of 0.75.
struct StoredLevel {
  std::int32_t stored;
  int level;
  float fixedDpiFactor;
};
// Tested in this order; the dropdown shows the level.
constexpr std::array<StoredLevel, 6> kLevelTable{{
    {6, 5, 1.0f},
    {5, 4, 1.0f},
    {4, 3, 1.0f},
    {3, 2, 1.0f},
    {2, 1, 0.75f},
    {1, 0, 0.5f},
}};

}  // namespace

// The memory size has to be read before the restore step, which compares it when nothing is
// stored.
void Quality::onStart() {
  DeviceRam = world().device().systemMemorySize();
  PlayerQualityLevel();
}

void Quality::PlayerQualityLevel() {
  RenderingSettings& rendering = RenderingSettings::of(world());
  const std::int32_t stored = world().settings().get(kQualityKey);
  for (const StoredLevel& row : kLevelTable) {
    if (stored != row.stored) continue;
    rendering.setQualityLevel(row.level);
    world().log().debug(std::to_string(stored));
    // Should setValue raise the change event, SetQualityLevel stores row.level + 1, which in every
    // row equals the number already stored.
    showOnDropdown(row.level);
    rendering.setResolutionScalingFixedDPIFactor(row.fixedDpiFactor);
    return;
  }
  if (stored != 0) return;  // not a stored choice: nothing changes
  if (DeviceRam >= kHighEndMegabytes) {
    rendering.setQualityLevel(kHighestLevel);
    const bool shown = showOnDropdown(kHighestLevel);
    rendering.setResolutionScalingFixedDPIFactor(1.0f);
    // The dropdown's value plus 1; the level chosen when it cannot show it.
    const int chosen = shown ? qualityDropdown->value : kHighestLevel;
    // With level 5 shown, 6 is stored, so the next start takes the table's first row and skips the
    // memory test.
    world().settings().set(kQualityKey, chosen + 1);
    return;
  }
  // Below the memory limit the current level is kept and only shown. This branch writes nothing
  // itself, so while the store holds 0 the next start comes here again.
  showOnDropdown(rendering.qualityLevel());
}

void Quality::SetQualityLevel() {
  Dropdown* dropdown = qualityDropdown.get();
  if (!dropdown) {
    world().log().error("Quality on " + sceneObject().path() +
                        " has no qualityDropdown: the choice is not applied.");
    return;
  }
  const int level = dropdown->value;
  // Checked before both calls below, so a bad value changes neither rendering nor the store.
  if (level < 0 || level > kHighestLevel) {
    world().log().error("Quality: the dropdown's value " + std::to_string(level) +
                        " is no quality level (0 to " + std::to_string(kHighestLevel) +
                        "); nothing is applied or stored.");
    return;
  }
  RenderingSettings::of(world()).setQualityLevel(level);
  world().settings().set(kQualityKey, level + 1);
  world().log().debug(std::to_string(world().settings().get(kQualityKey)));
}

// The result tells the first-start branch whether it may read the level back from the dropdown. A
// true result also means that qualityDropdown was present.
bool Quality::showOnDropdown(int index) {
  Dropdown* dropdown = qualityDropdown.get();
  if (!dropdown) {
    world().log().error("Quality on " + sceneObject().path() + " has no qualityDropdown: level " +
                        std::to_string(index) + " is not shown.");
    return false;
  }
  const int count = static_cast<int>(dropdown->options.size());
  if (index < 0 || index >= count) {
    world().log().error("Quality: the dropdown on " + dropdown->sceneObject().path() + " has " +
                        std::to_string(count) + " options and cannot show level " +
                        std::to_string(index) + "; it keeps its value.");
    return false;
  }
  dropdown->setValue(index);
  return true;
}

void registerQuality(Registry& registry) {
  registry.kind<Quality>("Quality")
      .field("qualityDropdown", &Quality::qualityDropdown)
      .field("DeviceRam", &Quality::DeviceRam)  // read at start, whatever a scene says
      .operation("PlayerQualityLevel", &Quality::PlayerQualityLevel)
      .operation("SetQualityLevel", &Quality::SetQualityLevel);
}

}  // namespace tervanel
