#pragma once
// A distance watch: every 0.35 s, raises one authored event while two objects
// are too far apart and another while they are too close.

#include <glm/vec3.hpp>
#include <optional>

#include "game/platform/component.h"
#include "game/platform/handles.h"
#include "game/platform/scene_event.h"

namespace tervanel {

class Registry;

class DistanceWatch : public Component {
 public:
  // Operations it schedules on itself.
  static inline const OperationName<DistanceWatch> kCheckDistance{"Follower"};
  ObjectHandle followedObject;  // authored
  ObjectHandle followerObject;  // authored
  int minDistance = 0;          // authored: at most this far apart raises onTooClose
  int maxDistance = 0;          // authored: at least this far apart raises onTooFar
  SceneEvent onTooClose;
  SceneEvent onTooFar;

  // One check: the far event first, then the near one, each measured afresh.
  void CheckDistance();
  static float Distance(glm::vec3 a, glm::vec3 b);

 protected:
  void onStart() override;

 private:
  // The pair's distance, or nothing when either object is missing.
  std::optional<float> measure() const;
};

void registerDistanceWatch(Registry& registry);

}  // namespace tervanel
