/*
 * Works out afresh, each frame, what the inventory and map panels show. InventoryView turns stored
 * flags into text ids, looks these up in the current language and copies counts from the level's
 * managers. MissionMap takes the mission number from Mission, picks the matching entry of its goal
 * list and resolves it to a position in the scene.
 */
#include "game/missions/mission_panels.h"

#include <glm/geometric.hpp>
#include <limits>

#include "game/missions/mission.h"
#include "game/platform/character.h"
#include "game/platform/localization.h"
#include "game/platform/registry.h"
#include "game/platform/scene_object.h"
#include "game/platform/stores.h"
#include "game/platform/widgets.h"
#include "game/platform/world.h"
#include "game/progress/arrow_manager.h"
#include "game/progress/money_manager.h"
#include "game/progress/potion_manager.h"

namespace tervanel {

namespace {

// The first flag of a family that is set, as its text id; `fallback` when none is.
std::string firstSet(const SettingsStore& store, const char* key, int count, const char* id,
                     const std::string& fallback) {
  // The lowest number wins: with "Kilic3" and "Kilic5" both at 1 the sword's id is "item_klc3". A
  // stored value other than 1 counts as not set.
  for (int i = 1; i <= count; ++i) {
    if (store.get(key + std::to_string(i)) == 1) return id + std::to_string(i);
  }
  return fallback;
}

void show(const Ref<Text>& label, const std::string& textId, World& world) {
  Text* text = label.get();
  if (!text) return;
  const LocalizationService& kit = LocalizationService::of(world);
  // An id that has no text in the current language is shown as the id itself.
  text->text = kit.text(textId, kit.currentLanguage()).value_or(textId);
}

void show(const Ref<Text>& label, int count) {
  if (Text* text = label.get()) text->text = std::to_string(count);
}

// Whether a member of a goal group still counts: shown, and alive when it has health.
bool alive(const SceneObject& member) {
  if (!member.activeInHierarchy()) return false;
  if (const HealthComponent* health = member.getComponent<HealthComponent>().get()) {
    return health->CurrentHealth() > 0.0f;
  }
  return true;
}

}  // namespace

std::string InventoryView::swordId(const SettingsStore& store) {
  return firstSet(store, "Kilic", 9, "item_klc", "item_klc1");
}

std::string InventoryView::shieldId(const SettingsStore& store) {
  return firstSet(store, "Kalkan", 7, "item_kalkan", "item_kalkan1");
}

std::string InventoryView::bowId(const SettingsStore& store) {
  // A single flag decides between the two bows; "Yay1" is not read.
  return store.get("Yay2") == 1 ? "item_yay2" : "item_yay1";
}

void InventoryView::refresh() {
  const SettingsStore& store = world().settings();
  show(swordName, swordId(store), world());
  show(shieldName, shieldId(store), world());
  show(bowName, bowId(store), world());
  // Where a manager is not found, its label keeps the text it had; the other counts are still
  // filled in.
  if (const ArrowManager* arrows = world().findFirst<ArrowManager>().get()) {
    show(arrowCount, arrows->arrows);
  }
  if (const PotionManager* potions = world().findFirst<PotionManager>().get()) {
    show(potionCount, potions->potions);
  }
  if (const MoneyManager* money = world().findFirst<MoneyManager>().get()) {
    show(goldCount, money->currentGold);
  }
}

void MissionMap::onFrame() {
  // Cleared first, so each early return below means there is no goal this frame. The position in
  // goal keeps its last value then, and means something only while hasGoal is true.
  hasGoal = false;
  const Mission* mission = world().findFirst<Mission>().get();
  if (!mission) return;
  const int number = mission->missionNumber();
  // Rejects 0, the number before the mission log has started, and numbers beyond the list: with 10
  // goals, mission 11 leads nowhere. It also keeps the index below in range.
  if (number < 1 || number > static_cast<int>(goals.size())) return;
  std::string path = goals[static_cast<std::size_t>(number - 1)];
  const bool group = path.ends_with("/*");
  if (group) path.resize(path.size() - 2);
  const SceneObject* place = world().findActiveObject(path).get();
  if (!place) return;
  if (!group) {
    goal = place->worldPosition();
    hasGoal = true;
    return;
  }
  const SceneObject* hero = world().findActiveObject("Hero").get();
  // Without an active "Hero" the distances are measured from the group object itself.
  const glm::vec3 from = hero ? hero->worldPosition() : place->worldPosition();
  float nearest = std::numeric_limits<float>::max();
  for (const ObjectHandle& handle : place->children()) {
    const SceneObject* member = handle.get();
    if (!member || !alive(*member)) continue;
    const float apart = glm::distance(member->worldPosition(), from);
    // The strict comparison keeps the earlier child on a tie: at distances 12, 7 and 7 the second
    // member is the goal. When no member counts, hasGoal stays false.
    if (apart < nearest) {
      nearest = apart;
      goal = member->worldPosition();
      hasGoal = true;
    }
  }
}

void registerMissionPanels(Registry& registry) {
  registry.kind<InventoryView>("InventoryView")
      .field("swordName", &InventoryView::swordName)
      .field("shieldName", &InventoryView::shieldName)
      .field("bowName", &InventoryView::bowName)
      .field("arrowCount", &InventoryView::arrowCount)
      .field("potionCount", &InventoryView::potionCount)
      .field("goldCount", &InventoryView::goldCount);
  // The window reads "hasGoal" and "goal" by these names, so renaming either one here would break
  // that reading.
  registry.kind<MissionMap>("MissionMap")
      .field("goals", &MissionMap::goals)
      .field("hasGoal", &MissionMap::hasGoal)
      .field("goal", &MissionMap::goal);
}

}  // namespace tervanel
