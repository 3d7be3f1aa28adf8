#pragma once
// The engine's side of the application requests: a quit flag that the
// session polls, and how web addresses leave the game (headless runs only
// report them; a desktop run hands each to an opener program).

#include <sys/types.h>

#include <string>
#include <string_view>
#include <vector>

namespace tervanel {

class World;

// Set by Application's Quit; the session that runs the world polls it after
// each frame and ends the run in order.
struct QuitRequest {
  bool requested = false;
  static QuitRequest& of(World& world);
};

// Starts the opener program with the address as its one argument, as a
// spawned process (never through a shell). Without a program (the default,
// a headless run) nothing is started.
class LinkOpener {
 public:
  static constexpr std::string_view kDesktopOpener = "xdg-open";

  static LinkOpener& of(World& world);

  LinkOpener() = default;
  LinkOpener(const LinkOpener&) = delete;
  LinkOpener& operator=(const LinkOpener&) = delete;
  ~LinkOpener();

  // A program name found on PATH, or a path; "" for headless runs.
  void setProgram(std::string program) { program_ = std::move(program); }
  const std::string& program() const { return program_; }

  // Starts the program; "" when it started (or there is none to start),
  // otherwise what went wrong. Openers that have ended are reaped.
  std::string open(std::string_view address);
  // Waits until every opener started so far has ended.
  void waitForAll();

 private:
  void reapEnded();
  std::string program_;
  std::vector<pid_t> running_;
};

}  // namespace tervanel
