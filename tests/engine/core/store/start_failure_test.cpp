// A save that cannot be written says why, with the path: permission denied
// for a read-only folder or file, no space left for a full disk, never only
// SQLite's "disk I/O error".
//
// The permission cases are real: a child process gives up root (the tests run
// as root here, and root ignores permission bits) and meets the kernel's own
// refusals. The full disk is not: a file layer returns what SQLite's default
// layer returns for ENOSPC, so those cases prove the wording and what is
// kept, not how a real full disk behaves.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "engine/core/store/save_container.h"
#include "engine/core/store/store_test_support.h"
#include "engine/core/store/switch_vfs.h"
#include "game/platform/log.h"

namespace tervanel {
namespace {

using store_test::errorsMentioning;
using store_test::openContainer;
using store_test::SwitchVfs;
using store_test::TempFolder;

const std::string kKey(64, 'd');
constexpr uid_t kNobody = 65534;

// The error of opening `folder` in a child process that runs without root's
// powers (as the nobody account when started as root).
std::string errorOpeningAsNobody(const std::filesystem::path& folder) {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return "pipe failed";
  const pid_t child = ::fork();
  if (child < 0) return "fork failed";
  if (child == 0) {
    ::close(fds[0]);
    if (::geteuid() == 0 && (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) ::_exit(2);
    Log log;
    std::string error;
    const bool opened = SaveContainer::open(SaveOptions{folder, kKey}, log, error) != nullptr;
    if (opened) error = "opened";
    const ssize_t written = ::write(fds[1], error.data(), error.size());
    ::_exit(written == static_cast<ssize_t>(error.size()) ? 0 : 3);
  }
  ::close(fds[1]);
  std::string error;
  char buffer[512];
  ssize_t n;
  while ((n = ::read(fds[0], buffer, sizeof buffer)) > 0) error.append(buffer, n);
  ::close(fds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "the child failed";
  return error;
}

void writeSave(const std::filesystem::path& folder) {
  Log log;
  auto container = openContainer(folder, log, kKey);
  ASSERT_NE(container, nullptr);
  container->plain().set("Level2", 1);
  ASSERT_TRUE(container->save());
}

TEST(StartFailure, ReadOnlyFolderOrFileSaysPermissionDeniedWithThePath) {
  struct Case {
    const char* name;
    bool withSave;  // a save was written before
    mode_t folderMode;
    mode_t fileMode;  // of the files in it
    std::string (*expected)(const std::filesystem::path& folder);
  };
  const Case cases[] = {
      {"read-only folder, no save yet", false, 0555, 0,
       [](const std::filesystem::path& f) {
         return "Cannot open the lock file " + (f / "progress.lock").string() +
                ": Permission denied";
       }},
      {"read-only folder with a save", true, 0555, 0666,
       [](const std::filesystem::path& f) {
         return "Cannot open the save file " + (f / "progress.db").string() +
                ": permission denied: no new file can be made in the save folder " + f.string();
       }},
      {"read-only save file", true, 0777, 0444,
       [](const std::filesystem::path& f) {
         return "Cannot open the save file " + (f / "progress.db").string() +
                ": permission denied: the file is read-only";
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder root;
    const std::filesystem::path folder = root / "save";
    std::filesystem::create_directory(folder);
    if (c.withSave) writeSave(folder);
    ASSERT_EQ(::chmod(root.path().c_str(), 0755), 0);
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      ASSERT_EQ(::chmod(entry.path().c_str(), c.fileMode | 0), 0);
    }
    if (c.withSave) {
      ASSERT_EQ(::chmod((folder / "progress.lock").c_str(), 0666), 0);
    }
    ASSERT_EQ(::chmod(folder.c_str(), c.folderMode), 0);
    const std::string before = c.withSave ? store_test::readFile(folder / "progress.db") : "";

    const std::string error = errorOpeningAsNobody(folder);
    EXPECT_EQ(error, c.expected(folder));
    if (c.withSave) {
      EXPECT_EQ(store_test::readFile(folder / "progress.db"), before) << "left as it was";
    }
    ::chmod(folder.c_str(), 0755);
  }
}

TEST(StartFailure, FullDiskSaysNoSpaceLeftWithThePathAndKeepsWhatItHas) {
  TempFolder folder;
  SwitchVfs vfs("tervanel-store-full-disk");
  const std::filesystem::path file = folder / "progress.db";
  {
    // A new save cannot even get its tables.
    vfs.diskFull = true;
    Log log;
    std::string error;
    EXPECT_EQ(SaveContainer::open(SaveOptions{folder.path(), kKey, vfs.name()}, log, error),
              nullptr);
    EXPECT_EQ(error, "Cannot open the save file " + file.string() +
                         ": no space left on the device that holds " + folder.path().string());
    vfs.diskFull = false;
  }
  writeSave(folder.path());
  {
    // An existing save opens (nothing needs writing), and saves fail with
    // the cause while the writes stay pending.
    vfs.diskFull = true;
    Log log;
    std::string error;
    auto container = SaveContainer::open(SaveOptions{folder.path(), kKey, vfs.name()}, log, error);
    ASSERT_NE(container, nullptr) << error;
    EXPECT_EQ(container->plain().get("Level2"), 1);
    container->plain().set("Level3", 1);
    EXPECT_FALSE(container->save());
    EXPECT_EQ(
        errorsMentioning(log, "Saving progress to " + file.string() +
                                  " failed (no space left on the device that holds " +
                                  folder.path().string() + "); 1 write kept for the next save"),
        1u);
    vfs.diskFull = false;
    EXPECT_TRUE(container->save());
  }
  Log log;
  auto reopened = openContainer(folder.path(), log, kKey);
  ASSERT_NE(reopened, nullptr);
  EXPECT_EQ(reopened->plain().get("Level3"), 1);
}

}  // namespace
}  // namespace tervanel
