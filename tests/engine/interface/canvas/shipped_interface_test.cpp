// The shipped menu and a shipped level drawn at 1920 x 1080 by the interface
// renderer, as a screen capture draws them: where their elements land and
// what shows when the game shows or hides them.

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/interface/canvas/interface_layout.h"
#include "engine/interface/canvas/interface_picture.h"
#include "engine/interface/ui/pointer_input.h"
#include "game/frontend/frontend_fixture.h"
#include "game/platform/character.h"
#include "engine/interface/ui/joystick.h"
#include "game/platform/scene_object.h"
#include "game/platform/widgets.h"
#include "game/progress/pause_manager.h"

namespace tervanel {
namespace {

constexpr glm::vec2 kScreen{1920.0f, 1080.0f};

// A screen rectangle in picture pixels: origin top left, y downwards.
struct Box {
  int left = 0, top = 0, right = 0, bottom = 0;  // right and bottom exclusive
  int middleX() const { return (left + right) / 2; }
  int middleY() const { return (top + bottom) / 2; }
};

class ShippedInterfaceTest : public ::testing::Test, public testing::FrontendFixture {
 protected:
  void load(const std::string& scene) {
    runtime().scenes().loadScene(scene);
    runtime().frame(1.0f / 60.0f);
  }

  ObjectHandle object(const std::string& path) {
    ObjectHandle found = runtime().findActiveObject(path);
    EXPECT_TRUE(found) << "no shown object " << path;
    return found;
  }

  // Where the object's RectTransform puts it, its parents' included (an
  // object without one fills its parent); its own scale is left out.
  Box boxOf(const std::string& path, glm::vec2 screen = kScreen) {
    return boxOf(*object(path), screen);
  }
  static Box boxOf(const SceneObject& object, glm::vec2 screen) {
    std::vector<const SceneObject*> chain;
    for (const SceneObject* at = &object; at; at = at->parent().get()) {
      chain.insert(chain.begin(), at);
    }
    RectTransform::Rect rect{glm::vec2(0.0f), screen};
    for (const SceneObject* at : chain) {
      if (const RectTransform* own = at->getComponent<RectTransform>().get()) {
        rect = own->rectIn(rect);
      }
    }
    return Box{static_cast<int>(rect.min.x), static_cast<int>(screen.y - rect.max.y),
               static_cast<int>(rect.max.x), static_cast<int>(screen.y - rect.min.y)};
  }

  // A menu screen brought onto the screen, as a switch of views does.
  void bringIntoView(const std::string& screen) {
    RectTransform& rect = *object(screen)->getComponent<RectTransform>();
    rect.anchorMin = glm::vec2(0.0f);
    rect.anchorMax = glm::vec2(1.0f);
  }

  std::unique_ptr<InterfacePicture> draw() {
    std::string error;
    auto picture =
        InterfacePicture::create(static_cast<int>(kScreen.x), static_cast<int>(kScreen.y), error);
    EXPECT_TRUE(picture) << error;
    if (!picture) return nullptr;
    std::vector<std::string> problems;
    picture->draw(layOutInterface(runtime(), kScreen), 1.0f, fonts, problems);
    EXPECT_TRUE(problems.empty()) << problems.front();
    if (const char* folder = std::getenv("TERVANEL_CAPTURE_DIR")) saveHalfSize(folder);
    return picture;
  }

  // For looking at by eye: each picture drawn again at half size (960 x 540)
  // into the folder, named after the test.
  void saveHalfSize(const std::filesystem::path& folder) {
    std::string error;
    auto small = InterfacePicture::create(static_cast<int>(kScreen.x) / 2,
                                          static_cast<int>(kScreen.y) / 2, error);
    ASSERT_TRUE(small) << error;
    std::vector<std::string> problems;
    small->draw(layOutInterface(runtime(), kScreen), 0.5f, fonts, problems);
    const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    EXPECT_TRUE(small->savePng(folder / (test + std::to_string(++drawn) + ".png"), error)) << error;
  }

