#pragma once
// The argument an operation is called with from authored bindings, schedules
// and scenarios: none, one int, one float or one text.

#include <string>
#include <variant>

namespace tervanel {

using OpArg = std::variant<std::monostate, int, float, std::string>;

enum class ArgType { None, Int, Float, Text };

inline ArgType argTypeOf(const OpArg& arg) {
  return static_cast<ArgType>(arg.index());
}

// "no argument", "an integer", "a number" or "a text", for messages.
inline const char* argTypeName(ArgType type) {
  switch (type) {
    case ArgType::None:
      return "no argument";
    case ArgType::Int:
      return "an integer";
    case ArgType::Float:
      return "a number";
    case ArgType::Text:
      return "a text";
  }
  return "an argument";
}

}  // namespace tervanel
