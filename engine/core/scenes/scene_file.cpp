#include "engine/core/scenes/scene_file.h"

#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>
#include <unordered_map>

#include "engine/core/scenes/content_json.h"
#include "engine/core/scenes/scene_reading.h"

namespace tervanel {

namespace {

using json = nlohmann::json;
using namespace scene_reading;

constexpr const char* kObjectKeys =
    "unknown key (expected name, tag, layer, active, keepAcrossScenes, position, rotation, "
    "scale, components or children)";

// Reads a scene file in one pass over the parser's events, with an explicit
// stack instead of recursion, so neither the nesting nor the size of a file
// costs more than the memory of what it describes.
class SceneParser : public json::json_sax_t {
 public:
  SceneParser(std::string_view origin, const Registry& registry, std::vector<std::string>& errors)
      : state_(origin, registry, errors) {}

  std::optional<SceneDescription> parse(std::string_view text) {
    if (!json::sax_parse(text.begin(), text.end(), this)) return std::nullopt;
    resolveReferences(state_);
    if (state_.failed) return std::nullopt;
    state_.description.origin = std::string(state_.origin);
    return std::move(state_.description);
  }

  // --- parser events ---------------------------------------------------------------

  bool null() override { return onScalar(Scalar{}); }
  bool boolean(bool value) override {
    Scalar s;
    s.type = Scalar::Type::Bool;
    s.boolean = value;
    return onScalar(s);
  }
  bool number_integer(number_integer_t value) override {
    Scalar s;
    s.type = Scalar::Type::Number;
    s.number.form = JsonNumber::Form::Signed;
    s.number.integer = value;
    return onScalar(s);
  }
  bool number_unsigned(number_unsigned_t value) override {
    Scalar s;
    s.type = Scalar::Type::Number;
    s.number.form = JsonNumber::Form::Unsigned;
    s.number.unsignedInteger = value;
    return onScalar(s);
  }
  bool number_float(number_float_t value, const string_t& text) override {
    Scalar s;
    s.type = Scalar::Type::Number;
    s.number.form = JsonNumber::Form::Float;
    s.number.real = value;
    s.number.text = text;
    return onScalar(s);
  }
  bool string(string_t& value) override {
    Scalar s;
    s.type = Scalar::Type::String;
    s.text = &value;
    return onScalar(s);
  }
  bool binary(binary_t&) override { return onScalar(Scalar{}); }  // not in JSON text
  bool start_object(std::size_t) override { return onStart(false); }
  bool key(string_t& key) override { return onKey(key); }
  bool end_object() override { return onEnd(); }
  bool start_array(std::size_t) override { return onStart(true); }
  bool end_array() override { return onEnd(); }

  bool parse_error(std::size_t, const std::string& lastToken, const json::exception& ex) override {
    if (ex.id == 406) {  // a number beyond a double
      state_.fail(state_.path.pendingPointer(),
                  "the number " + lastToken + " is beyond any usable range");
    } else {
      state_.fail("", std::string("invalid JSON: ") + ex.what());
    }
    return false;
  }

 private:
  static Recorded::Type startType(bool isArray) {
    return isArray ? Recorded::Type::StartArray : Recorded::Type::StartObject;
  }

  // --- recording ---------------------------------------------------------------------

  bool record(Recorded event) {
    const Recorded::Type type = event.type;
    if (type == Recorded::Type::StartObject || type == Recorded::Type::StartArray) {
      ++recordDepth_;
    } else if (type == Recorded::Type::End) {
      --recordDepth_;
    }
    if (event.type == Recorded::Type::Scalar) {
      if (event.scalar.text) event.text = std::move(*event.scalar.text);
      if (event.scalar.type == Scalar::Type::Number) event.text = event.scalar.number.text;
      event.scalar.text = nullptr;
      event.scalar.number.text = {};
    }
    component_.fields.push_back(std::move(event));
    if (recordDepth_ == 0 && type != Recorded::Type::Key) recording_ = false;
    return true;
  }

