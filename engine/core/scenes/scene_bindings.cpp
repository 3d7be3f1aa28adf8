// Event bindings of the scene file reader.

#include "engine/core/scenes/scene_reading.h"
#include "engine/core/runtime/quoted_name.h"

namespace tervanel::scene_reading {

// Gathers one event binding of a scene file and checks it once it is complete. The keys may come
// in any order, so `scalar` and `container` only refuse values of the wrong type and put the rest
// into `draft_`. `end` then looks up the operation in the component kind, lets `argument` convert
// the value to the type that operation takes, and appends the binding to the field the frame
// points at. The target stays a path, queued in `state_.pending` under the new binding's index.
Slot BindingReader::slot(const std::string& key) {
  if (key == "target") return Slot::Target;
  if (key == "kind") return Slot::Kind;
  if (key == "operation") return Slot::Operation;
  if (key == "argument") return Slot::Argument;
  if (key == "passValue") return Slot::PassValue;
  state_.fail(state_.path.pointer(),
              "unknown key (expected target, kind, operation, argument or passValue)");
  return Slot::Skip;
}

void BindingReader::scalar(Frame& f, const Scalar& value) {
  switch (f.slot) {
    case Slot::Target:
      if (value.type == Scalar::Type::String) {
        draft_.target = std::move(*value.text);
      } else {
        state_.fail(state_.path.pointer(), "expected an object path");
      }
      break;
    case Slot::Kind:
      // Set before the value is judged: `end` reports a missing kind only if the key never came,
      // so a refused kind gives one fault, not two.
      draft_.hasKind = true;
      if (value.type != Scalar::Type::String) {
        state_.fail(state_.path.pointer(), "expected a component kind");
      } else if (!(draft_.kind = state_.findKind(*value.text))) {
        state_.fail(state_.path.pointer(), "unknown component kind " + quotedName(*value.text));
      }
      break;
    case Slot::Operation:
      if (value.type == Scalar::Type::String) {
        draft_.operation = std::move(*value.text);
      } else {
        state_.fail(state_.path.pointer(), "expected an operation name");
      }
      break;
    case Slot::Argument:
      // The type the argument must have depends on the operation, which may come later, so
      // whatever scalar stands here is kept unjudged.
      draft_.hasArgument = true;
      draft_.argument = value;
      if (value.type == Scalar::Type::String) draft_.argumentText = std::move(*value.text);
      if (value.type == Scalar::Type::Number) draft_.argumentText = value.number.text;
      // The copied scalar still refers to text owned by the caller, which is gone by the time
      // `end` runs. `argumentText` holds the characters from here on.
      draft_.argument.text = nullptr;
      draft_.argument.number.text = {};
      break;
    case Slot::PassValue:
      if (value.type == Scalar::Type::Bool) {
        draft_.passValue = value.boolean;
      } else {
        state_.fail(state_.path.pointer(), "expected true or false");
      }
      break;
    default:
      break;
  }
}

void BindingReader::container(Frame& f, bool) {
  switch (f.slot) {
    case Slot::Argument:
      draft_.hasArgument = true;
      // Nothing of an array or object is kept but this flag. `argument` tests it along with the
      // scalar's type, because `draft_.argument` was never filled.
      draft_.argumentIsContainer = true;
      break;
    case Slot::Target:
      state_.fail(state_.path.pointer(), "expected an object path");
      break;
    case Slot::Kind:
      draft_.hasKind = true;
      state_.fail(state_.path.pointer(), "expected a component kind");
      break;
    case Slot::Operation:
      state_.fail(state_.path.pointer(), "expected an operation name");
      break;
    case Slot::PassValue:
      state_.fail(state_.path.pointer(), "expected true or false");
      break;
    default:
      break;
  }
}

// The argument as `type` takes it; false (and a fault) when it does not fit.
bool BindingReader::argument(ArgType type, const std::string& at, OpArg& out) {
  const Scalar& a = draft_.argument;
  const bool number = !draft_.argumentIsContainer && a.type == Scalar::Type::Number;
  JsonNumber n = a.number;
  // Puts back the text that `scalar` detached, since `isWholeLiteral` needs a float as it was
  // written.
  n.text = draft_.argumentText;
  std::string fault;
  switch (type) {
    case ArgType::Int:
      // An argument of 1e3 is refused here for its exponent, while 99999999999999999999 is a whole
      // literal and gets the range message from `fitsRange` instead.
      if (!number || !n.isWholeLiteral()) {
        state_.fail(at, "expected an integer argument");
      } else if (!fitsRange(n, *fieldNumbers(FieldType::Int), "an integer argument", fault)) {
        state_.fail(at, fault);
      } else {
        out = static_cast<int>(integerOf(n));
        return true;
      }
      return false;
    case ArgType::Float:
      if (!number) {
        state_.fail(at, "expected a number argument");
      } else if (!fitsRange(n, *fieldNumbers(FieldType::Float), "a number argument", fault)) {
        state_.fail(at, fault);
      } else {
        out = static_cast<float>(realOf(n));
        return true;
      }
      return false;
    case ArgType::Text:
      if (draft_.argumentIsContainer || a.type != Scalar::Type::String) {
        state_.fail(at, "expected a text argument");
        return false;
      }
      out = draft_.argumentText;
      return true;
    case ArgType::None:
      break;
  }
  return false;
}

void BindingReader::end(const Frame& f) {
  // The grammar has already left the binding, so the path names the binding itself and the key is
  // added by hand for each fault.
  const std::string at = state_.path.pointer();
  AuthoredBinding binding;
  binding.kind = draft_.kind;
  binding.operation = draft_.operation;
  binding.passValue = draft_.passValue;
  if (draft_.target.empty()) state_.fail(at + "/target", "missing target object path");
  if (!binding.kind) {
    if (!draft_.hasKind) state_.fail(at + "/kind", "missing component kind");
    // Without a kind there is no operation to look up, so the remaining checks are dropped.
    return;
  }
  const OperationInfo* op = binding.kind->findOperation(binding.operation);
  if (!op) {
    state_.fail(at + "/operation",
                "unknown operation " + quotedName(binding.operation) + " of " + binding.kind->name);
    return;
  }
  const std::string argAt = at + "/argument";
  if (op->argType == ArgType::None) {
    if (draft_.hasArgument) state_.fail(argAt, binding.operation + " takes no argument");
    if (binding.passValue) state_.fail(at + "/passValue", binding.operation + " takes no argument");
  } else if (draft_.hasArgument) {
    // The result can be ignored: on false the fault is already reported.
    argument(op->argType, argAt, binding.argument);
  } else if (!binding.passValue) {
    state_.fail(argAt, std::string("expected ") + argTypeName(op->argType) + " argument");
  }
  AuthoredField& out = state_.fieldOf(f);
  out.bindings.push_back(std::move(binding));
  if (!draft_.target.empty()) {
    state_.pending.push_back({f.object, f.component, f.field,
                              static_cast<int>(out.bindings.size()) - 1, 0,
                              std::move(draft_.target), at + "/target"});
  }
}

}  // namespace tervanel::scene_reading
