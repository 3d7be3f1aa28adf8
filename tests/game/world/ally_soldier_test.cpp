#include "game/world/ally_soldier.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/world/character/character.h"
#include "engine/world/character/damage_on_contact.h"
#include "game/game_fixture.h"
#include "game/platform/animation.h"
#include "game/platform/audio.h"
#include "game/platform/character.h"
#include "game/platform/log.h"
#include "game/platform/navigation.h"
#include "game/platform/physics.h"
#include "game/platform/riding.h"
#include "game/platform/scene_object.h"

namespace tervanel {
namespace {

using ::tervanel::testing::GameFixture;
using json = nlohmann::json;

json vec(glm::vec3 v) {
  return json::array({v.x, v.y, v.z});
}

struct Enemy {
  std::string name;
  glm::vec3 at;
};

// One soldier, the hero and some enemies on flat walkable ground. The clips:
// a swing of 1.05 s (its 10 % and 90 % marks fall between ticks) and a death
// of 1.75 s (90 % is 1.575 s).
struct Field {
  glm::vec3 soldierAt{0.0f};
  glm::vec3 heroAt{0.0f, 0.0f, -20.0f};
  std::vector<Enemy> enemies;
  float range = 2.0f;
  float range2 = 3.0f;
  int rangeOfTheView = 10;
  float speed = 3.5f;
  float deathLength = 1.75f;
  std::string sound = "sword_swing";
  std::string blood = "Blood";
  bool hero = true;
  bool ground = true;
};

json clip(const std::string& name, float length, bool loop) {
  return {{"name", name},
          {"components", json::array({{{"kind", "AnimationClip"},
                                       {"fields", {{"length", length}, {"loop", loop}}}}})}};
}

json sceneOf(const Field& s) {
  json objects = json::array();
  if (s.ground) {
    objects.push_back({{"name", "Ground"},
                       {"position", vec({0, -0.5f, 0})},
                       {"components", json::array({{{"kind", "NavigationGround"},
                                                    {"fields", {{"size", vec({80, 1, 80})}}}}})}});
  }
  objects.push_back({{"name", "Clips"},
                     {"children", json::array({clip("Run", 0.8f, true), clip("Idle", 2.0f, true),
                                               clip("Dead", s.deathLength, false),
                                               clip("Attack", 1.05f, false)})}});
  json hero = {{"name", "Hero"}, {"tag", "Player"}, {"position", vec(s.heroAt)}};
  if (s.hero) hero["components"] = json::array({{{"kind", "HeroController"}}});
  objects.push_back(hero);
  json components = json::array();
  components.push_back(
      {{"kind", "Animation"},
       {"fields", {{"clips", {"Clips/Run", "Clips/Idle", "Clips/Dead", "Clips/Attack"}}}}});
  components.push_back({{"kind", "NavigationAgent"}, {"fields", {{"speed", s.speed}}}});
  components.push_back(
      {{"kind", "Collider"},
       {"fields",
        {{"shape", "Capsule"}, {"radius", 0.4}, {"height", 1.8}, {"center", vec({0, 0.9f, 0})}}}});
  components.push_back({{"kind", "Collider"},
                        {"enabled", false},
                        {"fields",
                         {{"shape", "Box"},
                          {"isTrigger", true},
                          {"center", vec({0, 0.9f, 1.0f})},
                          {"size", vec({1.0f, 1.0f, 1.5f})}}}});
  components.push_back({{"kind", "AudioSource"}, {"fields", {{"playOnAwake", false}}}});
  components.push_back({{"kind", "Bot"},
                        {"fields",
                         {{"range", s.range},
                          {"range2", s.range2},
                          {"rangeOfTheView", s.rangeOfTheView},
                          {"maxHealth", 100.0},
                          {"health", 42.0},
                          {"run", "Run"},
                          {"idle", "Idle"},
                          {"dead", "Dead"},
                          {"attackClip", "Attack"},
                          {"AtakSesi", s.sound},
                          {"blood", s.blood}}}});
  objects.push_back(
      {{"name", "Soldier"}, {"position", vec(s.soldierAt)}, {"components", components}});
  for (const Enemy& e : s.enemies) {
    objects.push_back({{"name", e.name}, {"tag", "Enemy"}, {"position", vec(e.at)}});
  }
  return {{"objects", objects}};
}

class AllySoldierTest : public GameFixture {
 public:
  static constexpr float kFrame = 0.05f;  // two frames per decision tick

