#pragma once
// The scene file's grammar: each parse event goes to the reader of the
// container it comes in (the document, an object, a component, a field, a
// binding), which knows that container's keys and values. Fields written
// before their component's kind are recorded and read again once it is
// known. Included only by the scene file reader's units.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/scenes/scene_reading.h"

namespace tervanel::scene_reading {

class SceneGrammar {
 public:
  SceneGrammar(std::string_view origin, const Registry& registry, std::vector<std::string>& errors)
      : state_(origin, registry, errors) {}

  // Each returns false when the parse must stop.
  bool key(std::string& key);
  bool scalar(const Scalar& value);
  bool start(bool isArray);
  bool end();

  ParseState& state() { return state_; }

 private:
  Slot slotFor(Frame& f, const std::string& key);
  void scalarIn(Frame& f, const Scalar& value);
  bool tooDeep();
  bool startDocument(bool isArray);
  // True when the container is read as part of the one it comes in.
  bool enter(Frame& f, bool isArray);
  bool endComponent(const Frame& f);
  // Reads recorded events again, as the parser sent them.
  bool replay(std::vector<Recorded> events);

  ParseState state_;
  FieldRecorder recorder_;
  NumberReader numbers_{state_};
  BindingReader bindings_{state_};
  FieldReader fields_{state_, numbers_};
  ObjectReader objects_{state_, numbers_};
  ComponentReader components_{state_, recorder_};
};

}  // namespace tervanel::scene_reading
