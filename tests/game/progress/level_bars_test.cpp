/*
 * Checks how LevelBars turns experience and health into bar scales and into one of two endings,
 * level complete or game over. Experience reaches it by direct calls, and health by the hero's
 * notification bound in the scene. A full bar or a death schedules a panel 2 s later, and the
 * first panel to open freezes time and the hero, shows ads and, on completion, pays gold and
 * unlocks the next level. The tests step time in quarter seconds and read the results from the
 * scene, the stores and the recording ad and analytics services.
 */
#include "game/progress/level_bars.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/register_all.h"
#include "engine/world/character/character.h"
#include "engine/core/runtime/runtime.h"
#include "engine/core/scenes/content.h"
#include "engine/device/services/headless_ads.h"
#include "engine/device/services/headless_analytics.h"
#include "engine/device/services/stand_ins.h"
#include "engine/core/store/memory_stores.h"
#include "game/platform/character.h"
#include "game/platform/log.h"
#include "game/platform/registry.h"
#include "game/platform/scene_object.h"
#include "game/platform/stores.h"

namespace tervanel {
namespace {

// The plain store, counting its own saves apart from those of the protected store.
class CountingPlainStore final : public SettingsStore {
 public:
  // Holds only a reference, so the wrapped store has to outlive this object.
  explicit CountingPlainStore(SettingsStore& inner) : inner_(inner) {}
  void set(std::string_view key, std::int32_t value) override { inner_.set(key, value); }
  std::int32_t get(std::string_view key) const override { return inner_.get(key); }
  // Counts the request whether or not the inner store succeeds.
  bool save() override {
    ++saves;
    return inner_.save();
  }
  int saves = 0;

 private:
  SettingsStore& inner_;
};

struct LevelOptions {
  // Values are pasted in as raw JSON: a string needs its own quotes, and "null" empties a
  // reference.
  std::map<std::string, std::string> fields;  // LevelBars fields (JSON values) over the defaults
  bool hero = true;
  bool money = true;
};

// A level: the hero (its health notification bound to the bars) with an
// active and an inactive child, the gold, both bars, the enemy bar and both
// hidden panels. Both bars start at scale [1, 2, 3].
std::string levelScene(const LevelOptions& options) {
  std::map<std::string, std::string> fields = {
      {"canbar", R"("Canvas/HealthBar")"},     {"exbar", R"("Canvas/ExpBar")"},
      {"OverMenu", R"("Canvas/OverMenu")"},    {"LevelMenu", R"("Canvas/LevelMenu")"},
      {"EnemyHealth", R"("Canvas/EnemyBar")"}, {"experienceBase", "5"}};
  // A given field replaces the default of the same name, so the component never gets a field
  // twice.
  for (const auto& [name, value] : options.fields) fields[name] = value;
  std::string authored;
  for (const auto& [name, value] : fields) {
    authored += (authored.empty() ? "" : ",") + ("\"" + name + "\":" + value);
  }
  // Because of this binding a test only has to change the hero's health; the bars are then updated
  // within the same call.
  const std::string hero = R"({"name":"Hero","tag":"Player","components":[
      {"kind":"HeroController","fields":{"startingHealth":100,"maxHealth":100,"onHealthChanged":[
          {"target":"Canvas","kind":"CanBari","operation":"BarUpdate"}]}},
      {"kind":"HeroInput"}],
    "children":[{"name":"Sword","components":[{"kind":"Image"}]},
                {"name":"Spare","active":false,"components":[{"kind":"Image"}]}]},)";
  const std::string money = R"({"name":"Gold","components":[{"kind":"MoneyManager"}]},)";
  return R"({"objects":[)" + (options.hero ? hero : "") + (options.money ? money : "") +
         R"({"name":"Canvas","components":[{"kind":"CanBari","fields":{)" + authored + R"(}}],
    "children":[
      {"name":"HealthBar","scale":[1,2,3],"components":[{"kind":"Image"}]},
      {"name":"ExpBar","scale":[1,2,3],"components":[{"kind":"Image"}]},
      {"name":"EnemyBar"},
      {"name":"OverMenu","active":false},
      {"name":"LevelMenu","active":false}]}]})";
}

