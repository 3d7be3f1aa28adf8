#pragma once
// `tervanel bake`: each scene's navigation mesh built once and written beside
// the scene (scenes/NAME.navmesh), so that loading the scene reads it instead
// of building it; and the check that the files are what a bake writes now.

#include <filesystem>
#include <string>
#include <vector>

namespace tervanel {

class Registry;
struct SceneDescription;

struct BakeReport {
  int scenes = 0;     // scene files looked at
  int meshes = 0;     // scenes with navigation, each with a mesh
  int written = 0;    // files written
  int unchanged = 0;  // files that already held those bytes
  int removed = 0;    // meshes of scenes that no longer have navigation
  // Each names the file and what is wrong.
  std::vector<std::string> faults;
  // What was done, a line a file written or removed.
  std::vector<std::string> lines;
};

// Bakes every scene of `root`/scenes. A file is written only when its bytes
// change, through a temporary file renamed into place; a mesh beside a scene
// without navigation is removed. With `checkOnly` nothing is written: a file
// that would change is a fault.
BakeReport bakeContent(const Registry& registry, const std::filesystem::path& root, bool checkOnly);

// The scene's baked mesh against the scene as it stands, for `tervanel
// check`: a fault when it is missing, stale or damaged, or lies beside a
// scene without navigation.
void checkBakedMesh(const std::filesystem::path& sceneFile, const SceneDescription& scene,
                    const Registry& registry, const std::filesystem::path& root,
                    std::vector<std::string>& faults);

}  // namespace tervanel
