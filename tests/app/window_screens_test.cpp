// The screens a player meets, in the window under SDL's dummy video driver:
// a panel hides the fixed joystick beneath it and takes its touches (the
// pause panel, the level-complete panel over part of it and its "Next"
// button); in Arabic the menu and a level's panels are mirrored while the
// level's touch controls stay where they are; and the tour of the menu's
// screens, a level at 4:3, 16:9 and 21:9, the pause panel and both endings
// in English and in Arabic, each kept as a picture when TERVANEL_CAPTURE_DIR
// names a folder (docs/images/ holds them).

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "engine/interface/ui/joystick.h"
#include "game/progress/level_bars.h"
#include "tests/app/window_play_fixture.h"

namespace tervanel {
namespace {

using test_support::PlayedLanguage;
using test_support::WindowPlayTest;

constexpr std::string_view kStick = "Canvas/TouchControls/MovementArea/Analog";
constexpr std::int64_t kFinger = 1;

const PlayedLanguage kEnglish{"English", SystemLanguage::English};
const PlayedLanguage kArabic{"Arapca", SystemLanguage::Arabic};

class WindowScreensTest : public WindowPlayTest {
 protected:
  Joystick& joystick() {
    Joystick* found = play->runtime().findFirst<Joystick>().get();
    EXPECT_NE(found, nullptr);
    return *found;
  }
  LevelBars& bars() { return *play->runtime().findFirst<LevelBars>(); }

  // The pixel at `where` drawn with the joystick shown and with it hidden.
  std::pair<Color, Color> withAndWithoutStick(glm::vec2 where) {
    play->draw();
    const Color with = pixel(where);
    object(kStick)->setActive(false);
    play->draw();
    const Color without = pixel(where);
    play->runtime().findObjectAnywhere(kStick)->setActive(true);
    play->draw();
    return {with, without};
  }

  // A finger pressed and lifted at `where`: whether it took the joystick.
  bool takesStick(glm::vec2 where) {
    press(where, kFinger);
    frames(1);
    const bool held = joystick().held();
    lift(where, kFinger);
    frames(1);
    return held;
  }

  // The overlap of two elements' rectangles, in units; its centre as a pixel.
  glm::vec2 sharedCentre(std::string_view a, std::string_view b) {
    const RectTransform::Rect first = rectOf(a);
    const RectTransform::Rect second = rectOf(b);
    const glm::vec2 low = glm::max(first.min, second.min);
    const glm::vec2 high = glm::min(first.max, second.max);
    EXPECT_TRUE(low.x < high.x && low.y < high.y) << a << " and " << b << " do not meet";
    return toWindow((low + high) * 0.5f);
  }

