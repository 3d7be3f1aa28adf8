#pragma once
// The parts of the scene file reader (engine/core/scenes/scene_file.cpp) that its
// units share: the grammar's states, what has been read so far, and the
// readers of objects, components, fields, vectors and bindings. Included only
// by those units (scene_file.cpp, scene_grammar.cpp and
// engine/core/scenes/scene_{objects,components,fields,bindings,references}.cpp).

#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/scenes/content_json.h"
#include "engine/core/scenes/scene_file.h"

namespace tervanel::scene_reading {

// What a container being read is, in the scene's grammar.
enum class Role : std::uint8_t {
  Document,       // the top object
  ObjectList,     // "objects" or "children"
  Object,         //
  ComponentList,  // "components"
  Component,      //
  FieldMap,       // a component's "fields"
  Numbers,        // a vector or colour, an object's position, rotation or scale
  Texts,          // a list of texts
  References,     // a list of object or component references
  Bindings,       // an event
  Binding,        //
  Skipped,        // a value already reported as wrong, or under an unknown key
};

// What the value under the current key of an object is.
enum class Slot : std::uint8_t {
  Skip,
  Objects,
  Name,
  Tag,
  Model,
  Layer,
  Active,
  KeepAcrossScenes,
  Position,
  Rotation,
  Scale,
  Components,
  Children,
  Kind,
  Enabled,
  Fields,
  Field,
  Target,
  Operation,
  Argument,
  PassValue,
};

struct Frame {
  Frame(Role role, bool isArray) : role(role), isArray(isArray) {}
  Role role;
  bool isArray;
  Slot slot = Slot::Skip;  // objects: what the current key holds
  int object = -1;         // the object it belongs to; an object list's parent
  int component = -1;
  int field = -1;              // the field being set, in the component's list
  std::uint32_t seenKeys = 0;  // known keys already read, one bit per slot
};

// A scalar as the parser delivers it.
struct Scalar {
  enum class Type : std::uint8_t { Null, Bool, Number, String } type = Type::Null;
  bool boolean = false;
  JsonNumber number;
  std::string* text = nullptr;

  const char* typeName() const {
    switch (type) {
      case Type::Null:
        return "null";
      case Type::Bool:
        return "boolean";
      case Type::Number:
        return "number";
      case Type::String:
        return "string";
    }
    return "value";
  }
};

// A parse event kept for later: a component's "fields" written before its
// "kind" are read again once the kind is known.
struct Recorded {
  enum class Type : std::uint8_t { Scalar, Key, StartObject, StartArray, End };
  explicit Recorded(Type type, Scalar scalar = {}, std::string text = {})
      : type(type), scalar(scalar), text(std::move(text)) {}
  Type type;
  Scalar scalar;
  std::string text;  // the key, the string or the float's text
};

// Where a vector's numbers go.
enum class NumberTarget : std::uint8_t { Position, Rotation, Scale, Field };

struct NumberDraft {
  NumberTarget target = NumberTarget::Field;
  FieldNumbers range;
  int expected = 0;
  int count = 0;
  bool faulty = false;
  float values[4] = {};
};

// A binding's keys may come in any order; it is checked when it ends.
struct BindingDraft {
  std::string target;
  const KindInfo* kind = nullptr;
  bool hasKind = false;
  std::string operation;
  bool hasArgument = false;
  bool argumentIsContainer = false;
  Scalar argument;
  std::string argumentText;
  bool passValue = false;
};

struct ComponentDraft {
  enum class KindState : std::uint8_t { Unread, Known, Faulty } kindState = KindState::Unread;
};

struct PendingRef {
  int object;
  int component;
  int field;
  int binding;  // -1 for a plain reference
  int slot;     // position in a reference list
  std::string path;
  std::string pointer;
};

struct SiblingKey {
  int parent;
  std::string_view name;
  bool operator==(const SiblingKey&) const = default;
};
struct SiblingHash {
  std::size_t operator()(const SiblingKey& key) const {
    return std::hash<std::string_view>()(key.name) ^ (std::hash<int>()(key.parent) * 0x9e3779b9u);
  }
};

inline std::int64_t integerOf(const JsonNumber& n) {
  return n.form == JsonNumber::Form::Unsigned ? static_cast<std::int64_t>(n.unsignedInteger)
                                              : n.integer;
}

inline double realOf(const JsonNumber& n) {
  switch (n.form) {
    case JsonNumber::Form::Signed:
      return static_cast<double>(n.integer);
    case JsonNumber::Form::Unsigned:
      return static_cast<double>(n.unsignedInteger);
    case JsonNumber::Form::Float:
      break;
  }
  return n.real;
}

// What has been read of one file, and where the reader is in it.
struct ParseState {
  ParseState(std::string_view origin, const Registry& registry, std::vector<std::string>& errors)
      : origin(origin), registry(registry), errors(errors) {}

  void fail(const std::string& pointer, const std::string& message) {
    failed = true;
    errors.push_back(std::string(origin) + ": " + (pointer.empty() ? "/" : pointer) + ": " +
                     message);
  }

