#pragma once
// Log lines that a component writes once: a reference left empty is named the
// first time a step needs it, not at every call.

#include <string>
#include <string_view>
#include <vector>

namespace tervanel {

class World;

class OnceLog {
 public:
  void debug(World& world, std::string_view line);
  void error(World& world, std::string_view line);

 private:
  bool firstTime(std::string_view line);

  std::vector<std::string> written_;
};

}  // namespace tervanel
