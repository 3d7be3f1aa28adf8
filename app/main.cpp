// The tervanel command: the game in a window, scripted headless runs, and content checks.

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdint>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "app/build_info.h"
#include "app/commands.h"
#include "app/content_folder.h"
#include "app/nearest_names.h"
#include "app/play_session.h"
#include "app/script.h"
#include "app/stop_signal.h"
#include "app/window_edition.h"
#include "engine/core/runtime/quoted_name.h"

namespace {

// The code the help texts promise for bad usage; parse errors return it in place of the parser's
// own codes.
constexpr int kUsageError = 2;

// Names the folder a run without --content will use.
std::string contentHelp(const std::string& folder) {
  return "Content folder (default: $TERVANEL_CONTENT_DIR, else " + folder + ")";
}

// The list of steps comes from scriptHelp(), but the exit codes and the save folder order are
// written out by hand. They have to be kept in step with the run command, and the help of play
// refers to these codes too.
std::string runFooter() {
  return "Script lines, one step each ('#' starts a comment, \"...\" quotes a text):\n\n" +
         tervanel::scriptHelp() +
         "\nA failed expectation is reported at the end and the run goes on; a step that\n"
         "cannot be carried out (a tap on an object that is not there, a call with no\n"
         "component of that kind, a hit on an object without a HealthComponent, a game\n"
         "that cannot start) ends the run at once. The whole script is checked before\n"
         "anything runs. Every step is described in docs/scenarios.md. The last line\n"
         "gives the count, and says where and why the run stopped early and what\n"
         "progress it lost.\n"
         "\nExit codes:\n"
         "  0          every expectation held\n"
         "  1          an expectation failed, or a step could not be carried out\n"
         "  2          bad usage, or an unreadable or faulty script\n"
         "  3          progress not saved: writes could not be made durable\n"
         "             (whatever else happened)\n"
         "  129 / 130 / 143  stopped by SIGHUP / SIGINT / SIGTERM (what was pending\n"
         "             is saved first)\n"
         "\nThe save folder: the script's savedir (a relative DIR is taken as\n"
         "relative to the script's folder), else --save-dir (relative to the current\n"
         "folder), else $TERVANEL_SAVE_DIR, else $XDG_DATA_HOME/tervanel\n"
         "(~/.local/share/tervanel).";
}

// Without a known command the whole help is printed. With one, only its usage line and a pointer
// to its --help follow, so the long footers of run and play stay out of an error message.
void printUsage(CLI::App& app, CLI::App* command, std::ostream& err) {
  if (!command) {
    err << "\n" << app.help();
    return;
  }
  const std::string name = "tervanel " + command->get_name();
  err << CLI::Formatter().make_usage(command, name) << "Run '" << name << " --help' for more.\n";
}

// An option's names as written: "--seed", "-h".
std::vector<std::string> optionNames(CLI::App& command) {
  std::vector<std::string> names;
  // The library stores names without their dashes, so they are put back here: two for long names,
  // one for short ones.
  for (const CLI::Option* option : command.get_options()) {
    for (const std::string& name : option->get_lnames()) names.push_back("--" + name);
    for (const std::string& name : option->get_snames()) names.push_back("-" + name);
  }
  return names;
}

// " (did you mean --seed?)" for "--sed": names are compared without their dashes.
std::string nearestOption(const std::string& word, const std::vector<std::string>& names) {
  auto bare = [](const std::string& name) { return name.substr(name.find_first_not_of('-')); };
  std::vector<std::string> bareNames;
  for (const std::string& name : names) bareNames.push_back(bare(name));
  std::vector<std::string> nearest;
  for (const std::string& near : tervanel::nearestNames(bare(word), bareNames)) {
    // Both lists have the same order, so the position of a bare name gives its dashed form: for
    // "--sed" the match "seed" leads back to "--seed".
    const auto at = std::find(bareNames.begin(), bareNames.end(), near) - bareNames.begin();
    nearest.push_back(names[static_cast<std::size_t>(at)]);
  }
  return tervanel::suggestion(nearest);
}

// Names an unknown command or option before the parser sees it: the parser
// would blame the words after it (a script taken as an option's value).
// False, after saying so, when the command line has one.
bool knownWords(CLI::App& app, int argc, char** argv, std::ostream& err) {
  // Null until the first plain word names a command. Options before that word are looked up on the
  // app itself, those after it on the command, so the same option can be known in one place and
  // unknown in the other.
  CLI::App* command = nullptr;
  for (int i = 1; i < argc; ++i) {
    const std::string word = argv[i];
    // By convention "--" ends the options; the words after it are left to the parser.
    if (word == "--") return true;
    // A lone "-" is not an option and goes on as a plain word.
    if (word.size() > 1 && word[0] == '-') {
      // A long option is cut at '=': "--seed=5" gives "--seed", and without '=' the whole word is
      // kept. A short option is its first two characters. The lengths then tell where the value
      // is: 6 against 8 characters means it is inside the word, equal lengths mean that the next
      // word is the value and has to be skipped.
      const std::string name = word.substr(0, word.rfind("--", 0) == 0 ? word.find('=') : 2);
      CLI::App& scope = command ? *command : app;
      const CLI::Option* option = scope.get_option_no_throw(name);
      if (!option) {
        err << (command ? "tervanel " + command->get_name() : std::string("tervanel"))
            << ": unknown option " << tervanel::quotedName(name)
            << nearestOption(name, optionNames(scope)) << "\n";
        printUsage(app, command, err);
        return false;
      }
      // Its value is the next word unless written as "--name=value".
      if (option->get_items_expected_min() > 0 && name.size() == word.size()) ++i;
      continue;
    }
    if (command) continue;  // the command's own words
    std::vector<std::string> names;
    // The empty filter asks for every declared command; the call without an argument, used in
    // main(), gives only those that were parsed.
    for (CLI::App* sub : app.get_subcommands({})) {
      if (sub->check_name(word)) command = sub;
      names.push_back(sub->get_name());
    }
    if (!command) {
      err << "tervanel: unknown command " << tervanel::quotedName(word)
          << tervanel::didYouMean(word, names) << "\n";
      printUsage(app, nullptr, err);
      return false;
    }
  }
  // Also reached when no command was given at all; require_subcommand(1) makes the parser report
  // that.
  return true;
}

}  // namespace

