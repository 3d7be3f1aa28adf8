#pragma once
// Judges a script's expectations against the running game.

#include <cstddef>
#include <map>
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

// What the sessions of a run that have ended counted: counts since the run
// began add the running session's to these.
struct EndedSessions {
  std::size_t interstitials = 0;
  std::map<std::string, std::size_t, std::less<>> events;

  void add(GameSession& session);
};

// Log lines are counted on the timeline: every line since the run began,
// across sessions; interstitials and analytics events likewise.
Verdict judge(const Expectation& expectation, GameSession& session, const Timeline& timeline,
              const EndedSessions& ended);

}  // namespace tervanel
