#include "engine/scenes/scene_file.h"

#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

namespace tervanel {

namespace {

using json = nlohmann::json;

const char* jsonTypeName(const json& v) {
  return v.type_name();
}

class SceneParser {
 public:
  SceneParser(std::string_view origin, const Registry& registry, std::vector<std::string>& errors)
      : origin_(origin), registry_(registry), errors_(errors) {}

  std::optional<SceneDescription> parse(std::string_view text) {
    json doc = json::parse(text.begin(), text.end(), nullptr, false);
    if (doc.is_discarded()) {
      // Parse again with exceptions only to get the position of the fault.
      try {
        const json again = json::parse(text.begin(), text.end());
        (void)again;
      } catch (const json::parse_error& e) {
        fail("", std::string("invalid JSON: ") + e.what());
      }
      return std::nullopt;
    }
    if (!doc.is_object()) {
      fail("", "expected a JSON object with an \"objects\" array");
      return std::nullopt;
    }
    for (const auto& [key, value] : doc.items()) {
      if (key != "objects") fail("/" + key, "unknown key (expected \"objects\")");
    }
    auto objects = doc.find("objects");
    if (objects == doc.end() || !objects->is_array()) {
      fail("/objects", "expected an array of objects");
      return std::nullopt;
    }
    for (std::size_t i = 0; i < objects->size(); ++i) {
      parseObject((*objects)[i], "/objects/" + std::to_string(i), -1);
    }
    resolveReferences();
    if (failed_) return std::nullopt;
    description_.origin = std::string(origin_);
    return std::move(description_);
  }

 private:
  struct PendingRef {
    int object;
    int component;
    int field;
    int binding;  // -1 for a plain reference
    int slot;     // position in a reference list
    std::string path;
    std::string pointer;
  };

  void fail(const std::string& pointer, const std::string& message) {
    failed_ = true;
    errors_.push_back(std::string(origin_) + ": " + (pointer.empty() ? "/" : pointer) + ": " +
                      message);
  }

  bool readVec(const json& v, const std::string& ptr, int n, float* out) {
    if (!v.is_array() || static_cast<int>(v.size()) != n) {
      fail(ptr, "expected an array of " + std::to_string(n) + " numbers");
      return false;
    }
    for (int i = 0; i < n; ++i) {
      if (!v[i].is_number()) {
        fail(ptr + "/" + std::to_string(i), "expected a number");
        return false;
      }
      out[i] = v[i].get<float>();
    }
    return true;
  }