// A quarter second is exact in binary, so game times add up without rounding and no tolerance is
// needed.
constexpr float kStep = 0.25f;
constexpr int kStartingGold = 7;

class LevelBarsTest : public ::testing::Test {
 protected:
  LevelBarsTest() : content(TERVANEL_CONTENT_DIR) {
    // The runtime was already built by the member initialisers, so the registry is filled after it
    // was handed over. It only has to be complete before load() builds a scene.
    registerAllComponents(registry);
    // Stored before any scene exists, so the gold component finds 7 when it starts.
    stores.secure().set("CurrentMoney", kStartingGold);
  }

  void load(const std::string& scene, const LevelOptions& options = {}) {
    content.addScene(scene, levelScene(options));
    runtime.scenes().loadScene(scene);
    // This frame runs the start at time 0 and leaves the clock at 0.25 s.
    runtime.frame(kStep);
  }
  // Runs frames of game time; a call due at the new time fires in the next frame.
  void passTime(float seconds) {
    // The 0.5 rounds to the nearest frame. Something due in 2 s needs 2.25 s, which is 9 frames:
    // eight bring the clock to the due time and the ninth runs the call. After 1.75 s it has not
    // run yet.
    for (int i = 0; i < static_cast<int>(seconds / kStep + 0.5f); ++i) runtime.frame(kStep);
  }
  LevelBars& bari() { return *runtime.findFirst<LevelBars>(); }
  HeroController& hero() { return *runtime.findFirst<HeroController>(); }
  ObjectHandle object(std::string_view path) { return runtime.findObjectAnywhere(path); }
  bool shown(std::string_view path) { return object(path)->activeSelf(); }
  glm::vec3 scaleOf(std::string_view path) { return object(path)->transform().scale; }
  // Read from the store and not from the gold component, so it also works in scenes without one.
  int gold() { return stores.secure().get("CurrentMoney"); }
  // Enabled flags of the hero's controller and input, the active child's and the inactive child's
  // image.
  std::vector<bool> heroComponentsEnabled() {
    std::vector<bool> flags;
    // Gives four flags: two for the hero's own components, then one for each child.
    for (const char* path : {"Hero", "Hero/Sword", "Hero/Spare"}) {
      for (const ComponentHandle& c : object(path)->components())
        flags.push_back(c.get()->enabled());
    }
    return flags;
  }

  Registry registry;
  ContentLibrary content;
  MemoryStores stores;
  // Members are built in the order they are declared: the wrapper needs `stores`, and the runtime
  // takes pointers to everything above it, so it stays last and is destroyed first.
  CountingPlainStore plain{stores.plain()};
  HeadlessAds ads;
  HeadlessAnalytics analytics;
  StandIns standIns;  // device and input
  Runtime runtime{registry, content,
                  standIns.fill(RuntimeServices{&plain, &stores.secure(), nullptr, &ads, &analytics})};
};

const std::vector<bool> kHeroRunning = {true, true, true, true};
// Freezing disables the hero's components and those of active children; the image on the inactive
// child stays enabled.
const std::vector<bool> kHeroFrozen = {false, false, false, true};

TEST_F(LevelBarsTest, StartEmptiesTheExperienceOfTheRunAndShowsAFullScreenAd) {
  // The experience is held in runtime-wide shared state, so it survives a scene change unless the
  // start clears it.
  runtime.shared<LevelBars::Shared>().experience = 3.0f;  // left over from the previous level
  load("Level5");
  EXPECT_EQ(bari().experience(), 0.0f);
  // Drawing sets y and z to 1 as well, which the authored scale [1, 2, 3] makes visible.
  EXPECT_EQ(scaleOf("Canvas/ExpBar"), glm::vec3(0.0f, 1.0f, 1.0f));
  EXPECT_EQ(ads.interstitialsShown(), 1);
  EXPECT_EQ(bari().Player, object("Hero"));
  EXPECT_FALSE(bari().died());
}

