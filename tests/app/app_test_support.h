#pragma once
// Helpers for the command's tests: throwaway folders, a small component kind
// with tiny scenes to drive, and the built tervanel run as a child process.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <glm/vec2.hpp>
#include <iterator>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "app/scenario_runner.h"
#include "app/script.h"
#include "app/timeline.h"
#include "engine/world/character/hero_actions.h"
#include "engine/world/horse/horse.h"
#include "engine/register_kits.h"
#include "engine/core/scenes/content.h"
#include "game/equipment/weapon_loadout.h"
#include "game/platform/ads.h"
#include "game/platform/analytics.h"
#include "game/platform/character.h"
#include "game/platform/device.h"
#include "game/platform/items.h"
#include "game/platform/log.h"
#include "game/platform/registry.h"
#include "game/platform/riding.h"
#include "game/platform/scenes.h"
#include "game/platform/stores.h"
#include "game/platform/virtual_input.h"
#include "game/platform/widgets.h"
#include "game/platform/world.h"
#include "support/temp_dir.h"

extern char** environ;

namespace tervanel::app_test {

class TempDir : public ::tervanel::test_support::TempDir {
 public:
  TempDir() : test_support::TempDir("tervanel-app") {}
};

inline void writeFile(const std::filesystem::path& file, std::string_view text) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

inline std::string readFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A PNG signature and header claiming a picture of width x height, with a
// token of data: what a decompression bomb looks like from outside.
inline std::string pngClaiming(std::uint32_t width, std::uint32_t height) {
  auto word = [](std::uint32_t v) {
    return std::string{static_cast<char>(v >> 24), static_cast<char>(v >> 16),
                       static_cast<char>(v >> 8), static_cast<char>(v)};
  };
  std::string png("\x89PNG\r\n\x1a\n", 8);
  png += word(13) + "IHDR" + word(width) + word(height) + std::string("\x08\x06\x00\x00\x00", 5);
  png += word(0);  // the header's checksum, left wrong: it is never decoded
  png += word(2) + "IDAT" + std::string("\x78\x9c", 2) + word(0);
  png += word(0) + "IEND" + word(0xAE426082);
  return png;
}

// A WAV file with a format chunk of these numbers and a data chunk claiming
// `claimed` bytes that holds `held`.
inline std::string wavWith(int channels, int rate, int bits, std::uint32_t claimed,
                           std::uint32_t held) {
  auto little = [](std::uint32_t v, int bytes) {
    std::string out;
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
    return out;
  };
  const auto c = static_cast<std::uint32_t>(channels);
  const auto b = static_cast<std::uint32_t>(bits);
  std::string fmt = little(1, 2) + little(c, 2) + little(static_cast<std::uint32_t>(rate), 4) +
                    little(static_cast<std::uint32_t>(rate) * c * b / 8, 4) + little(c * b / 8, 2) +
                    little(b, 2);
  std::string body = "WAVEfmt " + little(16, 4) + fmt + "data" + little(claimed, 4) +
                     std::string(held, '\0');
  return "RIFF" + little(static_cast<std::uint32_t>(body.size()), 4) + body;
}

// A component to drive from scripts: counts clicks, keeps a class-wide count,
// logs, rolls the seeded random numbers, changes scenes and time scale, and
// calls the platform's ads, analytics, virtual buttons and inventory.
class Probe : public Component {
 public:
  struct Shared {
    int bumps = 0;
  };

  int clicks = 0;
  int bumps = 0;  // the class-wide count after this component's last Bump
  float speed = 0.5f;
  std::string label = "probe";
  glm::vec2 size{1.0f, 2.0f};

