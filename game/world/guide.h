#pragma once
// A guide: walks its patrol route (the NpcController on its own object) only
// while the watched object keeps within a set distance of it; otherwise it
// halts on its route and waits. Checked every 1.5 s.

#include <glm/vec3.hpp>

#include "game/platform/component.h"
#include "game/platform/handles.h"

namespace tervanel {

class Registry;

class Guide : public Component {
 public:
  // Operations it schedules on itself.
  static inline const OperationName<Guide> kCheckWatched{"WaitPlayer"};
  ObjectHandle watched;  // authored: the object the guide waits for
  float speed = 0.0f;    // authored: patrol speed while Player keeps up
  int stopDistance = 0;  // authored: the guide halts when Player is farther than this

  // One check: walk on at Speed, or halt.
  void CheckWatched();
  float Distance(glm::vec3 a, glm::vec3 b) const;

 protected:
  void onStart() override;
};

void registerGuide(Registry& registry);

}  // namespace tervanel