TEST_F(LevelBarsTest, FullExperienceBarCompletesTheLevelTwoSecondsLater) {
  load("Level5");
  for (int point = 1; point <= 5; ++point) {
    bari().AddExperience();
    // One point of a base of 5 moves the bar by 0.2, so the fifth fills it and schedules the
    // ending.
    EXPECT_NEAR(scaleOf("Canvas/ExpBar").x, point / 5.0f, 1e-6) << "point " << point;
  }
  EXPECT_EQ(scaleOf("Canvas/ExpBar").y, 1.0f);
  passTime(1.75f);
  EXPECT_FALSE(shown("Canvas/LevelMenu"));
  EXPECT_EQ(runtime.timeScale(), 1.0f);
  EXPECT_EQ(stores.plain().get("Level6"), 0);

  // Crosses the 2 s mark counted from the fifth point.
  passTime(0.5f);
  EXPECT_TRUE(shown("Canvas/LevelMenu"));
  EXPECT_FALSE(shown("Canvas/OverMenu"));
  EXPECT_EQ(runtime.timeScale(), 0.0f);
  EXPECT_EQ(stores.plain().get("Level6"), 1);
  // The plain store is counted by its own wrapper, so a save of the gold in the protected store
  // cannot hide a missing or doubled one here.
  EXPECT_EQ(plain.saves, 1);
  EXPECT_EQ(analytics.count("Level5Completed"), 1u);
  EXPECT_EQ(analytics.events().size(), 1u);
  EXPECT_EQ(gold(), kStartingGold + 1);
  EXPECT_TRUE(ads.bannerShown());
  // One was shown by the start and one by the ending.
  EXPECT_EQ(ads.interstitialsShown(), 2);
  EXPECT_FALSE(shown("Canvas/EnemyBar"));
  EXPECT_EQ(heroComponentsEnabled(), kHeroFrozen);
  EXPECT_TRUE(bari().died());
}

TEST_F(LevelBarsTest, ExperienceBeyondFullIsCappedAndItsLaterEndingDoesNothing) {
  load("Level5");
  for (int point = 1; point <= 5; ++point) bari().AddExperience();
  passTime(1.0f);
  bari().AddExperience();  // a sixth point schedules one more ending, 1 s after the first
  EXPECT_EQ(bari().experience(), 5.0f);
  EXPECT_EQ(scaleOf("Canvas/ExpBar").x, 1.0f);
  // 2.25 s after the fifth point: the first ending opens and stops time, so the second, due at 3
  // s, is left pending.
  passTime(1.25f);
  ASSERT_TRUE(shown("Canvas/LevelMenu"));
  // A panel button gives the game its time back; the second ending then comes due.
  runtime.setTimeScale(1.0f);
  passTime(2.0f);
  EXPECT_EQ(runtime.timeScale(), 1.0f);
  EXPECT_EQ(gold(), kStartingGold + 1);
  EXPECT_EQ(analytics.count("Level5Completed"), 1u);
  EXPECT_EQ(ads.interstitialsShown(), 2);
  EXPECT_EQ(plain.saves, 1);
}

// A null key means that nothing is unlocked. Level70 still unlocks Level71, but Level71 itself has
// no successor, and "Level05" does not count as a level name because of its leading zero.
struct SceneCase {
  const char* scene;
  const char* unlocked;  // the key written, or null
};

void PrintTo(const SceneCase& c, std::ostream* out) {
  *out << c.scene;
}

class CompletionBySceneTest : public LevelBarsTest,
                              public ::testing::WithParamInterface<SceneCase> {};