// Declares the commands with their options, checks the command line with knownWords() and then the
// parser, and passes the values on to the chosen command, whose result becomes the exit code. The
// options write straight into the local variables here, so each variable must stay alive until
// parsing is done.
int main(int argc, char** argv) {
  CLI::App app{"Tervanel: the game in a window, scripted headless runs, and content checks.",
               "tervanel"};
  app.require_subcommand(1);
  app.set_version_flag("--version",
                       std::string("tervanel ") + tervanel::buildVersion() + " (commit " +
                           tervanel::buildCommit() + ")",
                       "Print the version and the commit it was built from");
  // This TERVANEL_CONTENT_DIR is a macro fixed when the program is built. The environment variable
  // of the same name is read separately, through envname() on the --content options.
  const std::string defaultContent =
      tervanel::defaultContentFolder(tervanel::executableFolder(), TERVANEL_CONTENT_DIR);
  const std::string kContentHelp = contentHelp(defaultContent);

  tervanel::RunOptions run;
  std::string script;
  std::string saveFolder;
  // Stays at the default unless --content or the environment variable sets it; the parser looks at
  // the variable only when the option is absent, so the command line wins.
  std::string content = defaultContent;
  CLI::App* runCommand =
      app.add_subcommand("run", "Run a scenario script headless and check its expectations.");
  runCommand->add_option("SCRIPT", script, "The scenario script")->required();
  runCommand->add_option("--save-dir", saveFolder,
                         "Save folder when the script names none (default: $TERVANEL_SAVE_DIR, "
                         "else the data folder)");
  runCommand->add_option("--content", content, kContentHelp)->envname("TERVANEL_CONTENT_DIR");
  // capture_default_str() takes the value the seed holds at this moment as the default shown in
  // the help, so a different default has to be set before this call.
  runCommand->add_option("--seed", run.seed, "Random seed when the script sets none")
      ->check(CLI::Range(std::uint32_t{0}, UINT32_MAX))
      ->capture_default_str();
  runCommand->add_flag("--quiet", run.quiet,
                       "Print no timeline, only the failures and the last line");
  runCommand->footer(runFooter());

  tervanel::PlayOptions play;
  std::string playSaveFolder;
  std::string playContent = defaultContent;
  CLI::App* playCommand = app.add_subcommand(
      "play", "Play the game in a window (without a display: the headless demo).");
  playCommand->add_option("--save-dir", playSaveFolder,
                          "Save folder (default: $TERVANEL_SAVE_DIR, else the data folder)");
  playCommand->add_option("--content", playContent, kContentHelp)->envname("TERVANEL_CONTENT_DIR");
  playCommand->add_option("--seed", play.seed, "Random seed")
      ->check(CLI::Range(std::uint32_t{0}, UINT32_MAX))
      ->capture_default_str();
  playCommand->add_flag("--quiet", play.quiet, "Print no timeline");
  std::string playScreenshot;
  playCommand->add_option("--frames", play.frames,
                          "Stop after N frames of 1/60 s each, as if the window were closed");
  playCommand->add_option("--screenshot", playScreenshot,
                          "Write the last frame's picture to FILE as PNG");
  std::string playRecord;
  playCommand->add_option("--record", playRecord,
                          "Write the session as a scenario script to FILE, which 'tervanel run "
                          "FILE' replays headless to the same timeline");
  playCommand->add_flag("--overwrite", play.overwriteRecord,
                        "With --record: replace FILE even when it is not an earlier recording");
  std::string playView = "3d";
  playCommand->add_option("--view", playView, "What the window shows of a level: 3d or top")
      ->check(CLI::IsMember({"3d", "top"}))
      ->capture_default_str();
  playCommand->footer(tervanel::PlayControls::helpLine() +
                      "\n\nClosing the window ends the game in order: what is pending is saved.\n"
                      "With --record FILE the session is written to FILE.part as it is played\n"
                      "and renamed to FILE when it ends (also on SIGTERM or SIGHUP): its seed,\n"
                      "device, save values and window size, then every key, pointer and frame.\n"
                      "A FILE that exists and is not a recording is kept unless --overwrite.\n"
                      "Exit codes as for 'tervanel run'; 2 also when --record cannot write FILE\n"
                      "or there is no window to record.");

  std::string checkContent = defaultContent;
  CLI::App* checkCommand =
      app.add_subcommand("check", "Validate every scene, template and scenario of the content.");
  checkCommand->add_option("--content", checkContent, kContentHelp)
      ->envname("TERVANEL_CONTENT_DIR");

  std::string bakeFolder = defaultContent;
  bool bakeCheck = false;
  CLI::App* bakeCommand = app.add_subcommand(
      "bake", "Bake each scene's navigation mesh into scenes/NAME.navmesh beside it.");
  // Bake writes into the same folder it reads, so with the environment variable set and no
  // --content, the mesh files change in the folder that the variable names.
  bakeCommand->add_option("--content", bakeFolder, kContentHelp)
      ->envname("TERVANEL_CONTENT_DIR");
  bakeCommand->add_flag("--check", bakeCheck,
                        "Write nothing: exit with 1 when a file is missing or not what a bake "
                        "writes now");
  bakeCommand->footer(
      "A scene loads its baked mesh when the mesh was baked from the scene's ground,\n"
      "obstacles and agent settings as they are; otherwise the mesh is built at load\n"
      "(docs/scene-format.md). A file is rewritten only when its bytes change.\n"
      "\nExit codes:\n"
      "  0  every scene's mesh is baked and written (with --check: up to date)\n"
      "  1  a scene could not be baked or a file written (with --check: a file is\n"
      "     missing, stale or left over)\n"
      "  2  bad usage, or the content folder is missing");

  // Has to come after all commands and options are declared, since it looks the words up in them,
  // and before parse(), whose message would otherwise come first.
  if (!knownWords(app, argc, argv, std::cerr)) return kUsageError;
  try {
    // Requests for help or the version arrive as exceptions too. Their types derive from
    // ParseError, so their handlers must stand before the general one; otherwise --help would be
    // reported as bad usage with code 2.
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return app.exit(e);
  } catch (const CLI::CallForVersion& e) {
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    std::cerr << "tervanel: " << e.what() << "\n";
    // Holds the commands parsed before the error. A bad --seed value after "run" thus prints the
    // usage of run, while an empty list prints the whole help.
    const auto chosen = app.get_subcommands();
    printUsage(app, chosen.empty() ? nullptr : chosen.front(), std::cerr);
    return kUsageError;
  }

  try {
    // A command converts to true when it was given on the command line. The strings are copied
    // into the options only now, because the parser has just put their final values in place.
    if (*runCommand) {
      run.script = script;
      run.content = content;
      run.saveFolder = saveFolder;
      // Installed once the command line is accepted, and only for run and play, which get
      // stop_signal::received to ask whether they should end early; bake and check are not given
      // it.
      tervanel::stop_signal::install();
      return tervanel::runCommand(run, std::cout, std::cerr, tervanel::stop_signal::received);
    }
    if (*playCommand) {
      play.content = playContent;
      play.saveFolder = playSaveFolder;
      play.screenshot = playScreenshot;
      // The option accepts just "3d" and "top", so whatever is not "top" here is 3d.
      play.topView = playView == "top";
      play.record = playRecord;
      play.build = std::string("tervanel ") + tervanel::buildVersion() + " (commit " +
                   tervanel::buildCommit() + ")";
      tervanel::stop_signal::install();
      play.stopRequested = tervanel::stop_signal::received;
      return tervanel::playThroughEdition(play, std::cout, std::cerr);
    }
    if (*bakeCommand) return tervanel::bakeCommand(bakeFolder, bakeCheck, std::cout, std::cerr);
    // Exactly one command is required, so with run, play and bake ruled out it must be check.
    return tervanel::checkCommand(checkContent, std::cout, std::cerr);
  } catch (const std::exception& e) {
    // An exception that leaves a command ends as code 1, which a failed expectation gives as well;
    // the message is what tells the two apart.
    std::cerr << "tervanel: unexpected failure: " << e.what() << "\n";
    return 1;
  }
}
