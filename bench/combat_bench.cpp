// The full level in a fight: every one of its 200 enemies has seen the hero
// and chases it over the navigation mesh while the hero runs round a 30 m
// circle with the joystick, a little faster than they run, so that they stay
// on its heels (bench/data/FullLevel100.json, written by
// tools/generate_scenes.py). One iteration is one Runtime::frame(1/60).

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

#include "bench/bench_world.h"
#include "bench/level_timing.h"
#include "engine/world/character/enemy_controller.h"
#include "engine/device/system/headless_input.h"
#include "game/platform/character.h"

namespace tervanel::bench {
namespace {

// The hero's stick goes round once every `period` seconds.
void steer(HeadlessInput& input, double time, double period) {
  const double angle = 2.0 * 3.14159265358979 * time / period;
  input.SetAxis("Horizontal", static_cast<float>(std::cos(angle)));
  input.SetAxis("Vertical", static_cast<float>(std::sin(angle)));
}

void BM_FullLevelFrameEveryEnemyChasing(benchmark::State& state) {
  TimedLevel level("FullLevel100");
  Runtime& runtime = level.runtime();
  SystemsStop& stop = level.systems();
  runtime.frame(1.0f / 60.0f);

  // Every enemy sees the hero wherever it is; the hero outlives the fight.
  for (const ObjectHandle& enemy : runtime.findActiveObjectsWithTag("Enemy")) {
    if (EnemyController* brain = enemy->getComponent<EnemyController>().get()) {
      brain->sightRadius = 1000.0f;
      brain->loseRadius = 1000.0f;
    }
  }
  HeroController& hero = *runtime.findFirst<HeroController>();
  hero.SetMaxHealth(1000000000);
  hero.ChangeHealth(1.0e9f);
  auto& input = static_cast<HeadlessInput&>(runtime.input());
  // 5 m/s round a circle of 188 m: radius 30 m.
  constexpr double kPeriod = 37.7;
  for (int i = 0; i < 60 * 12; ++i) {
    steer(input, runtime.gameTime(), kPeriod);
    runtime.frame(1.0f / 60.0f);
  }

  if (skipOnLoggedError(state, runtime)) return;
  stop.total = {};
  std::int64_t frames = 0;
  const auto began = Clock::now();
  for (auto _ : state) {
    steer(input, runtime.gameTime(), kPeriod);
    runtime.frame(1.0f / 60.0f);
    ++frames;
  }
  const double wall = std::chrono::duration<double, std::micro>(Clock::now() - began).count();
  const double systems = std::chrono::duration<double, std::micro>(stop.total).count();
  int chasing = 0;
  int striking = 0;
  for (const ObjectHandle& enemy : runtime.findActiveObjectsWithTag("Enemy")) {
    if (EnemyController* brain = enemy->getComponent<EnemyController>().get()) {
      chasing += brain->state() == EnemyController::State::Chase;
      striking += brain->state() == EnemyController::State::Strike;
    }
  }
  state.counters["frame_us"] = wall / static_cast<double>(frames);
  state.counters["engine_systems_us"] = systems / static_cast<double>(frames);
  state.counters["logic_us"] = (wall - systems) / static_cast<double>(frames);
  state.counters["chasing"] = chasing;
  state.counters["striking"] = striking;
  state.counters["hero_alive"] = hero.IsDead() ? 0 : 1;
}
BENCHMARK(BM_FullLevelFrameEveryEnemyChasing)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tervanel::bench
