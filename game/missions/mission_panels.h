#pragma once
// What the mission menu's two panels show: the inventory lists the loadout
// the shop left in the store and the counts of arrows, potions and gold; the
// map marks where the current mission leads (the window draws the level from
// above inside the map panel, with the hero, the enemies and this mark).

#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "game/platform/component.h"
#include "game/platform/handles.h"
#include "game/platform/stores.h"

namespace tervanel {

class Registry;
class Text;

// On the inventory panel: fills its labels each frame while it is shown, the
// names in the localization kit's current language.
class InventoryView : public Component {
 public:
  Ref<Text> swordName;  // authored: the chosen sword's name
  Ref<Text> shieldName;
  Ref<Text> bowName;
  Ref<Text> arrowCount;  // authored: the counts, as numbers
  Ref<Text> potionCount;
  Ref<Text> goldCount;

  // The text ids of the loadout's names from the store (the first set flag
  // of each family; the first sword and shield when none is set).
  static std::string swordId(const SettingsStore& store);
  static std::string shieldId(const SettingsStore& store);
  static std::string bowId(const SettingsStore& store);

 protected:
  void onEnable() override { refresh(); }
  void onFrame() override { refresh(); }

 private:
  void refresh();
};

// On the map panel: the place the current mission leads to, each frame.
// `goals` names, for missions 1, 2, ..., an object of the scene: the place
// itself, or with "/*" after it a group, whose nearest shown member to the
// hero that has health left is the goal ("Enemies/*", "Animals/*").
class MissionMap : public Component {
 public:
  std::vector<std::string> goals;  // authored, by mission number from 1

  bool hasGoal = false;  // read by the window, by name
  glm::vec3 goal{0.0f};

 protected:
  void onFrame() override;
};

void registerMissionPanels(Registry& registry);

}  // namespace tervanel
