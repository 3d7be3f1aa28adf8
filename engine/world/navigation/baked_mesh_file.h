#pragma once
// A scene's baked navigation mesh on disk (NAME.navmesh beside NAME.json),
// and the geometry a scene gives its mesh when it activates.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/world/navigation/nav_mesh.h"

namespace tervanel {

class ContentLibrary;
class Registry;
struct SceneDescription;

// NAME.navmesh in the folder of the scene file NAME.json.
std::filesystem::path bakedMeshFile(const std::filesystem::path& sceneFile);

// Far more than any mesh can be (one tile of at most 65535 vertices; the
// largest level's is 44 KB): a larger file is refused unread.
inline constexpr std::uint64_t kMaxBakedMeshBytes = 64ull << 20;

enum class BakedFileRead { Read, Missing, Unreadable };
// The whole file into `bytes`; `why` holds the system's reason when it is
// missing or cannot be read.
BakedFileRead readBakedMeshFile(const std::filesystem::path& file,
                                std::vector<unsigned char>& bytes, std::string& why);

// The geometry the scene's mesh is made from when the scene activates on its
// own in a fresh headless runtime (stores in memory, the stand-in services):
// what the game's navigation collects as the scene loads. Nothing when the
// scene has no navigation component.
std::optional<NavGeometry> sceneNavGeometry(const Registry& registry, const ContentLibrary& content,
                                            const SceneDescription& scene);

}  // namespace tervanel
