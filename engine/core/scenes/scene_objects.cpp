// Objects of the scene file reader: their keys' values and containers.

#include "engine/core/scenes/content.h"
#include "engine/core/scenes/scene_reading.h"

namespace tervanel::scene_reading {

namespace {

constexpr const char* kObjectKeys =
    "unknown key (expected name, tag, model, layer, active, keepAcrossScenes, position, "
    "rotation, scale, components or children)";

constexpr const char* kModelName =
    "expected a model's name: the stem of a file of models/ (letters, digits, _ and -)";

}  // namespace

// The new object goes to the end of description.objects, so a parent, begun before its children,
// has the smaller index. The frame keeps an index rather than a pointer because the vector may
// move its elements when a child is added. The path is entered together with the frame, which
// keeps the pointers in fault messages in step with the nesting.
void ObjectReader::start(int parent) {
  const int index = static_cast<int>(state_.description.objects.size());
  state_.description.objects.emplace_back();
  state_.description.objects.back().parent = parent;
  Frame f{Role::Object, false};
  f.object = index;
  state_.frames.push_back(f);
  state_.path.enter(false);
}

Slot ObjectReader::slot(const std::string& key) {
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
  // The unknown key is reported here once; with its slot set to Skip, scalar() and container() add
  // no second fault for its value. Matching is exact, so "Name" ends up here too.
  state_.fail(state_.path.pointer(), kObjectKeys);
  return Slot::Skip;
}

// A faulty value is reported and leaves the object's member as it was, so reading can go on and
// find further faults. Accepted texts are moved out of the parser's string, which must not be
// relied on afterwards.
void ObjectReader::scalar(Frame& f, const Scalar& value) {
  AuthoredObject& object = state_.objectOf(f);
  switch (f.slot) {
    case Slot::Name:
      if (value.type != Scalar::Type::String || value.text->empty()) {
        state_.fail(state_.path.pointer(), "expected a non-empty text");
      } else if (value.text->find('/') != std::string::npos) {
        // findPath() splits paths at '/', so an object named "a/b" could not be reached: its path
        // would look for "b" under "a".
        state_.fail(state_.path.pointer(), "an object name cannot contain '/'");
      } else {
        object.name = std::move(*value.text);
      }
      break;
    case Slot::Tag:
      if (value.type == Scalar::Type::String) {
        object.tag = std::move(*value.text);
      } else {
        state_.fail(state_.path.pointer(), "expected a text");
      }
      break;
    case Slot::Model:
      // A file stem of content/models/: a plain name never reaches outside it.
      if (value.type == Scalar::Type::String && ContentLibrary::isValidName(*value.text)) {
        object.model = std::move(*value.text);
      } else {
        state_.fail(state_.path.pointer(), kModelName);
      }
      break;
    case Slot::Layer: {
      constexpr FieldNumbers layers{true, 0, kLayerCount - 1, "a layer"};
      std::string fault;
      if (value.type != Scalar::Type::Number) {
        state_.fail(state_.path.pointer(), "expected an integer");
      } else if (!fitsRange(value.number, layers, fault)) {
        state_.fail(state_.path.pointer(), fault);
      } else {
        // Narrowed to int only after fitsRange() has accepted the value; the cast alone would let
        // a huge number wrap into some other layer.
        object.layer = static_cast<int>(integerOf(value.number));
      }
      break;
    }
    case Slot::Active:
    case Slot::KeepAcrossScenes:
      if (value.type != Scalar::Type::Bool) {
        state_.fail(state_.path.pointer(), "expected true or false");
      } else if (f.slot == Slot::Active) {
        object.active = value.boolean;
      } else {
        object.keepAcrossScenes = value.boolean;
      }
      break;
    // These slots take arrays, which arrive through container(), so a scalar is a fault whatever
    // its type.
    case Slot::Position:
    case Slot::Rotation:
    case Slot::Scale:
      state_.fail(state_.path.pointer(), "expected an array of 3 numbers");
      break;
    case Slot::Components:
      state_.fail(state_.path.pointer(), "expected an array of components");
      break;
    case Slot::Children:
      state_.fail(state_.path.pointer(), "expected an array of objects");
      break;
    default:
      break;
  }
}

bool ObjectReader::container(Frame& f, bool isArray) {
  // A copy, because f may itself live in state_.frames, and pushing a frame can move that vector's
  // elements.
  const Frame from = f;
  switch (f.slot) {
    case Slot::Position:
    case Slot::Rotation:
    case Slot::Scale:
      if (!isArray) break;
      numbers_.start(f.slot == Slot::Position   ? NumberTarget::Position
                     : f.slot == Slot::Rotation ? NumberTarget::Rotation
                                                : NumberTarget::Scale,
                     3, *fieldNumbers(FieldType::Vec3), from);
      return true;
    case Slot::Components:
      if (!isArray) break;
      state_.push(Role::ComponentList, true, from);
      return true;
    case Slot::Children:
      if (!isArray) break;
      state_.push(Role::ObjectList, true, from);
      return true;
    default:
      break;
  }
  Scalar container;  // report as for a scalar of the wrong type
  switch (f.slot) {
    case Slot::Name:
      state_.fail(state_.path.pointer(), "expected a non-empty text");
      break;
    case Slot::Tag:
      state_.fail(state_.path.pointer(), "expected a text");
      break;
    case Slot::Model:
      state_.fail(state_.path.pointer(), kModelName);
      break;
    case Slot::Layer:
      state_.fail(state_.path.pointer(), "expected an integer");
      break;
    case Slot::Active:
    case Slot::KeepAcrossScenes:
      state_.fail(state_.path.pointer(), "expected true or false");
      break;
    default:
      // The transform and list slots get here when given an object instead of an array; scalar()
      // then reports the array they expect. For Skip it reports nothing.
      scalar(f, container);
      break;
  }
  // No frame was pushed on this way out, so the container's contents are still the caller's to
  // deal with.
  return false;
}

}  // namespace tervanel::scene_reading
