/*
 * Checks that EarnGold shows or hides its gold box at start according to the 10GoldEarned flag in
 * the plain store, and that GoldEarned() sets that flag. Each case seeds the flag, loads a small
 * scene and runs one frame so that the component starts. The flag outlives the scene, so a second
 * open() within a test plays the part of a later start.
 */
#include "game/progress/earn_gold.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "game/game_fixture.h"
#include "game/platform/log.h"
#include "game/platform/scene_object.h"
#include "game/platform/stores.h"

namespace tervanel {
namespace {

using ::tervanel::testing::GameFixture;

class EarnGoldTest : public ::testing::Test, public GameFixture {
 protected:
  void open(bool boxAuthoredActive) {
    const std::string box =
        boxAuthoredActive ? R"({"name":"Chest"})" : R"({"name":"Chest","active":false})";
    content.addScene("Level9", R"({"objects":[)" + box + R"(,
      {"name":"Earn","components":[{"kind":"EarnGold","fields":{"GoldBox":"Chest"}}]}]})");
    runtime().scenes().loadScene("Level9");
    frames(1);
  }
  // Searches inactive objects as well, since the box is often hidden.
  bool boxShown() { return runtime().findObjectAnywhere("Chest")->activeSelf(); }
};

struct BoxCase {
  const char* name;
  std::optional<int> earned;  // "10GoldEarned", none: absent
  bool authoredActive;
  bool shown;
};

void PrintTo(const BoxCase& c, std::ostream* out) {
  *out << c.name;
}

class GoldBoxTest : public EarnGoldTest, public ::testing::WithParamInterface<BoxCase> {};

TEST_P(GoldBoxTest, BoxIsShownUnlessCollectionIsRemembered) {
  const BoxCase& c = GetParam();
  // Leaves the key unset for nullopt, which keeps a missing flag apart from a stored 0.
  if (c.earned) stores.plain().set("10GoldEarned", *c.earned);
  open(c.authoredActive);
  EXPECT_EQ(boxShown(), c.shown);
}

// Each box is authored in the opposite state to the one expected, so a case passes only if the
// start really changed it. Only the value 1 counts as collected; 2 does not.
INSTANTIATE_TEST_SUITE_P(Flags, GoldBoxTest,
                         ::testing::Values(BoxCase{"absent_shows_a_hidden_box", std::nullopt, false,
                                                   true},
                                           BoxCase{"zero_shows", 0, false, true},
                                           BoxCase{"two_is_not_yes", 2, false, true},
                                           BoxCase{"one_hides", 1, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EarnGoldTest, CollectionIsRememberedForLaterStartsOnly) {
  open(true);
  // Writes the flag and leaves the box alone, so it is the second start that hides it.
  runtime().findFirst<EarnGold>()->GoldEarned();
  EXPECT_EQ(stores.plain().get("10GoldEarned"), 1);
  EXPECT_EQ(stores.saves(), 0);  // durable with the next save of either store
  EXPECT_TRUE(boxShown());       // hiding the box is the scene's own callback
  open(true);
  EXPECT_FALSE(boxShown());
}

// With no GoldBox field the level must still load and run its frame, and the error is logged once.
TEST_F(EarnGoldTest, MissingBoxIsLogged) {
  content.addScene("Level9", R"({"objects":[{"name":"Earn","components":[{"kind":"EarnGold"}]}]})");
  runtime().scenes().loadScene("Level9");
  frames(1);
  EXPECT_EQ(runtime().log().count(LogLevel::Error, "EarnGold.GoldBox is not set."), 1u);
}

}  // namespace
}  // namespace tervanel