  void parseObject(const json& node, const std::string& ptr, int parent) {
    if (!node.is_object()) {
      fail(ptr, std::string("expected an object, found ") + jsonTypeName(node));
      return;
    }
    const int index = static_cast<int>(description_.objects.size());
    description_.objects.emplace_back();
    description_.objects[index].parent = parent;
    const json* children = nullptr;
    const json* components = nullptr;
    for (const auto& [key, value] : node.items()) {
      AuthoredObject& object = description_.objects[index];
      const std::string at = ptr + "/" + key;
      if (key == "name") {
        if (!value.is_string() || value.get<std::string>().empty()) {
          fail(at, "expected a non-empty text");
        } else if (value.get<std::string>().find('/') != std::string::npos) {
          fail(at, "an object name cannot contain '/'");
        } else {
          object.name = value.get<std::string>();
        }
      } else if (key == "tag") {
        if (value.is_string())
          object.tag = value.get<std::string>();
        else
          fail(at, "expected a text");
      } else if (key == "layer") {
        if (value.is_number_integer())
          object.layer = value.get<int>();
        else
          fail(at, "expected an integer");
      } else if (key == "active") {
        if (value.is_boolean())
          object.active = value.get<bool>();
        else
          fail(at, "expected true or false");
      } else if (key == "keepAcrossScenes") {
        if (value.is_boolean())
          object.keepAcrossScenes = value.get<bool>();
        else
          fail(at, "expected true or false");
      } else if (key == "position") {
        float v[3];
        if (readVec(value, at, 3, v)) object.transform.position = glm::vec3(v[0], v[1], v[2]);
      } else if (key == "rotation") {
        float v[3];
        if (readVec(value, at, 3, v)) {
          object.transform.rotation = glm::quat(glm::radians(glm::vec3(v[0], v[1], v[2])));
        }
      } else if (key == "scale") {
        float v[3];
        if (readVec(value, at, 3, v)) object.transform.scale = glm::vec3(v[0], v[1], v[2]);
      } else if (key == "components") {
        if (value.is_array())
          components = &value;
        else
          fail(at, "expected an array of components");
      } else if (key == "children") {
        if (value.is_array())
          children = &value;
        else
          fail(at, "expected an array of objects");
      } else {
        fail(
            at,
            "unknown key (expected name, tag, layer, active, keepAcrossScenes, position, rotation, "
            "scale, components or children)");
      }
    }
    if (description_.objects[index].name.empty() && !node.contains("name")) {
      fail(ptr, "missing \"name\"");
    }
    if (components) {
      for (std::size_t i = 0; i < components->size(); ++i) {
        parseComponent((*components)[i], ptr + "/components/" + std::to_string(i), index);
      }
    }
    if (children) {
      for (std::size_t i = 0; i < children->size(); ++i) {
        parseObject((*children)[i], ptr + "/children/" + std::to_string(i), index);
      }
    }
  }

  void parseComponent(const json& node, const std::string& ptr, int object) {
    if (!node.is_object()) {
      fail(ptr, "expected a component object with a \"kind\"");
      return;
    }
    auto kindIt = node.find("kind");
    if (kindIt == node.end() || !kindIt->is_string()) {
      fail(ptr + "/kind", "expected the component kind as text");
      return;
    }
    const KindInfo* kind = registry_.find(kindIt->get<std::string>());
    if (!kind) {
      fail(ptr + "/kind", "unknown component kind \"" + kindIt->get<std::string>() + "\"");
      return;
    }
    AuthoredComponent component;
    component.kind = kind;
    const int componentIndex = static_cast<int>(description_.objects[object].components.size());
    const json* fields = nullptr;
    for (const auto& [key, value] : node.items()) {
      const std::string at = ptr + "/" + key;
      if (key == "kind") continue;
      if (key == "enabled") {
        if (value.is_boolean())
          component.enabled = value.get<bool>();
        else
          fail(at, "expected true or false");
      } else if (key == "fields") {
        if (value.is_object())
          fields = &value;
        else
          fail(at, "expected an object of field values");
      } else {
        fail(at, "unknown key (expected kind, enabled or fields)");
      }
    }
    description_.objects[object].components.push_back(std::move(component));
    if (!fields) return;
    for (const auto& [name, value] : fields->items()) {
      const std::string at = ptr + "/fields/" + name;
      const FieldInfo* field = kind->findField(name);
      if (!field) {
        fail(at, "unknown field \"" + name + "\" of " + kind->name);
        continue;
      }
      AuthoredComponent& target = description_.objects[object].components[componentIndex];
      const int fieldIndex = static_cast<int>(target.fields.size());
      target.fields.push_back(AuthoredField{field, {}, {}, {}});
      parseField(target.fields.back(), value, at, object, componentIndex, fieldIndex);
    }
  }