  void open(const Field& setup) {
    runtime().setReportListener([this](const std::string& line) {
      reports.push_back({runtime().gameTime(), line});
    });
    content.addScene("Field", sceneOf(setup).dump());
    runtime().scenes().loadScene("Field");
    soldierObject = runtime().findObjectAnywhere("Soldier");
    bot = soldierObject->getComponent<AllySoldier>();
    strikeBox = findCollider(*soldierObject, ColliderShape::Box);
  }

  // Runs every frame that begins at or before `t` seconds of game time: the
  // tick due at `t` has run.
  void through(double t) {
    while (runtime().gameTime() <= t + 1e-6) runtime().frame(kFrame);
  }

  Animation& animation() { return *soldierObject->getComponent<Animation>(); }
  NavigationAgent& agent() { return *soldierObject->getComponent<NavigationAgent>(); }
  ObjectHandle find(const std::string& name) { return runtime().findObjectAnywhere(name); }
  ObjectHandle addEnemy(const std::string& name, glm::vec3 at) {
    ObjectHandle enemy = runtime().createObject(name);
    enemy->setTag("Enemy");
    enemy->transform().position = at;
    return enemy;
  }
  // Game times of the timeline lines that contain `text`.
  std::vector<double> reportTimes(const std::string& text) const {
    std::vector<double> times;
    for (const auto& [time, line] : reports) {
      if (line.find(text) != std::string::npos) times.push_back(time);
    }
    return times;
  }
  bool headingFor(glm::vec3 point) {
    const glm::vec3 d = agent().destination() - point;
    return std::abs(d.x) < 0.3f && std::abs(d.z) < 0.3f;
  }

  ObjectHandle soldierObject;
  Ref<AllySoldier> bot;
  Ref<Collider> strikeBox;
  std::vector<std::pair<double, std::string>> reports;
};

class AllySoldierScheduleTest : public ::testing::Test, public AllySoldierTest {};

TEST_F(AllySoldierScheduleTest, StartFindsItsPiecesAndWaitsOneSecond) {
  Field setup;
  setup.enemies = {{"Orc", {0, 0, 5}}};
  open(setup);
  through(0.0);
  EXPECT_EQ(bot->player, find("Hero"));
  EXPECT_EQ(bot->health, 100.0f);
  EXPECT_TRUE(bot->anim && bot->agent && bot->box && bot->aud);
  EXPECT_EQ(bot->box.get(), strikeBox.get());
  EXPECT_TRUE(bot->isScheduled("EnemyCatch"));
  EXPECT_TRUE(bot->isScheduled("BotAI"));
  through(0.95);
  EXPECT_FALSE(bot->currentTarget);
  EXPECT_FALSE(animation().isPlaying());
  through(1.0);
  EXPECT_EQ(bot->currentTarget, find("Orc"));
  EXPECT_TRUE(animation().IsPlaying("Run"));  // chasing: 5 m is within sight, beyond reach
  EXPECT_TRUE(headingFor({0, 0, 5}));
  EXPECT_FALSE(strikeBox->enabled());
}

TEST_F(AllySoldierScheduleTest, WithoutAHeroItStaysInert) {
  Field setup;
  setup.hero = false;
  setup.enemies = {{"Orc", {0, 0, 1}}};
  open(setup);
  through(5.0);
  EXPECT_EQ(runtime().log().count(
                LogLevel::Error,
                "Bot on \"Soldier\": no HeroController in the scene; the soldier stays inert."),
            1u);
  EXPECT_FALSE(bot->isScheduled("EnemyCatch"));
  EXPECT_FALSE(bot->isScheduled("BotAI"));
  EXPECT_EQ(bot->health, 42.0f);  // as authored: not even health is set up
  EXPECT_FALSE(bot->currentTarget);
  EXPECT_FALSE(animation().isPlaying());
}

TEST_F(AllySoldierScheduleTest, MissingPiecesAreNamedOnceAndTheirStepsSkipped) {
  content.addScene("Bare", R"({"objects":[
    {"name":"Hero","position":[0,0,-20],"components":[{"kind":"HeroController"}]},
    {"name":"Clips","children":[{"name":"Run","components":[{"kind":"AnimationClip"}]}]},
    {"name":"Soldier","components":[
      {"kind":"Animation","fields":{"clips":["Clips/Run"]}},
      {"kind":"Bot","fields":{"range":2,"range2":3,"rangeOfTheView":10,"maxHealth":50,
        "run":"Run","idle":"Idle","dead":"","attackClip":"Attack","AtakSesi":"swing"}}]},
    {"name":"Orc","tag":"Enemy","position":[0,0,1]}]})");
  runtime().scenes().loadScene("Bare");
  Ref<AllySoldier> bare = find("Soldier")->getComponent<AllySoldier>();
  through(3.0);
  bare->GetHit(60);
  through(6.0);
  const std::string who = "Bot on \"Soldier\": ";
  for (const std::string& line :
       {who + "its object carries no NavigationAgent; it does not move.",
        who + "its object carries no box Collider; it strikes nothing.",
        who + "its object carries no AudioSource; its swings are silent.",
        who + "its Animation holds no clip \"Idle\"; it is not played.",
        who + "its Animation holds no clip \"\"; it is not played.",
        who + "its Animation holds no clip \"Attack\"; it is not played."}) {
    EXPECT_EQ(runtime().log().count(LogLevel::Error, line), 1u) << line;
  }
  EXPECT_EQ(runtime().log().lines().size(), 6u);
  EXPECT_EQ(bare->health, 0.0f);
  EXPECT_TRUE(find("Soldier"));  // a death clip it does not hold never ends
}

