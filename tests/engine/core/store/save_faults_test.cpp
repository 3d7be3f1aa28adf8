// The game's save loop under every file-layer fault and power cut that can
// happen in it. Each sweep first runs the loop without faults to count the
// calls, then once for every call number N with the fault at the Nth call.
// After each run the folder is reopened with the system's file layer and must
// open clean, holding the state of the last save reported successful or of a
// save that reported failure after it: never a mix, never anything older.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <iostream>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "engine/core/store/save_container.h"
#include "engine/core/store/store_test_support.h"
#include "game/platform/log.h"
#include "support/fault_vfs.h"

namespace tervanel {
namespace {

using store_test::TempFolder;
using test_support::FaultVfs;
using test_support::FileCall;
using test_support::fileCallName;
using test_support::FileCalls;
using test_support::Survivors;

// A fixed key: no key file is written, so no run waits for a real sync.
const std::string kKeyHex = "00112233445566778899aabbccddeeff0123456789abcdeffedcba9876543210";

// A fresh folder for one run, in memory where the system has such a folder:
// the reopening with the system's file layer really syncs, and there that
// costs nothing. The results do not depend on where it is.
class RunFolder {
 public:
  RunFolder() {
    std::error_code ec;
    std::filesystem::path parent = "/dev/shm";
    if (!std::filesystem::is_directory(parent, ec) || ::access(parent.c_str(), W_OK) != 0) {
      parent = std::filesystem::temp_directory_path();
    }
    std::string pattern = (parent / "tervanel-faults-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed in " << parent;
    path_ = pattern;
  }
  RunFolder(const RunFolder&) = delete;
  RunFolder& operator=(const RunFolder&) = delete;
  ~RunFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Both stores' values, as the game set them or as a folder holds them. Plain
// values are never 0 in the script, so 0 reads as "not there".
struct State {
  std::map<std::string, std::int32_t> plain;
  std::map<std::string, std::int32_t> secure;
  bool operator==(const State&) const = default;
};

// The script's changes, numbered from 1, each touching both stores or one.
void change(int number, SaveContainer& container, State& state) {
  auto plain = [&](const std::string& key, std::int32_t value) {
    container.plain().set(key, value);
    state.plain[key] = value;
  };
  auto secure = [&](const std::string& key, std::int32_t value) {
    container.secure().set(key, value);
    state.secure[key] = value;
  };
  switch (number) {
    case 1:  // a first session: enough values that a store spans several pages
      for (int i = 0; i < 40; ++i) plain("Setting" + std::to_string(i), 1000 + i);
      for (int i = 0; i < 150; ++i) secure("Owned" + std::to_string(i), i + 1);
      plain("Level", 1);
      secure("CurrentMoney", 100);
      break;
    case 2:  // the plain store only
      plain("Level", 2);
      plain("Setting3", 2003);
      break;
    case 3:  // the protected store only, with a new key and a zero
      secure("CurrentMoney", 250);
      secure("Gems", 5);
      secure("Owned7", 0);
      break;
    case 4:
      plain("Level", 4);
      plain("Setting39", std::numeric_limits<std::int32_t>::max());
      secure("CurrentMoney", -30);
      secure("Owned149", std::numeric_limits<std::int32_t>::min());
      break;
    case 5:  // every protected value
      for (int i = 0; i < 150; ++i) secure("Owned" + std::to_string(i), 3 * i + 5);
      plain("Level", 5);
      break;
    case 6:  // lost when the game is killed
      plain("Level", 6);
      secure("Gems", 6);
      break;
    case 7:  // left pending for shutdown to commit
      plain("Level", 7);
      secure("CurrentMoney", 70);
      break;
  }
}

struct Step {
  enum class Kind { Open, Change, Save, Shutdown, Kill } kind;
  int change = 0;
};

// Three sessions of play: open, saves of changing values (and one with
// nothing to save), shutdown; then on the saved folder, ending with the game
// killed while the log still holds the saves; then opening what the kill
// left, and writes that only shutdown commits.
const std::vector<Step>& script() {
  using K = Step::Kind;
  static const std::vector<Step> steps = {
      {K::Open},      {K::Change, 1}, {K::Save},      {K::Change, 2}, {K::Save},
      {K::Change, 3}, {K::Save},      {K::Save},      {K::Shutdown},  {K::Open},
      {K::Change, 4}, {K::Save},      {K::Change, 5}, {K::Save},      {K::Change, 6},
      {K::Kill},      {K::Open},      {K::Change, 7}, {K::Shutdown},
  };
  return steps;
}

// Every key the script touches, to read a folder's state through the API.
const State& everyKey() {
  static const State keys = [] {
    TempFolder folder;
    Log log;
    std::string error;
    auto container = SaveContainer::open(SaveOptions{folder.path(), kKeyHex}, log, error);
    State state;
    for (const Step& step : script()) {
      if (step.kind == Step::Kind::Change) change(step.change, *container, state);
    }
    container->shutdown();
    return state;
  }();
  return keys;
}

State read(SaveContainer& container) {
  State state;
  for (const auto& [key, unused] : everyKey().plain) {
    if (const std::int32_t value = container.plain().get(key); value != 0) state.plain[key] = value;
  }
  for (const auto& [key, unused] : everyKey().secure) {
    if (container.secure().hasKey(key)) state.secure[key] = container.secure().get(key);
  }
  return state;
}

std::string describe(const State& state) {
  auto value = [](const std::map<std::string, std::int32_t>& store, const std::string& key) {
    const auto it = store.find(key);
    return it == store.end() ? std::string("-") : std::to_string(it->second);
  };
  std::ostringstream out;
  out << "{" << state.plain.size() << " plain, Level " << value(state.plain, "Level") << "; "
      << state.secure.size() << " protected, CurrentMoney " << value(state.secure, "CurrentMoney")
      << ", Gems " << value(state.secure, "Gems") << ", Owned0 " << value(state.secure, "Owned0")
      << "}";
  return out.str();
}

// How a sweep injects its fault, and what reaches the disk at the end.
struct Sweep {
  const char* name;
  enum class Fault { FailOnce, FailUntilHealed, PowerOff } fault;
  FileCalls calls;
  Survivors survivors;
  unsigned seeds = 1;                   // power cuts per fault point (SomeSectors)
  int writeError = SQLITE_IOERR_WRITE;  // what a failed write returns
};

// What one run did and left; counted over a sweep.
struct Outcome {
  bool fired = false;              // the fault or power cut happened
  bool reportedFailure = false;    // some open, save or shutdown reported failure
  bool endedAsFailedSave = false;  // the folder holds a save that reported failure
};

struct Tally {
  int runs = 0;
  int reportedFailure = 0;  // the fault made a step report failure
  int absorbed = 0;         // every step succeeded all the same
  int endedAsLastSaved = 0;
  int endedAsFailedSave = 0;
};

class SaveLoopRun {
 public:
  SaveLoopRun(const std::filesystem::path& folder, FaultVfs& vfs, const Sweep& sweep)
      : folder_(folder), vfs_(vfs), sweep_(sweep) {}

  // Runs the script until it ends or the power goes off. A run whose fault
  // fails one call stops at the first step that succeeds after it, so that
  // the power cut that ends every run checks that step's result is on disk.
  void run() {
    for (const Step& step : script()) {
      const bool ok = perform(step);
      if (!ok) outcome_.reportedFailure = true;
      if (!ok && sweep_.fault == Sweep::Fault::FailUntilHealed) vfs_.heal();
      if (vfs_.poweredOff() || (!session_ && step.kind == Step::Kind::Open)) break;
      if (sweep_.fault == Sweep::Fault::FailOnce && vfs_.firedAt() && ok &&
          step.kind != Step::Kind::Change && step.kind != Step::Kind::Kill) {
        break;
      }
    }
    // The game stops here: an orderly exit, or one cut short by the power.
    session_.reset();
    outcome_.fired = vfs_.firedAt().has_value();
  }

  // The power goes off, the folder is opened as the next start of the game
  // would, and must hold an allowed state.
  void checkAfterPowerCut(unsigned seed) {
    ASSERT_EQ(vfs_.openFiles(), 0) << "a file outlived the container";
    ASSERT_TRUE(vfs_.settle(sweep_.survivors, seed)) << "cannot write the files back";
    Log log;
    std::string error;
    auto container = SaveContainer::open(SaveOptions{folder_, kKeyHex}, log, error);
    ASSERT_NE(container, nullptr) << error;
    for (const LogLine& line : log.lines()) {
      EXPECT_NE(line.level, LogLevel::Error) << "opening after the cut: " << line.text;
    }
    for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
      EXPECT_EQ(entry.path().filename().string().find(".corrupt"), std::string::npos)
          << "set aside: " << entry.path();
    }
    const State found = read(*container);
    if (found == lastSaved_) return;
    for (const State& attempt : unconfirmed_) {
      if (found == attempt) {
        outcome_.endedAsFailedSave = true;
        return;
      }
    }
    ADD_FAILURE() << "the folder holds " << describe(found) << "; the last save reported saved "
                  << describe(lastSaved_) << ", and " << unconfirmed_.size()
                  << " saves reported failure after it" << unconfirmedText();
  }

  const Outcome& outcome() const { return outcome_; }
  const Log& log() const { return log_; }

 private:
  bool perform(const Step& step) {
    switch (step.kind) {
      case Step::Kind::Open:
        return open();
      case Step::Kind::Change:
        change(step.change, *session_, wanted_);
        return true;
      case Step::Kind::Save: {
        const bool hadPending = session_->hasPendingWrites();
        const bool ok = session_->save();
        settled(ok, hadPending);
        return ok;
      }
      case Step::Kind::Shutdown: {
        const bool hadPending = session_->hasPendingWrites();
        const bool ok = session_->shutdown();
        settled(ok, hadPending);
        // A failed shutdown's writes are lost with the game (the destructor
        // tries once more, unreported).
        session_.reset();
        return ok;
      }
      case Step::Kind::Kill:
        // What the game wrote stays on disk; what it had pending is lost.
        vfs_.powerOffNow();
        session_.reset();
        EXPECT_TRUE(vfs_.settle(Survivors::All));
        return true;
    }
    return false;
  }

  // A failed open is retried once, as the next start of the game would.
  bool open() {
    for (int attempt = 0; attempt < 2 && !vfs_.poweredOff(); ++attempt) {
      std::string error;
      session_ = SaveContainer::open(SaveOptions{folder_, kKeyHex, vfs_.name()}, log_, error);
      if (session_) break;
      EXPECT_NE(error.find(folder_.string()), std::string::npos)
          << "the error names the folder or file: " << error;
      outcome_.reportedFailure = true;
      if (sweep_.fault == Sweep::Fault::FailUntilHealed) vfs_.heal();
    }
    if (!session_) return false;
    const State found = read(*session_);
    bool allowed = found == lastSaved_;
    for (const State& attempt : unconfirmed_) allowed = allowed || found == attempt;
    EXPECT_TRUE(allowed) << "opened " << describe(found) << "; the last save reported saved "
                         << describe(lastSaved_) << unconfirmedText();
    lastSaved_ = wanted_ = found;
    unconfirmed_.clear();
    return true;
  }

  void settled(bool ok, bool hadPending) {
    if (ok && hadPending) {
      EXPECT_FALSE(session_->hasPendingWrites()) << "a successful save left writes pending";
      lastSaved_ = wanted_;
      unconfirmed_.clear();
    } else if (!ok) {
      EXPECT_TRUE(session_->hasPendingWrites()) << "a failed save dropped its writes";
      unconfirmed_.push_back(wanted_);
    }
  }

  std::string unconfirmedText() const {
    std::string out;
    for (const State& s : unconfirmed_) out += "; failed save " + describe(s);
    return out;
  }

  const std::filesystem::path folder_;
  FaultVfs& vfs_;
  const Sweep& sweep_;
  Log log_;
  std::unique_ptr<SaveContainer> session_;
  State wanted_;                    // what the game has set
  State lastSaved_;                 // what the last save reported successful holds
  std::vector<State> unconfirmed_;  // saves since then that reported failure
  Outcome outcome_;
};

class SaveFaultSweep : public ::testing::TestWithParam<Sweep> {
 protected:
  FaultVfs vfs{"tervanel-faults"};
};

TEST_P(SaveFaultSweep, EveryFaultPointLeavesASoundSaveOfTheLastReportedStateOrNewer) {
  const Sweep& sweep = GetParam();
  const Sweep clean{"clean", Sweep::Fault::FailOnce, FileCalls{}, Survivors::None};

  // The run without faults: every step succeeds and the folder ends with the
  // script's last state, even through a power cut after it.
  std::uint64_t points = 0;
  {
    RunFolder folder;
    vfs.reset();
    SaveLoopRun run(folder.path(), vfs, clean);
    run.run();
    ASSERT_FALSE(run.outcome().reportedFailure);
    run.checkAfterPowerCut(0);
    points = vfs.count(sweep.calls);
    ASSERT_GT(points, 0u);
  }

  Tally tally;
  std::map<std::string, int> firedBy;
  for (std::uint64_t n = 1; n <= points; ++n) {
    for (unsigned seed = 1; seed <= sweep.seeds; ++seed) {
      SCOPED_TRACE("fault at call " + std::to_string(n) + " of " + std::to_string(points) +
                   ", seed " + std::to_string(seed));
      RunFolder folder;
      vfs.reset();
      if (sweep.fault == Sweep::Fault::PowerOff) {
        vfs.powerOffAt(n, sweep.calls);
      } else {
        vfs.failAt(n, sweep.calls, sweep.fault == Sweep::Fault::FailUntilHealed);
      }
      vfs.failWritesWith(sweep.writeError);
      SaveLoopRun run(folder.path(), vfs, sweep);
      run.run();
      const auto firedAt = vfs.firedAt();
      run.checkAfterPowerCut(seed);
      const Outcome& outcome = run.outcome();
      ASSERT_TRUE(outcome.fired) << "the runs are not repeatable: call " << n << " never came";
      ++firedBy[std::string(fileCallName(*firedAt))];
      ++tally.runs;
      ++(outcome.reportedFailure ? tally.reportedFailure : tally.absorbed);
      ++(outcome.endedAsFailedSave ? tally.endedAsFailedSave : tally.endedAsLastSaved);
      if (::testing::Test::HasFailure()) {
        ADD_FAILURE() << "the fault hit a " << fileCallName(*firedAt) << " call";
        for (const LogLine& line : run.log().lines()) ADD_FAILURE() << "run's log: " << line.text;
        return;
      }
    }
  }

  // The figures for docs/reliability.md.
  std::ostringstream summary;
  summary << "[sweep " << sweep.name << "] " << points << " fault points, " << tally.runs
          << " runs: " << tally.reportedFailure << " reported a failure, " << tally.absorbed
          << " absorbed; reopened as the last reported save " << tally.endedAsLastSaved
          << ", as a save that reported failure " << tally.endedAsFailedSave << "; by call:";
  for (const auto& [call, runs] : firedBy) summary << " " << call << " " << runs;
  std::cout << summary.str() << "\n";
  RecordProperty("summary", summary.str());
}

using Fault = Sweep::Fault;

const Sweep kSweeps[] = {
    {.name = "EveryCallFailsOnce",
     .fault = Fault::FailOnce,
     .calls = FileCalls::all(),
     .survivors = Survivors::None},
    // A full disk: from the Nth call on, writes fail for want of space and
    // everything else with an I/O error, until the game has seen a failure
    // (space was freed).
    {.name = "EveryCallFailsUntilAFailureIsSeen",
     .fault = Fault::FailUntilHealed,
     .calls = FileCalls::all(),
     .survivors = Survivors::None,
     .writeError = SQLITE_FULL},
    {.name = "PowerCutAtEverySync",
     .fault = Fault::PowerOff,
     .calls = {FileCall::Sync},
     .survivors = Survivors::None},
    // Write-back under way: any part of what was not synced may have reached
    // the disk, so every call is a different cut.
    {.name = "PowerCutAtEveryCallDuringWriteBack",
     .fault = Fault::PowerOff,
     .calls = FileCalls::all(),
     .survivors = Survivors::SomeSectors,
     .seeds = 3},
    {.name = "ProcessDiesAtEveryCall",
     .fault = Fault::PowerOff,
     .calls = FileCalls::all(),
     .survivors = Survivors::All},
};

INSTANTIATE_TEST_SUITE_P(Faults, SaveFaultSweep, ::testing::ValuesIn(kSweeps),
                         [](const ::testing::TestParamInfo<Sweep>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace tervanel
