/*
 * Tests what a game can ask of its application: opening a web address and quitting. OpenURL checks
 * the address, reports it and passes it to the LinkOpener, which starts the configured program;
 * with no program set, the report is all that happens. Refusals and failed starts appear in the
 * runtime log, and a failed start also sends the player a message. Quit just raises a flag that
 * others read.
 */
#include "game/platform/application.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/runtime/runtime_fixture.h"
#include "engine/device/system/application_requests.h"
#include "game/platform/log.h"
#include "support/temp_dir.h"

namespace tervanel {
namespace {

using ::tervanel::test_support::TempDir;
using ::tervanel::testing::RuntimeFixture;

class ApplicationTest : public ::testing::Test, public RuntimeFixture {
 protected:
  ApplicationTest() {
    runtime().setReportListener([this](const std::string& line) { reports.push_back(line); });
  }
  std::vector<std::string> reports;
};

TEST_F(ApplicationTest, AHeadlessRunReportsTheAddressAndStartsNothing) {
  // The premise of the test: an empty program name is what makes this a run that starts nothing.
  ASSERT_TRUE(LinkOpener::of(runtime()).program().empty());
  Application::of(runtime()).OpenURL("https://example.org/tervanel?a=1&b=2");
  EXPECT_EQ(reports, (std::vector<std::string>{"url open https://example.org/tervanel?a=1&b=2"}));
  EXPECT_TRUE(runtime().log().lines().empty());
}

TEST_F(ApplicationTest, AnEmptyAddressIsRefusedWithOneLine) {
  // With a program set, the missing report must come from the empty address and not from the lack
  // of an opener.
  LinkOpener::of(runtime()).setProgram("/nonexistent/opener");
  Application::of(runtime()).OpenURL("");
  EXPECT_TRUE(reports.empty());
  ASSERT_EQ(runtime().log().lines().size(), 1u);
  EXPECT_EQ(runtime().log().count(LogLevel::Error, "OpenURL: an empty web address was not opened."),
            1u);
}

// Only the schemes a game's links use reach the opener; the rest are one
// line each and no report.
TEST_F(ApplicationTest, OnlyWebMailAndStoreLinksAreOpened) {
  // No such program exists, so an accepted address ends in a failed start. That proves it got as
  // far as the opener without launching anything.
  LinkOpener::of(runtime()).setProgram("/nonexistent/opener");
  struct Case {
    std::string address;
    std::string refusal;  // empty: opened
  };
  const std::vector<Case> cases = {
      {"https://example.org", ""},
      {"HTTP://EXAMPLE.ORG", ""},
      {" https://example.org ", ""},
      {" -n", "OpenURL: an address without a scheme was not opened"},
      {"mailto:team@example.org", ""},
      {"market://details?id=com.example", ""},
      {"file:///etc/shadow", "OpenURL: a \"file\" address was not opened"},
      {"javascript:alert(1)", "OpenURL: a \"javascript\" address was not opened"},
      {"-n", "OpenURL: an address without a scheme was not opened"},
      {"--help=https://x", "OpenURL: an address without a scheme was not opened"},
      {"/etc/passwd", "OpenURL: an address without a scheme was not opened"},
      {"1http://x", "OpenURL: an address without a scheme was not opened"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    // Reports are cleared for each case, while the log keeps growing and is compared with its
    // earlier length.
    reports.clear();
    const std::size_t linesBefore = runtime().log().lines().size();
    Application::of(runtime()).OpenURL(c.address);
    const auto& lines = runtime().log().lines();
    if (c.refusal.empty()) {
      // Asked for; the opener cannot start, and the player is told.
      EXPECT_EQ(reports,
                (std::vector<std::string>{"url open " + c.address, "message msg_link_failed"}));
    } else {
      EXPECT_TRUE(reports.empty());
      ASSERT_EQ(lines.size(), linesBefore + 1);
      EXPECT_TRUE(lines.back().text.starts_with(c.refusal)) << lines.back().text;
    }
  }
}

TEST_F(ApplicationTest, TheOpenerGetsTheAddressAsOneArgumentWithoutAShell) {
  const TempDir folder;
  const auto opener = folder / "opener";
  const auto record = folder / "arguments";
  {
    // The inner block closes the stream before the script is run. Until then the text may still be
    // buffered, and Linux refuses to execute a file that is open for writing.
    std::ofstream script(opener);
    // The script records its argument count and its first argument, one per line, so an address
    // split at a space would show a count above 1.
    script << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" << record.string() << "'\n";
  }
  ASSERT_EQ(::chmod(opener.c_str(), 0700), 0);
  LinkOpener& links = LinkOpener::of(runtime());
  links.setProgram(opener.string());
  // Spaces, quotes and shell syntax stay part of the one argument.
  const std::string address = "https://example.org/a b?x='1';touch \"$HOME/pwned\"$(id)`id`|&";
  Application::of(runtime()).OpenURL(address);
  // The opener runs as a separate process; reading the record before it has ended could find no
  // file or half of one.
  links.waitForAll();
  std::ifstream in(record);
  std::stringstream written;
  written << in.rdbuf();
  EXPECT_EQ(written.str(), "1\n" + address + "\n");
  EXPECT_EQ(reports, (std::vector<std::string>{"url open " + address}));
  EXPECT_TRUE(runtime().log().lines().empty());
}

TEST_F(ApplicationTest, AnOpenerThatCannotStartIsLogged) {
  LinkOpener::of(runtime()).setProgram("/nonexistent/opener");
  Application::of(runtime()).OpenURL("https://example.org");
  // The player is told too.
  EXPECT_EQ(reports, (std::vector<std::string>{"url open https://example.org",
                                               "message msg_link_failed"}));
  // The system's reason for the failed start has to get back into this process, since the log line
  // quotes it.
  EXPECT_EQ(runtime().log().count(
                LogLevel::Error,
                "OpenURL: could not start /nonexistent/opener: No such file or directory."),
            1u);
}

TEST_F(ApplicationTest, QuitRaisesTheFlagTheSessionPolls) {
  EXPECT_FALSE(QuitRequest::of(runtime()).requested);
  frames(1);
  // The call returns and the test goes on: quitting is a request here and does not end the
  // process.
  Application::of(runtime()).Quit();
  EXPECT_TRUE(QuitRequest::of(runtime()).requested);
  EXPECT_EQ(reports, (std::vector<std::string>{"quit requested"}));
}

}  // namespace
}  // namespace tervanel