  void Click() {
    ++clicks;
    world().log().debug("clicked");
  }
  void Add(int n) { clicks += n; }
  void SetSpeed(float value) { speed = value; }
  void Bump() { bumps = ++world().shared<Shared>().bumps; }
  void Roll() { world().log().debug("rolled " + std::to_string(world().randomInt(0, 1000000))); }
  void Go(const std::string& scene) { world().scenes().loadScene(scene); }
  void Freeze() { world().setTimeScale(0.0f); }
  void Fail() { world().log().error("boom"); }
  void Died() { world().log().debug("died"); }
  // What the device tells the game: "device English 4096 1.778".
  void Device() {
    const tervanel::Device& device = world().device();
    char aspect[16];
    std::snprintf(aspect, sizeof aspect, "%.3f", device.mainCameraAspect());
    world().log().debug("device " + std::string(systemLanguageName(device.systemLanguage())) + " " +
                        std::to_string(device.systemMemorySize()) + " " + aspect);
  }
  void Banner() { world().ads().ShowBanner(); }
  void Unbanner() { world().ads().HideBanner(); }
  void Interstitial() { world().ads().ShowInterstitial(); }
  void Rewarded() {
    world().ads().ShowRewardedVideo([self = ref<Probe>()](const Reward&) {
      if (Probe* probe = self.get()) probe->world().log().debug("rewarded");
    });
  }
  void Event(const std::string& name) { world().analytics().CustomEvent(name); }
  void Press(const std::string& button) { world().input().SetButtonDown(button); }
  void Release(const std::string& button) { world().input().SetButtonUp(button); }
  // One of the item, equipped in the weapon hand.
  void Grant(int id) {
    if (ItemManager* items = world().findFirst<ItemManager>().get()) {
      items->GrantItem(ItemRequest{id, 1, true, true, 0}, true);
    }
  }
  void FreezeHero() {
    if (HeroController* hero = world().findFirst<HeroController>().get()) hero->setEnabled(false);
  }
};

// A script's run: what it reported and its timeline's lines.
struct ScriptOutcome {
  RunResult result;
  std::vector<std::string> timeline;
  bool has(std::string_view line) const {
    return std::any_of(timeline.begin(), timeline.end(),
                       [&](const std::string& l) { return l.ends_with(line); });
  }
};

// Runs `text` after "load SCENE" and one frame, on the save folder `saves`;
// a script that does not parse fails the test.
// The result of a script whose last line is its one expectation: it held, or
// it failed with a message ending in ", actual " and `actual`.
inline void expectOneExpectation(const RunResult& result, bool held, const std::string& actual) {
  EXPECT_EQ(result.abortedBy, "");
  ASSERT_EQ(result.passed + result.failed, 1);
  EXPECT_EQ(result.passed == 1, held);
  if (!held) {
    ASSERT_EQ(result.failures.size(), 1u);
    EXPECT_TRUE(result.failures[0].ends_with(", actual " + actual)) << result.failures[0];
  }
}

inline ScriptOutcome runAfterLoading(const Registry& registry, const ContentLibrary& content,
                                     const std::filesystem::path& saves, std::string_view origin,
                                     std::string_view scene, const std::string& text) {
  std::vector<std::string> errors;
  const auto script = parseScript(origin, "load " + std::string(scene) + "\nframe\n" + text,
                                  ScriptContext{registry, content}, errors);
  EXPECT_TRUE(script) << (errors.empty() ? "" : errors[0]);
  if (!script) return {};
  Timeline timeline;
  ScenarioRunner runner(registry, content, timeline, RunSettings{saves, 0, {}, {}});
  ScriptOutcome outcome{runner.run(*script), {}};
  outcome.timeline = timeline.lines();
  return outcome;
}

inline void registerProbe(Registry& registry) {
  registry.kind<Probe>("Probe")
      .field("clicks", &Probe::clicks)
      .field("bumps", &Probe::bumps)
      .field("speed", &Probe::speed)
      .field("label", &Probe::label)
      .field("size", &Probe::size)
      .operation("Click", &Probe::Click)
      .operation("Add", &Probe::Add)
      .operation("SetSpeed", &Probe::SetSpeed)
      .operation("Bump", &Probe::Bump)
      .operation("Roll", &Probe::Roll)
      .operation("Go", &Probe::Go)
      .operation("Freeze", &Probe::Freeze)
      .operation("Fail", &Probe::Fail)
      .operation("Died", &Probe::Died)
      .operation("Device", &Probe::Device)
      .operation("Banner", &Probe::Banner)
      .operation("Unbanner", &Probe::Unbanner)
      .operation("Interstitial", &Probe::Interstitial)
      .operation("Rewarded", &Probe::Rewarded)
      .operation("Event", &Probe::Event)
      .operation("Press", &Probe::Press)
      .operation("Release", &Probe::Release)
      .operation("Grant", &Probe::Grant)
      .operation("FreezeHero", &Probe::FreezeHero);
}

// The component kinds scripts are tested with: the platform's, the weapon
// loadout that riding and swimming drive, and the probe.
inline void registerTestKinds(Registry& registry) {
  registerWidgets(registry);
  registerCharacterKit(registry);
  registerItemManager(registry);
  registerRidingKits(registry);
  registerWeaponLoadout(registry);
  registerProbe(registry);
}

// A canvas with the probe and buttons that click it: shown, not
// interactable, disabled and hidden; and a label without a button.
inline constexpr std::string_view kStartScene = R"({"objects": [
  {"name": "Canvas", "components": [{"kind": "Probe"}], "children": [
    {"name": "Play", "components": [
      {"kind": "Image", "fields": {"color": [1, 1, 1, 0.5]}},
      {"kind": "Text", "fields": {"text": "Play \"now\""}},
      {"kind": "Button", "fields": {"onClick": [
        {"target": "Canvas", "kind": "Probe", "operation": "Click"}]}}]},
    {"name": "Locked", "components": [
      {"kind": "Button", "fields": {"interactable": false, "onClick": [
        {"target": "Canvas", "kind": "Probe", "operation": "Click"}]}}]},
    {"name": "Off", "components": [
      {"kind": "Button", "enabled": false, "fields": {"onClick": [
        {"target": "Canvas", "kind": "Probe", "operation": "Click"}]}}]},
    {"name": "Hidden", "active": false, "components": [
      {"kind": "Button", "fields": {"onClick": [
        {"target": "Canvas", "kind": "Probe", "operation": "Click"}]}}]},
    {"name": "Label", "components": [{"kind": "Text", "fields": {"text": "hi"}}]}
  ]}
]})";