struct TieCase {
  const char* first;
  const char* second;
};

class AllySoldierTieTest : public ::testing::TestWithParam<TieCase>, public AllySoldierTest {};

TEST_P(AllySoldierTieTest, OfTwoEnemiesAtTheSameDistanceTheFirstListedIsTaken) {
  Field setup;
  setup.enemies = {{GetParam().first, {0, 0, 4}}, {GetParam().second, {0, 0, -4}}};
  open(setup);
  through(1.0);
  ASSERT_TRUE(bot->currentTarget);
  EXPECT_EQ(bot->currentTarget->name(), GetParam().first);
}

INSTANTIATE_TEST_SUITE_P(BothOrders, AllySoldierTieTest,
                         ::testing::Values(TieCase{"Orc", "Troll"}, TieCase{"Troll", "Orc"}));

TEST_F(AllySoldierScheduleTest, TheTargetIsOnlyRefreshedEveryThreeSeconds) {
  Field setup;
  setup.speed = 0.2f;  // barely moves while it chases
  setup.enemies = {{"Far", {0, 0, 8}}};
  open(setup);
  through(1.5);
  EXPECT_EQ(bot->currentTarget, find("Far"));
  addEnemy("Near", {0, 0, -0.5f});
  through(3.95);
  EXPECT_EQ(bot->currentTarget, find("Far"));
  EXPECT_TRUE(headingFor({0, 0, 8}));
  through(4.0);
  EXPECT_EQ(bot->currentTarget, find("Near"));
  EXPECT_TRUE(animation().IsPlaying("Attack"));
  through(6.95);
  EXPECT_EQ(bot->currentTarget, find("Near"));
}

// Back-to-back swings at an enemy within reach: each swing sounds once at its
// 10 % mark and marks its strike at 90 %; the box, once open, stays open
// from swing to swing.
TEST_F(AllySoldierScheduleTest, SwingsSoundAtTenPercentAndOpenTheStrikeAtNinety) {
  Field setup;
  setup.enemies = {{"Orc", {0, 0, 1.5f}}};
  open(setup);
  std::vector<double> impactTicks;
  std::vector<bool> boxAtTick;
  bool wasImpacted = false;
  for (double t = 1.0; t < 4.25; t += 0.1) {
    through(t);
    if (bot->impacted && !wasImpacted) impactTicks.push_back(t);
    wasImpacted = bot->impacted;
    boxAtTick.push_back(strikeBox->enabled());
  }
  // Swings start at 1.0, 2.1 and 3.2 (each clip stops at 1.05 s and the
  // next tick starts the next one).
  const std::vector<double> sounds = reportTimes("audio Soldier oneshot sword_swing");
  ASSERT_EQ(sounds.size(), 3u);
  EXPECT_NEAR(sounds[0], 1.2, 1e-3);
  EXPECT_NEAR(sounds[1], 2.3, 1e-3);
  EXPECT_NEAR(sounds[2], 3.4, 1e-3);
  ASSERT_EQ(impactTicks.size(), 3u);
  EXPECT_NEAR(impactTicks[0], 2.0, 1e-3);
  EXPECT_NEAR(impactTicks[1], 3.1, 1e-3);
  EXPECT_NEAR(impactTicks[2], 4.2, 1e-3);
  for (std::size_t i = 0; i < boxAtTick.size(); ++i) {
    EXPECT_EQ(boxAtTick[i], i >= 10) << "tick at " << 1.0 + 0.1 * static_cast<double>(i);
  }
  // The soldier faces its target, upright.
  const glm::vec3 forward = soldierObject->worldRotation() * glm::vec3(0, 0, 1);
  EXPECT_NEAR(forward.z, 1.0f, 1e-4f);

  // The target steps out of reach but stays in sight: the chase closes the box.
  find("Orc")->transform().position = {0, 0, 6};
  through(4.3);
  EXPECT_FALSE(strikeBox->enabled());
  EXPECT_TRUE(headingFor({0, 0, 6}));
}