  void parseField(AuthoredField& out, const json& v, const std::string& at, int object,
                  int component, int fieldIndex) {
    const std::string expected = std::string("expected ") + fieldTypeName(out.field->type);
    auto wrong = [&] { fail(at, expected + ", found " + jsonTypeName(v)); };
    float f[4];
    switch (out.field->type) {
      case FieldType::Bool:
        if (v.is_boolean())
          out.value.emplace<bool>(v.get<bool>());
        else
          wrong();
        break;
      case FieldType::Int:
        if (v.is_number_integer())
          out.value.emplace<int>(v.get<int>());
        else
          wrong();
        break;
      case FieldType::Float:
        if (v.is_number())
          out.value.emplace<float>(v.get<float>());
        else
          wrong();
        break;
      case FieldType::Text:
        if (v.is_string())
          out.value.emplace<std::string>(v.get<std::string>());
        else
          wrong();
        break;
      case FieldType::Vec2:
        if (readVec(v, at, 2, f)) out.value.emplace<glm::vec2>(f[0], f[1]);
        break;
      case FieldType::Vec3:
        if (readVec(v, at, 3, f)) out.value.emplace<glm::vec3>(f[0], f[1], f[2]);
        break;
      case FieldType::Color:
        if (readVec(v, at, 4, f)) out.value.emplace<glm::vec4>(f[0], f[1], f[2], f[3]);
        break;
      case FieldType::TextList: {
        if (!v.is_array()) return wrong();
        std::vector<std::string> texts;
        for (std::size_t i = 0; i < v.size(); ++i) {
          if (!v[i].is_string()) {
            fail(at + "/" + std::to_string(i), "expected a text");
            continue;
          }
          texts.push_back(v[i].get<std::string>());
        }
        out.value.emplace<std::vector<std::string>>(std::move(texts));
        break;
      }
      case FieldType::Object:
      case FieldType::ComponentRef:
        if (v.is_null()) {
          out.objects.push_back(-1);
        } else if (v.is_string()) {
          out.objects.push_back(-1);
          pending_.push_back({object, component, fieldIndex, -1, 0, v.get<std::string>(), at});
        } else {
          wrong();
        }
        break;
      case FieldType::ObjectList:
      case FieldType::ComponentRefList:
        if (!v.is_array()) return wrong();
        for (std::size_t i = 0; i < v.size(); ++i) {
          const std::string item = at + "/" + std::to_string(i);
          out.objects.push_back(-1);
          if (v[i].is_string()) {
            pending_.push_back({object, component, fieldIndex, -1, static_cast<int>(i),
                                v[i].get<std::string>(), item});
          } else if (!v[i].is_null()) {
            fail(item, "expected an object path or null");
          }
        }
        break;
      case FieldType::Event:
        if (!v.is_array()) return wrong();
        for (std::size_t i = 0; i < v.size(); ++i) {
          parseBinding(out, v[i], at + "/" + std::to_string(i), object, component, fieldIndex);
        }
        break;
    }
  }

