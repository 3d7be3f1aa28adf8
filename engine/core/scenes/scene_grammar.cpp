// The scene file's grammar: parse events dispatched by the container they
// come in.

#include "engine/core/scenes/scene_grammar.h"

#include <cstdint>

#include "engine/core/runtime/quoted_name.h"

namespace tervanel::scene_reading {

namespace {

// Turns the parser's events into calls on the readers, chosen by the role of the innermost open
// frame. `key` leaves a slot in that frame, and the value that follows is handled according to it.
// `start` and `end` keep the frame stack and the path in step. While the recorder is active,
// events go to it instead, and `endComponent` later sends them through the same four methods. A
// fault in a value lets reading go on, so one pass can report several; false stops the parse.
Recorded::Type startType(bool isArray) {
  return isArray ? Recorded::Type::StartArray : Recorded::Type::StartObject;
}

// Each slot has its own bit in `seenKeys`, so a slot numbered 3 tests mask 8. `Slot` must not have
// more values than an unsigned has bits.
bool seen(const Frame& f, Slot slot) {
  return (f.seenKeys & (1u << static_cast<unsigned>(slot))) != 0;
}

constexpr const char* kNotADocument = "expected a JSON object with an \"objects\" array";
constexpr const char* kNotABinding =
    "expected a binding {\"target\", \"kind\", \"operation\", \"argument\"}";

}  // namespace

// --- keys ------------------------------------------------------------------------

bool SceneGrammar::key(std::string& key) {
  // A recorded key touches neither path nor frame; both stay at the component's "fields" key until
  // the replay.
  if (recorder_.active()) return recorder_.record(Recorded(Recorded::Type::Key, {}, key));
  state_.path.key(key);
  Frame& f = state_.top();
  f.slot = slotFor(f, key);
  // Skip stands for different unknown keys and Field for different fields, so a second one is no
  // duplicate here. `FieldReader::slot` checks the fields itself.
  if (f.slot != Slot::Skip && f.slot != Slot::Field) {
    if (seen(f, f.slot)) {
      state_.fail(state_.path.pointer(), "duplicate key " + quotedName(key));
      // The first value stands and the repeated one is read past.
      f.slot = Slot::Skip;
    }
    f.seenKeys |= 1u << static_cast<unsigned>(f.slot);
  }
  return true;
}

Slot SceneGrammar::slotFor(Frame& f, const std::string& key) {
  switch (f.role) {
    case Role::Document:
      if (key == "objects") return Slot::Objects;
      state_.fail(state_.path.pointer(), "unknown key (expected \"objects\")");
      return Slot::Skip;
    case Role::Object:
      return objects_.slot(key);
    case Role::Component:
      return components_.slot(key);
    case Role::FieldMap:
      // This reader also gets the frame, because it stores the index of the new field there.
      return fields_.slot(f, key);
    case Role::Binding:
      return bindings_.slot(key);
    default:
      return Slot::Skip;  // inside a skipped value
  }
}

// --- values ----------------------------------------------------------------------

bool SceneGrammar::scalar(const Scalar& value) {
  if (recorder_.active()) return recorder_.record(Recorded(Recorded::Type::Scalar, value));
  // Moves the path on before anything is judged, so that a fault in an array names this element
  // and not the one before.
  state_.path.value();
  if (state_.frames.empty()) {
    state_.fail("", kNotADocument);
    return false;
  }
  scalarIn(state_.top(), value);
  return true;
}

void SceneGrammar::scalarIn(Frame& f, const Scalar& value) {
  switch (f.role) {
    case Role::Document:
      // Under any other key the fault was already reported at the key.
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
      components_.scalar(f, value);
      break;
    case Role::FieldMap:
      // After an unknown or repeated field `f.field` still names an earlier one, which this value
      // must not overwrite.
      if (f.slot == Slot::Field) fields_.scalar(f, value);
      break;
    case Role::Numbers:
      numbers_.element(value);
      break;
    case Role::Texts:
      fields_.textElement(f, value);
      break;
    case Role::References:
      fields_.referenceElement(f, value);
      break;
    case Role::Bindings:
      state_.fail(state_.path.pointer(), kNotABinding);
      break;
    case Role::Binding:
      bindings_.scalar(f, value);
      break;
    case Role::Skipped:
      break;
  }
}

// --- containers ------------------------------------------------------------------

bool SceneGrammar::start(bool isArray) {
  // Checked ahead of the recorder, so that a recording cannot outgrow the limit either.
  if (tooDeep()) return false;
  if (recorder_.active()) return recorder_.record(Recorded(startType(isArray)));
  state_.path.value();
  if (state_.frames.empty()) return startDocument(isArray);
  // A refused container still needs a frame and a path level of its own, because its `end` takes
  // one of each away.
  if (!enter(state_.top(), isArray)) state_.skipContainer(isArray);
  return true;
}

bool SceneGrammar::tooDeep() {
  // Recorded levels are not on the path and are added here. With 5 levels on the path and 123 in
  // the recorder, 128 are open and the next one is refused.
  const std::size_t depth = state_.path.depth() + (recorder_.active() ? recorder_.depth() : 0);
  if (depth < kMaxJsonDepth) return false;
  // Steps to the refused container so that the pointer names it. During a recording the path has
  // to stay at the "fields" key.
  if (!recorder_.active()) state_.path.value();
  state_.fail(state_.path.pointer(),
              "nested deeper than " + std::to_string(kMaxJsonDepth) + " arrays and objects");
  return true;
}

bool SceneGrammar::startDocument(bool isArray) {
  if (isArray) {
    state_.fail("", kNotADocument);
    return false;
  }
  state_.frames.push_back(Frame{Role::Document, false});
  state_.path.enter(false);
  return true;
}

// True when a reader has taken the container, false when its content is to be skipped, whether or
// not that was a fault.
bool SceneGrammar::enter(Frame& f, bool isArray) {
  const Frame from = f;  // `f` moves when a frame is pushed
  switch (f.role) {
    case Role::Document:
      if (f.slot != Slot::Objects) return false;
      if (isArray) {
        state_.push(Role::ObjectList, true, from);
        return true;
      }
      state_.fail(state_.path.pointer(), "expected an array of objects");
      return false;
    case Role::ObjectList:
      if (!isArray) {
        objects_.start(from.object);
        return true;
      }
      state_.fail(state_.path.pointer(), "expected an object, found array");
      return false;
    case Role::Object:
      return objects_.container(f, isArray);
    case Role::ComponentList:
      if (!isArray) {
        components_.start(from);
        return true;
      }
      state_.fail(state_.path.pointer(), "expected a component object with a \"kind\"");
      return false;
    case Role::Component:
      return components_.container(f, isArray);
    case Role::FieldMap:
      return f.slot == Slot::Field && fields_.container(f, isArray);
    case Role::Numbers:
      numbers_.containerElement();
      return false;
    case Role::Texts:
      state_.fail(state_.path.pointer(), "expected a text");
      return false;
    case Role::References:
      state_.fail(state_.path.pointer(), "expected an object path or null");
      return false;
    case Role::Bindings:
      if (!isArray) {
        bindings_.begin();
        state_.push(Role::Binding, false, from);
        return true;
      }
      state_.fail(state_.path.pointer(), kNotABinding);
      return false;
    case Role::Binding:
      // A binding has no nested values to read, so even an argument container is skipped; the
      // draft remembers that it was there and `BindingReader::end` refuses it.
      bindings_.container(f, isArray);
      return false;
    case Role::Skipped:
      return false;
  }
  return false;
}

bool SceneGrammar::end() {
  if (recorder_.active()) return recorder_.record(Recorded(Recorded::Type::End));
  // Copied and popped first: the handlers below then find the path at the closed container itself,
  // while the copy still has its keys and indices.
  const Frame f = state_.top();
  state_.frames.pop_back();
  state_.path.leave();
  switch (f.role) {
    case Role::Document:
      if (!seen(f, Slot::Objects)) state_.fail("/objects", "expected an array of objects");
      break;
    case Role::Object:
      if (!seen(f, Slot::Name)) state_.fail(state_.path.pointer(), "missing \"name\"");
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

// --- fields before the kind ------------------------------------------------------

bool SceneGrammar::endComponent(const Frame& f) {
  std::vector<Recorded> early = components_.end();
  if (!early.empty()) {
    // Back inside the component, at its "fields" key.
    state_.frames.push_back(f);
    state_.path.enter(false);
    state_.path.key("fields");
    // Set directly, because `key` would find "fields" among the seen keys of this frame and refuse
    // it as a duplicate.
    state_.top().slot = Slot::Fields;
    if (!replay(std::move(early))) return false;
    state_.frames.pop_back();
    state_.path.leave();
  }
  // Must come after the replay, which relies on the draft still saying that the kind is known;
  // with an empty draft the fields would be recorded again.
  components_.reset();
  return true;
}

// Feeds recorded events back as if the parser sent them now. For {"hp": 5} these are a start, the
// key, the scalar and an end. The events are taken by value because the handlers may move the
// texts out of them.
bool SceneGrammar::replay(std::vector<Recorded> events) {
  for (Recorded& e : events) {
    bool ok = true;
    switch (e.type) {
      case Recorded::Type::Scalar:
        // Attaches the text that `FieldRecorder::record` detached; it lives in the event, which
        // lasts until this method returns.
        if (e.scalar.type == Scalar::Type::String) e.scalar.text = &e.text;
        if (e.scalar.type == Scalar::Type::Number) e.scalar.number.text = e.text;
        ok = scalar(e.scalar);
        break;
      case Recorded::Type::Key:
        ok = key(e.text);
        break;
      case Recorded::Type::StartObject:
        ok = start(false);
        break;
      case Recorded::Type::StartArray:
        ok = start(true);
        break;
      case Recorded::Type::End:
        ok = end();
        break;
    }
    if (!ok) return false;
  }
  return true;
}

}  // namespace tervanel::scene_reading
