#include "app/scenario_runner.h"

#include <cmath>

#include "app/expectation.h"
#include "app/game_session.h"
#include "app/line_tokens.h"
#include "app/script.h"
#include "app/temp_folder.h"
#include "app/timeline.h"
#include "engine/store/save_container.h"
#include "game/platform/character.h"
#include "game/platform/hero_actions.h"
#include "game/platform/horse.h"
#include "game/platform/registry.h"
#include "game/platform/scene_object.h"
#include "game/platform/widgets.h"

namespace tervanel {

int RunResult::exitCode() const {
  if (stopSignal != 0) return 128 + stopSignal;
  return failed > 0 || !abortedBy.empty() ? 1 : 0;
}

namespace {

struct Outcome {
  enum class Kind { Done, Aborted, Stopped };
  Kind kind = Kind::Done;
  std::string why;

  static Outcome aborted(std::string why) { return {Kind::Aborted, std::move(why)}; }
  static Outcome stopped() { return {Kind::Stopped, {}}; }
};

std::string argumentText(const OpArg& arg) {
  if (const int* value = std::get_if<int>(&arg)) return " " + std::to_string(*value);
  if (const float* value = std::get_if<float>(&arg)) return " " + formatNumber(*value);
  if (const std::string* value = std::get_if<std::string>(&arg)) return " " + quoteText(*value);
  return {};
}

}  // namespace

// Carries out one line of the script.
class ScenarioRunner::StepRunner {
 public:
  StepRunner(ScenarioRunner& runner, RunResult& result, const std::string& where)
      : runner_(runner), result_(result), where_(where) {}

  Outcome operator()(const SaveDirStep& step) {
    runner_.freshFolder_.reset();
    runner_.scriptFolder_ = step.folder;
    if (step.folder) return {};
    std::string error;
    runner_.freshFolder_ = TempFolder::create("tervanel-save-", error);
    if (!runner_.freshFolder_) return Outcome::aborted(error);
    return {};
  }

  Outcome operator()(const SeedStep& step) {
    runner_.seed_ = step.seed;
    if (runner_.session_) runner_.session_->runtime().setSeed(step.seed);
    return {};
  }

  Outcome operator()(const DeviceStep& step) {
    runner_.network_ = step.online;
    runner_.timeline_.note("device", step.online ? "online" : "offline");
    if (runner_.session_) runner_.session_->setNetwork(runner_.network_);
    return {};
  }

  Outcome operator()(const LoadStep& step) {
    GameSession* game = session();
    if (!game) return failedStart();
    const std::size_t before = runner_.timeline_.entries().size();
    game->runtime().scenes().loadScene(step.scene);
    const auto& entries = runner_.timeline_.entries();
    for (std::size_t i = before; i < entries.size(); ++i) {
      if (entries[i].source == "scene" && entries[i].text == step.scene) return {};
    }
    return Outcome::aborted("the scene could not be loaded (see the error lines)");
  }

  Outcome operator()(const FrameTimeStep& step) {
    runner_.frameTime_ = step.seconds;
    return {};
  }

  Outcome operator()(const FrameStep& step) { return frames(step.count); }

  Outcome operator()(const AdvanceStep& step) {
    const double count = std::round(step.seconds / runner_.frameTime_);
    return frames(count >= 1e18 ? std::uint64_t{1'000'000'000'000'000'000}
                                : static_cast<std::uint64_t>(count));
  }

  Outcome operator()(const CallStep& step) {
    GameSession* game = session();
    if (!game) return failedStart();
    Runtime& runtime = game->runtime();
    ComponentHandle target = runtime.findFirstComponentByKindName(step.kind->name, false);
    if (!target) target = runtime.findFirstComponentByKindName(step.kind->name, true);
    if (!target) return Outcome::aborted("no " + step.kind->name + " in the loaded scenes");
    runner_.timeline_.note("call",
                           step.kind->name + "." + step.operation + argumentText(step.argument));
    if (!runtime.invoke(target, step.operation, step.argument)) {
      return Outcome::aborted("the call was refused (see the error line)");
    }
    return {};
  }

  Outcome operator()(const TapStep& step) {
    GameSession* game = session();
    if (!game) return failedStart();
    bool shown = false;
    Outcome missing;
    const Ref<Button> button =
        locateComponent<Button>(*game, step.object, "Button", shown, missing);
    if (!button) return missing;
    // Noted before the click, so that what the click causes follows it.
    const char* ignored = !shown                  ? "hidden"
                          : !button->interactable ? "not interactable"
                          : !button->enabled()    ? "disabled"
                                                  : nullptr;
    if (ignored) {
      runner_.timeline_.note("tap", step.object + " ignored: " + ignored);
      return {};
    }
    runner_.timeline_.note("tap", step.object);
    button->click();
    return {};
  }

  Outcome operator()(const SetStep& step) {
    GameSession* game = session();
    if (!game) return failedStart();
    if (step.store == StoreKind::Plain) {
      game->plain().set(step.key, step.value);
    } else {
      game->secure().set(step.key, step.value);
    }
    return {};
  }

