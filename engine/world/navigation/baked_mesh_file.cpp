/*
 * Names and reads the mesh file kept beside a scene file, and collects the geometry for such a
 * mesh by activating the scene in a throwaway runtime. Reading uses one descriptor from the checks
 * of kind and size to the copy, so the checks apply to the very file that is read.
 */
#include "engine/world/navigation/baked_mesh_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/core/runtime/runtime.h"
#include "engine/core/scenes/scene_file.h"
#include "engine/core/store/memory_stores.h"
#include "engine/device/services/stand_ins.h"
#include "engine/world/navigation/navigation_system.h"

namespace tervanel {

std::filesystem::path bakedMeshFile(const std::filesystem::path& sceneFile) {
  // Only the last extension changes: dock.v2.json gives dock.v2.navmesh.
  std::filesystem::path file = sceneFile;
  file.replace_extension(".navmesh");
  return file;
}

BakedFileRead readBakedMeshFile(const std::filesystem::path& file,
                                std::vector<unsigned char>& bytes, std::string& why) {
  bytes.clear();
  // Not blocking: a named pipe is refused below instead of waiting for a writer.
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    why = std::strerror(errno);
    return errno == ENOENT ? BakedFileRead::Missing : BakedFileRead::Unreadable;
  }
  struct stat status {};
  bool ok = ::fstat(fd, &status) == 0;
  if (ok && !S_ISREG(status.st_mode)) {
    ::close(fd);
    why = S_ISDIR(status.st_mode) ? std::strerror(EISDIR) : "not a regular file";
    return BakedFileRead::Unreadable;
  }
  // Checked before the resize, so an oversized file costs no allocation. A file of exactly
  // 67108864 bytes still passes.
  if (ok && static_cast<std::uint64_t>(status.st_size) > kMaxBakedMeshBytes) {
    ::close(fd);
    why = std::to_string(status.st_size) + " bytes, more than a baked mesh may hold (" +
          std::to_string(kMaxBakedMeshBytes) + ")";
    return BakedFileRead::Unreadable;
  }
  if (ok) bytes.resize(static_cast<std::size_t>(status.st_size));
  std::size_t done = 0;
  // One read may return fewer bytes than asked, so done advances until the buffer is full. An
  // empty file skips the loop and counts as Read.
  while (ok && done < bytes.size()) {
    const ssize_t got = ::read(fd, bytes.data() + done, bytes.size() - done);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      ok = false;
      if (got == 0) errno = EIO;  // shorter than it said: changed while read
      break;
    }
    done += static_cast<std::size_t>(got);
  }
  // Taken before close, which may change errno.
  if (!ok) why = std::strerror(errno);
  ::close(fd);
  if (!ok) bytes.clear();
  return ok ? BakedFileRead::Read : BakedFileRead::Unreadable;
}

std::optional<NavGeometry> sceneNavGeometry(const Registry& registry, const ContentLibrary& content,
                                            const SceneDescription& scene) {
  // Declared before the runtime that uses them, so they are destroyed after it.
  MemoryStores stores;
  StandIns standIns;
  Runtime runtime(registry, content,
                  standIns.fill(RuntimeServices{&stores.plain(), &stores.secure()}));
  standIns.attach(runtime);
  NavigationSystem& navigation = NavigationSystem::of(runtime);
  // Must precede activateScene, so that the setting is in place when the scene activates.
  navigation.setMeshOnActivation(false);
  runtime.activateScene(std::filesystem::path(scene.origin).stem().string(), scene);
  if (!navigation.hasNavigation()) return std::nullopt;
  return navigation.geometry();
}

}  // namespace tervanel