inline constexpr std::string_view kOtherScene = R"({"objects": [{"name": "Elsewhere"}]})";

// A level: the hero with health 80 of 120, a heads-up display and an
// inventory; a wolf whose hits click the probe and whose death it logs, and a
// hidden enemy; an aim button that is not interactable and a quarter-full bar.
inline constexpr std::string_view kArenaScene = R"({"objects": [
  {"name": "Hero", "components": [
    {"kind": "HeroController", "fields": {"startingHealth": 80, "maxHealth": 120}},
    {"kind": "HeroInput", "fields": {"hud": "Hero/Hud"}},
    {"kind": "ItemManager"}], "children": [
    {"name": "Hud", "components": [{"kind": "HudDisplay", "fields": {"showSeconds": 1}}]}]},
  {"name": "Enemies", "children": [
    {"name": "Wolf", "components": [{"kind": "HealthComponent", "fields": {
      "startingHealth": 50, "maxHealth": 50,
      "onHit": [{"target": "Controls", "kind": "Probe", "operation": "Click"}],
      "onDeath": [{"target": "Controls", "kind": "Probe", "operation": "Died"}]}}]},
    {"name": "Sleeping", "active": false, "components": [{"kind": "HealthComponent"}]}]},
  {"name": "Controls", "components": [{"kind": "Probe"}], "children": [
    {"name": "Aim", "components": [{"kind": "Button", "fields": {"interactable": false}}]},
    {"name": "Bar", "scale": [0.25, 1, 1], "components": [{"kind": "Image"}]}]}
]})";

