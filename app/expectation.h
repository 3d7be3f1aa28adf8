#pragma once
// Judges a script's expectations against the running game.

#include <string>

#include "app/script.h"

namespace tervanel {

class GameSession;
class Timeline;

struct Verdict {
  bool held = false;
  std::string expected;
  std::string actual;
};

// Log lines are counted on the timeline: every line since the run began,
// across sessions.
Verdict judge(const Expectation& expectation, GameSession& session, const Timeline& timeline);

}  // namespace tervanel