  InterfaceFonts fonts;
  int drawn = 0;
};

using Pixel = InterfacePicture::Pixel;

bool near(Pixel a, Pixel b, int tolerance = 3) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
         std::abs(a.b - b.b) <= tolerance;
}

bool bright(Pixel p) {
  return p.r > 160 && p.g > 160 && p.b > 160;
}

TEST_F(ShippedInterfaceTest, TheMainMenuShowsItsOwnElementsOverTheBackground) {
  load("Menu");
  const auto picture = draw();
  ASSERT_TRUE(picture);
  // Sampled every 20 pixels: several colours, and none of them covers
  // nearly everything (one element filling the screen would).
  std::map<std::tuple<int, int, int>, int> colours;
  int samples = 0;
  for (int y = 0; y < picture->height(); y += 20) {
    for (int x = 0; x < picture->width(); x += 20) {
      const Pixel p = picture->pixel(x, y);
      ++colours[{p.r, p.g, p.b}];
      ++samples;
    }
  }
  EXPECT_GE(colours.size(), 5u);
  for (const auto& [colour, count] : colours) EXPECT_LT(count, samples * 95 / 100);
  // The other screens wait beside the main one: its middle is bare.
  EXPECT_TRUE(near(picture->pixel(960, 540), Pixel{0, 0, 0, 255}));
  // The gold box and the utility panel are where the main screen has them.
  const Box gold = boxOf("Canvas/GoldBox");
  EXPECT_LT(gold.right, 960);
  EXPECT_LT(gold.bottom, 300);
  const Box utility = boxOf("Canvas/Utility");
  EXPECT_GT(utility.left, 1500);
  EXPECT_FALSE(near(picture->pixel(gold.left + 5, gold.top + 5), Pixel{0, 0, 0, 255}));
  EXPECT_FALSE(near(picture->pixel(utility.left + 5, utility.top + 5), Pixel{0, 0, 0, 255}));
}

TEST_F(ShippedInterfaceTest, EveryMenuScreenFitsTheScreenOnceInView) {
  load("Menu");
  for (const char* screen : {"Canvas/LevelSelect", "Canvas/Shop", "Canvas/Heroes",
                             "Canvas/Settings", "Canvas/LanguageScreen"}) {
    SCOPED_TRACE(screen);
    const Box before = boxOf(screen);
    EXPECT_TRUE(before.right <= 0 || before.left >= 1920) << "on the screen at start";
    bringIntoView(screen);
    const Box after = boxOf(screen);
    EXPECT_EQ(after.left, 0);
    EXPECT_EQ(after.right, 1920);
  }
  // In view, the level grid's corners stay on the screen, ten to a row.
  const Box first = boxOf("Canvas/LevelSelect/Level1");
  const Box tenth = boxOf("Canvas/LevelSelect/Level10");
  const Box last = boxOf("Canvas/LevelSelect/Level70");
  EXPECT_EQ(first.top, tenth.top);
  EXPECT_GT(first.left, 0);
  EXPECT_LT(last.right, 1920);
  EXPECT_LT(last.bottom, 1080);
  EXPECT_GT(last.top, first.bottom);
}

TEST_F(ShippedInterfaceTest, AHalfFullHealthBarFillsTheLeftHalfOfItsRectangle) {
  load("Level1");
  const Box bar = boxOf("Canvas/HUD/HealthBar");
  ASSERT_GT(bar.right - bar.left, 100);
  const auto full = draw();
  ASSERT_TRUE(full);
  const Pixel fill = full->pixel(bar.right - 5, bar.middleY());
  const Pixel below = full->pixel(bar.middleX(), bar.bottom + 3);  // what lies around the bar
  ASSERT_FALSE(near(fill, below));

  object("Hero")->getComponent<HeroController>()->Damage(50.0f);
  runtime().frame(1.0f / 60.0f);
  const auto half = draw();
  ASSERT_TRUE(half);
  const int middle = bar.middleX();
  EXPECT_TRUE(near(half->pixel(bar.left + 5, bar.middleY()), fill));
  EXPECT_TRUE(near(half->pixel(middle - 5, bar.middleY()), fill));
  EXPECT_TRUE(near(half->pixel(middle + 5, bar.middleY()), below));
  EXPECT_TRUE(near(half->pixel(bar.right - 5, bar.middleY()), below));
}

TEST_F(ShippedInterfaceTest, AShopLockVeilsALockedItemAndNotAnOwnedOne) {
  // A fresh save owns the first sword and not the second. The level grid's
  // locks are the buttons' pictures, and pictures have no pixels yet: the
  // shop's locks are images of their own.
  load("Menu");
  bringIntoView("Canvas/Shop");
  const auto picture = draw();
  ASSERT_TRUE(picture);
  const Box owned = boxOf("Canvas/Shop/Items/Klc1");
  const Box locked = boxOf("Canvas/Shop/Items/Klc2");
  // Sampled where neither name nor price is written: near the lower left corner.
  const Pixel ownedTile = picture->pixel(owned.left + 4, owned.bottom - 4);
  const Pixel lockedTile = picture->pixel(locked.left + 4, locked.bottom - 4);
  EXPECT_FALSE(near(ownedTile, lockedTile, 10));
  EXPECT_LT(lockedTile.r + lockedTile.g + lockedTile.b, ownedTile.r + ownedTile.g + ownedTile.b);

  // Bought, the lock goes: the tile looks like an owned one.
  object("Canvas/Shop/Items/Klc2/Kilit2")->setActive(false);
  const auto bought = draw();
  ASSERT_TRUE(bought);
  EXPECT_TRUE(near(bought->pixel(locked.left + 4, locked.bottom - 4), ownedTile));
}

TEST_F(ShippedInterfaceTest, ThePausePanelAppearsInTheMiddleWhenTheGamePauses) {
  load("Level1");
  const auto playing = draw();
  ASSERT_TRUE(playing);

  PauseManager::Status(runtime(), true);
  runtime().frame(1.0f / 60.0f);
  const Box panel = boxOf("Canvas/PauseMenu/PauseMenuPanel");
  EXPECT_LT(panel.left, 960);
  EXPECT_GT(panel.right, 960);
  EXPECT_LT(panel.top, 540);
  EXPECT_GT(panel.bottom, 540);
  // Sampled inside the panel's left edge, beside its texts and button.
  const int x = panel.left + 10;
  const int y = panel.middleY();
  const auto paused = draw();
  ASSERT_TRUE(paused);
  EXPECT_FALSE(near(paused->pixel(x, y), playing->pixel(x, y), 8));
  // Its resume button, in a colour of its own, inside it.
  const Box resume = boxOf("Canvas/PauseMenu/PauseMenuPanel/ResumeButton");
  EXPECT_GE(resume.left, panel.left);
  EXPECT_LE(resume.bottom, panel.bottom);
  EXPECT_FALSE(near(paused->pixel(resume.left + 4, resume.top + 4), paused->pixel(x, y), 8));

  PauseManager::Status(runtime(), false);
  runtime().frame(1.0f / 60.0f);
  const auto resumed = draw();
  ASSERT_TRUE(resumed);
  EXPECT_TRUE(near(resumed->pixel(x, y), playing->pixel(x, y)));
}

TEST_F(ShippedInterfaceTest, ALevelsButtonsStayApartAndOnNarrowAndWideScreens) {
  load("Level1");
  // The buttons shown at start; those shown later take the place of hidden ones.
  for (const glm::vec2 screen : {glm::vec2(1440, 1080), kScreen, glm::vec2(2520, 1080)}) {
    SCOPED_TRACE(std::to_string(static_cast<int>(screen.x)) + " wide");
    std::vector<std::pair<std::string, Box>> buttons;
    runtime().forEachObject([&](SceneObject& candidate) {
      if (candidate.activeInHierarchy() && candidate.getComponent<Button>()) {
        buttons.emplace_back(candidate.path(), boxOf(candidate, screen));
      }
      return true;
    });
    ASSERT_GE(buttons.size(), 8u);
    for (std::size_t i = 0; i < buttons.size(); ++i) {
      const auto& [name, box] = buttons[i];
      EXPECT_TRUE(box.left >= 0 && box.top >= 0 && box.right <= screen.x && box.bottom <= screen.y)
          << name << " leaves the screen";
      for (std::size_t j = i + 1; j < buttons.size(); ++j) {
        const auto& [other, second] = buttons[j];
        const bool apart = box.right <= second.left || second.right <= box.left ||
                           box.bottom <= second.top || second.bottom <= box.top;
        EXPECT_TRUE(apart) << name << " overlaps " << other;
      }
    }
  }
}

TEST_F(ShippedInterfaceTest, ALevelsPanelsInTheMiddleAreDrawnAboveTheButtonsTheyMeetAt4By3) {
  load("Level1");
  const glm::vec2 narrow(1440, 1080);
  const auto overlap = [](const Box& a, const Box& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
  };
  for (const char* path :
       {"Canvas/PauseMenu/PauseMenuPanel", "Canvas/OverMenu", "Canvas/LevelMenu"}) {
    SCOPED_TRACE(path);
    const bool pause = std::string(path).find("Pause") != std::string::npos;
    if (pause) {
      PauseManager::Status(runtime(), true);
      runtime().frame(1.0f / 60.0f);
    } else {
      object("Canvas")->findPath(std::string(path).substr(7))->setActive(true);
    }
    const SceneObject& panel = *object(path);
    const Box area = boxOf(panel, narrow);
    int met = 0;
    runtime().forEachObject([&](SceneObject& candidate) {
      // The buttons and the fixed joystick's base.
      const bool control = candidate.getComponent<Button>() || candidate.getComponent<Joystick>();
      if (candidate.activeInHierarchy() && control &&
          !candidate.path().starts_with(std::string(path) + "/") &&
          overlap(area, boxOf(candidate, narrow))) {
        ++met;
        EXPECT_EQ(drawnOrder(panel, candidate), DrawnOrder::Above) << candidate.path();
      }
      return true;
    });
    EXPECT_GT(met, 0) << "no button reaches under the panel";
    if (pause) {
      PauseManager::Status(runtime(), false);
      runtime().frame(1.0f / 60.0f);
    } else {
      object(path)->setActive(false);
    }
  }
}

TEST_F(ShippedInterfaceTest, ArabicLabelsAreWrittenFromTheRightOfTheirRectangle) {
  load("Menu");
  bringIntoView("Canvas/LanguageScreen");
  const auto picture = draw();
  ASSERT_TRUE(picture);
  for (const char* label : {"Canvas/LanguageScreen/Buttons/ArapcaButton/Label",
                            "Canvas/LanguageScreen/Buttons/TurkceButton/Label"}) {
    SCOPED_TRACE(label);
    const bool arabic = std::string(label).find("Arapca") != std::string::npos;
    const Box box = boxOf(label);
    int first = -1;
    int last = -1;
    for (int x = box.left - 20; x < box.right + 20; ++x) {
      for (int y = box.top; y < box.bottom; ++y) {
        if (bright(picture->pixel(x, y))) {
          if (first < 0) first = x;
          last = x;
          break;
        }
      }
    }
    ASSERT_GE(first, 0) << "no ink";
    EXPECT_GE(first, box.left);
    EXPECT_LT(last, box.right);
    if (arabic) {
      EXPECT_GE(last, box.right - 6);
      EXPECT_GT(first, box.middleX() - 20);
    } else {
      EXPECT_LE(first, box.left + 6);
      EXPECT_LT(last, box.middleX() + 20);
    }
  }
}

}  // namespace
}  // namespace tervanel
