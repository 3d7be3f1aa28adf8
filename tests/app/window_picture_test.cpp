// What the window shows, under SDL's dummy video driver with injected
// events and fixed 1/60 s frames: pixels at known places of the shipped
// scenes, with tolerances. The splash fading in, the loading overlay fading
// over the menu and off the level, the lock picture on a locked level's
// button, a button drawn pressed while the mouse holds it, the health bar's
// fill, the pause panel, and an Arabic label written from the right.
//
// TERVANEL_CAPTURE_DIR=folder keeps the pictures the tests look at, for the eye.

#include <gtest/gtest.h>

#include <string>

#include "engine/interface/ui/menu_screen.h"
#include "game/frontend/menu_camera_glide.h"
#include "game/platform/character.h"
#include "tests/app/window_play_fixture.h"

namespace tervanel {
namespace {

class WindowPictureTest : public test_support::WindowPlayTest {
 protected:
  void menuScreenInView(std::string_view screen) {
    openMenu(kFullSize);
    ASSERT_FALSE(HasFatalFailure());
    bringIntoView(screen);
    frames(1);
  }
};

TEST_F(WindowPictureTest, TheSplashFadesInOverItsFirstSecondAndAHalf) {
  openGame(kFullSize);
  ASSERT_FALSE(HasFatalFailure());
  // Near the picture's corner, clear of its emblem: the world's dark
  // background below, the splash's colour over it as its opacity rises.
  const glm::vec2 corner{40.0f, 40.0f};
  frames(1);
  const Color below = pixel(corner);
  const Image& splash = *shown("Canvas/SplashImage")->getComponent<Image>();
  const Color full = imageColour("Canvas/SplashImage");
  ASSERT_GT(full.r - below.r, 10) << "the splash must differ from what is below it";
  float last = -1.0f;
  for (const int frame : {1, 30, 60, 89}) {
    SCOPED_TRACE("frame " + std::to_string(frame));
    if (frame > 1) frames(frame == 89 ? 29 : 30);
    const float alpha = splash.visibleAlpha();
    EXPECT_GT(alpha, last);
    last = alpha;
    const float expected = static_cast<float>(below.r) + (full.r - below.r) * alpha;
    EXPECT_NEAR(pixel(corner).r, expected, 2.0f);
  }
  EXPECT_GT(last, 0.95f) << "fully shown at 1.5 s";
  keep("splash");
}

TEST_F(WindowPictureTest, TheLoadingOverlayDarkensTheMenuAndClearsOffTheLevel) {
  openMenu(kFullSize);
  ASSERT_FALSE(HasFatalFailure());
  const glm::vec2 onWeb = at("Canvas/Utility/WebButton", {0.9f, 0.3f});
  const int menu = brightness(pixel(onWeb));
  tap(at("Canvas/LevelSelect/Level1", {0.5f, 0.5f}));
  // The black panel fades in at 1.25 a second: about half after 0.4 s.
  frames(24);
  const int half = brightness(pixel(onWeb));
  EXPECT_NEAR(half, menu / 2, menu / 8);
  keep("loading_half");
  ASSERT_TRUE(runUntilScene("Level1", 1.0f));
  frames(1);
  EXPECT_LT(brightness(pixel(onWeb)), menu / 8) << "opaque when the level comes in";

  // Then it fades out over the level: the health bar shows again.
  const glm::vec2 onBar = at("Canvas/HUD/HealthBar", {0.3f, 0.5f});
  const Color bar = imageColour("Canvas/HUD/HealthBar");
  EXPECT_GT(distance(pixel(onBar), bar), 200);
  frames(30);
  const int clearing = distance(pixel(onBar), bar);
  frames(60);
  EXPECT_LT(distance(pixel(onBar), bar), clearing);
  EXPECT_LE(distance(pixel(onBar), bar), 24);
}

TEST_F(WindowPictureTest, ALockedLevelsButtonShowsTheLockPicture) {
  menuScreenInView("Canvas/LevelSelect");
  ASSERT_FALSE(HasFatalFailure());
  keep("level_select");
  // A fresh save opens level 1 only. Near a corner the lock picture is a
  // dim veil of the button's colour; on its padlock's body (right of the
  // level's number), the full colour.
  const Color colour = imageColour("Canvas/LevelSelect/Level2");
  const Color openCorner = pixel(at("Canvas/LevelSelect/Level1", {0.06f, 0.06f}));
  const Color lockedCorner = pixel(at("Canvas/LevelSelect/Level2", {0.06f, 0.06f}));
  const Color padlock = pixel(at("Canvas/LevelSelect/Level2", {0.72f, 0.7f}));
  EXPECT_LE(distance(openCorner, colour), 12);
  EXPECT_LT(brightness(lockedCorner) + 40, brightness(openCorner));
  EXPECT_LE(distance(padlock, colour), 12);
  // The same place on the open button has no padlock: its tile is a shade darker there.
  const Color openThere = pixel(at("Canvas/LevelSelect/Level1", {0.72f, 0.7f}));
  EXPECT_LE(distance(openThere, colour), 30);
  EXPECT_LT(brightness(openThere), brightness(padlock));
  // The last level is locked too.
  EXPECT_LT(brightness(pixel(at("Canvas/LevelSelect/Level70", {0.06f, 0.06f}))) + 40,
            brightness(openCorner));
}

TEST_F(WindowPictureTest, AButtonIsDrawnPressedWhileTheMouseHoldsItAndDimmedWhenDisabled) {
  menuScreenInView("Canvas/LevelSelect");
  ASSERT_FALSE(HasFatalFailure());
  // A locked level's button held down: a tap on it only logs.
  const glm::vec2 corner = at("Canvas/LevelSelect/Level5", {0.06f, 0.06f});
  const Color up = pixel(corner);
  press(at("Canvas/LevelSelect/Level5", {0.5f, 0.5f}));
  frames(1);
  const Color held = pixel(corner);
  EXPECT_LT(brightness(held) + 20, brightness(up));
  EXPECT_GT(distance(held, pixel(at("Canvas/LevelSelect/Level6", {0.06f, 0.06f}))), 20)
      << "its neighbour is not pressed";
  lift(at("Canvas/LevelSelect/Level5", {0.5f, 0.5f}));
  frames(1);
  EXPECT_LE(distance(pixel(corner), up), 3);

  // Not interactable: drawn dimmed, halfway to grey.
  shown("Canvas/LevelSelect/Level1")->getComponent<Button>()->interactable = false;
  const glm::vec2 open = at("Canvas/LevelSelect/Level1", {0.06f, 0.06f});
  const Color before = imageColour("Canvas/LevelSelect/Level1");
  frames(1);
  EXPECT_GT(distance(pixel(open), before), 30);
}

TEST_F(WindowPictureTest, TheHealthBarsFillFollowsTheHerosHealth) {
  startLevel("Level1", false, kFullSize);
  ASSERT_FALSE(HasFatalFailure());
  const Color fill = imageColour("Canvas/HUD/HealthBar");
  const glm::vec2 quarter = at("Canvas/HUD/HealthBar", {0.25f, 0.5f});
  const glm::vec2 threeQuarters = at("Canvas/HUD/HealthBar", {0.75f, 0.5f});
  EXPECT_LE(distance(pixel(quarter), fill), 12);
  EXPECT_LE(distance(pixel(threeQuarters), fill), 12);

  shown("Hero")->getComponent<HeroController>()->Damage(50.0f);
  frames(2);
  keep("half_health");
  EXPECT_LE(distance(pixel(quarter), fill), 12);
  EXPECT_GT(distance(pixel(threeQuarters), fill), 100) << "the bar's right half is empty";
}

TEST_F(WindowPictureTest, ThePausePanelShowsInTheMiddleWhilePaused) {
  startLevel("Level1", false, kFullSize);
  ASSERT_FALSE(HasFatalFailure());
  const glm::vec2 middle{640.0f, 300.0f};
  const Color playing = pixel(middle);
  keyDown("escape");
  frames(1);
  keep("paused");
  ASSERT_NE(object("Canvas/PauseMenu/PauseMenuPanel"), nullptr);
  const Color panel = imageColour("Canvas/PauseMenu/PauseMenuPanel");
  const Color drawn = pixel(at("Canvas/PauseMenu/PauseMenuPanel", {0.12f, 0.5f}));
  EXPECT_LE(distance(drawn, panel), 40);
  EXPECT_GT(distance(pixel(middle), playing), 20);

  keyUp("escape");
  keyDown("escape");
  frames(1);
  EXPECT_EQ(object("Canvas/PauseMenu/PauseMenuPanel"), nullptr);
  EXPECT_LE(distance(pixel(middle), playing), 24);
}

// The first and last columns with bright ink inside an element's rectangle.
struct InkSpan {
  int first = -1, last = -1, left = 0, right = 0;
};

TEST_F(WindowPictureTest, AnArabicLabelIsWrittenFromTheRightOfItsRectangle) {
  menuScreenInView("Canvas/LanguageScreen");
  ASSERT_FALSE(HasFatalFailure());
  keep("languages");
  auto inkOf = [&](std::string_view label) {
    const glm::vec2 topLeft = at(label, {0.0f, 0.0f});
    const glm::vec2 bottomRight = at(label, {1.0f, 1.0f});
    InkSpan span{-1, -1, static_cast<int>(topLeft.x), static_cast<int>(bottomRight.x)};
    for (int x = span.left; x < span.right; ++x) {
      for (int y = static_cast<int>(topLeft.y); y < static_cast<int>(bottomRight.y); ++y) {
        const Color c = pixel({static_cast<float>(x), static_cast<float>(y)});
        if (c.r > 170 && c.g > 170 && c.b > 170) {
          if (span.first < 0) span.first = x;
          span.last = x;
          break;
        }
      }
    }
    return span;
  };
  const InkSpan arabic = inkOf("Canvas/LanguageScreen/Buttons/ArapcaButton/Label");
  const InkSpan latin = inkOf("Canvas/LanguageScreen/Buttons/TurkceButton/Label");
  ASSERT_GE(arabic.first, 0) << "no ink";
  ASSERT_GE(latin.first, 0) << "no ink";
  const int width = arabic.right - arabic.left;
  EXPECT_GE(arabic.last, arabic.right - 6) << "it ends at the right edge";
  EXPECT_GT(arabic.first, arabic.left + width / 5) << "and does not reach the left";
  EXPECT_LE(latin.first, latin.left + 6) << "a Latin label starts at the left";
}

}  // namespace
}  // namespace tervanel
