/*
 * Checks that a next-level button works only if it restarts game time before it asks for the scene
 * change. The level is finished by experience, its panel freezes time, and the button's bindings
 * are then clicked through the real widget. The scene change needs game time to pass, so with the
 * time scale left at 0 it never completes and the old level stays active.
 */
#include "game/progress/ending_buttons.h"

#include <gtest/gtest.h>

#include "game/game_fixture.h"
#include "game/platform/scene_object.h"
#include "game/platform/widgets.h"
#include "game/progress/level_bars.h"

namespace tervanel {
namespace {

using ::tervanel::testing::GameFixture;

struct ButtonCase {
  const char* name;
  bool givesTimeBack;  // the next-level button calls Over.GameOver before the scene change
  const char* reached;
};

void PrintTo(const ButtonCase& c, std::ostream* out) {
  *out << c.name;
}

class NextLevelButtonTest : public ::testing::Test,
                            public GameFixture,
                            public ::testing::WithParamInterface<ButtonCase> {
 protected:
  // A finished level whose panel carries a next-level button.
  std::string finishedLevel(bool givesTimeBack) {
    // Placed before the ChangeToScene binding in the onClick list, and carries its own trailing
    // comma so that leaving it out keeps the JSON valid.
    const std::string over =
        R"({"target":"Canvas/LevelMenu","kind":"Over","operation":"GameOver"},)";
    return R"({"objects":[{"name":"Canvas",
      "components":[{"kind":"LoadScene"},
                    {"kind":"CanBari","fields":{"LevelMenu":"Canvas/LevelMenu","experienceBase":1}}],
      "children":[{"name":"LevelMenu","active":false,"components":[{"kind":"Over"}],
        "children":[{"name":"Next","components":[{"kind":"Button","fields":{"onClick":[)" +
           (givesTimeBack ? over : "") +
           R"({"target":"Canvas","kind":"LoadScene","operation":"ChangeToScene","argument":"Level6"}
        ]}}]}]}]}]})";
  }
};

TEST_P(NextLevelButtonTest, TheSceneChangeFinishesOnlyWithTheTimeGivenBack) {
  // Only Level5 is replaced by the test's own scene; Level6 comes from the content library the
  // fixture loaded.
  content.addScene("Level5", finishedLevel(GetParam().givesTimeBack));
  runtime().scenes().loadScene("Level5");
  frames(1);
  runtime().findFirst<LevelBars>()->FillExperience();
  // 150 frames are 2.5 s, enough for the panel that opens 2 s after the bar is full.
  frames(150);
  ASSERT_EQ(runtime().timeScale(), 0.0f);
  ASSERT_TRUE(runtime().findActiveObject("Canvas/LevelMenu/Next")->getComponent<Button>()->click());
  // These frames add 5 s of game time after GameOver, and none at all while the scale is 0.
  frames(300);
  EXPECT_EQ(runtime().activeSceneName(), GetParam().reached);
  EXPECT_EQ(runtime().timeScale(), GetParam().givesTimeBack ? 1.0f : 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Buttons, NextLevelButtonTest,
                         ::testing::Values(ButtonCase{"with_game_over", true, "Level6"},
                                           ButtonCase{"without_game_over", false, "Level5"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tervanel