TEST_P(CompletionBySceneTest, UnlocksTheNextLevelOfLevelScenesOnly) {
  const SceneCase& c = GetParam();
  load(c.scene);
  bari().FillExperience();
  passTime(2.25f);
  EXPECT_TRUE(shown("Canvas/LevelMenu"));
  EXPECT_EQ(gold(), kStartingGold + 1);
  EXPECT_EQ(plain.saves, 1);  // also when nothing was unlocked
  // Goes through every level key up to 71, so an extra or misplaced unlock fails as well as a
  // missing one.
  for (int n = 1; n <= 71; ++n) {
    const std::string key = "Level" + std::to_string(n);
    EXPECT_EQ(stores.plain().get(key), c.unlocked && key == c.unlocked ? 1 : 0) << key;
  }
  if (c.unlocked) {
    ASSERT_EQ(analytics.events().size(), 1u);
    // The event name uses the finished scene, while the stored key names the next one.
    EXPECT_EQ(analytics.events()[0].name, std::string(c.scene) + "Completed");
  } else {
    EXPECT_TRUE(analytics.events().empty());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Scenes, CompletionBySceneTest,
    ::testing::Values(SceneCase{"Level1", "Level2"}, SceneCase{"Level69", "Level70"},
                      SceneCase{"Level70", "Level71"}, SceneCase{"Arena", nullptr},
                      SceneCase{"Level71", nullptr}, SceneCase{"Level05", nullptr}),
    [](const auto& info) { return std::string(info.param.scene); });

TEST_F(LevelBarsTest, HeroDeathRemovesTheHealthBarAndOpensGameOverTwoSecondsLater) {
  load("Level5");
  hero().ChangeHealth(0.0f);
  // The health bar object is gone within the same call, long before the panel opens.
  EXPECT_FALSE(object("Canvas/HealthBar"));
  passTime(1.75f);
  EXPECT_FALSE(shown("Canvas/OverMenu"));
  EXPECT_EQ(runtime.timeScale(), 1.0f);
  // Death alone does not disable anything; the hero is frozen only when the panel opens.
  EXPECT_EQ(heroComponentsEnabled(), kHeroRunning);

  passTime(0.5f);
  EXPECT_TRUE(shown("Canvas/OverMenu"));
  EXPECT_FALSE(shown("Canvas/LevelMenu"));
  EXPECT_EQ(runtime.timeScale(), 0.0f);
  EXPECT_TRUE(ads.bannerShown());
  EXPECT_EQ(ads.interstitialsShown(), 2);
  EXPECT_FALSE(shown("Canvas/EnemyBar"));
  EXPECT_EQ(heroComponentsEnabled(), kHeroFrozen);
  EXPECT_TRUE(bari().died());
  // Game over pays nothing and unlocks nothing, which separates it from completion.
  EXPECT_EQ(gold(), kStartingGold);
  EXPECT_EQ(stores.plain().get("Level6"), 0);
  EXPECT_TRUE(analytics.events().empty());
}

struct HealthCase {
  const char* name;
  float health;
  bool dead;
};

void PrintTo(const HealthCase& c, std::ostream* out) {
  *out << c.name;
}

class HealthBarTest : public LevelBarsTest, public ::testing::WithParamInterface<HealthCase> {};

// Death is tested as health of zero, not as a bar too short to see: 0.001 of 100 gives a scale of
// 0.00001 and the hero still lives.
TEST_P(HealthBarTest, ZeroHealthIsDeathAndAnyPositiveHealthIsShown) {
  const HealthCase& c = GetParam();
  load("Level5");
  hero().ChangeHealth(c.health);
  if (!c.dead) {
    ASSERT_TRUE(object("Canvas/HealthBar"));
    EXPECT_EQ(scaleOf("Canvas/HealthBar"), glm::vec3(c.health / 100.0f, 1.0f, 1.0f));
  } else {
    EXPECT_FALSE(object("Canvas/HealthBar"));
  }
  passTime(2.5f);
  EXPECT_EQ(shown("Canvas/OverMenu"), c.dead);
}

INSTANTIATE_TEST_SUITE_P(Health, HealthBarTest,
                         ::testing::Values(HealthCase{"exactly_zero", 0.0f, true},
                                           HealthCase{"tiny_positive", 0.001f, false},
                                           HealthCase{"half", 50.0f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LevelBarsTest, AfterDeathBarUpdateChangesNothing) {
  load("Level5");
  bari().AddExperience();
  hero().ChangeHealth(0.0f);
  // The full bar comes too late: the scale stays at the one point earned before death, 1 / 5 =
  // 0.2, and no completion is scheduled.
  bari().FillExperience();
  EXPECT_NEAR(scaleOf("Canvas/ExpBar").x, 0.2f, 1e-6);
  EXPECT_FALSE(bari().isScheduled("LevelMenuAc"));
}

struct RaceCase {
  const char* name;
  bool deathFirst;
};

void PrintTo(const RaceCase& c, std::ostream* out) {
  *out << c.name;
}

class EndingRaceTest : public LevelBarsTest, public ::testing::WithParamInterface<RaceCase> {};

// The second event comes 1 s after the first, inside its 2 s wait. The check at 2.25 s therefore
// sees the first ending only, and the frozen clock holds back anything due at 3 s.
TEST_P(EndingRaceTest, OnlyTheEndingScheduledFirstOpens) {
  const bool deathFirst = GetParam().deathFirst;
  load("Level5");
  auto die = [&] { hero().ChangeHealth(0.0f); };
  auto fill = [&] { bari().FillExperience(); };
  deathFirst ? die() : fill();
  passTime(1.0f);
  deathFirst ? fill() : die();
  passTime(1.25f);
  EXPECT_EQ(shown("Canvas/OverMenu"), deathFirst);
  EXPECT_EQ(shown("Canvas/LevelMenu"), !deathFirst);
  // With the time running again the other ending, if scheduled, comes due and does nothing.
  runtime.setTimeScale(1.0f);
  passTime(2.0f);
  EXPECT_EQ(shown("Canvas/OverMenu"), deathFirst);
  EXPECT_EQ(shown("Canvas/LevelMenu"), !deathFirst);
  EXPECT_EQ(runtime.timeScale(), 1.0f);
  // Checked after the clock has run on, so a late completion would be noticed as extra gold.
  EXPECT_EQ(gold(), kStartingGold + (deathFirst ? 0 : 1));
  EXPECT_EQ(stores.plain().get("Level6"), deathFirst ? 0 : 1);
  EXPECT_EQ(ads.interstitialsShown(), 2);
}

INSTANTIATE_TEST_SUITE_P(Order, EndingRaceTest,
                         ::testing::Values(RaceCase{"death_first", true},
                                           RaceCase{"full_bar_first", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Each case takes away one thing an ending needs: the level system, the completion panel or the
// game-over panel.
struct NoEndingCase {
  const char* name;
  std::map<std::string, std::string> fields;
  bool byDeath;  // else by a full experience bar
};

void PrintTo(const NoEndingCase& c, std::ostream* out) {
  *out << c.name;
}

class NoEndingTest : public LevelBarsTest, public ::testing::WithParamInterface<NoEndingCase> {};

TEST_P(NoEndingTest, NothingIsFrozenOrPaid) {
  const NoEndingCase& c = GetParam();
  load("Level5", LevelOptions{c.fields});
  if (c.byDeath) {
    hero().ChangeHealth(0.0f);
  } else {
    bari().FillExperience();
    // The ending is scheduled all the same; the missing part is noticed when the call comes due,
    // so the test has to wait past 2 s.
    EXPECT_TRUE(bari().isScheduled("LevelMenuAc"));
  }
  passTime(2.5f);
  EXPECT_FALSE(shown("Canvas/OverMenu"));
  EXPECT_FALSE(shown("Canvas/LevelMenu"));
  EXPECT_EQ(runtime.timeScale(), 1.0f);
  EXPECT_EQ(heroComponentsEnabled(), kHeroRunning);
  EXPECT_TRUE(shown("Canvas/EnemyBar"));
  EXPECT_EQ(gold(), kStartingGold);
  EXPECT_EQ(stores.plain().get("Level6"), 0);
  // Only the start's ad: an ending that cannot open must not show one.
  EXPECT_EQ(ads.interstitialsShown(), 1);
  // died() tells that an ending has opened, so it stays false here even in the case where the
  // hero's health reached zero.
  EXPECT_FALSE(bari().died());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NoEndingTest,
    ::testing::Values(NoEndingCase{"level_system_off", {{"UseLevelSystem", "false"}}, false},
                      NoEndingCase{"no_level_panel", {{"LevelMenu", "null"}}, false},
                      NoEndingCase{"no_game_over_panel", {{"OverMenu", "null"}}, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The enemy bar may be left empty: either ending still opens and freezes the
// hero, and the unlinked bar object is left as it was.
class EndingWithoutEnemyBarTest : public LevelBarsTest,
                                  public ::testing::WithParamInterface<bool> {};

// The parameter is true for an ending by death and false for one by a full bar.
TEST_P(EndingWithoutEnemyBarTest, EndingStillOpensAndFreezes) {
  const bool byDeath = GetParam();
  load("Level5", LevelOptions{{{"EnemyHealth", "null"}}});
  byDeath ? hero().ChangeHealth(0.0f) : bari().FillExperience();
  passTime(2.25f);
  EXPECT_EQ(shown("Canvas/OverMenu"), byDeath);
  EXPECT_EQ(shown("Canvas/LevelMenu"), !byDeath);
  EXPECT_EQ(runtime.timeScale(), 0.0f);
  EXPECT_EQ(heroComponentsEnabled(), kHeroFrozen);
  EXPECT_TRUE(bari().died());
  // The object exists in the scene but the field is null, so nothing may hide it.
  EXPECT_TRUE(shown("Canvas/EnemyBar"));
  EXPECT_EQ(gold(), kStartingGold + (byDeath ? 0 : 1));
}

INSTANTIATE_TEST_SUITE_P(Endings, EndingWithoutEnemyBarTest, ::testing::Bool(),
                         [](const auto& info) {
                           return std::string(info.param ? "game_over" : "level_complete");
                         });

// The bar shows the ratio before the value is capped: an experience left
// above this level's base (the value is shared with every LevelBars) draws past
// full once, then reads as full.
struct OverfullCase {
  // UpdateExperienceBar only draws and caps; UpdateHealthBar also checks for a full bar and
  // schedules the completion.
  const char* name;
  void (LevelBars::*update)();
  bool completes;
};

void PrintTo(const OverfullCase& c, std::ostream* out) {
  *out << c.name;
}

class OverfullExperienceTest : public LevelBarsTest,
                               public ::testing::WithParamInterface<OverfullCase> {};

TEST_P(OverfullExperienceTest, BarShowsTheRatioThenTheValueIsCapped) {
  const OverfullCase& c = GetParam();
  load("Level5");
  // Set after load(), because the start would reset it to 0.
  runtime.shared<LevelBars::Shared>().experience = 7.0f;
  (bari().*c.update)();
  // 7 / 5 = 1.4 is drawn first and the value is then cut to 5, so a later update would draw 1.
  EXPECT_NEAR(scaleOf("Canvas/ExpBar").x, 1.4f, 1e-6);
  EXPECT_EQ(bari().experience(), 5.0f);
  EXPECT_EQ(bari().isScheduled("LevelMenuAc"), c.completes);
}

INSTANTIATE_TEST_SUITE_P(
    Updates, OverfullExperienceTest,
    ::testing::Values(OverfullCase{"exp_update", &LevelBars::UpdateExperienceBar, false},
                      OverfullCase{"bar_update", &LevelBars::UpdateHealthBar, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LevelBarsTest, WithoutMoneyTheLevelStillCompletesButPaysNothing) {
  load("Level5", LevelOptions{{}, true, false});
  bari().FillExperience();
  passTime(2.25f);
  EXPECT_TRUE(shown("Canvas/LevelMenu"));
  EXPECT_EQ(runtime.timeScale(), 0.0f);
  EXPECT_EQ(heroComponentsEnabled(), kHeroFrozen);
  // The unlock and the analytics event do not depend on the gold component.
  EXPECT_EQ(stores.plain().get("Level6"), 1);
  EXPECT_EQ(analytics.count("Level5Completed"), 1u);
  EXPECT_EQ(gold(), kStartingGold);
}

TEST_F(LevelBarsTest, MissingHeroIsSearchedAgainAndItsBarFollowsFromTheNextUpdate) {
  load("Level5", LevelOptions{{}, false, true});
  // This hero is made by hand and has no binding to the bars, so its health change below is not
  // passed on; the bars learn of it only when they are updated.
  ObjectHandle arrived = runtime.createObject("Hero");
  Ref<HeroController> controller(arrived->addComponent<HeroCharacter>());
  controller->ChangeHealth(50.0f);
  // This update finds the hero and stores it in Player, but draws only the experience. The health
  // bar keeps its authored scale until the following update.
  bari().AddExperience();
  EXPECT_EQ(bari().Player, arrived);
  EXPECT_EQ(scaleOf("Canvas/HealthBar"), glm::vec3(1.0f, 2.0f, 3.0f));  // not in that call
  EXPECT_NEAR(scaleOf("Canvas/ExpBar").x, 0.2f, 1e-6);                  // the experience still is
  bari().UpdateHealthBar();
  EXPECT_EQ(scaleOf("Canvas/HealthBar"), glm::vec3(0.5f, 1.0f, 1.0f));
}

TEST_F(LevelBarsTest, TimedGameOverOpensAfterTheGivenSeconds) {
  load("Level5");
  bari().OpenGameOverAfter(0.5f);
  // The call is due 0.5 s after it was made, so one frame is too early and three frames are
  // enough.
  passTime(0.25f);
  EXPECT_FALSE(shown("Canvas/OverMenu"));
  passTime(0.5f);
  EXPECT_TRUE(shown("Canvas/OverMenu"));
  EXPECT_EQ(runtime.timeScale(), 0.0f);
  EXPECT_TRUE(object("Canvas/HealthBar"));  // the hero lives: only the panel's steps ran
}

TEST_F(LevelBarsTest, ExperienceBaseOfZeroIsReportedAndNeverCompletesTheLevel) {
  load("Level5", LevelOptions{{{"experienceBase", "0"}}});
  // With a base of 0 the ratio has no value, so each update leaves the bar alone instead of
  // dividing.
  bari().AddExperience();
  bari().FillExperience();
  passTime(2.5f);
  // The authored scale is intact, so the start did not empty the bar either, as it does with a
  // valid base.
  EXPECT_EQ(scaleOf("Canvas/ExpBar"), glm::vec3(1.0f, 2.0f, 3.0f));
  EXPECT_FALSE(shown("Canvas/LevelMenu"));
  EXPECT_EQ(stores.plain().get("Level6"), 0);
  // Several updates ran into the bad base, but the message is logged once.
  EXPECT_EQ(runtime.log().count(LogLevel::Error,
                                "CanBari.experienceBase must be above 0: the experience bar is "
                                "left as it is and the level cannot be completed by experience."),
            1u);
}

}  // namespace
}  // namespace tervanel
