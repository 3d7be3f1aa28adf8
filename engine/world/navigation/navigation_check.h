#pragma once
// The navigation part of `tervanel check`: on a parsed scene, the authored
// boxes and agent settings, that the ground gives a navigation mesh, and that
// every agent stands on it.

#include <string>
#include <vector>

namespace tervanel {

struct SceneDescription;

// One message per fault, "FILE: /objects/3/components/1: what was expected";
// empty when all is well or the scene has no navigation components.
std::vector<std::string> checkNavigation(const SceneDescription& scene);

}  // namespace tervanel
