// Every action that cannot be done, or that did something the player cannot
// see, answers with a short message in the player's language: a locked
// level, a purchase without the gold, a potion at full health or with none
// left, the horse out of reach, a saved screenshot, a link that cannot open.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/device/system/application_requests.h"
#include "game/platform/localization.h"
#include "game/platform/scene_object.h"
#include "game/platform/widgets.h"
#include "window_play_fixture.h"

namespace tervanel {
namespace {

class WindowMessagesTest : public test_support::WindowPlayTest {
 protected:
  // The menu, in Arabic as the language screen would leave it.
  void openArabicMenu() {
    openGame();
    ASSERT_TRUE(play);
    play->runtime().settings().set("Arapca", 1);
    play->runtime().scenes().loadScene("Menu");
    frames(2);
  }
  void openArabicLevel(int potions = 0) {
    openArabicMenu();
    play->runtime().protectedSettings().set("CurrentHeal", potions);
    play->runtime().scenes().loadScene("Level1");
    frames(2);
    hideMountButtonWithoutRectangle();
  }
  void goTo(const std::string& navigationButton) {
    tap(centreOf("Canvas/Navigation/" + navigationButton));
    frames(70);
  }
  void pressKey(const std::string& key) {
    keyDown(key);
    frames(1);
    keyUp(key);
  }
  // The message shown now: its words, "" when no bubble is shown.
  std::string shownMessage() {
    if (!object("Canvas/Message/Bubble")) return "";
    SceneObject* label = object("Canvas/Message/Bubble/Label");
    return label ? label->getComponent<Text>()->text : "";
  }
  std::string arabic(const char* textId) {
    return LocalizationService::of(play->runtime())
        .text(textId, SystemLanguage::Arabic)
        .value_or("(no Arabic text for " + std::string(textId) + ")");
  }
  // The message appears in the frame of the action and is gone after its time.
  void expectMessage(const char* textId) {
    frames(1);
    EXPECT_EQ(shownMessage(), arabic(textId)) << textId;
    frames(150);
    EXPECT_EQ(shownMessage(), "") << textId;
  }
};

TEST_F(WindowMessagesTest, ALockedLevelSaysWhy) {
  openArabicMenu();
  goTo("LevelsButton");
  EXPECT_EQ(shownMessage(), "");
  tap(centreOf("Canvas/LevelSelect/Level2"));
  expectMessage("msg_level_locked");
  EXPECT_EQ(play->runtime().activeSceneName(), "Menu");
}

TEST_F(WindowMessagesTest, APurchaseWithoutTheGoldSaysWhy) {
  openArabicMenu();
  goTo("ShopButton");
  tap(centreOf("Canvas/Shop/Items/Klc2"));  // 50 gold, and there is none
  frames(2);
  tap(centreOf("Canvas/Shop/SatinAlButton"));
  expectMessage("msg_not_enough_gold");
}

TEST_F(WindowMessagesTest, APotionAtFullHealthOrWithNoneLeftSaysWhy) {
  openArabicLevel(0);
  pressKey("e");
  expectMessage("msg_no_potions");
  play->runtime().protectedSettings().set("CurrentHeal", 2);
  play->runtime().scenes().loadScene("Level1");
  frames(2);
  pressKey("e");
  expectMessage("msg_health_full");
  EXPECT_EQ(play->runtime().protectedSettings().get("CurrentHeal"), 2);
}

TEST_F(WindowMessagesTest, TheHorseOutOfReachSaysSo) {
  openArabicLevel();
  shown("Hero")->setWorldPosition(shown("Horse")->worldPosition() + glm::vec3(30, 0, 0));
  pressKey("m");
  expectMessage("msg_horse_far");
}

TEST_F(WindowMessagesTest, ASavedScreenshotSaysSo) {
  openArabicMenu();
  pressKey("k");
  frames(1);
  EXPECT_TRUE(std::filesystem::exists(save.path() / "ScreenShoot0.png"));
  expectMessage("msg_screenshot_saved");
}

TEST_F(WindowMessagesTest, ALinkThatCannotOpenSaysSo) {
  openArabicMenu();
  LinkOpener::of(play->runtime()).setProgram((save.path() / "no-such-opener").string());
  tap(centreOf("Canvas/Utility/WebButton"));
  expectMessage("msg_link_failed");
}

}  // namespace
}  // namespace tervanel
