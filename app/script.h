#pragma once
// A scenario script: one step per line, parsed and checked whole, against
// the component kinds and the content, before anything runs.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "game/platform/values.h"

namespace tervanel {

class ContentLibrary;
class Registry;
struct KindInfo;
struct FieldInfo;

enum class StoreKind { Plain, Protected };
enum class ObjectState { Active, Inactive, Absent };

const char* storeName(StoreKind store);
const char* objectStateName(ObjectState state);

struct SaveDirStep {
  std::optional<std::filesystem::path> folder;  // none: a fresh temporary folder
};
struct SeedStep {
  std::uint32_t seed = 0;
};
struct DeviceStep {
  bool online = true;
};
struct LoadStep {
  std::string scene;
};
struct FrameTimeStep {
  double seconds = 0.0;
};
struct FrameStep {
  std::uint64_t count = 1;
};
struct AdvanceStep {
  double seconds = 0.0;
};
struct CallStep {
  const KindInfo* kind = nullptr;
  std::string operation;
  OpArg argument;
};
struct TapStep {
  std::string object;
};
struct SetStep {
  StoreKind store = StoreKind::Plain;
  std::string key;
  std::int32_t value = 0;
};
struct SaveStep {};
struct ShowStep {
  StoreKind store = StoreKind::Plain;
  std::string key;
};
struct QuitStep {};
// The first HeroController in the loaded scenes.
enum class HeroChange { Damage, Heal, Health };
const char* heroChangeName(HeroChange change);
struct HeroStep {
  HeroChange change = HeroChange::Damage;
  float amount = 0.0f;
};
// The HealthComponent on an object.
struct HitStep {
  std::string object;
  std::optional<float> damage;  // none: kill
};
// How the ad network answers the next rewarded videos.
struct RewardStep {
  bool grant = true;
};
// The first HorseMount in the loaded scenes gets on (mount) or off.
struct MountStep {
  bool mount = true;
};
// Who goes into or out of the water: the first SwimmingAction (the hero) or
// the first HorseSwimState (the horse).
enum class Swimmer { Hero, Horse };
const char* swimmerName(Swimmer swimmer);
struct WaterStep {
  bool enter = true;
  Swimmer swimmer = Swimmer::Hero;
};
// Steps of the first FootstepEffects.
struct FootstepStep {
  int count = 1;
};

struct ExpectScene {
  std::string scene;
};
struct ExpectStored {
  StoreKind store = StoreKind::Plain;
  std::string key;
  std::int32_t value = 0;
};
struct ExpectObject {
  ObjectState state = ObjectState::Active;
  std::string object;
};
struct ExpectText {
  std::string object;
  std::string text;
};
struct ExpectLog {
  std::string line;
  std::optional<std::size_t> exactly;  // none: at least once
};
struct ExpectTimeScale {
  float value = 1.0f;
};
// What a field is compared with: the field's own type; vectors and colours
// as their numbers.
using FieldExpectation = std::variant<bool, int, float, std::string, std::vector<float>>;
struct ExpectField {
  const KindInfo* kind = nullptr;
  const FieldInfo* field = nullptr;
  FieldExpectation value;
};
struct ExpectAlpha {
  std::string object;
  float value = 1.0f;
};
struct ExpectHasKey {
  std::string key;
  bool present = true;
};

struct ExpectBanner {
  bool shown = false;
};
// Counted since the run began, across sessions.
struct ExpectInterstitials {
  std::size_t count = 0;
};
struct ExpectEvent {
  std::string name;
  std::optional<std::size_t> exactly;  // none: at least once; counted like interstitials
};
struct ExpectHud {
  std::string text;  // empty: nothing shown
};
struct ExpectButton {
  std::string button;
  bool down = false;
};
struct ExpectScale {
  std::string object;
  float value = 1.0f;
};
struct ExpectInteractable {
  std::string object;
  bool interactable = true;
};
struct ExpectHealth {
  std::optional<std::string> object;  // none: the hero
  float value = 0.0f;
};
struct ExpectMaxHealth {
  int value = 0;
};
struct ExpectItem {
  int id = 0;
  int amount = 0;
};
struct ExpectEquipped {
  int area = 0;
  std::optional<int> id;  // none: nothing equipped there
};
struct ExpectEnabled {
  const KindInfo* kind = nullptr;
  bool enabled = true;
};
struct ExpectLayer {
  std::string object;
  int layer = 0;
  std::string text;  // "4 (Water)": the number, with the project's name for it when it has one
};
struct ExpectPicture {
  std::string object;
  std::string picture;
};
// How many times the Animator on an object was rebound.
struct ExpectRebinds {
  std::string object;
  std::size_t count = 0;
};
// The class-wide riding and swimming flags.
enum class RidingFlag { Mount, Swimming };
const char* ridingFlagName(RidingFlag flag);
struct ExpectFlag {
  RidingFlag flag = RidingFlag::Mount;
  bool value = false;
};
// The first FootstepEffects' steps, played or skipped.
struct ExpectFootsteps {
  bool skipped = false;
  std::size_t count = 0;
};
// The leave-water effects of the first SwimmingAction.
struct ExpectLeaveWater {
  std::size_t count = 0;
};

using Expectation =
    std::variant<ExpectScene, ExpectStored, ExpectObject, ExpectText, ExpectLog, ExpectTimeScale,
                 ExpectField, ExpectAlpha, ExpectHasKey, ExpectBanner, ExpectInterstitials,
                 ExpectEvent, ExpectHud, ExpectButton, ExpectScale, ExpectInteractable,
                 ExpectHealth, ExpectMaxHealth, ExpectItem, ExpectEquipped, ExpectEnabled,
                 ExpectLayer, ExpectPicture, ExpectRebinds, ExpectFlag, ExpectFootsteps,
                 ExpectLeaveWater>;

using Step =
    std::variant<SaveDirStep, SeedStep, DeviceStep, LoadStep, FrameTimeStep, FrameStep, AdvanceStep,
                 CallStep, TapStep, SetStep, SaveStep, ShowStep, QuitStep, HeroStep, HitStep,
                 RewardStep, MountStep, WaterStep, FootstepStep, Expectation>;

struct ScriptLine {
  int line = 0;
  std::string text;  // as written, without its comment
  Step step;
};

struct Script {
  std::string origin;  // the file name, for messages
  std::vector<ScriptLine> lines;
};

// What the names in a script must exist in. Both must outlive the script.
struct ScriptContext {
  const Registry& registry;
  const ContentLibrary& content;
};

// Parses a whole script. Every fault is appended to `errors` as
// "FILE:LINE: what is wrong; expected: FORM"; nullopt when there was any.
std::optional<Script> parseScript(std::string_view origin, std::string_view text,
                                  const ScriptContext& context, std::vector<std::string>& errors);

// Every verb's written form, with what it does in a few words.
struct ScriptForm {
  std::string_view form;
  std::string_view meaning;
};
std::vector<ScriptForm> scriptForms();
// The forms and their meanings, one a line, for help texts.
std::string scriptHelp();

}  // namespace tervanel
