#include "engine/device/system/application.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <string>

#include "engine/device/system/application_requests.h"
#include "engine/core/runtime/quoted_name.h"
#include "game/platform/log.h"
#include "game/platform/world.h"
#include "game/platform/localization.h"

extern char** environ;

namespace tervanel {

namespace {

// Spawn settings: the opener gets no signal the game blocks or ignores, runs
// in its own process group (a Ctrl-C meant for the game does not reach the
// browser it starts) and reads and writes nothing of the game's terminal
// except its error output.
class SpawnSettings {
 public:
  SpawnSettings() {
    posix_spawnattr_init(&attributes_);
    posix_spawn_file_actions_init(&files_);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes_, &none);
    sigset_t defaults;
    sigemptyset(&defaults);
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGCHLD}) {
      sigaddset(&defaults, signal);
    }
    posix_spawnattr_setsigdefault(&attributes_, &defaults);
    posix_spawnattr_setpgroup(&attributes_, 0);
    posix_spawnattr_setflags(
        &attributes_, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);
    posix_spawn_file_actions_addopen(&files_, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files_, 1, "/dev/null", O_WRONLY, 0);
  }
  ~SpawnSettings() {
    posix_spawn_file_actions_destroy(&files_);
    posix_spawnattr_destroy(&attributes_);
  }
  SpawnSettings(const SpawnSettings&) = delete;
  SpawnSettings& operator=(const SpawnSettings&) = delete;

  const posix_spawnattr_t* attributes() const { return &attributes_; }
  const posix_spawn_file_actions_t* files() const { return &files_; }

 private:
  posix_spawnattr_t attributes_;
  posix_spawn_file_actions_t files_;
};

// The address's scheme in lower case ("https" for "HTTPS://x"), or "" when
// it has none: a scheme is a letter, then letters, digits, "+", "-" or ".",
// then ":". Spaces before it are skipped (the address is still passed on
// as authored, spaces and all).
std::string schemeOf(std::string_view address) {
  while (!address.empty() && std::isspace(static_cast<unsigned char>(address.front()))) {
    address.remove_prefix(1);
  }
  const auto colon = address.find(':');
  if (colon == std::string_view::npos || colon == 0) return {};
  std::string scheme;
  for (std::size_t i = 0; i < colon; ++i) {
    const unsigned char c = static_cast<unsigned char>(address[i]);
    const bool letter = std::isalpha(c) != 0;
    if (!letter && (i == 0 || !(std::isdigit(c) || c == '+' || c == '-' || c == '.'))) return {};
    scheme += static_cast<char>(std::tolower(c));
  }
  return scheme;
}

// The schemes of the links a game opens: web pages, mail, and the store.
// Anything else (a file, a script, an address the opener would read as one
// of its options) is not handed to the desktop.
bool openableScheme(const std::string& scheme) {
  return scheme == "http" || scheme == "https" || scheme == "mailto" || scheme == "market";
}

}  // namespace

Application& Application::of(World& world) {
  SystemApplication& application = world.shared<SystemApplication>();
  application.attach(world);
  return application;
}

QuitRequest& QuitRequest::of(World& world) {
  return world.shared<QuitRequest>();
}

LinkOpener& LinkOpener::of(World& world) {
  return world.shared<LinkOpener>();
}

LinkOpener::~LinkOpener() {
  reapEnded();  // openers still running are left to end by themselves
}

std::string LinkOpener::open(std::string_view address) {
  reapEnded();
  if (program_.empty()) return {};
  std::string argument(address);
  char* argv[] = {program_.data(), argument.data(), nullptr};
  const SpawnSettings settings;
  pid_t child = 0;
  const int failed = posix_spawnp(&child, program_.c_str(), settings.files(), settings.attributes(),
                                  argv, environ);
  if (failed != 0) return "could not start " + program_ + ": " + std::strerror(failed);
  running_.push_back(child);
  return {};
}

void LinkOpener::reapEnded() {
  std::erase_if(running_, [](pid_t child) {
    int status = 0;
    const pid_t done = waitpid(child, &status, WNOHANG);
    return done == child || (done < 0 && errno == ECHILD);
  });
}

void LinkOpener::waitForAll() {
  for (pid_t child : running_) {
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
  }
  running_.clear();
}

void SystemApplication::OpenURL(std::string_view address) {
  World& world = *world_;
  if (address.empty()) {
    world.log().error("OpenURL: an empty web address was not opened.");
    return;
  }
  const std::string scheme = schemeOf(address);
  if (!openableScheme(scheme)) {
    world.log().error(
        (scheme.empty() ? std::string("OpenURL: an address without a scheme")
                        : "OpenURL: a " + quotedName(scheme) + " address") +
        " was not opened: only http, https, mailto and market links are.");
    return;
  }
  world.report("url open " + std::string(address));
  const std::string fault = LinkOpener::of(world).open(address);
  if (!fault.empty()) {
    world.log().error("OpenURL: " + fault + ".");
    showPlayerMessage(world, "msg_link_failed");
  }
}

void SystemApplication::Quit() {
  world_->report("quit requested");
  QuitRequest::of(*world_).requested = true;
}

}  // namespace tervanel