  void parseBinding(AuthoredField& out, const json& v, const std::string& at, int object,
                    int component, int fieldIndex) {
    if (!v.is_object()) {
      fail(at, "expected a binding {\"target\", \"kind\", \"operation\", \"argument\"}");
      return;
    }
    AuthoredBinding binding;
    std::string target;
    bool hasArgument = false;
    json argument;
    for (const auto& [key, value] : v.items()) {
      const std::string p = at + "/" + key;
      if (key == "target") {
        if (value.is_string())
          target = value.get<std::string>();
        else
          fail(p, "expected an object path");
      } else if (key == "kind") {
        if (!value.is_string()) {
          fail(p, "expected a component kind");
        } else if (!(binding.kind = registry_.find(value.get<std::string>()))) {
          fail(p, "unknown component kind \"" + value.get<std::string>() + "\"");
        }
      } else if (key == "operation") {
        if (value.is_string())
          binding.operation = value.get<std::string>();
        else
          fail(p, "expected an operation name");
      } else if (key == "argument") {
        hasArgument = true;
        argument = value;
      } else if (key == "passValue") {
        if (value.is_boolean())
          binding.passValue = value.get<bool>();
        else
          fail(p, "expected true or false");
      } else {
        fail(p, "unknown key (expected target, kind, operation, argument or passValue)");
      }
    }
    if (target.empty()) fail(at + "/target", "missing target object path");
    if (!binding.kind) {
      if (!v.contains("kind")) fail(at + "/kind", "missing component kind");
      return;
    }
    const OperationInfo* op = binding.kind->findOperation(binding.operation);
    if (!op) {
      fail(at + "/operation",
           "unknown operation \"" + binding.operation + "\" of " + binding.kind->name);
      return;
    }
    const std::string argAt = at + "/argument";
    switch (op->argType) {
      case ArgType::None:
        if (hasArgument) fail(argAt, binding.operation + " takes no argument");
        if (binding.passValue) fail(at + "/passValue", binding.operation + " takes no argument");
        break;
      case ArgType::Int:
        if (hasArgument && argument.is_number_integer())
          binding.argument = argument.get<int>();
        else if (hasArgument || !binding.passValue)
          fail(argAt, "expected an integer argument");
        break;
      case ArgType::Float:
        if (hasArgument && argument.is_number())
          binding.argument = argument.get<float>();
        else if (hasArgument || !binding.passValue)
          fail(argAt, "expected a number argument");
        break;
      case ArgType::Text:
        if (hasArgument && argument.is_string())
          binding.argument = argument.get<std::string>();
        else if (hasArgument || !binding.passValue)
          fail(argAt, "expected a text argument");
        break;
    }
    out.bindings.push_back(std::move(binding));
    if (!target.empty()) {
      pending_.push_back({object, component, fieldIndex, static_cast<int>(out.bindings.size()) - 1,
                          0, target, at + "/target"});
    }
  }

  int findPath(const std::string& path) const {
    int current = -1;
    std::size_t start = 0;
    while (start <= path.size()) {
      const std::size_t slash = path.find('/', start);
      const std::string segment =
          path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
      int found = -1;
      for (int i = 0; i < static_cast<int>(description_.objects.size()); ++i) {
        if (description_.objects[i].parent == current && description_.objects[i].name == segment) {
          found = i;
          break;
        }
      }
      if (found < 0) return -1;
      current = found;
      if (slash == std::string::npos) break;
      start = slash + 1;
    }
    return current;
  }

  static bool hasKind(const AuthoredObject& object, const KindInfo* kind) {
    for (const auto& c : object.components) {
      if (c.kind == kind) return true;
    }
    return false;
  }

  void resolveReferences() {
    for (const PendingRef& ref : pending_) {
      AuthoredField& field =
          description_.objects[ref.object].components[ref.component].fields[ref.field];
      const int target = findPath(ref.path);
      if (target < 0) {
        fail(ref.pointer, "no object at path \"" + ref.path + "\" in this file");
        continue;
      }
      if (ref.binding >= 0) {
        AuthoredBinding& binding = field.bindings[ref.binding];
        if (!hasKind(description_.objects[target], binding.kind)) {
          fail(ref.pointer,
               "object \"" + ref.path + "\" has no " + binding.kind->name + " component");
          continue;
        }
        binding.object = target;
        continue;
      }
      if (field.field->type == FieldType::ComponentRef ||
          field.field->type == FieldType::ComponentRefList) {
        const KindInfo* kind = registry_.find(field.field->referencedKind);
        if (!kind || !hasKind(description_.objects[target], kind)) {
          fail(ref.pointer, "object \"" + ref.path + "\" has no " +
                                (kind ? kind->name : std::string("such")) + " component");
          continue;
        }
      }
      field.objects[static_cast<std::size_t>(ref.slot)] = target;
    }
  }

  std::string_view origin_;
  const Registry& registry_;
  std::vector<std::string>& errors_;
  SceneDescription description_;
  std::vector<PendingRef> pending_;
  bool failed_ = false;
};

}  // namespace

std::optional<SceneDescription> parseSceneFile(std::string_view origin, std::string_view text,
                                               const Registry& registry,
                                               std::vector<std::string>& errors) {
  return SceneParser(origin, registry, errors).parse(text);
}

}  // namespace tervanel