// A chase tick in the middle of a swing closes the box the swing before had
// left open; back within reach, the swing (still fading out) goes on from
// where it was, without sounding again, and opens the box at its own 90 %.
TEST_F(AllySoldierScheduleTest, AChaseMidSwingClosesTheBoxUntilThatSwingsOwnStrike) {
  Field setup;
  setup.ground = false;  // nothing moves: the distances stay exact
  setup.enemies = {{"Orc", {0, 0, 1.5f}}};
  open(setup);
  through(2.45);  // the second swing began at 2.1; the first one's box is open
  ASSERT_TRUE(strikeBox->enabled());
  ASSERT_FALSE(bot->impacted);
  find("Orc")->transform().position = {0, 0, 6};
  through(2.5);
  EXPECT_FALSE(strikeBox->enabled());
  EXPECT_TRUE(animation().IsPlaying("Run"));
  find("Orc")->transform().position = {0, 0, 1.5f};
  through(3.0);
  EXPECT_TRUE(animation().IsPlaying("Attack"));
  EXPECT_FALSE(strikeBox->enabled());
  through(3.1);  // 1.0 s into the swing that began at 2.1
  EXPECT_TRUE(bot->impacted);
  EXPECT_TRUE(strikeBox->enabled());
  const std::vector<double> sounds = reportTimes("audio Soldier oneshot sword_swing");
  ASSERT_EQ(sounds.size(), 2u);
  EXPECT_NEAR(sounds[1], 2.3, 1e-3);
}

TEST_F(AllySoldierScheduleTest, WithoutASoundSwingsAreSilent) {
  Field setup;
  setup.sound = "";
  setup.enemies = {{"Orc", {0, 0, 1.5f}}};
  open(setup);
  through(3.0);
  EXPECT_TRUE(reportTimes("oneshot").empty());
  EXPECT_FALSE(bot->soundPlayed);
  EXPECT_TRUE(strikeBox->enabled());
}

// The strike box opened by a swing hurts the enemy it reaches through the
// DamageOnContact on the soldier, once per opening: held open from swing to
// swing it does not hurt again.
TEST_F(AllySoldierScheduleTest, TheOpenedStrikeBoxHurtsTheEnemyThroughDamageOnContact) {
  Field setup;
  setup.enemies = {{"Orc", {0, 0, 1.5f}}};
  open(setup);
  auto damage = std::make_unique<DamageOnContact>();
  damage->damage = 25.0f;
  damage->targetTag = "Enemy";
  damage->colliderShape = "Box";
  soldierObject->addComponent(std::move(damage));
  ObjectHandle orc = find("Orc");
  auto body = std::make_unique<Collider>();
  body->shape = "Capsule";
  body->radius = 0.4f;
  body->center = {0, 0.9f, 0};
  orc->addComponent(std::move(body));
  Ref<HealthComponent> health(orc->addComponent(std::make_unique<CreatureHealth>()));

  through(1.95);
  EXPECT_EQ(health->CurrentHealth(), 100.0f);
  through(2.0);   // the first swing's 90 % tick opens the box
  through(2.05);  // the next physics step reports the contact
  EXPECT_EQ(health->CurrentHealth(), 75.0f);
  through(3.5);  // the second swing's strike finds the box already open
  EXPECT_EQ(health->CurrentHealth(), 75.0f);
}

struct FollowCase {
  const char* name;
  bool targetBeyondSight;  // else no enemy at all
  bool heroNear;
  bool swimming;
  const char* clip;
  bool headsForHero;
};

class AllySoldierFollowTest : public ::testing::TestWithParam<FollowCase>,
                              public AllySoldierTest {};

