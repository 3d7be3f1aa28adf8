// `tervanel run` on content it may not read says why, with the path, as
// `check` does, and --quiet does not hide it.
//
// The refusals are real: the command runs in a child that gives up root
// (these tests run as root, which reads every file) before it starts the
// binary, on a copy of a small content folder with one part made mode 000.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "app_test_support.h"

namespace tervanel {
namespace {

using app_test::readFile;
using app_test::TempDir;
using app_test::writeFile;

constexpr uid_t kNobody = 65534;
constexpr int kCannotDrop = 77;  // the child could not give up reading everything

struct Outcome {
  int exitCode = -1;
  std::string out;
  std::string err;
};

// Runs the built tervanel with `args` as the nobody account (when started as
// root). kCannotDrop when the child could still open `refused` after that.
Outcome runRefused(const std::vector<std::string>& args, const std::filesystem::path& refused,
                   const std::filesystem::path& folder) {
  // A copy in the test's own folder: the build folder may lie where the
  // nobody account cannot go (a checkout in a private temporary folder).
  std::vector<std::string> words{(folder / "tervanel").string()};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  const std::filesystem::path outFile = folder / "out.txt";
  const std::filesystem::path errFile = folder / "err.txt";
  const int out = ::open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  const int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  Outcome outcome;
  if (out < 0 || err < 0) return outcome;
  const pid_t child = ::fork();
  if (child == 0) {
    if (::geteuid() == 0 && (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) {
      ::_exit(kCannotDrop);
    }
    const int probe = ::open(refused.c_str(), O_RDONLY | O_CLOEXEC);
    if (probe >= 0 || errno != EACCES) ::_exit(kCannotDrop);
    if (::dup2(out, 1) < 0 || ::dup2(err, 2) < 0) ::_exit(126);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(out);
  ::close(err);
  int status = 0;
  if (child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status)) {
    outcome.exitCode = WEXITSTATUS(status);
  }
  outcome.out = readFile(outFile);
  outcome.err = readFile(errFile);
  return outcome;
}

class UnreadableContentTest : public ::testing::Test {
 protected:
  UnreadableContentTest() {
    writeFile(content / "scenes/Title.json", R"({"objects": [
      {"name": "Caption", "components": [{"kind": "Text", "fields": {"text": "Hello"}}]}]})");
    writeFile(content / "scenes/Shop.json", R"({"objects": [
      {"name": "Items", "components": [{"kind": "ItemManager"}]}]})");
    writeFile(content / "items.json", app_test::kItems);
    writeFile(work / "title.txt", "savedir fresh\nload Title\nframe\n");
    writeFile(work / "shop.txt", "savedir fresh\nload Shop\nframe\n");
    // The nobody account must reach everything but the part a case refuses.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root.path())) {
      setMode(entry.path(), entry.is_directory() ? kFolderMode : kFileMode);
    }
    setMode(root.path(), kFolderMode);
    std::error_code ec;
    std::filesystem::copy_file(TERVANEL_BINARY, root / "tervanel", ec);
    EXPECT_FALSE(ec) << TERVANEL_BINARY << ": " << ec.message();
    setMode(root / "tervanel", std::filesystem::perms(0755));
  }

  static constexpr auto kFolderMode = std::filesystem::perms(0755);
  static constexpr auto kFileMode = std::filesystem::perms(0644);
  static void setMode(const std::filesystem::path& path, std::filesystem::perms mode) {
    std::error_code ec;
    std::filesystem::permissions(path, mode, ec);
    EXPECT_FALSE(ec) << path << ": " << ec.message();
  }

  TempDir root;
  std::filesystem::path content = root / "content";
  std::filesystem::path work = root / "work";
};

TEST_F(UnreadableContentTest, RunSaysWhyAFolderOrFileCannotBeReadQuietOrNot) {
  struct Case {
    const char* name;
    std::filesystem::path refused;  // made mode 000
    const char* script;
    int exitCode;
    std::filesystem::path named;  // the file the reason is given for
  };
  const Case cases[] = {
      {"the scene file", content / "scenes/Title.json", "title.txt", 1,
       content / "scenes/Title.json"},
      {"the scenes folder", content / "scenes", "title.txt", 2, content / "scenes/Title.json"},
      {"the content folder", content, "title.txt", 2, content / "scenes/Title.json"},
      {"the item file", content / "items.json", "shop.txt", 0, content / "items.json"},
  };
  for (const Case& c : cases) {
    for (const bool quiet : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (quiet ? ", --quiet" : ""));
      std::vector<std::string> args = {"run", (work / c.script).string(), "--content",
                                       content.string()};
      if (quiet) args.push_back("--quiet");
      const bool folder = std::filesystem::is_directory(c.refused);
      setMode(c.refused, std::filesystem::perms::none);
      const Outcome outcome = runRefused(args, c.refused, root.path());
      setMode(c.refused, folder ? kFolderMode : kFileMode);
      if (outcome.exitCode == kCannotDrop) GTEST_SKIP() << "cannot run without root's reading";
      EXPECT_EQ(outcome.exitCode, c.exitCode) << outcome.err;
      EXPECT_NE(outcome.err.find(c.named.string() + ": cannot be read: Permission denied"),
                std::string::npos)
          << outcome.err;
      EXPECT_EQ(outcome.err.find("no scene"), std::string::npos) << outcome.err;
    }
  }
}

TEST_F(UnreadableContentTest, CheckSaysWhyTheItemFileCannotBeRead) {
  const std::filesystem::path items = content / "items.json";
  setMode(items, std::filesystem::perms::none);
  const Outcome outcome = runRefused({"check", "--content", content.string()}, items, root.path());
  if (outcome.exitCode == kCannotDrop) GTEST_SKIP() << "cannot run without root's reading";
  EXPECT_EQ(outcome.exitCode, 1);
  EXPECT_NE(outcome.out.find(items.string() + ": cannot be read: Permission denied"),
            std::string::npos)
      << outcome.out;
}

}  // namespace
}  // namespace tervanel
