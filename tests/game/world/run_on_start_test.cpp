#include "game/world/run_on_start.h"

#include <gtest/gtest.h>

#include "game/game_fixture.h"
#include "game/platform/log.h"
#include "game/platform/stores.h"
#include "game/world/ambience_fixture.h"

namespace tervanel {
namespace {

TEST(RunOnStart, RaisesItsEventOnceAfterItsTimeOfGameTime) {
  testing::GameFixture game;
  // The event bumps gold through the money component, which shows when it ran.
  game.content.addScene("Start", R"({"objects":[
      {"name":"M","components":[{"kind":"MoneyManager"}]},
      {"name":"R","components":[{"kind":"RunOnStart","fields":{"time":0.5,"OnStart":[
          {"target":"M","kind":"MoneyManager","operation":"AddMoney","argument":3}]}}]}]})");
  game.runtime().scenes().loadScene("Start");
  game.frames(30);  // frames at 0 .. 29/60 s
  EXPECT_EQ(game.stores.secure().get("CurrentMoney"), 0);
  game.runtime().setTimeScale(0.0f);
  game.frames(60);  // paused: it waits
  EXPECT_EQ(game.stores.secure().get("CurrentMoney"), 0);
  game.runtime().setTimeScale(1.0f);
  game.frames(1);
  EXPECT_EQ(game.stores.secure().get("CurrentMoney"), 3);
  game.frames(120);
  EXPECT_EQ(game.stores.secure().get("CurrentMoney"), 3);
}

// The delay counts from the component's start, which an object hidden in the
// scene reaches only when it is first shown; showing it again starts nothing.
TEST(RunOnStart, CountsItsTimeFromItsStartAndFiresOnlyOnce) {
  testing::AmbienceFixture world;
  world.load(R"({"objects":[
      {"name":"probe","components":[{"kind":"Recorder","fields":{"label":"probe"}}]},
      {"name":"Later","active":false,"components":[{"kind":"RunOnStart","fields":{"time":0.25,
        "OnStart":[{"target":"probe","kind":"Recorder","operation":"Ping"}]}}]}]})");
  world.listenToProbe();
  world.frames(60);
  world.at("Later")->setActive(true);
  world.frames(15);  // started in the first of them: 14/60 s have passed
  EXPECT_EQ(world.pings(), 0);
  world.frames(1);
  EXPECT_EQ(world.pings(), 1);
  world.at("Later")->setActive(false);
  world.at("Later")->setActive(true);
  world.frames(60);
  EXPECT_EQ(world.pings(), 1);
}

}  // namespace
}  // namespace tervanel