// Riding and swimming: a hero who swims and steps, with a bow; a horse whose
// mount and dismount drive the weapon loadout on the switch button, with a
// mounted bow; the water, on the Triggers layer. The hero's onGoingUnderWater
// clicks the probe.
inline constexpr std::string_view kRidingScene = R"({"objects": [
  {"name": "Hero", "components": [
    {"kind": "ItemManager"},
    {"kind": "SwimmingAction", "fields": {"onGoingUnderWater": [
      {"target": "Controls", "kind": "Probe", "operation": "Click"}]}},
    {"kind": "FootstepEffects"}], "children": [
    {"name": "Bow", "components": [{"kind": "BowController"}, {"kind": "Animator"}]}]},
  {"name": "Horse", "components": [
    {"kind": "HorseMount", "fields": {
      "onMount": [{"target": "Controls/Switch", "kind": "Silah", "operation": "Bin"}],
      "onDismount": [{"target": "Controls/Switch", "kind": "Silah", "operation": "In"}]}},
    {"kind": "HorseSwimState"}], "children": [
    {"name": "MountedBow", "components": [{"kind": "MountedBow"}, {"kind": "Animator"}]}]},
  {"name": "Water", "layer": 8},
  {"name": "Controls", "components": [{"kind": "Probe"}], "children": [
    {"name": "Switch", "components": [
      {"kind": "Image", "fields": {"picture": "start_icon"}},
      {"kind": "Button", "fields": {"onClick": [
        {"target": "Controls/Switch", "kind": "Silah", "operation": "SilahDegistir"}]}},
      {"kind": "Silah", "fields": {"SwordUi": "Controls/SwordUi", "BowUi": "Controls/BowUi",
        "Swrd": "sword_icon", "BW": "bow_icon"}}]},
    {"name": "SwordUi"},
    {"name": "BowUi", "active": false}]}
]})";

// The project's named layers; an entry that is not a number names none.
inline constexpr std::string_view kLayers =
    R"({"layers": {"Default": 0, "Water": 4, "Odd": "x", "Triggers": 8}})";

inline constexpr std::string_view kItems =
    R"({"items": [{"id": 21, "name": "Arrows"}, {"id": 29, "name": "Shield 1"}]})";

// The built tervanel, run with its output going to files in `folder`.
class Child {
 public:
  Child(const std::vector<std::string>& args, const std::filesystem::path& folder)
      : out_(folder / "child-out.txt"), err_(folder / "child-err.txt") {
    std::vector<std::string> words{TERVANEL_BINARY};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, err_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
      ADD_FAILURE() << "cannot start " << TERVANEL_BINARY;
      pid_ = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
  }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;
  ~Child() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      wait();
    }
  }

  // The exit code, or 128 + the signal that ended the child.
  int wait() {
    reap(0);
    return exitCode_;
  }
  void signal(int number) const {
    if (pid_ > 0) ::kill(pid_, number);
  }
  // Polls the child's output until it holds `text`; false when the child
  // ended without writing it (or after two minutes, so that a fault cannot
  // hang the suite).
  bool waitForOutput(std::string_view text) {
    for (int i = 0; i < 120'000; ++i) {
      if (out().find(text) != std::string::npos) return true;
      if (!reap(WNOHANG)) return out().find(text) != std::string::npos;
      ::usleep(1000);
    }
    return false;
  }
  std::string out() const { return readFile(out_); }
  std::string err() const { return readFile(err_); }

 private:
  // Collects the child's status once it has ended; true while it still runs.
  bool reap(int options) {
    if (pid_ <= 0) return false;
    int status = 0;
    pid_t done;
    while ((done = ::waitpid(pid_, &status, options)) < 0 && errno == EINTR) {
    }
    if (done == 0) return true;
    pid_ = -1;
    if (done > 0) exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return false;
  }

  std::filesystem::path out_;
  std::filesystem::path err_;
  pid_t pid_ = -1;
  int exitCode_ = -1;
};

}  // namespace tervanel::app_test
