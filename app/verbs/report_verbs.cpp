// Log, ads and analytics: expectations on the game's log lines, full-screen
// ads and analytics events, counted since the run began across its sessions,
// and on the running session's banner.

#include <cstddef>
#include <map>
#include <optional>
#include <string>

#include "app/game_session.h"
#include "app/timeline.h"
#include "app/verbs/game_lookup.h"
#include "app/verbs/scenario_run.h"
#include "app/verbs/verb.h"
#include "engine/core/runtime/quoted_name.h"

namespace tervanel {

namespace {

// What the ended sessions of the run counted; counts since the run began add
// the running session's to these.
struct EndedSessions {
  // Covers finished sessions alone: an expectation adds the running session's count when it is
  // checked. With 2 here and 1 in the running session, the total is 3.
  std::size_t interstitials = 0;
  std::map<std::string, std::size_t, std::less<>> events;
};

// Called once a session has quit but while it still exists, since its counters are read here. The
// session is released afterwards, so its numbers are not counted both here and as the running
// session's.
void sessionEnded(ScenarioRun& run, GameSession& game) {
  EndedSessions& ended = run.state<EndedSessions>();
  ended.interstitials += static_cast<std::size_t>(game.ads().interstitialsShown());
  for (const HeadlessAnalytics::Event& event : game.analytics().events())
    ++ended.events[event.name];
}

// N times exactly, or at least once.
Verdict countVerdict(std::size_t count, std::optional<std::size_t> exactly) {
  // What matters is whether exactly holds a value, not which value: 0 asks for no occurrence at
  // all, while an empty optional asks for one or more. A count of 0 therefore passes the first and
  // fails the second.
  return {exactly ? count == *exactly : count > 0,
          exactly ? timesText(*exactly) : std::string("at least once"), timesText(count)};
}

// Log lines are counted on the timeline: every line since the run began.
Step logStep(std::string line, std::optional<std::size_t> exactly) {
  return Step::expect([line = std::move(line), exactly](ScenarioRun& run, GameSession&) {
    // The two kinds are added up: one debug line and two error lines with this text make 3. The
    // count is taken when the step runs, so lines written later are not seen.
    return countVerdict(run.timeline().count("debug", line) + run.timeline().count("error", line),
                        exactly);
  });
}

std::optional<Step> expectLog(VerbLine& line) {
  if (!line.counts(1, 2)) return std::nullopt;
  std::optional<std::size_t> exactly;
  if (line.argCount() == 2) {
    exactly = line.times(line.arg(1));
    // Without this return a refused N would leave exactly empty, and the step would quietly become
    // "at least once".
    if (!exactly) return std::nullopt;
  }
  return logStep(line.arg(0), exactly);
}

std::optional<Step> expectNoLog(VerbLine& line) {
  if (!line.counts(2, 2)) return std::nullopt;
  // The table row matches on "no" alone, so the word after it has to be checked here.
  if (line.arg(0) != "log") return line.fail(quotedName(line.arg(0)) + " after \"expect no\"");
  // The 0 becomes an optional that holds zero, so a single matching line fails the step.
  return logStep(line.arg(1), 0);
}

std::optional<Step> expectInterstitials(VerbLine& line) {
  if (!line.counts(1, 1)) return std::nullopt;
  // N is required here; there is no "at least once" form as there is for log lines and events.
  const std::optional<std::size_t> count = line.times(line.arg(0));
  if (!count) return std::nullopt;
  return Step::expect([count = *count](ScenarioRun& run, GameSession& game) -> Verdict {
    const std::size_t actual = run.state<EndedSessions>().interstitials +
                               static_cast<std::size_t>(game.ads().interstitialsShown());
    return {actual == count, std::to_string(count), std::to_string(actual)};
  });
}

std::optional<Step> expectEvent(VerbLine& line) {
  if (!line.counts(1, 2)) return std::nullopt;
  if (line.arg(0).empty()) return line.fail("an event has a name, not \"\"");
  std::optional<std::size_t> exactly;
  if (line.argCount() == 2) {
    exactly = line.times(line.arg(1));
    if (!exactly) return std::nullopt;
  }
  return Step::expect([name = line.arg(0), exactly](ScenarioRun& run, GameSession& game) {
    const auto& ended = run.state<EndedSessions>().events;
    // A name that no ended session raised has no entry and counts as 0. The lookup adds no entry
    // to the shared map.
    const auto before = ended.find(name);
    const std::size_t count =
        (before == ended.end() ? 0 : before->second) + game.analytics().count(name);
    return countVerdict(count, exactly);
  });
}

// The banner belongs to the running session.
std::optional<Step> expectBanner(VerbLine& line) {
  if (!line.counts(1, 1)) return std::nullopt;
  const std::optional<bool> shown = line.either(line.arg(0), "shown", "hidden");
  if (!shown) return std::nullopt;
  // Nothing is added from ended sessions: a banner is a state at this moment, not a count.
  return Step::expect([shown = *shown](ScenarioRun&, GameSession& game) -> Verdict {
    const bool actual = game.ads().bannerShown();
    return {actual == shown, shown ? "shown" : "hidden", actual ? "shown" : "hidden"};
  });
}

}  // namespace

// The sessionEnded hook is what carries the ad and event counts across a quit. Without it they
// would start again from zero with each session.
VerbGroup reportVerbs() {
  return {
      .title = "Log, ads and analytics",
      .expectations =
          {
              {"log", "expect log \"LINE\" [N]", "a log line, N times or at least once", expectLog},
              {"no", "expect no log \"LINE\"", "a log line never written", expectNoLog},
              {"interstitials", "expect interstitials N", "full-screen ads since the run began",
               expectInterstitials},
              {"event", "expect event NAME [N]", "analytics events, N times or at least once",
               expectEvent},
              {"banner", "expect banner shown|hidden", "the banner ad", expectBanner},
          },
      .sessionEnded = sessionEnded,
  };
}

}  // namespace tervanel
