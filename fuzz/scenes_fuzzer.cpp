// Scene and template files: parsed and checked against the game's full
// component registry; a file that passes is activated as a scene in a fresh
// runtime (every reference resolved, every load step run, one frame), and,
// when it has one root as a template must, instantiated again as a template.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/scenes/scene_file.h"
#include "fuzz/fuzz_support.h"

namespace tervanel::fuzz {
namespace {

constexpr std::string_view kOrigin = "fuzz.json";

// The description's indices are what the runtime trusts without checking.
void checkDescription(const SceneDescription& scene) {
  const int count = static_cast<int>(scene.objects.size());
  auto inRange = [&](int index) { return index >= -1 && index < count; };
  for (int i = 0; i < count; ++i) {
    const AuthoredObject& object = scene.objects[static_cast<std::size_t>(i)];
    if (object.parent >= i) broken("an object comes before its parent");
    if (object.name.empty()) broken("an accepted object has no name");
    for (const AuthoredComponent& component : object.components) {
      if (!component.kind) broken("an accepted component has no kind");
      for (const AuthoredField& field : component.fields) {
        if (!field.field) broken("an accepted field names no field");
        if (!std::all_of(field.objects.begin(), field.objects.end(), inRange)) {
          broken("a reference points outside the file's objects");
        }
        const FieldType type = field.field->type;
        if ((type == FieldType::Object || type == FieldType::ComponentRef) &&
            field.objects.size() != 1) {
          broken("a single reference holds other than one target");
        }
        for (const AuthoredBinding& binding : field.bindings) {
          if (!binding.kind || !inRange(binding.object)) broken("a binding is unresolved");
        }
      }
    }
  }
}

void checkErrors(const std::vector<std::string>& errors) {
  for (const std::string& error : errors) {
    if (error.rfind(std::string(kOrigin) + ": /", 0) != 0) {
      broken("an error does not name the file and JSON path: " + error);
    }
  }
}

}  // namespace
}  // namespace tervanel::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tervanel;
  using namespace tervanel::fuzz;
  const std::string_view text = textOf(data, size);
  std::vector<std::string> errors;
  // No exception may leave the reader: a throw ends the run as a crash.
  std::optional<SceneDescription> scene = parseSceneFile(kOrigin, text, gameRegistry(), errors);
  checkErrors(errors);
  if (!scene) {
    if (errors.empty()) broken("a refused file says nothing about why");
    return 0;
  }
  if (!errors.empty()) broken("an accepted file also has errors");
  checkDescription(*scene);

  Sandbox sandbox(shippedLibraryInMemory());
  Runtime& runtime = sandbox.runtime();
  runtime.activateScene("Fuzz", *scene);
  runtime.frame(1.0f / 60.0f);
  const auto roots = std::count_if(scene->objects.begin(), scene->objects.end(),
                                   [](const AuthoredObject& o) { return o.parent < 0; });
  if (roots == 1) {
    runtime.instantiate(*scene);
    runtime.frame(1.0f / 60.0f);
  }
  return 0;
}
