#pragma once
// Scene and template files: parsed and checked against the component
// registry into a description, then instantiated into a runtime.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/platform/registry.h"
#include "game/platform/scene_object.h"

namespace tervanel {

// A reference inside a file: the index of the object it names.
struct AuthoredBinding {
  int object = -1;
  const KindInfo* kind = nullptr;
  std::string operation;
  OpArg argument;
  bool passValue = false;
};

struct AuthoredField {
  const FieldInfo* field = nullptr;
  FieldValue value;                       // plain values
  std::vector<int> objects;               // object and component references
  std::vector<AuthoredBinding> bindings;  // events
};

struct AuthoredComponent {
  const KindInfo* kind = nullptr;
  bool enabled = true;
  std::vector<AuthoredField> fields;
};

struct AuthoredObject {
  std::string name;
  std::string tag = "Untagged";
  int layer = 0;
  bool active = true;
  bool keepAcrossScenes = false;
  Transform transform;
  int parent = -1;
  std::vector<AuthoredComponent> components;
};

struct SceneDescription {
  std::string origin;                   // file name, for messages
  std::vector<AuthoredObject> objects;  // depth-first, parents before children
};

// Parses a scene or template text. Every fault is appended to `errors` as
// "FILE: /json/path: what was expected"; nullopt when there was any. Numbers
// are checked against their field type's range (fieldNumbers), layers are 0
// to kLayerCount - 1, nesting is at most kMaxJsonDepth (content_json.h).
// Never throws; the time taken is linear in the size of the text.
std::optional<SceneDescription> parseSceneFile(std::string_view origin, std::string_view text,
                                               const Registry& registry,
                                               std::vector<std::string>& errors);

}  // namespace tervanel
