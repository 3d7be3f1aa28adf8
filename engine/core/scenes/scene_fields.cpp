// Fields and vectors of the scene file reader.

#include "engine/core/scenes/scene_reading.h"
#include "engine/core/runtime/quoted_name.h"

namespace tervanel::scene_reading {

// Checks the field values of a component against the types its kind declares and stores them.
// `slot` runs at each key, needs the kind to be known, and adds an empty field whose index it
// leaves in the frame; the value handlers then write through that index. Number arrays pass
// through the single draft of `NumberReader`: `start`, one call per element, then `end`, which
// stores the vector. Object paths are not resolved here: each leaves -1 in `objects` and an entry
// in `state_.pending`.
Slot FieldReader::slot(Frame& f, const std::string& name) {
  AuthoredComponent& component = state_.componentOf(f);
  const FieldInfo* field = component.kind->findField(name);
  if (!field) {
    state_.fail(state_.path.pointer(),
                "unknown field " + quotedName(name) + " of " + component.kind->name);
    return Slot::Skip;
  }
  // The grammar's own duplicate check leaves fields out, since they all share `Slot::Field`, so
  // repeats are found by comparing with the fields already added.
  for (const AuthoredField& set : component.fields) {
    if (set.field == field) {
      state_.fail(state_.path.pointer(), "duplicate key " + quotedName(name));
      return Slot::Skip;
    }
  }
  f.field = static_cast<int>(component.fields.size());
  // Added before its value is read, so a field whose value is refused still counts when the same
  // key comes again.
  component.fields.push_back(AuthoredField{field, {}, {}, {}});
  return Slot::Field;
}

void FieldReader::scalar(Frame& f, const Scalar& value) {
  AuthoredField& out = state_.fieldOf(f);
  const FieldType type = out.field->type;
  auto wrong = [&] {
    state_.fail(state_.path.pointer(),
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
      // The range has to be checked before the casts below, because converting a double that does
      // not fit the target type is undefined.
      if (!fitsRange(value.number, *fieldNumbers(type), fault)) {
        state_.fail(state_.path.pointer(), fault);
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
        // Null is a valid reference to nothing: it keeps -1 and queues no path.
        out.objects.push_back(-1);
      } else if (value.type == Scalar::Type::String) {
        out.objects.push_back(-1);
        // The -1 stands where `BindingReader::end` puts a binding's index, as this reference
        // belongs to the field itself; the 0 is its place in `objects`.
        state_.pending.push_back(
            {f.object, f.component, f.field, -1, 0, std::move(*value.text), state_.path.pointer()});
      } else {
        wrong();
      }
      break;
    default:
      wrong();
      break;
  }
}

// True means a frame was pushed for the array's elements. On false the fault is reported and the
// caller skips the container.
bool FieldReader::container(Frame& f, bool isArray) {
  AuthoredField& out = state_.fieldOf(f);
  const FieldType type = out.field->type;
  const Frame from = f;
  if (isArray) {
    switch (type) {
      case FieldType::Vec2:
        numbers_.start(NumberTarget::Field, 2, *fieldNumbers(type), from);
        return true;
      case FieldType::Vec3:
        numbers_.start(NumberTarget::Field, 3, *fieldNumbers(type), from);
        return true;
      case FieldType::Color:
        numbers_.start(NumberTarget::Field, 4, *fieldNumbers(type), from);
        return true;
      case FieldType::TextList:
        // The list is created before any element arrives: `textElement` fetches it with
        // `std::get`, which throws if the variant holds another type, and an empty array still has
        // to give an empty list.
        out.value.emplace<std::vector<std::string>>();
        state_.push(Role::Texts, true, from);
        return true;
      case FieldType::ObjectList:
      case FieldType::ComponentRefList:
        state_.push(Role::References, true, from);
        return true;
      case FieldType::Event:
        state_.push(Role::Bindings, true, from);
        return true;
      default:
        break;
    }
  }
  state_.fail(state_.path.pointer(), std::string("expected ") + fieldTypeName(type) + ", found " +
                                         (isArray ? "array" : "object"));
  return false;
}

void FieldReader::textElement(Frame& f, const Scalar& value) {
  if (value.type != Scalar::Type::String) {
    state_.fail(state_.path.pointer(), "expected a text");
    return;
  }
  std::get<std::vector<std::string>>(state_.fieldOf(f).value).push_back(std::move(*value.text));
}

void FieldReader::referenceElement(Frame& f, const Scalar& value) {
  AuthoredField& out = state_.fieldOf(f);
  const int slot = static_cast<int>(out.objects.size());
  // Null and refused scalars take a place too, so positions match the file. For ["a", null, "b"]
  // `objects` is -1, -1, -1 and the queued paths carry places 0 and 2.
  out.objects.push_back(-1);
  if (value.type == Scalar::Type::String) {
    state_.pending.push_back(
        {f.object, f.component, f.field, -1, slot, std::move(*value.text), state_.path.pointer()});
  } else if (value.type != Scalar::Type::Null) {
    state_.fail(state_.path.pointer(), "expected an object path or null");
  }
}

// --- vectors -----------------------------------------------------------------------

void NumberReader::start(NumberTarget target, int expected, FieldNumbers range, const Frame& from) {
  // One draft is enough because number arrays cannot nest; `containerElement` refuses anything
  // inside them.
  draft_ = NumberDraft{};
  draft_.target = target;
  draft_.expected = expected;
  draft_.range = range;
  state_.push(Role::Numbers, true, from);
}

void NumberReader::element(const Scalar& value) {
  // Counts past the expected length as well. With 3 expected and 5 given, the last two are not
  // stored, and `end` sees 5 and reports the length.
  const int at = draft_.count++;
  std::string fault;
  if (value.type != Scalar::Type::Number) {
    draft_.faulty = true;
    state_.fail(state_.path.pointer(), "expected a number");
  } else if (!fitsRange(value.number, draft_.range, fault)) {
    draft_.faulty = true;
    state_.fail(state_.path.pointer(), fault);
  } else if (at < draft_.expected) {
    draft_.values[at] = static_cast<float>(realOf(value.number));
  }
}

void NumberReader::containerElement() {
  // The refused container counts as an element, so [1, [2], 3] gives one fault for the element and
  // none for the length.
  ++draft_.count;
  draft_.faulty = true;
  state_.fail(state_.path.pointer(), "expected a number");
}

void NumberReader::end(const Frame& f) {
  if (draft_.count != draft_.expected) {
    state_.fail(state_.path.pointer(),
                "expected an array of " + std::to_string(draft_.expected) + " numbers");
    return;
  }
  // The elements at fault were reported one by one, so the target just keeps its former value.
  if (draft_.faulty) return;
  const float* v = draft_.values;
  switch (draft_.target) {
    case NumberTarget::Position:
      state_.objectOf(f).transform.position = glm::vec3(v[0], v[1], v[2]);
      break;
    case NumberTarget::Rotation:
      // The file gives Euler angles in degrees, while the quaternion constructor takes radians:
      // [0, 90, 0] becomes a turn of about 1.571 around y.
      state_.objectOf(f).transform.rotation = glm::quat(glm::radians(glm::vec3(v[0], v[1], v[2])));
      break;
    case NumberTarget::Scale:
      state_.objectOf(f).transform.scale = glm::vec3(v[0], v[1], v[2]);
      break;
    case NumberTarget::Field: {
      AuthoredField& out = state_.fieldOf(f);
      // The length alone tells the vector types apart, as `FieldReader::container` asks for 2, 3
      // or 4 numbers.
      if (draft_.expected == 2) {
        out.value.emplace<glm::vec2>(v[0], v[1]);
      } else if (draft_.expected == 3) {
        out.value.emplace<glm::vec3>(v[0], v[1], v[2]);
      } else {
        out.value.emplace<glm::vec4>(v[0], v[1], v[2], v[3]);
      }
      break;
    }
  }
}

}  // namespace tervanel::scene_reading