  // Reads the recorded "fields" again, now that the kind is known.
  bool replayFields() {
    std::vector<Recorded> events = std::move(component_.fields);
    component_.fields.clear();
    for (Recorded& e : events) {
      bool ok = true;
      switch (e.type) {
        case Recorded::Type::Scalar:
          if (e.scalar.type == Scalar::Type::String) e.scalar.text = &e.text;
          if (e.scalar.type == Scalar::Type::Number) e.scalar.number.text = e.text;
          ok = onScalar(e.scalar);
          break;
        case Recorded::Type::Key:
          ok = onKey(e.text);
          break;
        case Recorded::Type::StartObject:
          ok = onStart(false);
          break;
        case Recorded::Type::StartArray:
          ok = onStart(true);
          break;
        case Recorded::Type::End:
          ok = onEnd();
          break;
      }
      if (!ok) return false;
    }
    return true;
  }

  // --- dispatch ----------------------------------------------------------------------

  bool onKey(std::string& key) {
    if (recording_) return record(Recorded(Recorded::Type::Key, {}, key));
    state_.path.key(key);
    Frame& f = state_.top();
    f.slot = slotFor(f, key);
    if (f.slot != Slot::Skip && f.slot != Slot::Field) {
      const std::uint32_t bit = 1u << static_cast<unsigned>(f.slot);
      if (f.seenKeys & bit) {
        state_.fail(state_.path.pointer(), "duplicate key \"" + key + "\"");
        f.slot = Slot::Skip;
      }
      f.seenKeys |= bit;
    }
    return true;
  }

  Slot slotFor(Frame& f, const std::string& key) {
    switch (f.role) {
      case Role::Document:
        if (key == "objects") return Slot::Objects;
        state_.fail(state_.path.pointer(), "unknown key (expected \"objects\")");
        return Slot::Skip;
      case Role::Object:
        if (key == "name") return Slot::Name;
        if (key == "tag") return Slot::Tag;
        if (key == "layer") return Slot::Layer;
        if (key == "active") return Slot::Active;
        if (key == "keepAcrossScenes") return Slot::KeepAcrossScenes;
        if (key == "position") return Slot::Position;
        if (key == "rotation") return Slot::Rotation;
        if (key == "scale") return Slot::Scale;
        if (key == "components") return Slot::Components;
        if (key == "children") return Slot::Children;
        state_.fail(state_.path.pointer(), kObjectKeys);
        return Slot::Skip;
      case Role::Component:
        if (key == "kind") return Slot::Kind;
        if (key == "enabled") return Slot::Enabled;
        if (key == "fields") return Slot::Fields;
        state_.fail(state_.path.pointer(), "unknown key (expected kind, enabled or fields)");
        return Slot::Skip;
      case Role::FieldMap:
        return fields_.slot(f, key);
      case Role::Binding:
        if (key == "target") return Slot::Target;
        if (key == "kind") return Slot::Kind;
        if (key == "operation") return Slot::Operation;
        if (key == "argument") return Slot::Argument;
        if (key == "passValue") return Slot::PassValue;
        state_.fail(state_.path.pointer(),
                    "unknown key (expected target, kind, operation, argument or passValue)");
        return Slot::Skip;
      default:
        return Slot::Skip;  // inside a skipped value
    }
  }

  bool onScalar(const Scalar& value) {
    if (recording_) return record(Recorded(Recorded::Type::Scalar, value));
    state_.path.value();
    if (state_.frames.empty()) {
      state_.fail("", "expected a JSON object with an \"objects\" array");
      return false;
    }
    Frame& f = state_.top();
    switch (f.role) {
      case Role::Document:
        if (f.slot == Slot::Objects)
          state_.fail(state_.path.pointer(), "expected an array of objects");
        break;
      case Role::ObjectList:
        state_.fail(state_.path.pointer(),
                    std::string("expected an object, found ") + value.typeName());
        break;
      case Role::Object:
        objects_.scalar(f, value);
        break;
      case Role::ComponentList:
        state_.fail(state_.path.pointer(), "expected a component object with a \"kind\"");
        break;
      case Role::Component:
        componentScalar(f, value);
        break;
      case Role::FieldMap:
        if (f.slot == Slot::Field) fields_.scalar(f, value);
        break;
      case Role::Numbers:
        numbers_.element(value);
        break;
      case Role::Texts:
        if (value.type == Scalar::Type::String) {
          std::get<std::vector<std::string>>(state_.fieldOf(f).value)
              .push_back(std::move(*value.text));
        } else {
          state_.fail(state_.path.pointer(), "expected a text");
        }
        break;
      case Role::References:
        fields_.referenceElement(f, value);
        break;
      case Role::Bindings:
        state_.fail(state_.path.pointer(),
                    "expected a binding {\"target\", \"kind\", \"operation\", \"argument\"}");
        break;
      case Role::Binding:
        bindings_.scalar(f, value);
        break;
      case Role::Skipped:
        break;
    }
    return true;
  }

