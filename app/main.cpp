// The tervanel command: scripted headless runs of the game, and content checks.

#include <CLI/CLI.hpp>
#include <cstdint>
#include <exception>
#include <iostream>
#include <string>

#include "app/commands.h"
#include "app/script.h"
#include "app/stop_signal.h"

namespace {

constexpr int kUsageError = 2;

std::string runFooter() {
  return "Script lines, one step each ('#' starts a comment, \"...\" quotes a text):\n" +
         tervanel::scriptHelp() +
         "\nA failed expectation is reported at the end and the run goes on; a step that\n"
         "cannot be carried out (a tap on an object that is not there, a call with no\n"
         "component of that kind, a hit on an object without a HealthComponent, a game\n"
         "that cannot start) ends the run at once. The whole script is checked before\n"
         "anything runs. Every step is described in docs/scenarios.md.\n"
         "\nExit codes: 0 every expectation held; 1 one failed or a step could not be\n"
         "carried out; 2 bad usage or a faulty script; 130 / 143 stopped by SIGINT /\n"
         "SIGTERM (what was pending is saved first).\n"
         "\nThe save folder: the script's savedir, else --save-dir, else $TERVANEL_SAVE_DIR,\n"
         "else $XDG_DATA_HOME/tervanel (~/.local/share/tervanel).";
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Tervanel: scripted headless runs of the game, and content checks.", "tervanel"};
  app.require_subcommand(1);

  tervanel::RunOptions run;
  std::string script;
  std::string saveFolder;
  std::string content = TERVANEL_CONTENT_DIR;
  CLI::App* runCommand =
      app.add_subcommand("run", "Run a scenario script headless and check its expectations.");
  runCommand->add_option("SCRIPT", script, "The scenario script")->required();
  runCommand->add_option("--save-dir", saveFolder,
                         "Save folder when the script names none (default: $TERVANEL_SAVE_DIR, "
                         "else the data folder)");
  runCommand->add_option("--content", content, "Content folder")
      ->envname("TERVANEL_CONTENT_DIR")
      ->capture_default_str();
  runCommand->add_option("--seed", run.seed, "Random seed when the script sets none")
      ->check(CLI::Range(std::uint32_t{0}, UINT32_MAX))
      ->capture_default_str();
  runCommand->add_flag("--quiet", run.quiet, "Print no timeline, only the failures and the count");
  runCommand->footer(runFooter());

  std::string checkContent = TERVANEL_CONTENT_DIR;
  CLI::App* checkCommand =
      app.add_subcommand("check", "Validate every scene, template and scenario of the content.");
  checkCommand->add_option("--content", checkContent, "Content folder")
      ->envname("TERVANEL_CONTENT_DIR")
      ->capture_default_str();

  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    std::cerr << "tervanel: " << e.what() << "\n";
    const auto chosen = app.get_subcommands();
    if (chosen.empty()) {
      std::cerr << "\n" << app.help();
    } else {
      const std::string name = "tervanel " + chosen.front()->get_name();
      std::cerr << CLI::Formatter().make_usage(chosen.front(), name) << "Run '" << name
                << " --help' for more.\n";
    }
    return kUsageError;
  }

  try {
    if (*runCommand) {
      run.script = script;
      run.content = content;
      run.saveFolder = saveFolder;
      tervanel::stop_signal::install();
      return tervanel::runCommand(run, std::cout, std::cerr, tervanel::stop_signal::received);
    }
    return tervanel::checkCommand(checkContent, std::cout, std::cerr);
  } catch (const std::exception& e) {
    std::cerr << "tervanel: unexpected failure: " << e.what() << "\n";
    return 1;
  }
}