  Outcome operator()(const SaveStep&) {
    GameSession* game = session();
    if (!game) return failedStart();
    game->save();  // the outcome is on the timeline
    return {};
  }

  Outcome operator()(const ShowStep& step) {
    GameSession* game = session();
    if (!game) return failedStart();
    std::string text = std::string(storeName(step.store)) + " " + step.key + " = ";
    if (step.store == StoreKind::Plain) {
      text += std::to_string(game->plain().get(step.key));
    } else {
      text += std::to_string(game->secure().get(step.key));
      if (!game->secure().hasKey(step.key)) text += " (no key)";
    }
    runner_.timeline_.note("show", text);
    return {};
  }

  Outcome operator()(const QuitStep&) {
    runner_.quit();
    return {};
  }

  Outcome operator()(const HeroStep& step) {
    GameSession* game = session();
    if (!game) return failedStart();
    Runtime& runtime = game->runtime();
    ComponentHandle handle = runtime.findFirstComponent(typeid(HeroController));
    if (!handle) handle = runtime.findFirstComponentAnywhere(typeid(HeroController));
    const Ref<HeroController> hero(handle);
    if (!hero) return Outcome::aborted("no HeroController in the loaded scenes");
    runner_.timeline_.note(
        "hero", std::string(heroChangeName(step.change)) + " " + formatNumber(step.amount));
    switch (step.change) {
      case HeroChange::Damage:
        hero->Damage(step.amount);
        break;
      case HeroChange::Heal:
        hero->Heal(step.amount);
        break;
      case HeroChange::Health:
        hero->ChangeHealth(step.amount);
        break;
    }
    return {};
  }

  Outcome operator()(const HitStep& step) {
    GameSession* game = session();
    if (!game) return failedStart();
    bool shown = false;
    Outcome missing;
    const Ref<HealthComponent> health =
        locateComponent<HealthComponent>(*game, step.object, "HealthComponent", shown, missing);
    if (!health) return missing;
    const char* verb = step.damage ? "hit" : "kill";
    std::string text = step.object;
    if (step.damage) text += " " + formatNumber(*step.damage);
    // A hidden object is out of play, as for taps; its components may not
    // even be loaded yet.
    if (!shown) {
      runner_.timeline_.note(verb, text + " ignored: hidden");
      return {};
    }
    runner_.timeline_.note(verb, text);
    if (step.damage) {
      health->Damage(*step.damage);
    } else {
      health->Kill();
    }
    return {};
  }

  Outcome operator()(const RewardStep& step) {
    runner_.grantRewards_ = step.grant;
    runner_.timeline_.note("reward", step.grant ? "grant" : "decline");
    if (runner_.session_) runner_.applyRewardOutcome();
    return {};
  }

  Outcome operator()(const MountStep& step) {
    GameSession* game = session();
    if (!game) return failedStart();
    HorseMount* horse = first<HorseMount>(*game);
    if (!horse) return Outcome::aborted("no HorseMount in the loaded scenes");
    const char* verb = step.mount ? "mount" : "dismount";
    // Mounting twice, or dismounting on foot, does nothing: say so.
    if (horse->mounted() == step.mount) {
      runner_.timeline_.note(verb,
                             step.mount ? "ignored: already mounted" : "ignored: not mounted");
      return {};
    }
    runner_.timeline_.note(verb, {});
    if (step.mount) {
      horse->Mount();
    } else {
      horse->Dismount();
    }
    return {};
  }

  Outcome operator()(const WaterStep& step) {
    GameSession* game = session();
    if (!game) return failedStart();
    const std::string text =
        std::string(step.enter ? "enter " : "leave ") + swimmerName(step.swimmer);
    if (step.swimmer == Swimmer::Horse) {
      HorseSwimState* horse = first<HorseSwimState>(*game);
      if (!horse) return Outcome::aborted("no HorseSwimState in the loaded scenes");
      runner_.timeline_.note("water", text);
      if (step.enter) {
        horse->EnterWater();
      } else {
        horse->LeaveWater();
      }
      return {};
    }
    SwimmingAction* hero = first<SwimmingAction>(*game);
    if (!hero) return Outcome::aborted("no SwimmingAction in the loaded scenes");
    // A second enter, or a leave on dry land, does nothing: say so.
    if (hero->inWater() == step.enter) {
      runner_.timeline_.note(
          "water", text + (step.enter ? " ignored: already in water" : " ignored: not in water"));
      return {};
    }
    runner_.timeline_.note("water", text);
    if (step.enter) {
      hero->EnterWater();
    } else {
      hero->LeaveWater();
    }
    return {};
  }

  Outcome operator()(const FootstepStep& step) {
    GameSession* game = session();
    if (!game) return failedStart();
    FootstepEffects* feet = first<FootstepEffects>(*game);
    if (!feet) return Outcome::aborted("no FootstepEffects in the loaded scenes");
    runner_.timeline_.note("footstep", step.count == 1 ? "" : std::to_string(step.count));
    for (int i = 0; i < step.count; ++i) feet->Step();
    return {};
  }

