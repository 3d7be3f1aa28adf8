// References of the scene file reader: paths to the objects of the same file.

#include "engine/core/scenes/scene_reading.h"

namespace tervanel::scene_reading {

namespace {

using SiblingIndex = std::unordered_map<SiblingKey, int, SiblingHash>;

// The object a path names, through an index of (parent, name) to the first
// such object; -1 when none.
int findPath(const SiblingIndex& siblings, std::string_view path) {
  // Top objects have parent -1, so the walk starts there. For "Body/Arm" it looks up (-1, "Body"),
  // gets that object's index, say 4, then looks up (4, "Arm").
  int current = -1;
  std::size_t start = 0;
  while (true) {
    const std::size_t slash = path.find('/', start);
    // A path ending in '/' leaves start equal to its length, which substr() allows; the last
    // segment is then empty and is looked up like any other name.
    const std::string_view segment = path.substr(
        start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    auto it = siblings.find(SiblingKey{current, segment});
    if (it == siblings.end()) return -1;
    current = it->second;
    if (slash == std::string_view::npos) return current;
    start = slash + 1;
  }
}

// Kinds are compared by address, so both must come from the same registry.
bool hasKind(const AuthoredObject& object, const KindInfo* kind) {
  for (const auto& c : object.components) {
    if (c.kind == kind) return true;
  }
  return false;
}

}  // namespace

// Runs once the whole file is read, since a path may name an object written further down. A fault
// skips just its own reference, so the others are still checked.
void resolveReferences(ParseState& state) {
  if (state.pending.empty()) return;
  SiblingIndex siblings;
  siblings.reserve(state.description.objects.size());
  for (std::size_t i = 0; i < state.description.objects.size(); ++i) {
    const AuthoredObject& o = state.description.objects[i];
    // emplace() keeps the entry already there, so of siblings with the same name the first one
    // wins. The keys view the objects' own names: the objects must not be moved or renamed while
    // the index is in use.
    siblings.emplace(SiblingKey{o.parent, o.name}, static_cast<int>(i));
  }
  for (PendingRef& ref : state.pending) {
    AuthoredField& field =
        state.description.objects[ref.object].components[ref.component].fields[ref.field];
    const int target = findPath(siblings, ref.path);
    if (target < 0) {
      state.fail(ref.pointer, "no object at path \"" + ref.path + "\" in this file");
      continue;
    }
    if (ref.binding >= 0) {
      AuthoredBinding& binding = field.bindings[ref.binding];
      if (!hasKind(state.description.objects[target], binding.kind)) {
        state.fail(ref.pointer,
                   "object \"" + ref.path + "\" has no " + binding.kind->name + " component");
        continue;
      }
      binding.object = target;
      continue;
    }
    // Only component references look for a kind on the target; other plain references accept the
    // object as it is.
    if (field.field->type == FieldType::ComponentRef ||
        field.field->type == FieldType::ComponentRefList) {
      const KindInfo* kind = state.registry.find(field.field->referencedKind);
      if (!kind || !hasKind(state.description.objects[target], kind)) {
        state.fail(ref.pointer, "object \"" + ref.path + "\" has no " +
                                    (kind ? kind->name : std::string("such")) + " component");
        continue;
      }
    }
    // The entry for this slot must already exist in field.objects; here it is only filled in.
    field.objects[static_cast<std::size_t>(ref.slot)] = target;
  }
}

}  // namespace tervanel::scene_reading