  Frame& top() { return frames.back(); }
  AuthoredObject& objectOf(const Frame& f) {
    return description.objects[static_cast<std::size_t>(f.object)];
  }
  AuthoredComponent& componentOf(const Frame& f) {
    return objectOf(f).components[static_cast<std::size_t>(f.component)];
  }
  AuthoredField& fieldOf(const Frame& f) {
    return componentOf(f).fields[static_cast<std::size_t>(f.field)];
  }

  void push(Role role, bool isArray, const Frame& from) {
    Frame f{role, isArray};
    f.object = from.object;
    f.component = from.component;
    f.field = from.field;
    frames.push_back(f);
    path.enter(isArray);
  }
  void skipContainer(bool isArray) {
    frames.push_back(Frame{Role::Skipped, isArray});
    path.enter(isArray);
  }

  const KindInfo* findKind(const std::string& name) {
    auto it = kinds.find(name);
    if (it != kinds.end()) return it->second;
    const KindInfo* kind = registry.find(name);
    kinds.emplace(name, kind);
    return kind;
  }

  std::string_view origin;
  const Registry& registry;
  std::vector<std::string>& errors;
  SceneDescription description;
  std::vector<Frame> frames;
  JsonPath path;
  std::vector<PendingRef> pending;  // references resolved once the file is read
  std::unordered_map<std::string, const KindInfo*> kinds;
  bool failed = false;
};

// A vector's or colour's numbers, and where they go once complete.
class NumberReader {
 public:
  explicit NumberReader(ParseState& state) : state_(state) {}
  void start(NumberTarget target, int expected, FieldNumbers range, const Frame& from);
  void element(const Scalar& value);
  // An array or object where a number belongs.
  void containerElement();
  void end(const Frame& f);

 private:
  ParseState& state_;
  NumberDraft draft_;
};

// An event's bindings; one is checked against its kind's operations when it ends.
class BindingReader {
 public:
  explicit BindingReader(ParseState& state) : state_(state) {}
  void begin() { draft_ = BindingDraft{}; }
  // The slot of a binding's key; an unknown key is a fault.
  Slot slot(const std::string& key);
  void scalar(Frame& f, const Scalar& value);
  void container(Frame& f, bool isArray);
  void end(const Frame& f);

 private:
  // The argument as `type` takes it; false (and a fault) when it does not fit.
  bool argument(ArgType type, const std::string& at, OpArg& out);

  ParseState& state_;
  BindingDraft draft_;
};

// A component's field values, by the field types of its kind.
class FieldReader {
 public:
  FieldReader(ParseState& state, NumberReader& numbers) : state_(state), numbers_(numbers) {}
  // The slot of a field key; a new field in the component's list.
  Slot slot(Frame& f, const std::string& name);
  void scalar(Frame& f, const Scalar& value);
  // True when the container is read as the field's value.
  bool container(Frame& f, bool isArray);
  // One element of a list of texts.
  void textElement(Frame& f, const Scalar& value);
  // One element of a list of references.
  void referenceElement(Frame& f, const Scalar& value);

 private:
  ParseState& state_;
  NumberReader& numbers_;
};

// An object's own keys (name, tag, layer, flags, transform) and the lists it holds.
class ObjectReader {
 public:
  ObjectReader(ParseState& state, NumberReader& numbers) : state_(state), numbers_(numbers) {}
  // Begins an object of an object list; `parent` is -1 at the top.
  void start(int parent);
  // The slot of an object's key; an unknown key is a fault.
  Slot slot(const std::string& key);
  void scalar(Frame& f, const Scalar& value);
  // True when the container is read as part of the object.
  bool container(Frame& f, bool isArray);

 private:
  ParseState& state_;
  NumberReader& numbers_;
};

// A component's "fields" written before its "kind": every parse event from
// the value's start to its end, kept to be read again once the kind is known.
class FieldRecorder {
 public:
  bool active() const { return active_; }
  // How deep in the recorded value the parser is.
  std::size_t depth() const { return depth_; }
  // Starts recording with the value's first event.
  bool begin(Recorded first);
  // Keeps one event; the value's last ends the recording.
  bool record(Recorded event);
  // The recorded events, leaving none.
  std::vector<Recorded> take();
  void clear();

 private:
  std::vector<Recorded> events_;
  std::size_t depth_ = 0;
  bool active_ = false;
};

// A component's keys: its kind, whether it is enabled, and its fields, which
// are recorded while the kind is still unread.
class ComponentReader {
 public:
  ComponentReader(ParseState& state, FieldRecorder& recorder)
      : state_(state), recorder_(recorder) {}
  // Begins a component of the object that `from`, a component list, belongs to.
  void start(const Frame& from);
  // The slot of a component's key; an unknown key is a fault.
  Slot slot(const std::string& key);
  void scalar(Frame& f, const Scalar& value);
  // True when the container is read (or recorded) as part of the component.
  bool container(Frame& f, bool isArray);
  // Checks the component as it ends; the fields recorded before its kind,
  // to be read again, when the kind is known.
  std::vector<Recorded> end();
  // Forgets the component just ended.
  void reset();

 private:
  ParseState& state_;
  FieldRecorder& recorder_;
  ComponentDraft draft_;
};

// Points the references read (fields and bindings) at the objects their
// paths name, checking the kinds they need.
void resolveReferences(ParseState& state);

}  // namespace tervanel::scene_reading
