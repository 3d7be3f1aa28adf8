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

}  // namespace tervanel
