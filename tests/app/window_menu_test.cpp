// The menu in the window under SDL's dummy video driver, driven by injected
// pointer events at fixed 1/60 s frames: the navigation buttons slide the
// canvas from screen to screen as the menu camera glides, taps land on what
// is drawn (a level by the level screen, a purchase in the shop that a later
// session reads from the save), and a drag that begins on a hero model turns
// it while one beside it does not.

#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

#include "engine/window/desktop/menu_view.h"
#include "engine/window/desktop/viewer_models.h"
#include "tests/app/window_play_fixture.h"

namespace tervanel {
namespace {

// Frames in which the camera covers all but 0.2 % of its glide: 0.9^59 < 0.002.
constexpr int kGlideFrames = 60;

class WindowMenuTest : public test_support::WindowPlayTest {
 protected:
  // A tap on the element where it is drawn, which must be in the window.
  void tapShown(std::string_view path) {
    const glm::vec2 where = centreOf(path);
    ASSERT_TRUE(inWindow(where)) << path << " is not in the window";
    tap(where);
    frames(1);
  }
  void goTo(std::string_view navigationButton) {
    tapShown("Canvas/Navigation/" + std::string(navigationButton));
    frames(kGlideFrames);
  }

  float slot() const { return play->menuView().shownSlot().value_or(-99.0f); }
};

// Every screen is reached from the main screen by its button and left by
// its back button; the canvas slides there with the camera's glide, the
// screen ends exactly in the window, and the main screen comes back.
TEST_F(WindowMenuTest, EachNavigationButtonShowsItsScreenAndBackReturns) {
  openMenu();
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_EQ(slot(), 0.0f);
  struct Case {
    const char* button;
    const char* screen;
    float slot;
  };
  for (const Case c :
       {Case{"LevelsButton", "LevelSelect", 1.0f}, Case{"ShopButton", "Shop", -1.0f},
        Case{"HeroesButton", "Heroes", 2.0f}, Case{"SettingsButton", "Settings", -2.0f},
        Case{"LanguagesButton", "LanguageScreen", 3.0f}}) {
    SCOPED_TRACE(c.button);
    const std::string screen = std::string("Canvas/") + c.screen;
    EXPECT_FALSE(inWindow(centreOf(screen))) << "off the window before the switch";
    goTo(c.button);
    EXPECT_EQ(slot(), c.slot);
    const RectTransform::Rect rect = rectOf(screen);
    EXPECT_NEAR(rect.min.x, 0.0f, 1e-3f);
    EXPECT_NEAR(rect.max.x, scale().layoutSize.x, 1e-3f);
    EXPECT_FALSE(inWindow(centreOf("Canvas/Navigation/LevelsButton")));
    tapShown(screen + "/BackButton");
    frames(kGlideFrames);
    EXPECT_EQ(slot(), 0.0f);
    EXPECT_TRUE(inWindow(centreOf("Canvas/Navigation/LevelsButton")));
  }
}

// The slide follows the camera's ease-out: a tenth of the way in the first
// frame; turning back before the end starts the way back from where the view
// stands (the back button, at the level screen's right edge, is tapped where
// it is drawn mid-slide, as soon as it is in the window).
TEST_F(WindowMenuTest, TheSlideFollowsTheGlideAndTurnsBackFromWhereItStands) {
  openMenu();
  ASSERT_FALSE(HasFatalFailure());
  tapShown("Canvas/Navigation/LevelsButton");
  EXPECT_NEAR(slot(), 0.1f, 1e-4f);
  frames(24);
  const float partWay = slot();
  EXPECT_NEAR(partWay, 1.0f - std::pow(0.9f, 25.0f), 1e-3f);
  tapShown("Canvas/LevelSelect/BackButton");
  EXPECT_NEAR(slot(), partWay * 0.9f, 1e-3f);
  frames(kGlideFrames);
  EXPECT_EQ(slot(), 0.0f);
}

// Splash, menu, the level screen by its button, the Level1 tile where it is
// drawn, and the level: the loading overlay, kept across scenes, covers the
// window wherever the menu stood, and the level is not moved.
TEST_F(WindowMenuTest, FromTheSplashThroughTheLevelScreenIntoLevel1ByTaps) {
  openGame(kFullSize);
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_EQ(play->runtime().activeSceneName(), "Splash");
  ASSERT_TRUE(runUntilScene("Menu", 7.0f));
  frames(2);
  EXPECT_FALSE(inWindow(centreOf("Canvas/LevelSelect/Level1")));
  goTo("LevelsButton");
  const glm::vec2 level1 = centreOf("Canvas/LevelSelect/Level1");
  ASSERT_TRUE(inWindow(level1));
  // The tile is drawn where it is tapped (a little in from its corner, clear
  // of its label).
  const RectTransform::Rect tile = rectOf("Canvas/LevelSelect/Level1");
  const glm::vec2 corner = toWindow({tile.min.x + 6.0f, tile.max.y - 6.0f});
  EXPECT_LE(distance(pixel(corner), imageColour("Canvas/LevelSelect/Level1")), 12);

  tap(level1);
  frames(1);
  const RectTransform::Rect overlay = rectOf("LoadingScreen/Canvas/Panel");
  EXPECT_NEAR(overlay.min.x, 0.0f, 1e-3f);
  ASSERT_TRUE(runUntilScene("Level1", 3.0f));
  frames(2);
  EXPECT_FALSE(play->menuView().shownSlot().has_value());
  const RectTransform::Rect hud = rectOf("Canvas/HUD");
  EXPECT_NEAR(hud.min.x, 0.0f, 1e-3f);
}

// Gold from the gold box, then in the shop: sword 6 (5 gold) tapped, bought,
// tapped again and selected. After the window closes, the next session
// reads the purchase and the choice from the save.
TEST_F(WindowMenuTest, AShopPurchaseByTapsIsPaidForSelectedAndKept) {
  openMenu();
  ASSERT_FALSE(HasFatalFailure());
  SettingsStore& plain = play->runtime().settings();
  ProtectedSettingsStore& secure = play->runtime().protectedSettings();
  EXPECT_EQ(secure.get("CurrentMoney"), 0);
  tapShown("Canvas/GoldBox");
  EXPECT_EQ(secure.get("CurrentMoney"), 10);

  goTo("ShopButton");
  EXPECT_EQ(plain.get("Kilic6Acik"), 0);
  tapShown("Canvas/Shop/Items/Klc6");
  EXPECT_EQ(object("Canvas/Shop/SecimButton3"), nullptr);
  const glm::vec2 buyAt = centreOf("Canvas/Shop/SatinAlButton3");
  tapShown("Canvas/Shop/SatinAlButton3");
  EXPECT_EQ(secure.get("CurrentMoney"), 5);
  EXPECT_EQ(plain.get("Kilic6Acik"), 1);
  EXPECT_EQ(object("Canvas/Shop/Items/Klc6/Kilit13"), nullptr);
  EXPECT_EQ(object("Canvas/Shop/SatinAlButton3"), nullptr);
  // The buy button is hidden: a tap where it was drawn buys nothing more.
  tap(buyAt);
  frames(1);
  EXPECT_EQ(secure.get("CurrentMoney"), 5);
  tapShown("Canvas/Shop/Items/Klc6");
  tapShown("Canvas/Shop/SecimButton3");
  EXPECT_EQ(plain.get("Kilic6"), 1);
  EXPECT_EQ(plain.get("Kilic1"), 0);
  EXPECT_EQ(secure.get("CurrentMoney"), 5);

  closeWindow();
  openMenu();
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_EQ(play->runtime().settings().get("Kilic6Acik"), 1);
  EXPECT_EQ(play->runtime().settings().get("Kilic6"), 1);
  EXPECT_EQ(play->runtime().protectedSettings().get("CurrentMoney"), 5);
  EXPECT_EQ(object("Canvas/Shop/Items/Klc6/Kilit13"), nullptr);
  EXPECT_NE(object("Canvas/Shop/Items/Klc7/Kilit14"), nullptr);
}

// The hero's yaw in degrees (0 faces +z).
float yawOf(const SceneObject& object) {
  const glm::vec3 forward = object.worldRotation() * glm::vec3(0.0f, 0.0f, 1.0f);
  return glm::degrees(std::atan2(forward.x, forward.z));
}

// In the hero viewer, Korvan is drawn in the middle of the screen with his
// facing mark up the window. A drag that begins on him turns him by the
// pointer's movement (-(units x rotSpeed 2 x 0.01745329) degrees); one that
// begins beside him, on no control, turns nobody, wherever it moves; the
// bow beside him turns by a drag of its own.
TEST_F(WindowMenuTest, ADragOnAHeroModelTurnsItAndOneBesideItDoesNot) {
  openMenu(kFullSize);
  ASSERT_FALSE(HasFatalFailure());
  goTo("HeroesButton");
  ASSERT_NE(shown("HeroViewer/Korvan"), nullptr);
  SceneObject& korvan = *shown("HeroViewer/Korvan");
  const std::vector<ViewerModel> models = viewerModels(play->runtime(), scale().layoutSize);
  ASSERT_EQ(models.size(), 2u) << "Korvan and the bow shown beside him";
  ASSERT_EQ(models[0].object, korvan.handle());
  ASSERT_EQ(models[1].object, shown("HeroViewer/Bow1")->handle());
  const glm::vec2 centre = toWindow(models[0].centre);
  ASSERT_TRUE(inWindow(centre));
  const float radius = models[0].radius * scale().pixelsPerUnit;
  EXPECT_LE(distance(pixel(centre + glm::vec2(0.0f, radius * 0.6f)), viewerModelColor(models[0])),
            12);
  EXPECT_GT(distance(pixel(centre - glm::vec2(0.0f, radius * 0.6f)), viewerModelColor(models[0])),
            60)
      << "the facing mark points up the window";

  auto dragAcross = [&](glm::vec2 from, float stepPixels, int steps) {
    press(from);
    frames(1);
    for (int i = 1; i <= steps; ++i) {
      drag(from + glm::vec2(stepPixels * i, 0.0f));
      frames(1);
    }
    lift(from + glm::vec2(stepPixels * steps, 0.0f));
    frames(1);
  };
  EXPECT_NEAR(yawOf(korvan), 0.0f, 1e-4f);
  // 30 frames of 10 units to the right (1 unit a pixel in a 720-pixel-tall window).
  ASSERT_EQ(scale().pixelsPerUnit, 1.0f);
  dragAcross(centre, 10.0f, 30);
  EXPECT_NEAR(yawOf(korvan), -30 * 10 * 2 * 0.01745329f, 1e-3f);
  const float turned = yawOf(korvan);

  // Beside him: between the model and the left arrow, no control there.
  const glm::vec2 beside = centre - glm::vec2(radius + 60.0f, 0.0f);
  ASSERT_EQ(controlAt(play->runtime(), scale().toLayout(beside), scale().layoutSize).get(),
            nullptr);
  ASSERT_EQ(viewerModelAt(models, scale().toLayout(beside)), ObjectHandle());
  dragAcross(beside, -10.0f, 30);
  EXPECT_NEAR(yawOf(korvan), turned, 1e-4f);

  // The bow turns by its own drag, and Korvan stays.
  SceneObject& bow = *shown("HeroViewer/Bow1");
  dragAcross(toWindow(models[1].centre), 10.0f, 10);
  EXPECT_NEAR(yawOf(bow), -10 * 10 * 2 * 0.01745329f, 1e-3f);
  EXPECT_NEAR(yawOf(korvan), turned, 1e-4f);
}

}  // namespace
}  // namespace tervanel
