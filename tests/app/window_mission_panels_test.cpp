// The mission menu's map and inventory in the window: each opens from its
// tile (an icon and a name), the map draws the level from above with the
// hero and a gold mark where the current mission leads, the inventory lists
// the loadout and the counts.

#include <gtest/gtest.h>

#include <string>

#include "game/platform/localization.h"
#include "game/platform/scene_object.h"
#include "game/platform/stores.h"
#include "game/platform/widgets.h"
#include "window_play_fixture.h"

namespace tervanel {
namespace {

class WindowMissionPanelsTest : public test_support::WindowPlayTest {
 protected:
  void openMissionMenu(int chosenSword) {
    openGame(kFullSize);
    ASSERT_TRUE(play);
    SettingsStore& store = play->runtime().settings();
    for (int i = 1; i <= 9; ++i) store.set("Kilic" + std::to_string(i), i == chosenSword ? 1 : 0);
    play->runtime().protectedSettings().set("CurrentArrow", 37);
    play->runtime().protectedSettings().set("CurrentMoney", 12);
    LocalizationService::of(play->runtime()).setCurrentLanguage(SystemLanguage::English);
    play->runtime().scenes().loadScene("Level1");
    frames(200);  // the mission menu opens by itself at 2.5 s
    hideMountButtonWithoutRectangle();
    ASSERT_NE(object("Canvas/GorevMenu"), nullptr);
  }
  std::string text(std::string_view path) {
    SceneObject* found = shown(path);
    return found ? found->getComponent<Text>()->text : "";
  }
  // Pixels of the map's gold mark inside the map panel.
  int goldPixels() {
    const RectTransform::Rect rect = rectOf("Canvas/Map");
    int count = 0;
    for (float y = rect.min.y; y < rect.max.y; y += 2.0f) {
      for (float x = rect.min.x; x < rect.max.x; x += 2.0f) {
        const glm::vec2 at = toWindow({x, y});
        if (!inWindow(at)) continue;
        const Color c = pixel(at);
        if (c.r > 240 && c.g > 185 && c.g < 215 && c.b < 60) ++count;
      }
    }
    return count;
  }
};

TEST_F(WindowMissionPanelsTest, TheTilesHaveIconsAndNames) {
  openMissionMenu(1);
  EXPECT_EQ(text("Canvas/GorevMenu/MapButton/Label"), "Map");
  EXPECT_EQ(text("Canvas/GorevMenu/InventoryButton/Label"), "Inventory");
  for (const char* icon : {"Canvas/GorevMenu/MapButton/Icon", "Canvas/GorevMenu/InventoryButton/Icon",
                           "Canvas/GorevMenu/CloseButton/Icon"}) {
    SceneObject* found = shown(icon);
    ASSERT_NE(found, nullptr);
    EXPECT_FALSE(found->getComponent<Image>()->picture.empty()) << icon;
  }
}

TEST_F(WindowMissionPanelsTest, TheMapShowsTheLevelWithTheGoalAndClosesAgain) {
  openMissionMenu(1);
  tap(centreOf("Canvas/GorevMenu/MapButton"));
  frames(2);
  ASSERT_NE(object("Canvas/Map"), nullptr);
  EXPECT_EQ(text("Canvas/Map/Title"), "Map");
  EXPECT_GT(goldPixels(), 20);
  // The ground fills much of the panel, green as the world view draws it.
  const Color middle = pixel(centreOf("Canvas/Map"));
  EXPECT_GT(middle.g, middle.r);
  tap(centreOf("Canvas/Map/CloseButton"));
  frames(2);
  EXPECT_EQ(object("Canvas/Map"), nullptr);
}

TEST_F(WindowMissionPanelsTest, TheInventoryListsTheLoadoutAndTheCounts) {
  openMissionMenu(3);
  tap(centreOf("Canvas/GorevMenu/InventoryButton"));
  frames(2);
  ASSERT_NE(object("Canvas/Inventory"), nullptr);
  EXPECT_EQ(text("Canvas/Inventory/SwordValue"), "Steel Sword");
  EXPECT_EQ(text("Canvas/Inventory/ShieldValue"), "Round Shield");
  EXPECT_EQ(text("Canvas/Inventory/BowValue"), "Hunting Bow");
  EXPECT_EQ(text("Canvas/Inventory/ArrowsValue"), "37");
  EXPECT_EQ(text("Canvas/Inventory/GoldValue"), "12");
  EXPECT_EQ(text("Canvas/Inventory/ArrowsValue"), text("Canvas/HUD/ArrowText"));
  EXPECT_EQ(text("Canvas/Inventory/PotionsValue"), text("Canvas/HUD/PotionText"));
}

}  // namespace
}  // namespace tervanel
