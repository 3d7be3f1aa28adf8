// The save folder: where it is, who may use it, and what happens when it
// cannot be used.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

#include "engine/core/store/save_container.h"
#include "engine/core/store/store_test_support.h"
#include "game/platform/log.h"

namespace tervanel {
namespace {

using store_test::openContainer;
using store_test::TempFolder;
using store_test::writeFile;

TEST(SaveFolder, SecondOpenIsRefusedAndTheFirstKeepsWorking) {
  TempFolder folder;
  Log log;
  auto first = openContainer(folder / "save", log);
  ASSERT_NE(first, nullptr);
  first->secure().set("CurrentMoney", 10);
  ASSERT_TRUE(first->save());

  std::string error;
  // The same process tries first, then a child: file locks that POSIX ties to a process would stop
  // the child but not a second open here, so each case needs its own check.
  EXPECT_EQ(SaveContainer::open(SaveOptions{folder / "save", ""}, log, error), nullptr);
  EXPECT_NE(error.find((folder / "save").string()), std::string::npos) << error;
  EXPECT_NE(error.find("in use"), std::string::npos) << error;

  // Another process is refused too. The child only opens and exits.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  // The child inherits a copy of `first`. It leaves through _exit(), so no destructor runs on that
  // copy and touches the files the parent still has open.
  if (child == 0) {
    Log childLog;
    std::string childError;
    const bool refused =
        SaveContainer::open(SaveOptions{folder / "save", ""}, childLog, childError) == nullptr &&
        childError.find("in use") != std::string::npos;
    ::_exit(refused ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child was let in";

  // A different folder is not affected.
  EXPECT_NE(openContainer(folder / "other", log), nullptr);

  EXPECT_EQ(first->secure().get("CurrentMoney"), 10);
  first->secure().set("CurrentMoney", 11);
  EXPECT_TRUE(first->save());
  first.reset();
  auto after = openContainer(folder / "save", log);
  ASSERT_NE(after, nullptr);
  EXPECT_EQ(after->secure().get("CurrentMoney"), 11);
}

// Another process tries to open `folder`; true when it was refused with an
// error that names the folder and says it is in use.
bool refusedInAnotherProcess(const std::filesystem::path& folder) {
  const pid_t child = ::fork();
  // A failed fork counts as not refused, so the caller's expectation fails rather than passing
  // without a check.
  if (child < 0) return false;
  if (child == 0) {
    Log childLog;
    std::string childError;
    const bool refused =
        SaveContainer::open(SaveOptions{folder, ""}, childLog, childError) == nullptr &&
        childError.find(folder.string()) != std::string::npos &&
        childError.find("in use") != std::string::npos;
    ::_exit(refused ? 0 : 1);
  }
  int status = 0;
  return ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(SaveFolder, TheDatabaseKeepsASecondGameOutWhenTheLockFileIsRemoved) {
  TempFolder folder;
  Log log;
  auto first = openContainer(folder.path(), log);
  ASSERT_NE(first, nullptr);
  first->plain().set("Level2", 1);
  ASSERT_TRUE(first->save());
  // Exclusive locking keeps the log's index in the process: no -shm file.
  EXPECT_FALSE(std::filesystem::exists(folder / "progress.db-shm"));

  for (int attempt = 0; attempt < 2; ++attempt) {
    SCOPED_TRACE(attempt);
    // Once the name is gone, a newcomer makes a lock file of its own, which the first game does
    // not hold, so the refusal has to come from the database. The second pass also needs the lock
    // file to exist again: remove() returns false for a missing file, so the refused opens must
    // have put it back.
    ASSERT_TRUE(std::filesystem::remove(folder / "progress.lock"));
    Log secondLog;
    std::string error;
    EXPECT_EQ(SaveContainer::open(SaveOptions{folder.path(), ""}, secondLog, error), nullptr);
    EXPECT_NE(error.find("The save folder " + folder.path().string() +
                         " is in use by another running copy of the game"),
              std::string::npos)
        << error;
    EXPECT_TRUE(refusedInAnotherProcess(folder.path()));
  }

  // The first game saves on, and what it saved is what the next game reads.
  first->plain().set("Level3", 1);
  EXPECT_TRUE(first->save());
  EXPECT_FALSE(std::filesystem::exists(folder / "progress.db-shm"));
  first.reset();
  Log later;
  auto after = openContainer(folder.path(), later);
  ASSERT_NE(after, nullptr);
  EXPECT_EQ(after->plain().get("Level2"), 1);
  EXPECT_EQ(after->plain().get("Level3"), 1);
  EXPECT_EQ(store_test::errorCount(later), 0u);
}

TEST(SaveFolder, FolderThatCannotBeCreatedIsAnError) {
  TempFolder folder;
  writeFile(folder / "file", "x");
  Log log;
  std::string error;
  // A regular file stands where a folder is needed: first as the parent, then as the save folder
  // itself. The empty path is the third case.
  const std::filesystem::path inside = folder / "file" / "save";
  EXPECT_EQ(SaveContainer::open(SaveOptions{inside, ""}, log, error), nullptr);
  EXPECT_NE(error.find(inside.string()), std::string::npos) << error;
  EXPECT_EQ(SaveContainer::open(SaveOptions{folder / "file", ""}, log, error), nullptr);
  EXPECT_EQ(SaveContainer::open(SaveOptions{"", ""}, log, error), nullptr);
}

// Under umask 000 a new save folder is still its owner's alone; an existing
// folder keeps the modes the player gave it.
TEST(SaveFolder, ANewSaveFolderIsTheOwnersOnlyWhateverTheUmask) {
  TempFolder folder;
  // A umask of 0 takes away no permission bits, so a folder made with the usual 0777 would stay
  // open to everyone; 0700 can come only from an explicit mode. The mask belongs to the whole
  // process, so it is put back before the ASSERT that may leave the test.
  const mode_t oldMask = ::umask(0);
  Log log;
  std::string error;
  auto container = SaveContainer::open(SaveOptions{folder / "parent" / "save", ""}, log, error);
  ::umask(oldMask);
  ASSERT_NE(container, nullptr) << error;
  namespace fs = std::filesystem;
  EXPECT_EQ(fs::status(folder / "parent" / "save").permissions(), fs::perms::owner_all);
  container.reset();

  fs::create_directories(folder / "shared");
  // Set explicitly, as the umask would cut the modes given at creation: 0700 + 0040 + 0010 is
  // 0750, and opening must leave it so.
  fs::permissions(folder / "shared", fs::perms::owner_all | fs::perms::group_read |
                                         fs::perms::group_exec);
  container = SaveContainer::open(SaveOptions{folder / "shared", ""}, log, error);
  ASSERT_NE(container, nullptr) << error;
  EXPECT_EQ(fs::status(folder / "shared").permissions(),
            fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
}

// A link in the save file's place is refused with one line, and what it
// points at is left exactly as it was.
TEST(SaveFolder, ASaveFileThatIsASymbolicLinkIsRefusedAndItsTargetUntouched) {
  TempFolder folder;
  std::filesystem::create_directories(folder / "save");
  // Empty, because SQLite takes an empty file for a new database: a followed link would be
  // accepted, and the first bytes written would show in the size.
  writeFile(folder / "elsewhere", "");
  std::filesystem::create_symlink(folder / "elsewhere", folder / "save" / "progress.db");
  Log log;
  std::string error;
  EXPECT_EQ(SaveContainer::open(SaveOptions{folder / "save", ""}, log, error), nullptr);
  EXPECT_NE(error.find("progress.db is a symbolic link"), std::string::npos) << error;
  EXPECT_EQ(std::filesystem::file_size(folder / "elsewhere"), 0u);
  EXPECT_TRUE(std::filesystem::is_symlink(folder / "save" / "progress.db"));
}

// Sets or clears environment variables for one scope.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    // Copied into a string, since the setenv() below may invalidate what getenv() returned. An
    // empty optional means the variable was not set, which is not the same as set to an empty
    // text; the destructor relies on that.
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;
  ~ScopedEnv() {
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(SaveFolder, DefaultFollowsTheEnvironment) {
  struct Case {
    const char* saveDir;
    const char* dataHome;
    const char* home;
    const char* expected;
  };
  // The first that applies wins: a save folder that is not empty, taken as it stands even if
  // relative; then an absolute data home with "tervanel" added; then .local/share/tervanel under
  // the home. So an empty save folder with /data gives /data/tervanel, and relative/data is passed
  // over for /home/p/.local/share/tervanel.
  const Case cases[] = {
      {"/saves/here", "/data", "/home/p", "/saves/here"},
      {"relative/saves", "/data", "/home/p", "relative/saves"},
      {"", "/data", "/home/p", "/data/tervanel"},
      {nullptr, "/data", "/home/p", "/data/tervanel"},
      {nullptr, "", "/home/p", "/home/p/.local/share/tervanel"},
      {nullptr, "relative/data", "/home/p", "/home/p/.local/share/tervanel"},
      {nullptr, nullptr, "/home/p", "/home/p/.local/share/tervanel"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.saveDir ? c.saveDir : "(unset)") + " | " +
                 (c.dataHome ? c.dataHome : "(unset)"));
    // These live for one pass and restore the environment at its end, so no row sees the values of
    // the row before.
    ScopedEnv saveDir("TERVANEL_SAVE_DIR", c.saveDir);
    ScopedEnv dataHome("XDG_DATA_HOME", c.dataHome);
    ScopedEnv home("HOME", c.home);
    EXPECT_EQ(defaultSaveFolder(), std::filesystem::path(c.expected));
  }
}

}  // namespace
}  // namespace tervanel
