#include "game/world/run_on_start.h"

#include <gtest/gtest.h>

#include "game/game_fixture.h"
#include "game/platform/log.h"
#include "game/platform/stores.h"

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

}  // namespace
}  // namespace tervanel