  void keepAs(const std::string& name) {
    play->draw();
    keep(name + "-" + (language && language->flag == kArabic.flag ? "ar" : "en"));
  }
};

TEST_F(WindowScreensTest, APanelHidesTheFixedJoystickBelowItAndTakesItsTouches) {
  language = kEnglish;
  startLevel("Level1", false, kFullSize);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_EQ(joystick().mode(), JoystickMode::Fixed);
  // The top of the base's ring, and its middle.
  const glm::vec2 ring = at(kStick, {0.5f, 0.04f});
  const glm::vec2 middle = centreOf(kStick);
  const auto [shown, bare] = withAndWithoutStick(ring);
  ASSERT_GT(distance(shown, bare), 60) << "the ring shows over the level";

  keyDown("escape");
  keyUp("escape");
  frames(1);
  ASSERT_NE(object("Canvas/PauseMenu/PauseMenuPanel"), nullptr);
  const auto [paused, pausedBare] = withAndWithoutStick(ring);
  EXPECT_LE(distance(paused, pausedBare), 24) << "the pause panel hides the ring";
  EXPECT_FALSE(takesStick(middle)) << "the pause panel takes the touch";

  keyDown("escape");
  keyUp("escape");
  frames(1);
  ASSERT_EQ(object("Canvas/PauseMenu/PauseMenuPanel"), nullptr);
  EXPECT_TRUE(takesStick(middle)) << "uncovered, the joystick takes it";

  // The level-complete panel: "Next" where it meets the base is the panel's.
  bars().OpenLevelMenu();
  frames(1);
  ASSERT_NE(object("Canvas/LevelMenu"), nullptr);
  const glm::vec2 onNext = sharedCentre("Canvas/LevelMenu/NextLevelButton", kStick);
  const auto [won, wonBare] = withAndWithoutStick(onNext);
  EXPECT_LE(distance(won, wonBare), 24) << "the button is drawn over the base";
  EXPECT_EQ(distance(won, imageColour("Canvas/LevelMenu/NextLevelButton")) <= 40 ||
                brightness(won) > 600,
            true)
      << "the button's face or its label's ink";
  press(onNext, kFinger);
  frames(1);
  EXPECT_FALSE(joystick().held());
  EXPECT_NE(object("LoadingScreen"), nullptr) << "the tap reached Next";
  lift(onNext, kFinger);
}

TEST_F(WindowScreensTest, InArabicTheMenuAndTheLevelsPanelsAreMirroredAndItsControlsStay) {
  struct Seen {
    RectTransform::Rect gold, utility, first, second, restart, menu, attack, stick;
  };
  const auto look = [&](const PlayedLanguage& spoken) {
    Seen seen;
    language = spoken;
    openMenu(kFullSize);
    if (HasFatalFailure()) return seen;
    seen.gold = rectOf("Canvas/MoneyText");
    seen.utility = rectOf("Canvas/Utility");
    // Drawn where it is laid out: the gold's colour inside its rectangle.
    play->draw();
    EXPECT_LE(distance(pixel(at("Canvas/MoneyText", {0.04f, 0.12f})),
                       imageColour("Canvas/MoneyText")),
              30);
    bringIntoView("Canvas/LevelSelect");
    seen.first = rectOf("Canvas/LevelSelect/Level1");
    seen.second = rectOf("Canvas/LevelSelect/Level2");
    closeWindow();
    startLevel("Level1", false, kFullSize);
    if (HasFatalFailure()) return seen;
    seen.attack = rectOf("Canvas/Controls/Buttons/AttackButton");
    seen.stick = rectOf(kStick);
    bars().OpenGameOver();
    frames(1);
    seen.restart = rectOf("Canvas/OverMenu/RestartButton");
    seen.menu = rectOf("Canvas/OverMenu/MenuButton");
    closeWindow();
    return seen;
  };
  const Seen english = look(kEnglish);
  ASSERT_FALSE(HasFatalFailure());
  const Seen arabic = look(kArabic);
  ASSERT_FALSE(HasFatalFailure());
  const float width = 1280.0f;
  // The gold at the top left in English, at the top right in Arabic; the
  // utility panel the other way round.
  EXPECT_FLOAT_EQ(arabic.gold.max.x, width - english.gold.min.x);
  EXPECT_FLOAT_EQ(arabic.gold.max.y, english.gold.max.y);
  EXPECT_LT(english.gold.max.x, width / 2);
  EXPECT_GT(english.utility.min.x, width / 2);
  EXPECT_LT(arabic.utility.max.x, width / 2);
  // The level grid reads from the right.
  EXPECT_LT(english.first.max.x, english.second.min.x);
  EXPECT_GT(arabic.first.min.x, arabic.second.max.x);
  EXPECT_FLOAT_EQ(arabic.first.max.x, width - english.first.min.x);
  // The game-over panel's buttons swap places; the touch controls do not move.
  EXPECT_LT(english.restart.max.x, english.menu.min.x);
  EXPECT_GT(arabic.restart.min.x, arabic.menu.max.x);
  EXPECT_EQ(arabic.attack.min, english.attack.min);
  EXPECT_EQ(arabic.attack.max, english.attack.max);
  EXPECT_EQ(arabic.stick.min, english.stick.min);
  EXPECT_EQ(arabic.stick.max, english.stick.max);
}

// Each picture of the tour, with a check that it shows what it is named after.
TEST_F(WindowScreensTest, TheTourInEnglishAndInArabic) {
  for (const PlayedLanguage& spoken : {kEnglish, kArabic}) {
    SCOPED_TRACE(spoken.flag);
    language = spoken;
    openMenu(kFullSize);
    ASSERT_FALSE(HasFatalFailure());
    keepAs("menu");
    for (const auto& [screen, name] :
         {std::pair{"Canvas/LevelSelect", "levels"}, std::pair{"Canvas/Shop", "shop"},
          std::pair{"Canvas/Heroes", "heroes"}, std::pair{"Canvas/Settings", "settings"},
          std::pair{"Canvas/LanguageScreen", "languages"}}) {
      bringIntoView(screen);
      ASSERT_FALSE(HasFatalFailure());
      EXPECT_TRUE(inWindow(centreOf(std::string(screen) + "/BackButton"))) << screen;
      if (std::string_view(name) == "shop") {
        // A locked sword chosen: its group's buttons show under the grid.
        tap(centreOf("Canvas/Shop/Items/Klc2"));
        frames(1);
        EXPECT_NE(object("Canvas/Shop/SatinAlButton"), nullptr);
      }
      keepAs(name);
    }
    closeWindow();

    for (const auto& [size, name] : {std::pair{glm::ivec2(960, 720), "level-4x3"},
                                     std::pair{kFullSize, "level-16x9"},
                                     std::pair{glm::ivec2(1680, 720), "level-21x9"}}) {
      startLevel("Level1", false, size);
      ASSERT_FALSE(HasFatalFailure());
      frames(200);  // the mission's text shows, its menu opens
      if (object("Canvas/GorevMenu")) tap(centreOf("Canvas/GorevMenu/CloseButton"));
      frames(1);
      EXPECT_EQ(object("Canvas/GorevMenu"), nullptr);
      // The stick in the left third, the attack button in the right third.
      const float third = scale().layoutSize.x / 3.0f;
      EXPECT_LE(rectOf(kStick).max.x, third) << name;
      EXPECT_GE(rectOf("Canvas/Controls/Buttons/AttackButton").min.x, 2.0f * third) << name;
      keepAs(name);
      if (size == kFullSize) {
        keyDown("escape");
        keyUp("escape");
        frames(1);
        EXPECT_NE(object("Canvas/PauseMenu/PauseMenuPanel"), nullptr);
        keepAs("paused");
        keyDown("escape");
        keyUp("escape");
        frames(1);
        bars().OpenGameOver();
        frames(1);
        EXPECT_NE(object("Canvas/OverMenu"), nullptr);
        keepAs("lost");
        closeWindow();
        startLevel("Level1", false, size);
        ASSERT_FALSE(HasFatalFailure());
        bars().OpenLevelMenu();
        frames(1);
        EXPECT_NE(object("Canvas/LevelMenu"), nullptr);
        keepAs("won");
      }
      closeWindow();
    }
  }
}

}  // namespace
}  // namespace tervanel
