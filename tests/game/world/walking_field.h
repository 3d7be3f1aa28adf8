#pragma once
// The whole game's runtime on a scene built in code: a flat 100 x 100 m
// navigation ground (top at height 0, centred on the origin) and the objects a
// test adds, written as JSON objects.

#include <gtest/gtest.h>

#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/world/navigation/navigation_fixture.h"
#include "game/game_fixture.h"
#include "game/platform/log.h"
#include "game/platform/scene_object.h"
#include "game/platform/scenes.h"

namespace tervanel::testing {

class WalkingField : public GameFixture {
 public:
  static constexpr float kFrame = 1.0f / 60.0f;

  void load(std::vector<nlohmann::json> objects) {
    objects.push_back(ground("Ground", {100.0f, 1.0f, 100.0f}));
    content.addScene("Field", nlohmann::json{{"objects", objects}}.dump());
    runtime().scenes().loadScene("Field");
  }

  ObjectHandle object(const std::string& path) {
    ObjectHandle found = runtime().findObjectAnywhere(path);
    EXPECT_TRUE(found) << path;
    return found;
  }
  template <class T>
  T& on(const std::string& path) {
    Ref<T> found = object(path)->getComponent<T>();
    EXPECT_TRUE(found) << path;
    return *found;
  }
  glm::vec3 positionOf(const std::string& path) { return object(path)->worldPosition(); }

  double now() { return runtime().gameTime(); }
  // Runs frames until `seconds` more of game time have passed.
  void runFor(double seconds, float dt = kFrame) {
    const double until = now() + seconds - dt / 2.0;
    while (now() < until) runtime().frame(dt);
  }
  // Runs frames until `done` holds (checked before each) or `seconds` have
  // passed; true when it held.
  template <class Done>
  bool runUntil(Done done, double seconds, float dt = kFrame) {
    const double until = now() + seconds;
    while (now() < until) {
      if (done()) return true;
      runtime().frame(dt);
    }
    return done();
  }

  std::vector<std::string> errors() {
    std::vector<std::string> result;
    for (const LogLine& line : runtime().log().lines()) {
      if (line.level == LogLevel::Error) result.push_back(line.text);
    }
    return result;
  }
};

}  // namespace tervanel::testing
