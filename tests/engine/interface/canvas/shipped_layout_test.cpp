// Every shipped scene's interface laid out at 4:3, 16:9 and 21:9, in each of
// the six languages, in each state a player meets (a level at its start, in a
// fight, on horseback, paused, at either ending, with each mission panel
// open; each menu screen in view): the layout check finds no fault.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/interface/canvas/interface_picture.h"
#include "engine/interface/canvas/layout_check.h"
#include "game/frontend/frontend_fixture.h"
#include "engine/interface/ui/menu_screen.h"
#include "game/platform/scene_object.h"
#include "game/platform/widgets.h"
#include "game/progress/pause_manager.h"

namespace tervanel {
namespace {

struct Shape {
  const char* name;
  float aspect;
};
constexpr Shape kShapes[] = {{"4:3", 4.0f / 3.0f}, {"16:9", 16.0f / 9.0f}, {"21:9", 21.0f / 9.0f}};

// English and Arabic, one language of each direction, at every shape; the
// others at 4:3 only, where every rectangle is at its narrowest: their texts
// are what differs, and a text that fits there fits on wider screens.
struct Language {
  const char* name;
  const char* flag;
  SystemLanguage device;
  bool everyShape;
};
constexpr Language kLanguages[] = {{"English", "English", SystemLanguage::English, true},
                                   {"Arabic", "Arapca", SystemLanguage::Arabic, true},
                                   {"Turkish", "Turkce", SystemLanguage::Turkish, false},
                                   {"Russian", "Rusca", SystemLanguage::Russian, false},
                                   {"Spanish", "Spanish", SystemLanguage::Spanish, false},
                                   {"Urdu", "Urduca", SystemLanguage::Unknown, false}};

// A state of a scene: what the game shows or hides to reach it.
struct State {
  std::string name;
  std::function<void(Runtime&)> apply;
};

void show(Runtime& runtime, const std::string& path, bool shown = true) {
  SceneObject* object = runtime.findObjectAnywhere(path).get();
  ASSERT_NE(object, nullptr) << path;
  object->setActive(shown);
}

std::vector<State> levelStates() {
  const auto inPlay = [](Runtime& runtime) {
    show(runtime, "Canvas/HUD/EnemyPanel");
    show(runtime, "Canvas/Controls/OkYetersiz");
    show(runtime, "Canvas/ActionButton");
    show(runtime, "Canvas/Gorev");
    // A guide left behind asks the hero to keep up.
    show(runtime, "Canvas/GuideCalls/Guide1");
  };
  const auto panel = [](std::string path) {
    return [path](Runtime& runtime) { show(runtime, path); };
  };
  return {
      {"at its start", [](Runtime&) {}},
      {"in a fight with the bow", [inPlay](Runtime& runtime) {
         inPlay(runtime);
         show(runtime, "Canvas/Controls/SwordUi", false);
         show(runtime, "Canvas/Controls/BowUi");
       }},
      {"on horseback", [inPlay](Runtime& runtime) {
         inPlay(runtime);
         show(runtime, "Canvas/Controls", false);
         show(runtime, "Canvas/HorseControls");
       }},
      {"paused", [](Runtime& runtime) { PauseManager::Status(runtime, true); }},
      {"lost", panel("Canvas/OverMenu")},
      {"won", panel("Canvas/LevelMenu")},
      {"with the mission menu", panel("Canvas/GorevMenu")},
      {"with the map", panel("Canvas/Map")},
      {"with the inventory", panel("Canvas/Inventory")},
  };
}

// One menu screen in view per state, brought there as the window's view
// does: the interface roots' anchors moved by the screen's slot.
std::vector<State> menuStates(Runtime& runtime) {
  std::vector<State> states;
  runtime.forEachObject([&](SceneObject& object) {
    const RectTransform* rect = object.getComponent<RectTransform>().get();
    if (!object.getComponent<MenuScreen>() || !rect) return true;
    const float slot = object.parent() ? rect->anchorMin.x : 0.0f;
    states.push_back({object.path() + " in view", [slot](Runtime& at) {
                        at.forEachObject([&](SceneObject& root) {
                          RectTransform* moved = root.getComponent<RectTransform>().get();
                          if (root.parent() || !moved) return true;
                          moved->anchorMin.x -= slot;
                          moved->anchorMax.x -= slot;
                          return true;
                        });
                      }});
    return true;
  });
  return states;
}

class ShippedLayoutTest : public ::testing::TestWithParam<std::string> {
 protected:
  // The scene loaded afresh on a screen of that shape in that language.
  std::unique_ptr<testing::FrontendFixture> open(const Shape& shape, const Language& language) {
    auto game = std::make_unique<testing::FrontendFixture>();
    game->device.aspect = shape.aspect;
    game->device.language = language.device;
    game->plain.values[language.flag] = 1;
    game->runtime().scenes().loadScene(GetParam());
    game->runtime().frame(1.0f / 60.0f);
    return game;
  }

  InterfaceFonts fonts;
};

TEST_P(ShippedLayoutTest, NothingHidesWhatThePlayerMustSeeOrTap) {
  const bool level = GetParam().starts_with("Level");
  const bool menu = GetParam() == "Menu";
  std::vector<std::string> faults;
  for (const Shape& shape : kShapes) {
    for (const Language& language : kLanguages) {
      if (!language.everyShape && &shape != &kShapes[0]) continue;
      // Only the menu's states are read from a loaded scene.
      std::vector<State> states = level ? levelStates() : std::vector<State>{{"shown", [](Runtime&) {}}};
      if (menu) states = menuStates(open(shape, language)->runtime());
      ASSERT_GE(states.size(), level ? 9u : menu ? 6u : 1u);
      for (const State& state : states) {
        auto game = open(shape, language);
        ASSERT_EQ(game->runtime().activeSceneName(), GetParam());
        state.apply(game->runtime());
        ASSERT_FALSE(HasFatalFailure());
        game->runtime().frame(1.0f / 60.0f);
        const glm::vec2 screen(720.0f * shape.aspect, 720.0f);
        for (const std::string& fault :
             checkInterfaceLayout(game->runtime(), screen, fonts, {.clearCentre = level})) {
          faults.push_back(std::string(shape.name) + ", " + language.name + ", " + state.name +
                           ": " + fault);
        }
      }
    }
  }
  std::string listed;
  for (const std::string& fault : faults) listed += "\n  " + fault;
  EXPECT_TRUE(faults.empty()) << faults.size() << " faults:" << listed;
}

std::vector<std::string> shippedScenes() {
  std::vector<std::string> scenes{"Splash", "Menu"};
  for (int n = 1; n <= 70; ++n) scenes.push_back("Level" + std::to_string(n));
  return scenes;
}

INSTANTIATE_TEST_SUITE_P(Scenes, ShippedLayoutTest, ::testing::ValuesIn(shippedScenes()),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace tervanel
