/*
 * Turns the text of a scene file into a SceneDescription, or into a list of faults that name their
 * place in the file. The JSON parser calls a handler for each event; the frame on top of a stack
 * says what the value belongs to, and the handler writes it into the description by index. Paths
 * to other objects are collected on the way and resolved after the last event, when all objects
 * are known. A wrong value is reported and reading goes on, so one run can report many faults, but
 * a single one means that no description is returned.
 */
#include "engine/scenes/scene_file.h"

#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>
#include <unordered_map>

#include "engine/scenes/content.h"
#include "engine/scenes/content_json.h"

namespace tervanel {

namespace {

using json = nlohmann::json;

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
  // The default of a new frame. Until a key is read, and after an unknown or duplicate one, values
  // are passed over without a second report.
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
  // Slots double as bit numbers in Frame::seenKeys, so the enum must stay within 32 values; this
  // one is 20.
  PassValue,
};

// One open array or object. It holds indices into the description instead of pointers, because the
// vectors of objects, components and fields grow while it is open and may move their elements. An
// object's frame, for one, stays open while its children are appended to the same vector as the
// object itself.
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
  // Borrowed from the parser or from a recorded event, so it holds only during the event; handlers
  // may move the text out through it.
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

// The vector being read. One draft is enough, because a container inside a list of numbers is a
// fault and is skipped, so two vectors are never open at once.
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

// What must be remembered about the open component besides its description. Faulty means that the
// kind has already been reported: its fields cannot be checked and are passed over in silence.
struct ComponentDraft {
  enum class KindState : std::uint8_t { Unread, Known, Faulty } kindState = KindState::Unread;
  std::vector<Recorded> fields;  // "fields" read before "kind"
};

// A path waiting for resolveReferences, with the indices of the place its target goes to. The
// pointer for its faults is stored too, as path_ has moved on by then.
struct PendingRef {
  int object;
  int component;
  int field;
  int binding;  // -1 for a plain reference
  int slot;     // position in a reference list
  std::string path;
  std::string pointer;
};

// Views the object's own name, so the objects must neither move nor be renamed while the index is
// in use; it is built after the last object has been read.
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

constexpr const char* kModelName =
    "expected a model's name: the stem of a file of models/ (letters, digits, _ and -)";

constexpr const char* kObjectKeys =
    "unknown key (expected name, tag, model, layer, active, keepAcrossScenes, position, "
    "rotation, scale, components or children)";

// Reads a scene file in one pass over the parser's events, with an explicit
// stack instead of recursion, so neither the nesting nor the size of a file
// costs more than the memory of what it describes.
class SceneParser : public json::json_sax_t {
 public:
  SceneParser(std::string_view origin, const Registry& registry, std::vector<std::string>& errors)
      : origin_(origin), registry_(registry), errors_(errors) {}

  // Works once per parser, since the result is moved out. When the parser stops early, references
  // are left alone, as the objects they name might simply not have been read yet. After a complete
  // read they are resolved even if faults were found, so that wrong paths are reported along with
  // the rest.
  std::optional<SceneDescription> parse(std::string_view text) {
    if (!json::sax_parse(text.begin(), text.end(), this)) return std::nullopt;
    resolveReferences();
    if (failed_) return std::nullopt;
    description_.origin = std::string(origin_);
    return std::move(description_);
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
      // The parser refuses the number before any number event, so path_ has not been advanced to
      // it; the pending pointer names the place it would have taken.
      fail(path_.pendingPointer(), "the number " + lastToken + " is beyond any usable range");
    } else {
      fail("", std::string("invalid JSON: ") + ex.what());
    }
    return false;
  }

 private:
  // Records the fault and lets the caller go on; whether parsing stops depends on what the handler
  // returns. The root has an empty pointer, written "/": origin "a.json" gives "a.json: /: " and
  // the message.
  void fail(const std::string& pointer, const std::string& message) {
    failed_ = true;
    errors_.push_back(std::string(origin_) + ": " + (pointer.empty() ? "/" : pointer) + ": " +
                      message);
  }

  Frame& top() { return frames_.back(); }
  static Recorded::Type startType(bool isArray) {
    return isArray ? Recorded::Type::StartArray : Recorded::Type::StartObject;
  }
  AuthoredObject& objectOf(const Frame& f) {
    return description_.objects[static_cast<std::size_t>(f.object)];
  }
  AuthoredComponent& componentOf(const Frame& f) {
    return objectOf(f).components[static_cast<std::size_t>(f.component)];
  }
  AuthoredField& fieldOf(const Frame& f) {
    return componentOf(f).fields[static_cast<std::size_t>(f.field)];
  }