TEST_P(AllySoldierFollowTest, WithoutATargetInSightItKeepsNearTheHero) {
  const FollowCase& c = GetParam();
  Field setup;
  setup.heroAt = c.heroNear ? glm::vec3(0, 0, -2) : glm::vec3(0, 0, -20);
  if (c.targetBeyondSight) setup.enemies = {{"Orc", {0, 0, 15}}};
  open(setup);
  runtime().shared<WeaponFlags>().Swimmming = c.swimming;
  strikeBox->setEnabled(true);
  through(1.0);
  EXPECT_EQ(static_cast<bool>(bot->currentTarget), c.targetBeyondSight);
  EXPECT_TRUE(animation().IsPlaying(c.clip));
  EXPECT_EQ(headingFor(setup.heroAt), c.headsForHero);
  EXPECT_FALSE(strikeBox->enabled());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AllySoldierFollowTest,
    ::testing::Values(FollowCase{"NoTargetHeroFar", false, false, false, "Run", true},
                      FollowCase{"NoTargetHeroNear", false, true, false, "Idle", false},
                      FollowCase{"NoTargetSwimmingStillRuns", false, false, true, "Run", true},
                      FollowCase{"DistantTargetHeroFar", true, false, false, "Run", true},
                      FollowCase{"DistantTargetHeroNear", true, true, false, "Idle", false},
                      FollowCase{"DistantTargetSwimmingStandsIdle", true, false, true, "Idle",
                                 false}),
    [](const auto& info) { return std::string(info.param.name); });

// A reach longer than the sight: a target within reach but not within sight
// is neither chased nor attacked; beyond sight the soldier follows the hero,
// at exactly the sight distance it does nothing at all.
TEST_F(AllySoldierScheduleTest, ATargetWithinReachButNotInSightIsNotAttacked) {
  Field setup;
  setup.range = 8.0f;
  setup.rangeOfTheView = 3;
  setup.ground = false;  // nothing moves: the distances stay exact
  setup.enemies = {{"Orc", {0, 0, 5}}};
  open(setup);
  strikeBox->setEnabled(true);
  through(1.0);
  EXPECT_TRUE(animation().IsPlaying("Run"));  // following the far hero
  EXPECT_FALSE(animation().IsPlaying("Attack"));
  EXPECT_FALSE(strikeBox->enabled());

  animation().Stop();
  strikeBox->setEnabled(true);
  find("Orc")->transform().position = {0, 0, 3};
  through(1.1);
  EXPECT_FALSE(animation().isPlaying());
  EXPECT_TRUE(strikeBox->enabled());
}

TEST_F(AllySoldierScheduleTest, ATargetRemovedBetweenRefreshesEndsEveryTickUntilTheNext) {
  Field setup;
  setup.heroAt = {0, 0, -2};
  setup.enemies = {{"Orc", {0, 0, 1.5f}}};
  open(setup);
  through(2.0);
  ASSERT_TRUE(strikeBox->enabled());
  runtime().removeObject(find("Orc"));
  through(3.95);
  EXPECT_FALSE(animation().isPlaying());  // the swing ran out; nothing else was started
  EXPECT_TRUE(strikeBox->enabled());      // no tick took a branch that closes it
  through(4.0);                           // the refresh finds no enemy
  EXPECT_FALSE(bot->currentTarget);
  EXPECT_TRUE(animation().IsPlaying("Idle"));
  EXPECT_FALSE(strikeBox->enabled());
}

TEST_F(AllySoldierScheduleTest, DeathStopsTheAgentAndRemovesTheSoldierPastNinetyPercentOfTheClip) {
  Field setup;
  setup.enemies = {{"Orc", {0, 0, 6}}};
  open(setup);
  through(1.45);
  bot->GetHit(150);
  EXPECT_EQ(bot->health, 0.0f);
  EXPECT_TRUE(bot->isDead());
  through(1.5);
  EXPECT_TRUE(agent().isStopped());
  EXPECT_TRUE(animation().IsPlaying("Dead"));
  EXPECT_FALSE(strikeBox->enabled());
  const glm::vec3 where = soldierObject->worldPosition();
  through(2.95);  // death clip at 1.5 s of 1.75
  ASSERT_TRUE(soldierObject);
  EXPECT_NEAR(glm::distance(soldierObject->worldPosition(), where), 0.0f, 1e-4f);
  through(3.0);  // 1.55 s: not past 90 % (1.575 s)
  EXPECT_TRUE(soldierObject);
  through(3.1);
  EXPECT_FALSE(soldierObject);
  EXPECT_FALSE(bot);
}