  bool onStart(bool isArray) {
    const std::size_t depth = state_.path.depth() + (recording_ ? recordDepth_ : 0);
    if (depth >= kMaxJsonDepth) {
      if (!recording_) state_.path.value();
      state_.fail(state_.path.pointer(),
                  "nested deeper than " + std::to_string(kMaxJsonDepth) + " arrays and objects");
      return false;
    }
    if (recording_) return record(Recorded(startType(isArray)));
    state_.path.value();
    if (state_.frames.empty()) {
      if (isArray) {
        state_.fail("", "expected a JSON object with an \"objects\" array");
        return false;
      }
      state_.frames.push_back(Frame{Role::Document, false});
      state_.path.enter(false);
      return true;
    }
    Frame& f = state_.top();
    const Frame from = f;
    switch (f.role) {
      case Role::Document:
        if (f.slot == Slot::Objects && isArray) {
          state_.push(Role::ObjectList, true, from);
          return true;
        }
        if (f.slot == Slot::Objects)
          state_.fail(state_.path.pointer(), "expected an array of objects");
        break;
      case Role::ObjectList:
        if (!isArray) {
          objects_.start(from.object);
          return true;
        }
        state_.fail(state_.path.pointer(), "expected an object, found array");
        break;
      case Role::Object:
        if (objects_.container(f, isArray)) return true;
        break;
      case Role::ComponentList:
        if (!isArray) {
          startComponent(from);
          return true;
        }
        state_.fail(state_.path.pointer(), "expected a component object with a \"kind\"");
        break;
      case Role::Component:
        if (f.slot == Slot::Fields && component_.kindState == ComponentDraft::KindState::Unread) {
          recording_ = true;
          recordDepth_ = 0;
          return record(Recorded(startType(isArray)));
        }
        if (f.slot == Slot::Fields && !isArray &&
            component_.kindState == ComponentDraft::KindState::Known) {
          state_.push(Role::FieldMap, false, from);
          return true;
        }
        if (f.slot == Slot::Kind) {
          state_.fail(state_.path.pointer(), "expected the component kind as text");
          component_.kindState = ComponentDraft::KindState::Faulty;
        }
        if (f.slot == Slot::Enabled) state_.fail(state_.path.pointer(), "expected true or false");
        if (f.slot == Slot::Fields && component_.kindState == ComponentDraft::KindState::Known) {
          state_.fail(state_.path.pointer(), "expected an object of field values");
        }
        break;
      case Role::FieldMap:
        if (f.slot == Slot::Field && fields_.container(f, isArray)) return true;
        break;
      case Role::Numbers:
        numbers_.containerElement();
        break;
      case Role::Texts:
        state_.fail(state_.path.pointer(), "expected a text");
        break;
      case Role::References:
        state_.fail(state_.path.pointer(), "expected an object path or null");
        break;
      case Role::Bindings:
        if (!isArray) {
          bindings_.begin();
          state_.push(Role::Binding, false, from);
          return true;
        }
        state_.fail(state_.path.pointer(),
                    "expected a binding {\"target\", \"kind\", \"operation\", \"argument\"}");
        break;
      case Role::Binding:
        bindings_.container(f, isArray);
        break;
      case Role::Skipped:
        break;
    }
    state_.skipContainer(isArray);
    return true;
  }

