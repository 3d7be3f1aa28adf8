#pragma once
// A runtime with the navigation kinds, and scenes written as JSON objects.

#include <gtest/gtest.h>

#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/runtime/runtime_fixture.h"
#include "engine/world/navigation/navigation_system.h"
#include "engine/register_kits.h"
#include "game/platform/log.h"
#include "game/platform/navigation.h"

namespace tervanel::testing {

inline nlohmann::json vec(glm::vec3 v) {
  return nlohmann::json::array({v.x, v.y, v.z});
}

inline nlohmann::json component(const std::string& kind, nlohmann::json fields) {
  nlohmann::json c = nlohmann::json::object();
  c["kind"] = kind;
  c["fields"] = std::move(fields);
  return c;
}

// A ground box whose top face is at height `top`, centred on (x, z).
inline nlohmann::json ground(const std::string& name, glm::vec3 size, float top = 0.0f,
                             float x = 0.0f, float z = 0.0f) {
  return {{"name", name},
          {"position", vec({x, top - size.y / 2.0f, z})},
          {"components",
           nlohmann::json::array({component("NavigationGround", {{"size", vec(size)}})})}};
}

// An obstacle box standing on the ground at (x, z).
inline nlohmann::json obstacle(const std::string& name, glm::vec3 size, float x, float z) {
  return {{"name", name},
          {"position", vec({x, size.y / 2.0f, z})},
          {"components",
           nlohmann::json::array({component("NavigationObstacle", {{"size", vec(size)}})})}};
}

inline nlohmann::json agent(const std::string& name, glm::vec3 at,
                            nlohmann::json fields = nlohmann::json::object()) {
  return {{"name", name},
          {"position", vec(at)},
          {"components", nlohmann::json::array({component("NavigationAgent", fields)})}};
}

class NavigationFixture : public RuntimeFixture {
 public:
  NavigationFixture() { registerNavigation(registry); }

  // Loads a scene of these objects as "NAME" (file "<memory>/scenes/NAME.json").
  void load(const std::string& name, const std::vector<nlohmann::json>& objects) {
    content.addScene(name, nlohmann::json{{"objects", objects}}.dump());
    runtime().scenes().loadScene(name);
  }

  NavigationAgent& agentOn(const std::string& objectName) {
    ObjectHandle object = runtime().findObjectAnywhere(objectName);
    EXPECT_TRUE(object) << objectName;
    Ref<NavigationAgent> found = object->getComponent<NavigationAgent>();
    EXPECT_TRUE(found) << objectName;
    return *found;
  }
  glm::vec3 positionOf(const std::string& objectName) {
    return runtime().findObjectAnywhere(objectName)->worldPosition();
  }
  NavigationSystem& navigation() { return NavigationSystem::of(runtime()); }

  // Runs frames until `done` holds or `seconds` of game time have passed;
  // true when it held.
  template <class Done>
  bool runUntil(Done done, float seconds, float dt = 1.0f / 60.0f) {
    const int limit = static_cast<int>(seconds / dt);
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      runtime().frame(dt);
    }
    return done();
  }

  std::vector<std::string> errors() const {
    std::vector<std::string> result;
    for (const LogLine& line : runtime_const().log().lines()) {
      if (line.level == LogLevel::Error) result.push_back(line.text);
    }
    return result;
  }

 private:
  const Runtime& runtime_const() const { return const_cast<NavigationFixture*>(this)->runtime(); }
};

}  // namespace tervanel::testing