// At zero health the soldier dies only at ticks that hold a target: with no
// enemy it follows; when its targets vanish it stops its death, stays stopped
// where it is and plays the follow clips.
TEST_F(AllySoldierScheduleTest, AtZeroHealthItDiesOnlyWhileItHoldsATarget) {
  Field setup;
  setup.deathLength = 5.0f;
  open(setup);
  through(0.5);
  bot->GetHit(100);
  through(1.0);
  EXPECT_TRUE(animation().IsPlaying("Run"));
  EXPECT_TRUE(headingFor(setup.heroAt));
  EXPECT_FALSE(agent().isStopped());
  ObjectHandle orc = addEnemy("Orc", {0, 0, 30});
  through(3.95);
  EXPECT_FALSE(animation().IsPlaying("Dead"));
  through(4.0);
  EXPECT_TRUE(animation().IsPlaying("Dead"));
  EXPECT_TRUE(agent().isStopped());
  runtime().removeObject(orc);
  through(6.95);
  EXPECT_TRUE(animation().IsPlaying("Dead"));  // still held until the refresh
  const glm::vec3 where = soldierObject->worldPosition();
  through(7.0);
  EXPECT_FALSE(bot->currentTarget);
  EXPECT_TRUE(animation().IsPlaying("Run"));
  through(12.0);
  ASSERT_TRUE(soldierObject);
  EXPECT_TRUE(agent().isStopped());
  EXPECT_NEAR(glm::distance(soldierObject->worldPosition(), where), 0.0f, 1e-3f);
}

struct HitCase {
  int damage;
  float health;
};

class AllySoldierHitTest : public ::testing::TestWithParam<HitCase>, public AllySoldierTest {};

TEST_P(AllySoldierHitTest, AHitLowersHealthToNoLessThanZero) {
  Field setup;
  setup.blood = "";
  open(setup);
  through(0.0);
  bot->GetHit(GetParam().damage);
  EXPECT_EQ(bot->health, GetParam().health);
  EXPECT_FALSE(find("Blood"));
}

INSTANTIATE_TEST_SUITE_P(Damages, AllySoldierHitTest,
                         ::testing::Values(HitCase{30, 70.0f}, HitCase{100, 0.0f},
                                           HitCase{150, 0.0f}, HitCase{0, 100.0f},
                                           HitCase{-50, 150.0f}));

TEST_F(AllySoldierScheduleTest, AHitSpillsBloodAtItsOwnPointForOneSecond) {
  Field setup;
  setup.ground = false;
  setup.soldierAt = {1, 0, 2};
  open(setup);
  soldierObject->transform().rotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
  soldierObject->transform().scale = glm::vec3(2.0f);
  through(0.5);
  bot->GetHit(10);
  bot->GetHit(10);
  EXPECT_EQ(bot->health, 80.0f);
  // (0.1, 5/6, 0.2) scaled by 2, turned a quarter to the right: (0.4, 5/3, -0.2).
  const glm::vec3 expected{1.4f, 5.0f / 3.0f, 1.8f};
  EXPECT_NEAR(glm::distance(bot->lastBloodAt, expected), 0.0f, 1e-5f);
  ObjectHandle blood = find("Blood");
  ASSERT_TRUE(blood);
  EXPECT_NEAR(glm::distance(blood->worldPosition(), expected), 0.0f, 1e-5f);
  EXPECT_NEAR(std::abs(glm::dot(blood->worldRotation(), soldierObject->worldRotation())), 1.0f,
              1e-5f);
  through(1.45);
  EXPECT_TRUE(find("Blood"));
  through(1.55);
  EXPECT_FALSE(find("Blood"));
}

TEST_F(AllySoldierScheduleTest, ArrowsThatTouchTheSoldierAreRemoved) {
  Field setup;
  open(setup);
  auto place = [&](const std::string& name, const std::string& tag, bool trigger) {
    ObjectHandle o = runtime().createObject(name);
    o->setTag(tag);
    o->transform().position = {0.3f, 1.0f, 0};
    auto c = std::make_unique<Collider>();
    c->shape = "Sphere";
    c->radius = 0.1f;
    c->isTrigger = trigger;
    o->addComponent(std::move(c));
    return o;
  };
  ObjectHandle flying = place("FlyingArrow", "Arrow", true);
  ObjectHandle solid = place("SolidArrow", "Arrow", false);
  ObjectHandle stone = place("Stone", "Untagged", false);
  through(0.2);
  EXPECT_FALSE(flying);
  EXPECT_FALSE(solid);
  EXPECT_TRUE(stone);
}

}  // namespace
}  // namespace tervanel
