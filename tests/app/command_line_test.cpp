// The built command, run as a child process: usage, exit codes, and an
// orderly end on SIGTERM.

#include <gtest/gtest.h>
#include <signal.h>

#include <string>
#include <vector>

#include "app_test_support.h"
#include "engine/store/save_container.h"
#include "game/platform/log.h"

namespace tervanel {
namespace {

using app_test::Child;
using app_test::TempDir;
using app_test::writeFile;

class CommandLineTest : public ::testing::Test {
 protected:
  CommandLineTest() {
    writeFile(content / "scenes/Title.json", R"({"objects": [
      {"name": "Caption", "components": [{"kind": "Text", "fields": {"text": "Hello"}}]}]})");
  }

  // Runs tervanel to its end; the exit code.
  int tervanel(const std::vector<std::string>& args) {
    child_ = std::make_unique<Child>(args, work.path());
    return child_->wait();
  }
  std::string out() const { return child_->out(); }
  std::string err() const { return child_->err(); }

  TempDir work;
  TempDir content;
  TempDir saves;

 private:
  std::unique_ptr<Child> child_;
};

TEST_F(CommandLineTest, BadUsageExitsTwoWithUsageAndHelpExitsZero) {
  struct Case {
    std::vector<std::string> args;
    int exitCode;
    std::string said;  // on stderr when failing, on stdout for help
  };
  const std::vector<Case> cases = {
      {{}, 2, "Usage: tervanel [OPTIONS] SUBCOMMAND"},
      {{"fly"}, 2, "Usage: tervanel"},
      {{"run"}, 2, "SCRIPT is required"},
      {{"run", "x.txt", "--speed", "2"}, 2, "Usage: tervanel run [OPTIONS] SCRIPT"},
      {{"run", "x.txt", "--seed", "-1"}, 2, "--seed"},
      {{"check", "extra"}, 2, "Usage: tervanel check"},
      {{"run", "--help"}, 0, "expect haskey protected KEY true|false"},
      {{"run", "--help"}, 0, "A failed expectation is reported at the end and the run goes on"},
      {{"check", "--help"}, 0, "--content"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    EXPECT_EQ(tervanel(c.args), c.exitCode);
    EXPECT_NE((c.exitCode == 0 ? out() : err()).find(c.said), std::string::npos) << out() << err();
  }
}

TEST_F(CommandLineTest, AFaultyScriptRunsNothingAndExitsTwo) {
  writeFile(work / "bad.txt", "set plain K 1\nframe many\n");
  EXPECT_EQ(tervanel({"run", (work / "bad.txt").string(), "--content", content.path().string(),
                      "--save-dir", (saves / "s").string()}),
            2);
  EXPECT_NE(err().find((work / "bad.txt").string() +
                       ":2: \"many\" is not a whole number of at least 1; expected: frame [N]"),
            std::string::npos)
      << err();
  EXPECT_FALSE(std::filesystem::exists(saves / "s"));
}

TEST_F(CommandLineTest, ARunPrintsItsTimelineFailuresAndCount) {
  const std::string script = (work / "title.txt").string();
  writeFile(work / "title.txt",
            "load Title\nexpect text Caption \"Hello\"\nexpect text Caption \"Bye\"\n");
  const std::vector<std::string> args = {
      "run", script, "--content", content.path().string(), "--save-dir", saves.path().string()};
  EXPECT_EQ(tervanel(args), 1);
  EXPECT_NE(out().find("[   0.000] scene Title\n"), std::string::npos) << out();
  EXPECT_NE(out().find("scenario: 1 passed, 1 failed\n"), std::string::npos) << out();
  EXPECT_NE(err().find(script + ":3: expect text Caption \"Bye\": expected \"Bye\", actual "
                                "\"Hello\""),
            std::string::npos)
      << err();

  std::vector<std::string> quiet = args;
  quiet.push_back("--quiet");
  EXPECT_EQ(tervanel(quiet), 1);
  EXPECT_EQ(out(), "scenario: 1 passed, 1 failed\n");
}

TEST_F(CommandLineTest, ASecondGameOnTheSameSaveFolderIsRefused) {
  Log log;
  std::string error;
  auto holder = SaveContainer::open(SaveOptions{saves.path(), {}}, log, error);
  ASSERT_TRUE(holder) << error;
  writeFile(work / "set.txt", "set plain K 1\n");
  EXPECT_EQ(tervanel({"run", (work / "set.txt").string(), "--content", content.path().string(),
                      "--save-dir", saves.path().string()}),
            1);
  EXPECT_NE(err().find("is in use by another running copy of the game"), std::string::npos)
      << err();
}

TEST_F(CommandLineTest, SigtermDuringARunCommitsPendingWritesAndExits143) {
  writeFile(work / "long.txt", "set plain K 5\nframe 1000000000000\n");
  Child child({"run", (work / "long.txt").string(), "--content", content.path().string(),
               "--save-dir", saves.path().string()},
              work.path());
  ASSERT_TRUE(child.waitForOutput("store plain K = 5\n")) << child.err();
  child.signal(SIGTERM);
  EXPECT_EQ(child.wait(), 128 + SIGTERM);
  EXPECT_NE(child.out().find("] session end\n"), std::string::npos) << child.out();
  EXPECT_NE(child.err().find("stopped by SIGTERM"), std::string::npos) << child.err();
  Log log;
  std::string error;
  auto container = SaveContainer::open(SaveOptions{saves.path(), {}}, log, error);
  ASSERT_TRUE(container) << error;
  EXPECT_EQ(container->plain().get("K"), 5);
}

TEST_F(CommandLineTest, CheckReportsFaultsAndExitsOne) {
  EXPECT_EQ(tervanel({"check", "--content", content.path().string()}), 0);
  EXPECT_NE(out().find("check: 1 scene, 0 templates, 0 scenarios: no faults"), std::string::npos)
      << out();
  writeFile(content / "scenes/Broken.json", R"({"objects": [{"name": "A", "layer": "top"}]})");
  EXPECT_EQ(tervanel({"check", "--content", content.path().string()}), 1);
  EXPECT_NE(out().find((content / "scenes/Broken.json").string() +
                       ": /objects/0/layer: expected an integer"),
            std::string::npos)
      << out();
  EXPECT_EQ(tervanel({"check", "--content", (content / "missing").string()}), 2);
}

}  // namespace
}  // namespace tervanel
