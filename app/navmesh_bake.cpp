/*
 * Bakes the navigation mesh of each scene in the content's scenes folder, or only compares it with
 * the file on disk. bakeContent() lists the scenes and gives them one by one to bakeScene(), which
 * parses the scene, derives its geometry, bakes it and then keeps, removes or replaces the mesh
 * file. All of them add to one report, and a fault in one scene does not stop the next.
 * checkBakedMesh() tests the file of an already parsed scene without baking, by loading it against
 * a hash of the geometry.
 */
#include "app/navmesh_bake.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <system_error>

#include "app/text_file.h"
#include "engine/core/runtime/quoted_name.h"
#include "engine/core/scenes/content.h"
#include "engine/core/scenes/scene_file.h"
#include "engine/world/navigation/baked_mesh_file.h"
#include "engine/world/navigation/nav_mesh.h"

namespace tervanel {

namespace {

constexpr const char* kBakeAgain = "tervanel bake writes it again";

// Reads errno when called, so it has to be called before another system call, such as close() or
// unlink(), can change the value.
std::string errnoText() {
  return std::system_category().message(errno);
}

// write() may take fewer bytes than it was given, so the loop goes on with the rest: if 4096 of
// 10000 bytes are taken, 5904 remain. An interrupted call is repeated; a result of 0 ends the
// loop, which would otherwise turn without progress.
bool writeAll(int fd, const unsigned char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t done = ::write(fd, data, size);
    if (done < 0 && errno == EINTR) continue;
    if (done <= 0) return false;
    data += done;
    size -= static_cast<std::size_t>(done);
  }
  return true;
}

// Writes `bytes` to a temporary file beside `file`, puts it on disk and
// renames it into place: a reader sees the old file or the new one, whole.
// Empty, or why it failed.
std::string writeAtomically(const std::filesystem::path& file,
                            const std::vector<unsigned char>& bytes) {
  std::filesystem::path partial = file;
  // The temporary file is in the same folder because rename() cannot move a file across file
  // systems. The process id keeps two bakes running at once from sharing a name.
  partial += ".partial-" + std::to_string(::getpid());
  ::unlink(partial.c_str());
  // O_EXCL makes this fail rather than write into a file or link that has appeared under the name
  // since the unlink above.
  const int fd = ::open(partial.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return "cannot create " + partial.string() + ": " + errnoText();
  // The bytes must be on disk before the rename, or a crash could leave the final name on a file
  // that is not complete.
  bool ok = writeAll(fd, bytes.data(), bytes.size()) && ::fsync(fd) == 0;
  std::string why = ok ? std::string() : errnoText();
  // The descriptor is closed in every case, but an error from close() counts only when nothing
  // failed before, so `why` keeps the first cause.
  if (::close(fd) != 0 && ok) {
    ok = false;
    why = errnoText();
  }
  if (ok && ::rename(partial.c_str(), file.c_str()) != 0) {
    ok = false;
    why = errnoText();
  }
  if (!ok) {
    ::unlink(partial.c_str());
    return "cannot write " + file.string() + ": " + why;
  }
  // The rename itself reaches the disk with the folder.
  const int folder = ::open(file.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // The new file is already in place, so a folder that cannot be opened does not turn the write
  // into a failure.
  if (folder >= 0) {
    ::fsync(folder);
    ::close(folder);
  }
  return {};
}

// Lists the .json files whose stem is a valid content name, sorted so that the order of the report
// does not depend on the directory. A missing folder gives an empty list and no fault; another
// error adds a fault, and the files found up to then are still returned.
std::vector<std::filesystem::path> sceneFiles(const std::filesystem::path& folder,
                                              std::vector<std::string>& faults) {
  std::vector<std::filesystem::path> files;
  std::error_code ec;
  std::filesystem::directory_iterator entry(folder, ec);
  for (; !ec && entry != std::filesystem::directory_iterator(); entry.increment(ec)) {
    const std::filesystem::path& path = entry->path();
    if (path.extension() == ".json" && ContentLibrary::isValidName(path.stem().string())) {
      files.push_back(path);
    }
  }
  if (ec && ec != std::errc::no_such_file_or_directory) {
    faults.push_back(printablePath(folder.string()) + ": cannot be listed: " + ec.message());
  }
  std::sort(files.begin(), files.end());
  return files;
}

// Looks at the name itself without following a link, so a link to nothing still counts as there
// and bakeScene() removes it.
bool isThere(const std::filesystem::path& file) {
  std::error_code ec;
  return std::filesystem::symlink_status(file, ec).type() != std::filesystem::file_type::not_found;
}

// One scene: its mesh baked and compared with the file beside it.
void bakeScene(const std::filesystem::path& file, const Registry& registry,
               const ContentLibrary& content, bool checkOnly, BakeReport& report) {
  const std::string origin = printablePath(file.string());
  std::string text;
  std::string why;
  if (!readTextFile(file, text, &why)) {
    report.faults.push_back(origin + ": cannot be read: " + why);
    return;
  }
  std::vector<std::string> errors;
  const std::optional<SceneDescription> scene =
      parseSceneFile(file.string(), text, registry, errors);
  if (!scene) {
    report.faults.push_back(origin + ": not baked: the scene is faulty (tervanel check says why)");
    return;
  }
  const std::filesystem::path meshFile = bakedMeshFile(file);
  const std::string meshName = printablePath(meshFile.string());
  const std::optional<NavGeometry> geometry = sceneNavGeometry(registry, content, *scene);
  // A scene without navigation should have no mesh file. One that is left over is a fault when
  // only checking, and is removed otherwise.
  if (!geometry) {
    if (!isThere(meshFile)) return;
    if (checkOnly) {
      report.faults.push_back(meshName + ": the scene has no navigation; tervanel bake removes it");
      return;
    }
    std::error_code ec;
    std::filesystem::remove(meshFile, ec);
    if (ec) {
      report.faults.push_back(meshName + ": cannot be removed: " + ec.message());
      return;
    }
    ++report.removed;
    report.lines.push_back("removed " + meshName + ": the scene has no navigation");
    return;
  }
  // Counted before the bake, so scenes whose bake or write fails are included in this number.
  ++report.meshes;
  const NavMeshBake bake = bakeNavMesh(*geometry);
  if (bake.bytes.empty()) {
    report.faults.push_back(origin + ": navigation: " + bake.error + "; no mesh baked");
    return;
  }
  std::vector<unsigned char> old;
  const BakedFileRead read = readBakedMeshFile(meshFile, old, why);
  // Compares whole files byte for byte, which relies on the same geometry giving the same bytes on
  // each bake. A file that is missing, unreadable or different goes on to be reported or
  // rewritten.
  if (read == BakedFileRead::Read && old == bake.bytes) {
    ++report.unchanged;
    return;
  }
  if (checkOnly) {
    report.faults.push_back(
        meshName + ": " +
        (read == BakedFileRead::Missing
             ? std::string("missing; tervanel bake writes it")
             : std::string("not what a bake of the scene writes now; ") + kBakeAgain));
    return;
  }
  if (std::string failure = writeAtomically(meshFile, bake.bytes); !failure.empty()) {
    report.faults.push_back(failure);
    return;
  }
  ++report.written;
  report.lines.push_back("wrote " + meshName + " (" + std::to_string(bake.bytes.size()) +
                         " bytes)");
}

}  // namespace

BakeReport bakeContent(const Registry& registry, const std::filesystem::path& root,
                       bool checkOnly) {
  BakeReport report;
  const ContentLibrary content(root);
  for (const std::filesystem::path& file : sceneFiles(root / "scenes", report.faults)) {
    ++report.scenes;
    bakeScene(file, registry, content, checkOnly, report);
  }
  return report;
}

// Adds at most one fault, since each case returns before the next: a file left over, missing,
// unreadable, or refused on loading.
void checkBakedMesh(const std::filesystem::path& sceneFile, const SceneDescription& scene,
                    const Registry& registry, const std::filesystem::path& root,
                    std::vector<std::string>& faults) {
  const std::filesystem::path meshFile = bakedMeshFile(sceneFile);
  const std::string meshName = printablePath(meshFile.string());
  const std::optional<NavGeometry> geometry =
      sceneNavGeometry(registry, ContentLibrary(root), scene);
  std::vector<unsigned char> bytes;
  std::string why;
  const BakedFileRead read = readBakedMeshFile(meshFile, bytes, why);
  if (!geometry) {
    // An unreadable file counts as left over too, because it exists where the scene needs none.
    if (read != BakedFileRead::Missing) {
      faults.push_back(meshName + ": the scene has no navigation; tervanel bake removes it");
    }
    return;
  }
  if (read == BakedFileRead::Missing) {
    faults.push_back(meshName +
                     ": missing: the scene's navigation mesh is not baked, so it is built at "
                     "every load; tervanel bake writes it");
    return;
  }
  if (read == BakedFileRead::Unreadable) {
    faults.push_back(meshName + ": cannot be read: " + why);
    return;
  }
  // The hash is taken from the geometry as it is now, so a mesh baked from an earlier state of the
  // scene does not match it.
  const NavMeshBuild loaded = loadBakedNavMesh(bytes, navInputHash(*geometry));
  if (!loaded.mesh) faults.push_back(meshName + ": " + loaded.error + "; " + kBakeAgain);
}

}  // namespace tervanel
