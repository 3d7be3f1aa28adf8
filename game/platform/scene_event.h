#pragma once
// A list of callbacks authored in a scene that a component raises as one event.

#include <string>
#include <vector>

#include "game/platform/handles.h"
#include "game/platform/values.h"

namespace tervanel {

struct EventBinding {
  ComponentHandle target;  // may read empty once the target is removed: skipped
  std::string operation;
  OpArg argument;
  bool passValue = false;  // call with the value the event is raised with
};

class SceneEvent {
 public:
  std::vector<EventBinding> bindings;

  // Calls every binding whose target still exists, in authored order.
  void raise(const OpArg& value = {}) const;
  bool empty() const { return bindings.empty(); }
};

}  // namespace tervanel
