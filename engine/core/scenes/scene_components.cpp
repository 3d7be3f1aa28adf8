// Components of the scene file reader: their keys, and the fields written
// before the kind, recorded until the kind is known.

#include "engine/core/runtime/quoted_name.h"
#include "engine/core/scenes/scene_reading.h"

namespace tervanel::scene_reading {

// --- recording -------------------------------------------------------------------

bool FieldRecorder::begin(Recorded first) {
  // Starts a recording with its first event. A lone scalar leaves the depth at 0 and ends the
  // recording at once; a container keeps it active until its matching end.
  active_ = true;
  depth_ = 0;
  return record(std::move(first));
}

bool FieldRecorder::record(Recorded event) {
  const Recorded::Type type = event.type;
  if (type == Recorded::Type::StartObject || type == Recorded::Type::StartArray) {
    ++depth_;
  } else if (type == Recorded::Type::End) {
    --depth_;
  }
  // The parser's texts live only during its call: keep copies.
  if (event.type == Recorded::Type::Scalar) {
    if (event.scalar.text) event.text = std::move(*event.scalar.text);
    if (event.scalar.type == Scalar::Type::Number) event.text = event.scalar.number.text;
    // The stored event must not point at the caller's text. `SceneGrammar::replay` attaches the
    // scalar to `event.text` again.
    event.scalar.text = nullptr;
    event.scalar.number.text = {};
  }
  events_.push_back(std::move(event));
  // For {"hp": 5} the depth goes to 1 at the start, stays there for the key and the 5, and returns
  // to 0 at the end, which stops the recording.
  if (depth_ == 0 && type != Recorded::Type::Key) active_ = false;
  return true;
}

std::vector<Recorded> FieldRecorder::take() {
  std::vector<Recorded> events = std::move(events_);
  // A moved-from vector has no specified content, so it is emptied for the next recording.
  events_.clear();
  return events;
}

void FieldRecorder::clear() {
  events_.clear();
}

// --- the component ---------------------------------------------------------------

void ComponentReader::start(const Frame& from) {
  AuthoredObject& object = state_.objectOf(from);
  Frame f{Role::Component, false};
  f.object = from.object;
  // The index is taken before the component is added, so it names the new one. Frames hold indices
  // because references into these vectors break when they grow.
  f.component = static_cast<int>(object.components.size());
  object.components.emplace_back();
  // One draft serves one component after another; a kind state left over would decide how this
  // one's fields are read.
  reset();
  state_.frames.push_back(f);
  state_.path.enter(false);
}

Slot ComponentReader::slot(const std::string& key) {
  if (key == "kind") return Slot::Kind;
  if (key == "enabled") return Slot::Enabled;
  if (key == "fields") return Slot::Fields;
  state_.fail(state_.path.pointer(), "unknown key (expected kind, enabled or fields)");
  return Slot::Skip;
}

void ComponentReader::scalar(Frame& f, const Scalar& value) {
  AuthoredComponent& component = state_.componentOf(f);
  switch (f.slot) {
    case Slot::Kind:
      if (value.type != Scalar::Type::String) {
        state_.fail(state_.path.pointer(), "expected the component kind as text");
        // Faulty differs from Unread: the fields are then skipped without further faults, and
        // `end` does not report the kind a second time.
        draft_.kindState = ComponentDraft::KindState::Faulty;
      } else if (!(component.kind = state_.findKind(*value.text))) {
        state_.fail(state_.path.pointer(), "unknown component kind " + quotedName(*value.text));
        draft_.kindState = ComponentDraft::KindState::Faulty;
      } else {
        draft_.kindState = ComponentDraft::KindState::Known;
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
      if (draft_.kindState == ComponentDraft::KindState::Unread) {
        // Even a wrong value is only recorded while the kind is open. If a known kind follows, the
        // replay comes back here and reports it below.
        recorder_.begin(Recorded(Recorded::Type::Scalar, value));
      } else if (draft_.kindState == ComponentDraft::KindState::Known) {
        state_.fail(state_.path.pointer(), "expected an object of field values");
      }
      break;
    default:
      break;
  }
}

bool ComponentReader::container(Frame& f, bool isArray) {
  const bool known = draft_.kindState == ComponentDraft::KindState::Known;
  switch (f.slot) {
    case Slot::Fields:
      if (draft_.kindState == ComponentDraft::KindState::Unread) {
        // True tells the grammar that the container is taken. No frame is pushed and the path
        // stays at the "fields" key, because the following events go to the recorder.
        return recorder_.begin(
            Recorded(isArray ? Recorded::Type::StartArray : Recorded::Type::StartObject));
      }
      if (known && !isArray) {
        // A copy, because `f` refers into the frame stack, which may move when `push` grows it.
        const Frame from = f;
        state_.push(Role::FieldMap, false, from);
        return true;
      }
      if (known) state_.fail(state_.path.pointer(), "expected an object of field values");
      break;
    case Slot::Kind:
      state_.fail(state_.path.pointer(), "expected the component kind as text");
      draft_.kindState = ComponentDraft::KindState::Faulty;
      break;
    case Slot::Enabled:
      state_.fail(state_.path.pointer(), "expected true or false");
      break;
    default:
      break;
  }
  return false;
}

// Hands back the recorded fields only if the kind turned out to be known; otherwise they are
// dropped, as there is no field table to check them against. With "kind" before "fields" nothing
// was recorded and the result is empty.
std::vector<Recorded> ComponentReader::end() {
  switch (draft_.kindState) {
    case ComponentDraft::KindState::Unread:
      state_.fail(state_.path.pointer() + "/kind", "expected the component kind as text");
      break;
    case ComponentDraft::KindState::Faulty:
      break;
    case ComponentDraft::KindState::Known:
      return recorder_.take();
  }
  return {};
}

void ComponentReader::reset() {
  draft_ = ComponentDraft{};
  recorder_.clear();
}

}  // namespace tervanel::scene_reading