  Outcome operator()(const Expectation& expectation) {
    GameSession* game = session();
    if (!game) return failedStart();
    const Verdict verdict = judge(expectation, *game, runner_.timeline_, runner_.ended_);
    if (verdict.held) {
      ++result_.passed;
    } else {
      ++result_.failed;
      result_.failures.push_back(where_ + "expected " + verdict.expected + ", actual " +
                                 verdict.actual);
    }
    return {};
  }

 private:
  GameSession* session() { return runner_.session(startError_); }
  // The first component of a kind on a shown object, else on a hidden one.
  template <class T>
  static T* first(GameSession& game) {
    Runtime& runtime = game.runtime();
    ComponentHandle handle = runtime.findFirstComponent(typeid(T));
    if (!handle) handle = runtime.findFirstComponentAnywhere(typeid(T));
    return Ref<T>(handle).get();
  }
  Outcome failedStart() { return Outcome::aborted("the game cannot start: " + startError_); }

  // The object at a path as a player finds it: a shown one first, else a hidden one.
  static ObjectHandle locate(Runtime& runtime, const std::string& path, bool& shown) {
    ObjectHandle object = runtime.findActiveObject(path);
    shown = static_cast<bool>(object);
    return shown ? object : runtime.findObjectAnywhere(path);
  }
  // The T on the object at `path` (`shown` when the object is active), or
  // empty with `missing` naming what the scenes lack.
  template <typename T>
  static Ref<T> locateComponent(GameSession& game, const std::string& path, const char* kind,
                                bool& shown, Outcome& missing) {
    const ObjectHandle object = locate(game.runtime(), path, shown);
    if (!object) {
      missing = Outcome::aborted("no object " + quoteText(path) + " in the loaded scenes");
      return {};
    }
    Ref<T> component = object->getComponent<T>();
    if (!component)
      missing = Outcome::aborted("no " + std::string(kind) + " on " + quoteText(path));
    return component;
  }
  Outcome frames(std::uint64_t count) {
    if (!session()) return failedStart();
    return runner_.runFrames(count) ? Outcome{} : Outcome::stopped();
  }

  ScenarioRunner& runner_;
  RunResult& result_;
  const std::string& where_;
  std::string startError_;
};

ScenarioRunner::ScenarioRunner(const Registry& registry, const ContentLibrary& content,
                               Timeline& timeline, RunSettings settings)
    : registry_(registry),
      content_(content),
      timeline_(timeline),
      settings_(std::move(settings)),
      seed_(settings_.seed) {}

ScenarioRunner::~ScenarioRunner() {
  quit();
}

RunResult ScenarioRunner::run(const Script& script) {
  RunResult result;
  ended_ = {};
  for (const ScriptLine& line : script.lines) {
    result.stopSignal = stopSignal();
    if (result.stopSignal != 0) break;
    const std::string where =
        script.origin + ":" + std::to_string(line.line) + ": " + line.text + ": ";
    const Outcome outcome = std::visit(StepRunner(*this, result, where), line.step);
    if (outcome.kind == Outcome::Kind::Stopped) {
      result.stopSignal = stopSignal();
      break;
    }
    if (outcome.kind == Outcome::Kind::Aborted) {
      result.abortedBy = where + outcome.why;
      break;
    }
  }
  if (result.stopSignal != 0) timeline_.note("stop", "signal " + std::to_string(result.stopSignal));
  quit();
  freshFolder_.reset();
  return result;
}

GameSession* ScenarioRunner::session(std::string& error) {
  if (session_) return session_.get();
  std::filesystem::path folder;
  if (freshFolder_) {
    folder = freshFolder_->path();
  } else if (scriptFolder_) {
    folder = *scriptFolder_;
  } else if (!settings_.saveFolder.empty()) {
    folder = settings_.saveFolder;
  } else {
    folder = defaultSaveFolder();
  }
  if (folder.empty()) {
    error = "no save folder: give one with savedir or --save-dir, or set TERVANEL_SAVE_DIR";
    return nullptr;
  }
  session_ = GameSession::open(registry_, content_, SessionOptions{folder, seed_, network_},
                               timeline_, error);
  if (session_) applyRewardOutcome();
  return session_.get();
}

void ScenarioRunner::applyRewardOutcome() {
  session_->ads().setNextOutcome(grantRewards_ ? HeadlessAds::Outcome::Grant
                                               : HeadlessAds::Outcome::Decline);
}

bool ScenarioRunner::runFrames(std::uint64_t count) {
  const float dt = static_cast<float>(frameTime_);
  Runtime& runtime = session_->runtime();
  for (std::uint64_t i = 0; i < count; ++i) {
    if (stopSignal() != 0) return false;
    runtime.frame(dt);
  }
  return true;
}

void ScenarioRunner::quit() {
  if (!session_) return;
  session_->quit();
  ended_.add(*session_);  // after quit: what ending the game raised counts too
  session_.reset();
}

}  // namespace tervanel
