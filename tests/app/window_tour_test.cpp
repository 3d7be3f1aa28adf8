// A new player's tour of the window edition in English and in Arabic: the
// menu and each of its screens, a level, the pause panel and both endings.
// Every text shown is in the chosen language: a label either follows the
// localization kit or is a number. TERVANEL_CAPTURE_DIR keeps each step's
// picture (docs/images/ holds them).

#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>
#include <vector>

#include "game/platform/localization.h"
#include "game/platform/scene_object.h"
#include "game/platform/widgets.h"
#include "window_play_fixture.h"

namespace tervanel {
namespace {

struct TourLanguage {
  const char* name;  // in the pictures' names
  const char* flag;
};

class WindowTourTest : public test_support::WindowPlayTest,
                       public ::testing::WithParamInterface<TourLanguage> {
 protected:
  void openIn(const std::string& scene) {
    language.reset();  // the tour stores its own language's flag
    openGame(kFullSize);
    ASSERT_TRUE(play);
    play->runtime().settings().set(GetParam().flag, 1);
    // The menu's language settings tell the kit the stored language.
    play->runtime().scenes().loadScene("Menu");
    frames(2);
    if (scene != "Menu") {
      // As a level button would: the menu's banner goes.
      play->game().ads().HideBanner();
      play->runtime().scenes().loadScene(scene);
      frames(2);
    }
  }
  void keepAs(const std::string& step) {
    keep(step + "-" + GetParam().name);
    expectEveryTextInTheLanguage(step);
  }
  // Every shown label with words is in the tour's language: in Arabic no
  // Latin word, in English no Arabic one; the game's name and the languages'
  // own names aside.
  void expectEveryTextInTheLanguage(const std::string& step) {
    static const std::set<std::string> kAside{"Tervanel", "Türkçe", "English", "العربية",
                                              "Русский", "Español", "اردو"};
    const bool arabic = std::string(GetParam().flag) == "Arapca";
    play->runtime().forEachObject([&](SceneObject& object) {
      if (!object.activeInHierarchy()) return true;
      const Text* label = object.getComponent<Text>().get();
      if (!label || label->text.empty() || kAside.count(label->text)) return true;
      int latinRun = 0, arabicLetters = 0;
      bool latinWord = false;
      for (std::size_t i = 0; i < label->text.size(); ++i) {
        const auto c = static_cast<unsigned char>(label->text[i]);
        latinRun = std::isalpha(c) ? latinRun + 1 : 0;
        latinWord = latinWord || latinRun >= 2;
        arabicLetters += (c == 0xD8 || c == 0xD9 || c == 0xDA || c == 0xDB) ? 1 : 0;
      }
      if (arabic) {
        EXPECT_FALSE(latinWord) << step << ": " << object.path() << " shows \"" << label->text << "\"";
      } else {
        EXPECT_EQ(arabicLetters, 0) << step << ": " << object.path() << " shows \"" << label->text
                                    << "\"";
      }
      return true;
    });
  }
  void goTo(const std::string& navigationButton) {
    const glm::vec2 where = centreOf("Canvas/Navigation/" + navigationButton);
    tap(where);
    frames(70);
  }
  void invoke(const char* kind, const char* operation) {
    const ComponentHandle target = play->runtime().findFirstComponentByKindName(kind, false);
    ASSERT_TRUE(target) << kind;
    ASSERT_TRUE(play->runtime().invoke(target, operation)) << operation;
  }
};

TEST_P(WindowTourTest, TheMenuAndItsScreens) {
  openIn("Menu");
  keepAs("menu");
  for (const char* screen : {"LevelsButton", "ShopButton", "HeroesButton", "SettingsButton",
                             "LanguagesButton"}) {
    goTo(screen);
    std::string name = screen;
    name = name.substr(0, name.size() - 6);
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    keepAs("menu-" + name);
    if (name == "heroes") {
      // The locked hero says what opens him.
      for (int i = 0; i < 2; ++i) {
        tap(centreOf("Canvas/Heroes/RightButton"));
        frames(2);
      }
      keepAs("menu-heroes-locked");
      SceneObject* hint = object("HeroViewer/Zemrin/Lock/Unlock");
      ASSERT_NE(hint, nullptr);
      EXPECT_EQ(hint->getComponent<Text>()->text,
                LocalizationService::of(play->runtime())
                    .text("hero_unlock", LocalizationService::of(play->runtime()).currentLanguage())
                    .value_or("?"));
    }
    const glm::vec2 back = centreOf(std::string("Canvas/") +
                                    (name == "levels"      ? "LevelSelect"
                                     : name == "shop"      ? "Shop"
                                     : name == "heroes"    ? "Heroes"
                                     : name == "settings"  ? "Settings"
                                                           : "LanguageScreen") +
                                    "/BackButton");
    tap(back);
    frames(70);
  }
}

TEST_P(WindowTourTest, ALevelItsPausePanelAndBothEndings) {
  openIn("Level1");
  frames(200);  // the mission menu opens by itself at 2.5 s
  keepAs("mission-menu");
  tap(centreOf("Canvas/GorevMenu/MapButton"));
  frames(2);
  keepAs("map");
  tap(centreOf("Canvas/Map/CloseButton"));
  frames(2);
  tap(centreOf("Canvas/GorevMenu/InventoryButton"));
  frames(2);
  keepAs("inventory");
  tap(centreOf("Canvas/Inventory/CloseButton"));
  frames(2);
  tap(centreOf("Canvas/GorevMenu/CloseButton"));
  frames(30);
  keepAs("level");
  keyDown("escape");
  frames(1);
  keyUp("escape");
  frames(2);
  keepAs("pause");
  keyDown("escape");
  frames(1);
  keyUp("escape");
  frames(2);
  invoke("CanBari", "LevelMenuAc");
  frames(2);
  keepAs("level-complete");
  play->runtime().scenes().loadScene("Level1");
  frames(2);
  invoke("CanBari", "OverMenuAc");
  frames(2);
  keepAs("game-over");
}

INSTANTIATE_TEST_SUITE_P(Languages, WindowTourTest,
                         ::testing::Values(TourLanguage{"en", "English"},
                                           TourLanguage{"ar", "Arapca"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tervanel
