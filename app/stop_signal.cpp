#include "app/stop_signal.h"

#include <signal.h>

#include <csignal>

namespace tervanel::stop_signal {

namespace {
volatile std::sig_atomic_t receivedSignal = 0;

void onStopSignal(int signal) {
  receivedSignal = signal;
}
}  // namespace

void install() {
  struct sigaction action {};
  action.sa_handler = onStopSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGHUP, &action, nullptr);
  // A write past the file size limit fails like a full disk (the save keeps
  // its writes and says so) instead of killing the game with them unsaved.
  signal(SIGXFSZ, SIG_IGN);
  // After a hangup the timeline's reader may be gone too (a pipe to a closed
  // terminal's program); the run still saves and ends in order.
  signal(SIGPIPE, SIG_IGN);
}

int received() {
  return receivedSignal;
}

}  // namespace tervanel::stop_signal