  bool onEnd() {
    if (recording_) return record(Recorded(Recorded::Type::End));
    const Frame f = state_.top();
    state_.frames.pop_back();
    state_.path.leave();
    switch (f.role) {
      case Role::Document:
        if (!(f.seenKeys & (1u << static_cast<unsigned>(Slot::Objects)))) {
          state_.fail("/objects", "expected an array of objects");
        }
        break;
      case Role::Object:
        if (!(f.seenKeys & (1u << static_cast<unsigned>(Slot::Name)))) {
          state_.fail(state_.path.pointer(), "missing \"name\"");
        }
        break;
      case Role::Component:
        return endComponent(f);
      case Role::Numbers:
        numbers_.end(f);
        break;
      case Role::Binding:
        bindings_.end(f);
        break;
      default:
        break;
    }
    return true;
  }

  // --- components --------------------------------------------------------------------

  void startComponent(const Frame& from) {
    AuthoredObject& object = state_.objectOf(from);
    Frame f{Role::Component, false};
    f.object = from.object;
    f.component = static_cast<int>(object.components.size());
    object.components.emplace_back();
    component_ = ComponentDraft{};
    state_.frames.push_back(f);
    state_.path.enter(false);
  }

  void componentScalar(Frame& f, const Scalar& value) {
    AuthoredComponent& component = state_.componentOf(f);
    switch (f.slot) {
      case Slot::Kind:
        if (value.type != Scalar::Type::String) {
          state_.fail(state_.path.pointer(), "expected the component kind as text");
          component_.kindState = ComponentDraft::KindState::Faulty;
        } else if (!(component.kind = state_.findKind(*value.text))) {
          state_.fail(state_.path.pointer(), "unknown component kind \"" + *value.text + "\"");
          component_.kindState = ComponentDraft::KindState::Faulty;
        } else {
          component_.kindState = ComponentDraft::KindState::Known;
        }
        break;
      case Slot::Enabled:
        if (value.type == Scalar::Type::Bool) {
          component.enabled = value.boolean;
        } else {
          state_.fail(state_.path.pointer(), "expected true or false");
        }
        break;
      case Slot::Fields:
        if (component_.kindState == ComponentDraft::KindState::Unread) {
          recording_ = true;
          recordDepth_ = 0;
          record(Recorded(Recorded::Type::Scalar, value));
        } else if (component_.kindState == ComponentDraft::KindState::Known) {
          state_.fail(state_.path.pointer(), "expected an object of field values");
        }
        break;
      default:
        break;
    }
  }

  bool endComponent(const Frame& f) {
    switch (component_.kindState) {
      case ComponentDraft::KindState::Unread:
        state_.fail(state_.path.pointer() + "/kind", "expected the component kind as text");
        break;
      case ComponentDraft::KindState::Faulty:
        break;
      case ComponentDraft::KindState::Known:
        if (!component_.fields.empty()) {
          // Back inside the component, at its "fields" key.
          state_.frames.push_back(f);
          state_.path.enter(false);
          state_.path.key("fields");
          state_.top().slot = Slot::Fields;
          if (!replayFields()) return false;
          state_.frames.pop_back();
          state_.path.leave();
        }
        break;
    }
    component_ = ComponentDraft{};
    return true;
  }

  ParseState state_;
  NumberReader numbers_{state_};
  BindingReader bindings_{state_};
  FieldReader fields_{state_, numbers_};
  ObjectReader objects_{state_, numbers_};
  ComponentDraft component_;
  bool recording_ = false;
  std::size_t recordDepth_ = 0;
};

}  // namespace

std::optional<SceneDescription> parseSceneFile(std::string_view origin, std::string_view text,
                                               const Registry& registry,
                                               std::vector<std::string>& errors) {
  try {
    return SceneParser(origin, registry, errors).parse(text);
  } catch (const json::exception& e) {
    // The parser reports through its events; this keeps any other library
    // fault from reaching the caller.
    errors.push_back(std::string(origin) + ": /: unreadable JSON: " + e.what());
    return std::nullopt;
  }
}

}  // namespace tervanel