  // Opens a child container that inherits its parent's indices, so that a number deep in a field's
  // vector still knows its object, component and field. frames_ and path_ must grow together here
  // and shrink together in onEnd.
  void push(Role role, bool isArray, const Frame& from) {
    Frame f{role, isArray};
    f.object = from.object;
    f.component = from.component;
    f.field = from.field;
    frames_.push_back(f);
    path_.enter(isArray);
  }
  // A skipped container still gets a frame, because its end event pops one like any other. Inside
  // it scalars are ignored, keys get Slot::Skip and further containers are skipped in turn.
  void skipContainer(bool isArray) {
    frames_.push_back(Frame{Role::Skipped, isArray});
    path_.enter(isArray);
  }

  // Remembers the registry's answer by name, null included, so a kind used by many components is
  // looked up once. Each use of an unknown kind still gets its own fault from the caller.
  const KindInfo* findKind(const std::string& name) {
    auto it = kinds_.find(name);
    if (it != kinds_.end()) return it->second;
    const KindInfo* kind = registry_.find(name);
    kinds_.emplace(name, kind);
    return kind;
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
      // The borrowed string holds only for this event, so its text moves into the record and the
      // pointer is cleared; replayFields points it at the record's copy.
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
    // Feeds the events to the same handlers the parser calls, so fields written before the kind
    // get the same checks and messages as fields written after it. The list is taken out of the
    // draft first, which leaves the draft empty during the replay.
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
    path_.key(key);
    Frame& f = top();
    f.slot = slotFor(f, key);
    // A slot can be read once per object. Skip is left out because unknown keys share it, and
    // Field because all fields of a map do; fieldSlot finds repeated fields itself. A second
    // "name" is reported and its value passed over, so the first one stays.
    if (f.slot != Slot::Skip && f.slot != Slot::Field) {
      const std::uint32_t bit = 1u << static_cast<unsigned>(f.slot);
      if (f.seenKeys & bit) {
        fail(path_.pointer(), "duplicate key \"" + key + "\"");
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
        fail(path_.pointer(), "unknown key (expected \"objects\")");
        return Slot::Skip;
      case Role::Object:
        if (key == "name") return Slot::Name;
        if (key == "tag") return Slot::Tag;
        if (key == "model") return Slot::Model;
        if (key == "layer") return Slot::Layer;
        if (key == "active") return Slot::Active;
        if (key == "keepAcrossScenes") return Slot::KeepAcrossScenes;
        if (key == "position") return Slot::Position;
        if (key == "rotation") return Slot::Rotation;
        if (key == "scale") return Slot::Scale;
        if (key == "components") return Slot::Components;
        if (key == "children") return Slot::Children;
        fail(path_.pointer(), kObjectKeys);
        return Slot::Skip;
      case Role::Component:
        if (key == "kind") return Slot::Kind;
        if (key == "enabled") return Slot::Enabled;
        if (key == "fields") return Slot::Fields;
        fail(path_.pointer(), "unknown key (expected kind, enabled or fields)");
        return Slot::Skip;
      case Role::FieldMap:
        return fieldSlot(f, key);
      case Role::Binding:
        if (key == "target") return Slot::Target;
        if (key == "kind") return Slot::Kind;
        if (key == "operation") return Slot::Operation;
        if (key == "argument") return Slot::Argument;
        if (key == "passValue") return Slot::PassValue;
        fail(path_.pointer(),
             "unknown key (expected target, kind, operation, argument or passValue)");
        return Slot::Skip;
      default:
        return Slot::Skip;  // inside a skipped value
    }
  }

  Slot fieldSlot(Frame& f, const std::string& name) {
    // Relies on component.kind being set: a FieldMap frame is pushed only once the kind is known.
    AuthoredComponent& component = componentOf(f);
    const FieldInfo* field = component.kind->findField(name);
    if (!field) {
      fail(path_.pointer(), "unknown field \"" + name + "\" of " + component.kind->name);
      return Slot::Skip;
    }
    for (const AuthoredField& set : component.fields) {
      if (set.field == field) {
        fail(path_.pointer(), "duplicate key \"" + name + "\"");
        return Slot::Skip;
      }
    }
    // The entry is added when the key is read, before its value, and the frame keeps its index for
    // the handlers and child frames that fill it. A component's third field gets index 2. A wrong
    // value leaves the entry unfilled, but its fault keeps the scene from being returned.
    f.field = static_cast<int>(component.fields.size());
    component.fields.push_back(AuthoredField{field, {}, {}, {}});
    return Slot::Field;
  }

  // Returns false, which stops the parser, only when the document itself is a scalar; other wrong
  // values are reported and reading goes on. A value whose key was already reported sits under
  // Slot::Skip and draws no second message.
  bool onScalar(const Scalar& value) {
    if (recording_) return record(Recorded(Recorded::Type::Scalar, value));
    path_.value();
    if (frames_.empty()) {
      fail("", "expected a JSON object with an \"objects\" array");
      return false;
    }
    Frame& f = top();
    switch (f.role) {
      case Role::Document:
        if (f.slot == Slot::Objects) fail(path_.pointer(), "expected an array of objects");
        break;
      case Role::ObjectList:
        fail(path_.pointer(), std::string("expected an object, found ") + value.typeName());
        break;
      case Role::Object:
        objectScalar(f, value);
        break;
      case Role::ComponentList:
        fail(path_.pointer(), "expected a component object with a \"kind\"");
        break;
      case Role::Component:
        componentScalar(f, value);
        break;
      case Role::FieldMap:
        if (f.slot == Slot::Field) fieldScalar(f, value);
        break;
      case Role::Numbers:
        numberElement(value);
        break;
      case Role::Texts:
        if (value.type == Scalar::Type::String) {
          std::get<std::vector<std::string>>(fieldOf(f).value).push_back(std::move(*value.text));
        } else {
          fail(path_.pointer(), "expected a text");
        }
        break;
      case Role::References:
        referenceElement(f, value);
        break;
      case Role::Bindings:
        fail(path_.pointer(),
             "expected a binding {\"target\", \"kind\", \"operation\", \"argument\"}");
        break;
      case Role::Binding:
        bindingScalar(f, value);
        break;
      case Role::Skipped:
        break;
    }
    return true;
  }

  bool onStart(bool isArray) {
    // path_ stands still while recording, so the containers recorded so far are added to its
    // depth. With kMaxJsonDepth containers open, one more is refused and parsing stops.
    const std::size_t depth = path_.depth() + (recording_ ? recordDepth_ : 0);
    if (depth >= kMaxJsonDepth) {
      if (!recording_) path_.value();
      fail(path_.pointer(),
           "nested deeper than " + std::to_string(kMaxJsonDepth) + " arrays and objects");
      return false;
    }
    if (recording_) return record(Recorded(startType(isArray)));
    path_.value();
    if (frames_.empty()) {
      if (isArray) {
        fail("", "expected a JSON object with an \"objects\" array");
        return false;
      }
      frames_.push_back(Frame{Role::Document, false});
      path_.enter(false);
      return true;
    }
    Frame& f = top();
    // A copy, because pushing a frame can move the stack's storage and leave f dangling. For the
    // same reason nothing may touch f after a push.
    const Frame from = f;
    switch (f.role) {
      case Role::Document:
        if (f.slot == Slot::Objects && isArray) {
          push(Role::ObjectList, true, from);
          return true;
        }
        if (f.slot == Slot::Objects) fail(path_.pointer(), "expected an array of objects");
        break;
      case Role::ObjectList:
        if (!isArray) {
          // The list's frame carries the owner's index: -1 for "objects", as the Document frame
          // has none, and the parent's own index for "children".
          startObject(from.object);
          return true;
        }
        fail(path_.pointer(), "expected an object, found array");
        break;
      case Role::Object:
        if (objectContainer(f, isArray)) return true;
        break;
      case Role::ComponentList:
        if (!isArray) {
          startComponent(from);
          return true;
        }
        fail(path_.pointer(), "expected a component object with a \"kind\"");
        break;
      case Role::Component:
        // The kind decides which fields exist and of what type, so "fields" that come first are
        // stored unread. Even an array is stored: its wrong shape is reported in the replay, if
        // the kind turns out to be known.
        if (f.slot == Slot::Fields && component_.kindState == ComponentDraft::KindState::Unread) {
          recording_ = true;
          recordDepth_ = 0;
          return record(Recorded(startType(isArray)));
        }
        if (f.slot == Slot::Fields && !isArray &&
            component_.kindState == ComponentDraft::KindState::Known) {
          push(Role::FieldMap, false, from);
          return true;
        }
        if (f.slot == Slot::Kind) {
          fail(path_.pointer(), "expected the component kind as text");
          // Faulty rather than Unread, so that endComponent does not report the kind as missing
          // too.
          component_.kindState = ComponentDraft::KindState::Faulty;
        }
        if (f.slot == Slot::Enabled) fail(path_.pointer(), "expected true or false");
        if (f.slot == Slot::Fields && component_.kindState == ComponentDraft::KindState::Known) {
          fail(path_.pointer(), "expected an object of field values");
        }
        break;
      case Role::FieldMap:
        if (f.slot == Slot::Field && fieldContainer(f, isArray)) return true;
        break;
      case Role::Numbers:
        // The container still counts as an element, so [1, [2], 3] reaches the expected count of 3
        // and draws one fault, not a second one about its length.
        ++numbers_.count;
        numbers_.faulty = true;
        fail(path_.pointer(), "expected a number");
        break;
      case Role::Texts:
        fail(path_.pointer(), "expected a text");
        break;
      case Role::References:
        fail(path_.pointer(), "expected an object path or null");
        break;
      case Role::Bindings:
        if (!isArray) {
          binding_ = BindingDraft{};
          push(Role::Binding, false, from);
          return true;
        }
        fail(path_.pointer(),
             "expected a binding {\"target\", \"kind\", \"operation\", \"argument\"}");
        break;
      case Role::Binding:
        bindingContainer(f, isArray);
        break;
      case Role::Skipped:
        break;
    }
    skipContainer(isArray);
    return true;
  }

  bool onEnd() {
    if (recording_) return record(Recorded(Recorded::Type::End));
    const Frame f = top();
    frames_.pop_back();
    // path_ moves back before the checks, so the pointers built below name the container that has
    // just ended and not one of its members.
    path_.leave();
    switch (f.role) {
      case Role::Document:
        // The bit is set when the key is read, whatever its value, so a wrong "objects" is not
        // reported again as missing. "name" works the same way.
        if (!(f.seenKeys & (1u << static_cast<unsigned>(Slot::Objects)))) {
          fail("/objects", "expected an array of objects");
        }
        break;
      case Role::Object:
        if (!(f.seenKeys & (1u << static_cast<unsigned>(Slot::Name)))) {
          fail(path_.pointer(), "missing \"name\"");
        }
        break;
      case Role::Component:
        return endComponent(f);
      case Role::Numbers:
        endNumbers(f);
        break;
      case Role::Binding:
        endBinding(f);
        break;
      default:
        break;
    }
    return true;
  }

  // --- objects -----------------------------------------------------------------------

  void startObject(int parent) {
    // Objects are appended as their braces open, so a parent comes before its children and its
    // index is already known. A root with one child, followed by a second root, gives the indices
    // 0, 1 and 2 with the parents -1, 0 and -1.
    const int index = static_cast<int>(description_.objects.size());
    description_.objects.emplace_back();
    description_.objects.back().parent = parent;
    Frame f{Role::Object, false};
    f.object = index;
    frames_.push_back(f);
    path_.enter(false);
  }

  void objectScalar(Frame& f, const Scalar& value) {
    AuthoredObject& object = objectOf(f);
    switch (f.slot) {
      case Slot::Name:
        if (value.type != Scalar::Type::String || value.text->empty()) {
          fail(path_.pointer(), "expected a non-empty text");
        } else if (value.text->find('/') != std::string::npos) {
          // '/' separates the names in a path, so findPath could never reach an object whose name
          // holds one.
          fail(path_.pointer(), "an object name cannot contain '/'");
        } else {
          object.name = std::move(*value.text);
        }
        break;
      case Slot::Tag:
        if (value.type == Scalar::Type::String) {
          object.tag = std::move(*value.text);
        } else {
          fail(path_.pointer(), "expected a text");
        }
        break;
      case Slot::Model:
        // A file stem of content/models/: a plain name never reaches outside it.
        if (value.type == Scalar::Type::String && ContentLibrary::isValidName(*value.text)) {
          object.model = std::move(*value.text);
        } else {
          fail(path_.pointer(), kModelName);
        }
        break;
      case Slot::Layer: {
        constexpr FieldNumbers layers{true, 0, kLayerCount - 1, "a layer"};
        std::string fault;
        if (value.type != Scalar::Type::Number) {
          fail(path_.pointer(), "expected an integer");
        } else if (!fitsRange(value.number, layers, fault)) {
          fail(path_.pointer(), fault);
        } else {
          object.layer = static_cast<int>(integerOf(value.number));
        }
        break;
      }
      case Slot::Active:
      case Slot::KeepAcrossScenes:
        if (value.type != Scalar::Type::Bool) {
          fail(path_.pointer(), "expected true or false");
        } else if (f.slot == Slot::Active) {
          object.active = value.boolean;
        } else {
          object.keepAcrossScenes = value.boolean;
        }
        break;
      case Slot::Position:
      case Slot::Rotation:
      case Slot::Scale:
        fail(path_.pointer(), "expected an array of 3 numbers");
        break;
      case Slot::Components:
        fail(path_.pointer(), "expected an array of components");
        break;
      case Slot::Children:
        fail(path_.pointer(), "expected an array of objects");
        break;
      default:
        break;
    }
  }

  // True when the container is read as part of the object.
  bool objectContainer(Frame& f, bool isArray) {
    const Frame from = f;
    switch (f.slot) {
      case Slot::Position:
      case Slot::Rotation:
      case Slot::Scale:
        if (!isArray) break;
        // All three take 3 numbers in the range of a Vec3 field; a rotation is written as angles
        // in degrees, which endNumbers converts.
        startNumbers(f.slot == Slot::Position   ? NumberTarget::Position
                     : f.slot == Slot::Rotation ? NumberTarget::Rotation
                                                : NumberTarget::Scale,
                     3, *fieldNumbers(FieldType::Vec3), from);
        return true;
      case Slot::Components:
        if (!isArray) break;
        push(Role::ComponentList, true, from);
        return true;
      case Slot::Children:
        if (!isArray) break;
        push(Role::ObjectList, true, from);
        return true;
      default:
        break;
    }
    Scalar container;  // report as for a scalar of the wrong type
    switch (f.slot) {
      case Slot::Name:
        fail(path_.pointer(), "expected a non-empty text");
        break;
      case Slot::Tag:
        fail(path_.pointer(), "expected a text");
        break;
      case Slot::Model:
        fail(path_.pointer(), kModelName);
        break;
      case Slot::Layer:
        fail(path_.pointer(), "expected an integer");
        break;
      case Slot::Active:
      case Slot::KeepAcrossScenes:
        fail(path_.pointer(), "expected true or false");
        break;
      default:
        // Position, rotation, scale, components and children come here when given an object in
        // place of an array, and the null scalar draws the message objectScalar has for them. A
        // Skip slot draws none.
        objectScalar(f, container);
        break;
    }
    return false;
  }

  // The number must be in the Signed or Unsigned form. A Float keeps its value in `real`, which is
  // not read here, so callers check the number before they convert it.
  static std::int64_t integerOf(const JsonNumber& n) {
    return n.form == JsonNumber::Form::Unsigned ? static_cast<std::int64_t>(n.unsignedInteger)
                                                : n.integer;
  }
  static double realOf(const JsonNumber& n) {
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

  // --- components --------------------------------------------------------------------

  void startComponent(const Frame& from) {
    AuthoredObject& object = objectOf(from);
    Frame f{Role::Component, false};
    f.object = from.object;
    f.component = static_cast<int>(object.components.size());
    object.components.emplace_back();
    component_ = ComponentDraft{};
    frames_.push_back(f);
    path_.enter(false);
  }

  void componentScalar(Frame& f, const Scalar& value) {
    AuthoredComponent& component = componentOf(f);
    switch (f.slot) {
      case Slot::Kind:
        if (value.type != Scalar::Type::String) {
          fail(path_.pointer(), "expected the component kind as text");
          component_.kindState = ComponentDraft::KindState::Faulty;
        } else if (!(component.kind = findKind(*value.text))) {
          fail(path_.pointer(), "unknown component kind \"" + *value.text + "\"");
          component_.kindState = ComponentDraft::KindState::Faulty;
        } else {
          component_.kindState = ComponentDraft::KindState::Known;
        }
        break;
      case Slot::Enabled:
        if (value.type == Scalar::Type::Bool) {
          component.enabled = value.boolean;
        } else {
          fail(path_.pointer(), "expected true or false");
        }
        break;
      case Slot::Fields:
        if (component_.kindState == ComponentDraft::KindState::Unread) {
          // A scalar is wrong here in any case, but it is recorded so that it is reported only if
          // the kind proves to be known. At depth 0 record switches recording off again at once.
          recording_ = true;
          recordDepth_ = 0;
          record(Recorded(Recorded::Type::Scalar, value));
        } else if (component_.kindState == ComponentDraft::KindState::Known) {
          fail(path_.pointer(), "expected an object of field values");
        }
        break;
      default:
        break;
    }
  }

  // Closes the component, first replaying fields that came before their kind. Without a kind the
  // recorded fields are dropped with the draft, since nothing can check them, and only the missing
  // kind is reported. False passes on the stop of a replay.
  bool endComponent(const Frame& f) {
    switch (component_.kindState) {
      case ComponentDraft::KindState::Unread:
        fail(path_.pointer() + "/kind", "expected the component kind as text");
        break;
      case ComponentDraft::KindState::Faulty:
        break;
      case ComponentDraft::KindState::Known:
        // onEnd has already popped the component's frame and moved path_ out of it. Both are put
        // back, because the first replayed event must find a Component frame at its Fields slot,
        // and both are taken away again afterwards.
        if (!component_.fields.empty()) {
          // Back inside the component, at its "fields" key.
          frames_.push_back(f);
          path_.enter(false);
          path_.key("fields");
          top().slot = Slot::Fields;
          if (!replayFields()) return false;
          frames_.pop_back();
          path_.leave();
        }
        break;
    }
    component_ = ComponentDraft{};
    return true;
  }

  // --- fields ------------------------------------------------------------------------

  void fieldScalar(Frame& f, const Scalar& value) {
    AuthoredField& out = fieldOf(f);
    const FieldType type = out.field->type;
    auto wrong = [&] {
      fail(path_.pointer(),
           std::string("expected ") + fieldTypeName(type) + ", found " + value.typeName());
    };
    switch (type) {
      case FieldType::Bool:
        if (value.type != Scalar::Type::Bool) return wrong();
        out.value.emplace<bool>(value.boolean);
        break;
      case FieldType::Int:
      case FieldType::Float: {
        if (value.type != Scalar::Type::Number) return wrong();
        std::string fault;
        if (!fitsRange(value.number, *fieldNumbers(type), fault)) {
          fail(path_.pointer(), fault);
        } else if (type == FieldType::Int) {
          out.value.emplace<int>(static_cast<int>(integerOf(value.number)));
        } else {
          out.value.emplace<float>(static_cast<float>(realOf(value.number)));
        }
        break;
      }
      case FieldType::Text:
        if (value.type != Scalar::Type::String) return wrong();
        out.value.emplace<std::string>(std::move(*value.text));
        break;
      case FieldType::Object:
      case FieldType::ComponentRef:
        if (value.type == Scalar::Type::Null) {
          out.objects.push_back(-1);
        } else if (value.type == Scalar::Type::String) {
          // A place for the target, -1 until resolveReferences fills it, since the path may name
          // an object further down the file. An authored null keeps the -1.
          out.objects.push_back(-1);
          pending_.push_back(
              {f.object, f.component, f.field, -1, 0, std::move(*value.text), path_.pointer()});
        } else {
          wrong();
        }
        break;
      default:
        wrong();
        break;
    }
  }

  bool fieldContainer(Frame& f, bool isArray) {
    AuthoredField& out = fieldOf(f);
    const FieldType type = out.field->type;
    const Frame from = f;
    if (isArray) {
      switch (type) {
        case FieldType::Vec2:
          startNumbers(NumberTarget::Field, 2, *fieldNumbers(type), from);
          return true;
        case FieldType::Vec3:
          startNumbers(NumberTarget::Field, 3, *fieldNumbers(type), from);
          return true;
        case FieldType::Color:
          startNumbers(NumberTarget::Field, 4, *fieldNumbers(type), from);
          return true;
        case FieldType::TextList:
          // The list must exist before its first element, as onScalar reaches it with std::get,
          // which throws on another type. It also makes [] an empty list and not an unset value.
          out.value.emplace<std::vector<std::string>>();
          push(Role::Texts, true, from);
          return true;
        case FieldType::ObjectList:
        case FieldType::ComponentRefList:
          push(Role::References, true, from);
          return true;
        case FieldType::Event:
          push(Role::Bindings, true, from);
          return true;
        default:
          break;
      }
    }
    fail(path_.pointer(), std::string("expected ") + fieldTypeName(type) + ", found " +
                              (isArray ? "array" : "object"));
    return false;
  }

  void referenceElement(Frame& f, const Scalar& value) {
    AuthoredField& out = fieldOf(f);
    // Each element takes a place, a null or wrong one too, so positions match the file: ["A",
    // null, "B"] gives three entries and pending references for slots 0 and 2.
    const int slot = static_cast<int>(out.objects.size());
    out.objects.push_back(-1);
    if (value.type == Scalar::Type::String) {
      pending_.push_back(
          {f.object, f.component, f.field, -1, slot, std::move(*value.text), path_.pointer()});
    } else if (value.type != Scalar::Type::Null) {
      fail(path_.pointer(), "expected an object path or null");
    }
  }

  // --- vectors -----------------------------------------------------------------------

  void startNumbers(NumberTarget target, int expected, FieldNumbers range, const Frame& from) {
    numbers_ = NumberDraft{};
    numbers_.target = target;
    numbers_.expected = expected;
    numbers_.range = range;
    push(Role::Numbers, true, from);
  }

  void numberElement(const Scalar& value) {
    // Elements are counted even when they are not stored. In a Vec2 given [1, 2, 3] the third is
    // at position 2 and is left out, but the count of 3 lets endNumbers refuse the vector. The
    // comparison with `expected` also keeps writes inside the 4 places of `values`.
    const int at = numbers_.count++;
    std::string fault;
    if (value.type != Scalar::Type::Number) {
      numbers_.faulty = true;
      fail(path_.pointer(), "expected a number");
    } else if (!fitsRange(value.number, numbers_.range, fault)) {
      numbers_.faulty = true;
      fail(path_.pointer(), fault);
    } else if (at < numbers_.expected) {
      numbers_.values[at] = static_cast<float>(realOf(value.number));
    }
  }

  void endNumbers(const Frame& f) {
    // A wrong length is reported even after a faulty element. With the right length, a faulty
    // element only keeps the vector from being written, as its own fault is already recorded.
    if (numbers_.count != numbers_.expected) {
      fail(path_.pointer(),
           "expected an array of " + std::to_string(numbers_.expected) + " numbers");
      return;
    }
    if (numbers_.faulty) return;
    const float* v = numbers_.values;
    switch (numbers_.target) {
      case NumberTarget::Position:
        objectOf(f).transform.position = glm::vec3(v[0], v[1], v[2]);
        break;
      case NumberTarget::Rotation:
        // Angles about x, y and z: [0, 90, 0] becomes about (0, 1.571, 0) in radians and then a
        // quaternion whose w and y are both about 0.707.
        objectOf(f).transform.rotation = glm::quat(glm::radians(glm::vec3(v[0], v[1], v[2])));
        break;
      case NumberTarget::Scale:
        objectOf(f).transform.scale = glm::vec3(v[0], v[1], v[2]);
        break;
      case NumberTarget::Field: {
        AuthoredField& out = fieldOf(f);
        // The length alone tells the type here: 2, 3 and 4 come from Vec2, Vec3 and Color.
        if (numbers_.expected == 2) {
          out.value.emplace<glm::vec2>(v[0], v[1]);
        } else if (numbers_.expected == 3) {
          out.value.emplace<glm::vec3>(v[0], v[1], v[2]);
        } else {
          out.value.emplace<glm::vec4>(v[0], v[1], v[2], v[3]);
        }
        break;
      }
    }
  }

  // --- bindings ----------------------------------------------------------------------

  void bindingScalar(Frame& f, const Scalar& value) {
    switch (f.slot) {
      case Slot::Target:
        if (value.type == Scalar::Type::String) {
          binding_.target = std::move(*value.text);
        } else {
          fail(path_.pointer(), "expected an object path");
        }
        break;
      case Slot::Kind:
        // Set for a wrong value as well, so that endBinding can tell a bad kind from a missing one
        // and does not report it twice.
        binding_.hasKind = true;
        if (value.type != Scalar::Type::String) {
          fail(path_.pointer(), "expected a component kind");
        } else if (!(binding_.kind = findKind(*value.text))) {
          fail(path_.pointer(), "unknown component kind \"" + *value.text + "\"");
        }
        break;
      case Slot::Operation:
        if (value.type == Scalar::Type::String) {
          binding_.operation = std::move(*value.text);
        } else {
          fail(path_.pointer(), "expected an operation name");
        }
        break;
      case Slot::Argument:
        binding_.hasArgument = true;
        // Stored as it came, because the operation that fixes its type may follow. The text goes
        // into the draft and the borrowed pointer is cleared, as the string it points to need not
        // last until endBinding checks the argument.
        binding_.argument = value;
        if (value.type == Scalar::Type::String) binding_.argumentText = std::move(*value.text);
        if (value.type == Scalar::Type::Number) binding_.argumentText = value.number.text;
        binding_.argument.text = nullptr;
        binding_.argument.number.text = {};
        break;
      case Slot::PassValue:
        if (value.type == Scalar::Type::Bool) {
          binding_.passValue = value.boolean;
        } else {
          fail(path_.pointer(), "expected true or false");
        }
        break;
      default:
        break;
    }
  }

  void bindingContainer(Frame& f, bool) {
    switch (f.slot) {
      case Slot::Argument:
        // No fault yet: endBinding reports it, either as the wrong type or as an argument the
        // operation does not take. onStart then skips the contents.
        binding_.hasArgument = true;
        binding_.argumentIsContainer = true;
        break;
      case Slot::Target:
        fail(path_.pointer(), "expected an object path");
        break;
      case Slot::Kind:
        binding_.hasKind = true;
        fail(path_.pointer(), "expected a component kind");
        break;
      case Slot::Operation:
        fail(path_.pointer(), "expected an operation name");
        break;
      case Slot::PassValue:
        fail(path_.pointer(), "expected true or false");
        break;
      default:
        break;
    }
  }

  // The argument as `type` takes it; false (and a fault) when it does not fit.
  bool bindingArgument(ArgType type, const std::string& at, OpArg& out) {
    const Scalar& a = binding_.argument;
    const bool number = !binding_.argumentIsContainer && a.type == Scalar::Type::Number;
    JsonNumber n = a.number;
    n.text = binding_.argumentText;
    std::string fault;
    switch (type) {
      case ArgType::Int:
        if (!number || !n.isWholeLiteral()) {
          fail(at, "expected an integer argument");
        } else if (!fitsRange(n, *fieldNumbers(FieldType::Int), "an integer argument", fault)) {
          fail(at, fault);
        } else {
          out = static_cast<int>(integerOf(n));
          return true;
        }
        return false;
      case ArgType::Float:
        if (!number) {
          fail(at, "expected a number argument");
        } else if (!fitsRange(n, *fieldNumbers(FieldType::Float), "a number argument", fault)) {
          fail(at, fault);
        } else {
          out = static_cast<float>(realOf(n));
          return true;
        }
        return false;
      case ArgType::Text:
        if (binding_.argumentIsContainer || a.type != Scalar::Type::String) {
          fail(at, "expected a text argument");
          return false;
        }
        out = binding_.argumentText;
        return true;
      case ArgType::None:
        break;
    }
    return false;
  }

  // Checks the binding as a whole, now that its keys have been read. The checks build on one
  // another: without a kind there is no operation to look up, and without an operation no argument
  // type, so either gap ends them. A missing target does not, and the rest is still checked.
  void endBinding(const Frame& f) {
    const std::string at = path_.pointer();
    AuthoredBinding binding;
    binding.kind = binding_.kind;
    binding.operation = binding_.operation;
    binding.passValue = binding_.passValue;
    if (binding_.target.empty()) fail(at + "/target", "missing target object path");
    if (!binding.kind) {
      if (!binding_.hasKind) fail(at + "/kind", "missing component kind");
      return;
    }
    const OperationInfo* op = binding.kind->findOperation(binding.operation);
    if (!op) {
      fail(at + "/operation",
           "unknown operation \"" + binding.operation + "\" of " + binding.kind->name);
      return;
    }
    const std::string argAt = at + "/argument";
    // An operation with a parameter needs an argument, passValue or both, and an argument is
    // checked even when passValue is set. An operation without a parameter refuses both.
    if (op->argType == ArgType::None) {
      if (binding_.hasArgument) fail(argAt, binding.operation + " takes no argument");
      if (binding.passValue) fail(at + "/passValue", binding.operation + " takes no argument");
    } else if (binding_.hasArgument) {
      bindingArgument(op->argType, argAt, binding.argument);
    } else if (!binding.passValue) {
      fail(argAt, std::string("expected ") + argTypeName(op->argType) + " argument");
    }
    AuthoredField& out = fieldOf(f);
    out.bindings.push_back(std::move(binding));
    if (!binding_.target.empty()) {
      // The index counts the bindings kept, not those in the file: if the second of three is
      // dropped, the third has index 1. It is read after the push, hence the minus one.
      pending_.push_back({f.object, f.component, f.field, static_cast<int>(out.bindings.size()) - 1,
                          0, std::move(binding_.target), at + "/target"});
    }
  }

  // --- references --------------------------------------------------------------------

  // The object a path names, through an index of (parent, name) to the first
  // such object; -1 when none.
  int findPath(std::string_view path) const {
    // Walks the path name by name, starting among the roots, whose parent is -1. In "Arm/Hand" the
    // slash at 3 ends the segment "Arm"; the index found for it becomes the parent under which
    // "Hand", from position 4, is looked up. A name that is not found ends the search.
    int current = -1;
    std::size_t start = 0;
    while (true) {
      const std::size_t slash = path.find('/', start);
      const std::string_view segment = path.substr(
          start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
      auto it = siblings_.find(SiblingKey{current, segment});
      if (it == siblings_.end()) return -1;
      current = it->second;
      if (slash == std::string_view::npos) return current;
      start = slash + 1;
    }
  }

  // Kinds are compared by address, so both must come from the same registry, and only the exact
  // kind counts.
  static bool hasKind(const AuthoredObject& object, const KindInfo* kind) {
    for (const auto& c : object.components) {
      if (c.kind == kind) return true;
    }
    return false;
  }

  // Fills the places left open for targets. It must run after the last object has been read,
  // because paths may point forward and because the index views names inside description_.objects.
  // A reference that cannot be resolved is reported and the next one is tried.
  void resolveReferences() {
    if (pending_.empty()) return;
    siblings_.reserve(description_.objects.size());
    for (std::size_t i = 0; i < description_.objects.size(); ++i) {
      const AuthoredObject& o = description_.objects[i];
      // emplace keeps an entry that is already there, so of two siblings with one name the first
      // in the file is found and the other cannot be reached by a path.
      siblings_.emplace(SiblingKey{o.parent, o.name}, static_cast<int>(i));
    }
    for (PendingRef& ref : pending_) {
      AuthoredField& field =
          description_.objects[ref.object].components[ref.component].fields[ref.field];
      const int target = findPath(ref.path);
      if (target < 0) {
        fail(ref.pointer, "no object at path \"" + ref.path + "\" in this file");
        continue;
      }
      // The operation was looked up on the binding's kind, so the target must carry a component of
      // that kind.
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
      // The path names only an object, so that object must have a component of the kind the field
      // asks for; a kind the registry does not know is a fault too. Plain object references need
      // no such check.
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
  std::vector<Frame> frames_;
  JsonPath path_;
  NumberDraft numbers_;
  BindingDraft binding_;
  ComponentDraft component_;
  bool recording_ = false;
  std::size_t recordDepth_ = 0;
  std::vector<PendingRef> pending_;
  std::unordered_map<std::string, const KindInfo*> kinds_;
  std::unordered_map<SiblingKey, int, SiblingHash> siblings_;
  bool failed_ = false;
};

}  // namespace

// The parser lives for this one call and appends to the caller's errors without clearing them, so
// one list can gather the faults of several files. An empty result comes with at least one new
// error.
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
