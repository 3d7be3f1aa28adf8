// Parses scenario scripts: a table of verbs, each with its written form, a
// few words on what it does and a parser for its words, checked against the
// component kinds and content.

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <span>

#include "app/line_tokens.h"
#include "app/project_layers.h"
#include "app/script.h"
#include "engine/scenes/content.h"
#include "game/platform/registry.h"

namespace tervanel {

const char* storeName(StoreKind store) {
  return store == StoreKind::Plain ? "plain" : "protected";
}

const char* objectStateName(ObjectState state) {
  switch (state) {
    case ObjectState::Active:
      return "active";
    case ObjectState::Inactive:
      return "inactive";
    case ObjectState::Absent:
      return "absent";
  }
  return "absent";
}

const char* heroChangeName(HeroChange change) {
  switch (change) {
    case HeroChange::Damage:
      return "damage";
    case HeroChange::Heal:
      return "heal";
    case HeroChange::Health:
      return "health";
  }
  return "health";
}

const char* swimmerName(Swimmer swimmer) {
  return swimmer == Swimmer::Hero ? "hero" : "horse";
}

const char* ridingFlagName(RidingFlag flag) {
  return flag == RidingFlag::Mount ? "mount" : "swimming";
}

namespace {

// More steps than a scenario needs would only overflow the counters.
constexpr int kMaxFootsteps = 10000;

template <class T>
bool parseWhole(std::string_view text, T& value) {
  const char* end = text.data() + text.size();
  const auto result = std::from_chars(text.data(), end, value);
  return result.ec == std::errc() && result.ptr == end && !text.empty();
}

bool parseNumber(std::string_view text, double& value) {
  const char* end = text.data() + text.size();
  const auto result = std::from_chars(text.data(), end, value);
  return result.ec == std::errc() && result.ptr == end && !text.empty() && std::isfinite(value);
}

bool parseFloat(std::string_view text, float& value) {
  double wide = 0.0;
  if (!parseNumber(text, wide) || std::fabs(wide) > std::numeric_limits<float>::max()) {
    return false;
  }
  value = static_cast<float>(wide);
  return true;
}

template <class List, class Name>
std::string joinNames(const List& list, Name name) {
  std::string result;
  for (const auto& item : list) {
    if (!result.empty()) result += ", ";
    result += name(item);
  }
  return result.empty() ? "none" : result;
}

// Parses the words of one line into a step; on a fault, says what is wrong
// and which written form was expected.
class LineParser {
 public:
  LineParser(const ScriptContext& context, std::span<const Token> words)
      : context_(context), words_(words) {}

  std::optional<Step> parse();
  // Every written form, each once.
  static std::vector<ScriptForm> forms();
  std::string message() const {
    return form_.empty() ? problem_ : problem_ + "; expected: " + std::string(form_);
  }

 private:
  using Parse = std::optional<Step> (LineParser::*)();
  struct Verb {
    std::string_view name;
    std::string_view form;
    std::string_view meaning;  // for help texts
    Parse parse;
  };
  static const Verb kVerbs[];
  static const Verb kExpectations[];

  std::nullopt_t fail(std::string problem) {
    problem_ = std::move(problem);
    return std::nullopt;
  }
  // The words after the verb (after "expect WHAT" for expectations).
  std::size_t argCount() const { return words_.size() - first_; }
  const std::string& arg(std::size_t i) const { return words_[first_ + i].text; }
  bool counts(std::size_t min, std::size_t max) {
    if (argCount() < min) {
      fail("missing words");
      return false;
    }
    if (argCount() > max) {
      fail("unexpected \"" + arg(max) + "\"");
      return false;
    }
    return true;
  }
  std::optional<StoreKind> store(const std::string& word) {
    if (word == "plain") return StoreKind::Plain;
    if (word == "protected") return StoreKind::Protected;
    fail("\"" + word + "\" is neither plain nor protected");
    return std::nullopt;
  }
  std::optional<bool> truth(const std::string& word) {
    if (word == "true") return true;
    if (word == "false") return false;
    fail("\"" + word + "\" is neither true nor false");
    return std::nullopt;
  }
  std::optional<std::int32_t> int32(const std::string& word) {
    std::int32_t value = 0;
    if (parseWhole(word, value)) return value;
    fail("\"" + word + "\" is not a whole number from -2147483648 to 2147483647");
    return std::nullopt;
  }
  std::optional<float> number(const std::string& word) {
    float value = 0.0f;
    if (parseFloat(word, value)) return value;
    fail("\"" + word + "\" is not a number");
    return std::nullopt;
  }
  // A number of at least 0: an amount of health or damage.
  std::optional<float> amount(const std::string& word) {
    float value = 0.0f;
    if (parseFloat(word, value) && value >= 0.0f) return value;
    fail("\"" + word + "\" is not a number of at least 0");
    return std::nullopt;
  }
  std::optional<std::size_t> times(const std::string& word) {
    std::size_t value = 0;
    if (parseWhole(word, value)) return value;
    fail("\"" + word + "\" is not a whole number of times");
    return std::nullopt;
  }
  // A name, or names joined by '/': a path that can name an object.
  std::optional<std::string> object(const std::string& word) {
    const bool usable = !word.empty() && word.front() != '/' && word.back() != '/' &&
                        word.find("//") == std::string::npos;
    if (usable) return word;
    fail("\"" + word + "\" is not an object name or a \"Parent/Child\" path");
    return std::nullopt;
  }
  std::optional<double> seconds(const std::string& word, bool zeroAllowed) {
    double value = 0.0;
    if (parseNumber(word, value) && (value > 0.0 || (zeroAllowed && value == 0.0))) return value;
    fail("\"" + word + "\" is not a number of seconds " +
         (zeroAllowed ? "of at least 0" : "above 0"));
    return std::nullopt;
  }
  std::optional<std::string> sceneName(const std::string& word) {
    if (context_.content.hasScene(word)) return word;
    fail("no scene \"" + word + "\" in the content");
    return std::nullopt;
  }
  // "KIND.MEMBER": the kind, with the member's name in `member`.
  const KindInfo* kindMember(const std::string& word, std::string& member) {
    const std::size_t dot = word.find('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == word.size()) {
      fail("\"" + word + "\" is not a component kind and a name joined by a dot");
      return nullptr;
    }
    const std::string kindName = word.substr(0, dot);
    member = word.substr(dot + 1);
    const KindInfo* kind = context_.registry.find(kindName);
    if (!kind) fail("unknown component kind \"" + kindName + "\"");
    return kind;
  }

  std::optional<Step> savedir();
  std::optional<Step> seed();
  std::optional<Step> device();
  std::optional<Step> load();
  std::optional<Step> frametime();
  std::optional<Step> frame();
  std::optional<Step> advance();
  std::optional<Step> call();
  std::optional<Step> tap();
  std::optional<Step> set();
  std::optional<Step> save();
  std::optional<Step> show();
  std::optional<Step> quit();
  std::optional<Step> hero();
  std::optional<Step> hit();
  std::optional<Step> kill();
  std::optional<Step> reward();
  std::optional<Step> mount();
  std::optional<Step> dismount();
  std::optional<Step> water();
  std::optional<Step> footstep();
  std::optional<Step> expect();
  std::optional<Step> expectScene();
  std::optional<Step> expectStored();
  std::optional<Step> expectObject();
  std::optional<Step> expectText();
  std::optional<Step> expectLog();
  std::optional<Step> expectNoLog();
  std::optional<Step> expectTimeScale();
  std::optional<Step> expectField();
  std::optional<Step> expectAlpha();
  std::optional<Step> expectHasKey();
  std::optional<Step> expectBanner();
  std::optional<Step> expectInterstitials();
  std::optional<Step> expectEvent();
  std::optional<Step> expectHud();
  std::optional<Step> expectButton();
  std::optional<Step> expectScale();
  std::optional<Step> expectInteractable();
  std::optional<Step> expectHealth();
  std::optional<Step> expectMaxHealth();
  std::optional<Step> expectItem();
  std::optional<Step> expectEquipped();
  std::optional<Step> expectEnabled();
  std::optional<Step> expectLayer();
  std::optional<Step> expectPicture();
  std::optional<Step> expectRebinds();
  std::optional<Step> expectFlag();
  std::optional<Step> expectFootsteps();
  std::optional<Step> expectLeaveWater();

  const ScriptContext& context_;
  std::span<const Token> words_;
  std::size_t first_ = 1;
  std::string problem_;
  std::string_view form_;
};

const LineParser::Verb LineParser::kVerbs[] = {
    {"savedir", "savedir fresh|DIR", "a fresh temporary save folder, or DIR", &LineParser::savedir},
    {"seed", "seed N", "the random seed", &LineParser::seed},
    {"device", "device online|offline", "the network, as the game sees it", &LineParser::device},
    {"load", "load SCENE", "loads a scene", &LineParser::load},
    {"frametime", "frametime S", "seconds of real time a frame takes (1/60)",
     &LineParser::frametime},
    {"frame", "frame [N]", "runs N frames (1 when not given)", &LineParser::frame},
    {"advance", "advance S", "runs the frames of S seconds", &LineParser::advance},
    {"call", "call KIND.OPERATION [ARG]", "an operation of the first component of KIND",
     &LineParser::call},
    {"tap", "tap OBJECT", "a player's click on the Button on OBJECT", &LineParser::tap},
    {"set", "set plain|protected KEY VALUE", "writes a stored value", &LineParser::set},
    {"save", "save", "saves the stores", &LineParser::save},
    {"show", "show plain|protected KEY", "notes a stored value on the timeline", &LineParser::show},
    {"quit", "quit", "ends the game in order (a later step restarts it)", &LineParser::quit},
    {"hero", "hero damage|heal|health N", "the hero loses, gains or is set to N health",
     &LineParser::hero},
    {"hit", "hit OBJECT N", "OBJECT's HealthComponent takes N damage", &LineParser::hit},
    {"kill", "kill OBJECT", "OBJECT's HealthComponent loses all health", &LineParser::kill},
    {"reward", "reward grant|decline", "how the ad network answers rewarded videos",
     &LineParser::reward},
    {"mount", "mount", "the first HorseMount mounts (raising onMount)", &LineParser::mount},
    {"dismount", "dismount", "the first HorseMount dismounts (raising onDismount)",
     &LineParser::dismount},
    {"water", "water enter|leave hero|horse", "the hero or the horse goes into or out of water",
     &LineParser::water},
    {"footstep", "footstep [N]", "N steps of the first FootstepEffects (default 1)",
     &LineParser::footstep},
    {"expect", "expect WHAT ...", "", &LineParser::expect},
};

const LineParser::Verb LineParser::kExpectations[] = {
    {"scene", "expect scene NAME", "the active scene", &LineParser::expectScene},
    {"plain", "expect plain|protected KEY VALUE", "a stored value", &LineParser::expectStored},
    {"protected", "expect plain|protected KEY VALUE", "a stored value", &LineParser::expectStored},
    {"active", "expect active|inactive|absent OBJECT", "an object shown, hidden or not there",
     &LineParser::expectObject},
    {"inactive", "expect active|inactive|absent OBJECT", "an object shown, hidden or not there",
     &LineParser::expectObject},
    {"absent", "expect active|inactive|absent OBJECT", "an object shown, hidden or not there",
     &LineParser::expectObject},
    {"text", "expect text OBJECT \"TEXT\"", "the Text on OBJECT", &LineParser::expectText},
    {"log", "expect log \"LINE\" [N]", "a log line, N times or at least once",
     &LineParser::expectLog},
    {"no", "expect no log \"LINE\"", "a log line never written", &LineParser::expectNoLog},
    {"timescale", "expect timescale V", "the time scale", &LineParser::expectTimeScale},
    {"field", "expect field KIND.FIELD VALUE", "a field of the first component of KIND",
     &LineParser::expectField},
    {"alpha", "expect alpha OBJECT V", "the opacity of the Image on OBJECT",
     &LineParser::expectAlpha},
    {"haskey", "expect haskey protected KEY true|false", "whether the protected store has KEY",
     &LineParser::expectHasKey},
    {"banner", "expect banner shown|hidden", "the banner ad", &LineParser::expectBanner},
    {"interstitials", "expect interstitials N", "full-screen ads since the run began",
     &LineParser::expectInterstitials},
    {"event", "expect event NAME [N]", "analytics events, N times or at least once",
     &LineParser::expectEvent},
    {"hud", "expect hud \"TEXT\"", "the text on the hero's display (\"\" none)",
     &LineParser::expectHud},
    {"button", "expect button NAME down|up", "a virtual button", &LineParser::expectButton},
    {"scale", "expect scale OBJECT X", "the horizontal scale of OBJECT (a bar)",
     &LineParser::expectScale},
    {"interactable", "expect interactable OBJECT true|false", "the Button on OBJECT",
     &LineParser::expectInteractable},
    {"health", "expect health [OBJECT] V", "the hero's health, or OBJECT's",
     &LineParser::expectHealth},
    {"maxhealth", "expect maxhealth N", "the hero's maximum health", &LineParser::expectMaxHealth},
    {"item", "expect item ID N", "how many of item ID the hero owns", &LineParser::expectItem},
    {"equipped", "expect equipped AREA ID|none", "the item equipped in an area",
     &LineParser::expectEquipped},
    {"enabled", "expect enabled KIND true|false", "whether the first KIND is enabled",
     &LineParser::expectEnabled},
    {"layer", "expect layer OBJECT N|NAME", "the layer of OBJECT, a number or the project's name",
     &LineParser::expectLayer},
    {"picture", "expect picture OBJECT \"NAME\"", "the picture of the Image on OBJECT",
     &LineParser::expectPicture},
    {"rebinds", "expect rebinds OBJECT N", "how often the Animator on OBJECT was rebound",
     &LineParser::expectRebinds},
    {"flag", "expect flag mount|swimming true|false", "the class-wide riding or swimming flag",
     &LineParser::expectFlag},
    {"footsteps", "expect footsteps played|skipped N", "the first FootstepEffects' steps",
     &LineParser::expectFootsteps},
    {"leavewater", "expect leavewater N", "the first SwimmingAction's leave-water effects",
     &LineParser::expectLeaveWater},
};

std::optional<Step> LineParser::parse() {
  const std::string& verb = words_[0].text;
  for (const Verb& entry : kVerbs) {
    if (entry.name != verb) continue;
    form_ = entry.form;
    return (this->*entry.parse)();
  }
  return fail("unknown verb \"" + verb + "\"; expected one of " +
              joinNames(kVerbs, [](const Verb& v) { return std::string(v.name); }));
}

std::vector<ScriptForm> LineParser::forms() {
  std::vector<ScriptForm> result;
  auto add = [&](const Verb& verb) {
    const bool listed = std::any_of(result.begin(), result.end(),
                                    [&](const ScriptForm& f) { return f.form == verb.form; });
    if (!listed) result.push_back(ScriptForm{verb.form, verb.meaning});
  };
  for (const Verb& verb : kVerbs) {
    if (verb.parse != &LineParser::expect) add(verb);
  }
  for (const Verb& expectation : kExpectations) add(expectation);
  return result;
}

std::optional<Step> LineParser::savedir() {
  if (!counts(1, 1)) return std::nullopt;
  if (arg(0) == "fresh") return SaveDirStep{};
  return SaveDirStep{std::filesystem::path(arg(0))};
}

std::optional<Step> LineParser::seed() {
  if (!counts(1, 1)) return std::nullopt;
  std::uint32_t value = 0;
  if (!parseWhole(arg(0), value)) {
    return fail("\"" + arg(0) + "\" is not a whole number from 0 to 4294967295");
  }
  return SeedStep{value};
}

std::optional<Step> LineParser::device() {
  if (!counts(1, 1)) return std::nullopt;
  if (arg(0) == "online") return DeviceStep{true};
  if (arg(0) == "offline") return DeviceStep{false};
  return fail("\"" + arg(0) + "\" is neither online nor offline");
}

std::optional<Step> LineParser::load() {
  if (!counts(1, 1)) return std::nullopt;
  auto scene = sceneName(arg(0));
  if (!scene) return std::nullopt;
  return LoadStep{*scene};
}

std::optional<Step> LineParser::frametime() {
  if (!counts(1, 1)) return std::nullopt;
  auto value = seconds(arg(0), false);
  if (!value) return std::nullopt;
  return FrameTimeStep{*value};
}

std::optional<Step> LineParser::frame() {
  if (!counts(0, 1)) return std::nullopt;
  std::uint64_t count = 1;
  if (argCount() == 1 && (!parseWhole(arg(0), count) || count == 0)) {
    return fail("\"" + arg(0) + "\" is not a whole number of at least 1");
  }
  return FrameStep{count};
}

std::optional<Step> LineParser::advance() {
  if (!counts(1, 1)) return std::nullopt;
  auto value = seconds(arg(0), true);
  if (!value) return std::nullopt;
  return AdvanceStep{*value};
}

std::optional<Step> LineParser::call() {
  if (!counts(1, 2)) return std::nullopt;
  CallStep step;
  step.kind = kindMember(arg(0), step.operation);
  if (!step.kind) return std::nullopt;
  const OperationInfo* op = step.kind->findOperation(step.operation);
  if (!op) {
    return fail(step.kind->name + " has no operation \"" + step.operation + "\" (it has " +
                joinNames(step.kind->operations, [](const OperationInfo& o) { return o.name; }) +
                ")");
  }
  const std::string takes = step.kind->name + "." + op->name + " takes " + argTypeName(op->argType);
  if ((op->argType == ArgType::None) != (argCount() == 1)) return fail(takes);
  switch (op->argType) {
    case ArgType::None:
      break;
    case ArgType::Int: {
      std::int32_t value = 0;
      if (!parseWhole(arg(1), value)) return fail(takes + ", not \"" + arg(1) + "\"");
      step.argument = value;
      break;
    }
    case ArgType::Float: {
      float value = 0.0f;
      if (!parseFloat(arg(1), value)) return fail(takes + ", not \"" + arg(1) + "\"");
      step.argument = value;
      break;
    }
    case ArgType::Text:
      step.argument = arg(1);
      break;
  }
  return step;
}

std::optional<Step> LineParser::tap() {
  if (!counts(1, 1)) return std::nullopt;
  auto target = object(arg(0));
  if (!target) return std::nullopt;
  return TapStep{*target};
}

std::optional<Step> LineParser::set() {
  if (!counts(3, 3)) return std::nullopt;
  auto which = store(arg(0));
  if (!which) return std::nullopt;
  auto value = int32(arg(2));
  if (!value) return std::nullopt;
  return SetStep{*which, arg(1), *value};
}

std::optional<Step> LineParser::save() {
  if (!counts(0, 0)) return std::nullopt;
  return SaveStep{};
}

std::optional<Step> LineParser::show() {
  if (!counts(2, 2)) return std::nullopt;
  auto which = store(arg(0));
  if (!which) return std::nullopt;
  return ShowStep{*which, arg(1)};
}

std::optional<Step> LineParser::quit() {
  if (!counts(0, 0)) return std::nullopt;
  return QuitStep{};
}

std::optional<Step> LineParser::expect() {
  if (words_.size() < 2) return fail("missing what to expect");
  const std::string& what = words_[1].text;
  for (const Verb& entry : kExpectations) {
    if (entry.name != what) continue;
    form_ = entry.form;
    first_ = 2;
    return (this->*entry.parse)();
  }
  form_ = {};
  return fail("unknown expectation \"" + what + "\"; expected expect followed by one of " +
              joinNames(kExpectations, [](const Verb& v) { return std::string(v.name); }));
}

std::optional<Step> LineParser::expectScene() {
  if (!counts(1, 1)) return std::nullopt;
  auto scene = sceneName(arg(0));
  if (!scene) return std::nullopt;
  return Expectation{ExpectScene{*scene}};
}

std::optional<Step> LineParser::expectStored() {
  if (!counts(2, 2)) return std::nullopt;
  const StoreKind which = words_[1].text == "plain" ? StoreKind::Plain : StoreKind::Protected;
  auto value = int32(arg(1));
  if (!value) return std::nullopt;
  return Expectation{ExpectStored{which, arg(0), *value}};
}

std::optional<Step> LineParser::expectObject() {
  if (!counts(1, 1)) return std::nullopt;
  const std::string& what = words_[1].text;
  const ObjectState state = what == "active"     ? ObjectState::Active
                            : what == "inactive" ? ObjectState::Inactive
                                                 : ObjectState::Absent;
  auto target = object(arg(0));
  if (!target) return std::nullopt;
  return Expectation{ExpectObject{state, *target}};
}

std::optional<Step> LineParser::expectText() {
  if (!counts(2, 2)) return std::nullopt;
  auto target = object(arg(0));
  if (!target) return std::nullopt;
  return Expectation{ExpectText{*target, arg(1)}};
}

std::optional<Step> LineParser::expectLog() {
  if (!counts(1, 2)) return std::nullopt;
  ExpectLog expectation{arg(0), std::nullopt};
  if (argCount() == 2) {
    expectation.exactly = times(arg(1));
    if (!expectation.exactly) return std::nullopt;
  }
  return Expectation{expectation};
}

std::optional<Step> LineParser::expectNoLog() {
  if (!counts(2, 2)) return std::nullopt;
  if (arg(0) != "log") return fail("\"" + arg(0) + "\" after \"expect no\"");
  return Expectation{ExpectLog{arg(1), 0}};
}

std::optional<Step> LineParser::expectTimeScale() {
  if (!counts(1, 1)) return std::nullopt;
  auto value = number(arg(0));
  if (!value) return std::nullopt;
  return Expectation{ExpectTimeScale{*value}};
}

std::optional<Step> LineParser::expectField() {
  if (argCount() < 1) return fail("missing words");
  ExpectField expectation;
  std::string fieldName;
  expectation.kind = kindMember(arg(0), fieldName);
  if (!expectation.kind) return std::nullopt;
  expectation.field = expectation.kind->findField(fieldName);
  if (!expectation.field) {
    return fail(expectation.kind->name + " has no field \"" + fieldName + "\" (it has " +
                joinNames(expectation.kind->fields, [](const FieldInfo& f) { return f.name; }) +
                ")");
  }
  const std::string name = expectation.kind->name + "." + fieldName;
  std::size_t numbers = 0;
  switch (expectation.field->type) {
    case FieldType::Bool:
    case FieldType::Int:
    case FieldType::Float:
    case FieldType::Text:
      break;
    case FieldType::Vec2:
      numbers = 2;
      break;
    case FieldType::Vec3:
      numbers = 3;
      break;
    case FieldType::Color:
      numbers = 4;
      break;
    default:
      return fail(name + " holds " + fieldTypeName(expectation.field->type) +
                  ", which cannot be compared (only true or false, integers, numbers, texts, " +
                  "vectors and colours can)");
  }
  if (numbers > 0) {
    if (argCount() != numbers + 1) {
      return fail(name + " holds " + std::to_string(numbers) + " numbers; give them one by one");
    }
    std::vector<float> values;
    for (std::size_t i = 1; i <= numbers; ++i) {
      auto value = number(arg(i));
      if (!value) return std::nullopt;
      values.push_back(*value);
    }
    expectation.value = std::move(values);
    return Expectation{std::move(expectation)};
  }
  if (!counts(2, 2)) return std::nullopt;
  const std::string& word = arg(1);
  switch (expectation.field->type) {
    case FieldType::Bool: {
      auto value = truth(word);
      if (!value) return std::nullopt;
      expectation.value = *value;
      break;
    }
    case FieldType::Int: {
      auto value = int32(word);
      if (!value) return std::nullopt;
      expectation.value = int{*value};
      break;
    }
    case FieldType::Float: {
      auto value = number(word);
      if (!value) return std::nullopt;
      expectation.value = *value;
      break;
    }
    default:
      expectation.value = word;
      break;
  }
  return Expectation{std::move(expectation)};
}

std::optional<Step> LineParser::expectAlpha() {
  if (!counts(2, 2)) return std::nullopt;
  auto target = object(arg(0));
  if (!target) return std::nullopt;
  auto value = number(arg(1));
  if (!value) return std::nullopt;
  return Expectation{ExpectAlpha{*target, *value}};
}

std::optional<Step> LineParser::expectHasKey() {
  if (!counts(3, 3)) return std::nullopt;
  if (arg(0) != "protected") {
    return fail("\"" + arg(0) + "\" is not protected: only the protected store can lack a key");
  }
  auto present = truth(arg(2));
  if (!present) return std::nullopt;
  return Expectation{ExpectHasKey{arg(1), *present}};
}

std::optional<Step> LineParser::hero() {
  if (!counts(2, 2)) return std::nullopt;
  HeroStep step;
  if (arg(0) == "damage") {
    step.change = HeroChange::Damage;
  } else if (arg(0) == "heal") {
    step.change = HeroChange::Heal;
  } else if (arg(0) == "health") {
    step.change = HeroChange::Health;
  } else {
    return fail("\"" + arg(0) + "\" is none of damage, heal and health");
  }
  auto value = amount(arg(1));
  if (!value) return std::nullopt;
  step.amount = *value;
  return step;
}

std::optional<Step> LineParser::hit() {
  if (!counts(2, 2)) return std::nullopt;
  auto target = object(arg(0));
  if (!target) return std::nullopt;
  auto damage = amount(arg(1));
  if (!damage) return std::nullopt;
  return HitStep{*target, *damage};
}

std::optional<Step> LineParser::kill() {
  if (!counts(1, 1)) return std::nullopt;
  auto target = object(arg(0));
  if (!target) return std::nullopt;
  return HitStep{*target, std::nullopt};
}

std::optional<Step> LineParser::reward() {
  if (!counts(1, 1)) return std::nullopt;
  if (arg(0) == "grant") return RewardStep{true};
  if (arg(0) == "decline") return RewardStep{false};
  return fail("\"" + arg(0) + "\" is neither grant nor decline");
}

std::optional<Step> LineParser::expectBanner() {
  if (!counts(1, 1)) return std::nullopt;
  if (arg(0) == "shown") return Expectation{ExpectBanner{true}};
  if (arg(0) == "hidden") return Expectation{ExpectBanner{false}};
  return fail("\"" + arg(0) + "\" is neither shown nor hidden");
}

std::optional<Step> LineParser::expectInterstitials() {
  if (!counts(1, 1)) return std::nullopt;
  auto count = times(arg(0));
  if (!count) return std::nullopt;
  return Expectation{ExpectInterstitials{*count}};
}

std::optional<Step> LineParser::expectEvent() {
  if (!counts(1, 2)) return std::nullopt;
  ExpectEvent expectation{arg(0), std::nullopt};
  if (expectation.name.empty()) return fail("an event has a name, not \"\"");
  if (argCount() == 2) {
    expectation.exactly = times(arg(1));
    if (!expectation.exactly) return std::nullopt;
  }
  return Expectation{expectation};
}

std::optional<Step> LineParser::expectHud() {
  if (!counts(1, 1)) return std::nullopt;
  return Expectation{ExpectHud{arg(0)}};
}

std::optional<Step> LineParser::expectButton() {
  if (!counts(2, 2)) return std::nullopt;
  if (arg(0).empty()) return fail("a button has a name, not \"\"");
  if (arg(1) == "down") return Expectation{ExpectButton{arg(0), true}};
  if (arg(1) == "up") return Expectation{ExpectButton{arg(0), false}};
  return fail("\"" + arg(1) + "\" is neither down nor up");
}

std::optional<Step> LineParser::expectScale() {
  if (!counts(2, 2)) return std::nullopt;
  auto target = object(arg(0));
  if (!target) return std::nullopt;
  auto value = number(arg(1));
  if (!value) return std::nullopt;
  return Expectation{ExpectScale{*target, *value}};
}

std::optional<Step> LineParser::expectInteractable() {
  if (!counts(2, 2)) return std::nullopt;
  auto target = object(arg(0));
  if (!target) return std::nullopt;
  auto value = truth(arg(1));
  if (!value) return std::nullopt;
  return Expectation{ExpectInteractable{*target, *value}};
}

std::optional<Step> LineParser::expectHealth() {
  if (!counts(1, 2)) return std::nullopt;
  ExpectHealth expectation;
  if (argCount() == 2) {
    expectation.object = object(arg(0));
    if (!expectation.object) return std::nullopt;
  }
  auto value = number(arg(argCount() - 1));
  if (!value) return std::nullopt;
  expectation.value = *value;
  return Expectation{std::move(expectation)};
}

std::optional<Step> LineParser::expectMaxHealth() {
  if (!counts(1, 1)) return std::nullopt;
  auto value = int32(arg(0));
  if (!value) return std::nullopt;
  return Expectation{ExpectMaxHealth{*value}};
}

std::optional<Step> LineParser::expectItem() {
  if (!counts(2, 2)) return std::nullopt;
  auto id = int32(arg(0));
  if (!id) return std::nullopt;
  auto amount = int32(arg(1));
  if (!amount) return std::nullopt;
  return Expectation{ExpectItem{*id, *amount}};
}

std::optional<Step> LineParser::expectEquipped() {
  if (!counts(2, 2)) return std::nullopt;
  ExpectEquipped expectation;
  if (!parseWhole(arg(0), expectation.area) || expectation.area < 0) {
    return fail("\"" + arg(0) + "\" is not an equip area (a whole number of at least 0)");
  }
  if (arg(1) != "none") {
    expectation.id = int32(arg(1));
    if (!expectation.id) return fail("\"" + arg(1) + "\" is neither an item id nor none");
  }
  return Expectation{expectation};
}

std::optional<Step> LineParser::expectEnabled() {
  if (!counts(2, 2)) return std::nullopt;
  const KindInfo* kind = context_.registry.find(arg(0));
  if (!kind) return fail("unknown component kind \"" + arg(0) + "\"");
  auto value = truth(arg(1));
  if (!value) return std::nullopt;
  return Expectation{ExpectEnabled{kind, *value}};
}

std::optional<Step> LineParser::mount() {
  if (!counts(0, 0)) return std::nullopt;
  return MountStep{true};
}

std::optional<Step> LineParser::dismount() {
  if (!counts(0, 0)) return std::nullopt;
  return MountStep{false};
}

std::optional<Step> LineParser::water() {
  if (!counts(2, 2)) return std::nullopt;
  WaterStep step;
  if (arg(0) == "enter") {
    step.enter = true;
  } else if (arg(0) == "leave") {
    step.enter = false;
  } else {
    return fail("\"" + arg(0) + "\" is neither enter nor leave");
  }
  if (arg(1) == "hero") {
    step.swimmer = Swimmer::Hero;
  } else if (arg(1) == "horse") {
    step.swimmer = Swimmer::Horse;
  } else {
    return fail("\"" + arg(1) + "\" is neither hero nor horse");
  }
  return step;
}

std::optional<Step> LineParser::footstep() {
  if (!counts(0, 1)) return std::nullopt;
  FootstepStep step;
  if (argCount() == 1 &&
      (!parseWhole(arg(0), step.count) || step.count < 1 || step.count > kMaxFootsteps)) {
    return fail("\"" + arg(0) + "\" is not a whole number from 1 to " +
                std::to_string(kMaxFootsteps));
  }
  return step;
}

std::optional<Step> LineParser::expectLayer() {
  if (!counts(2, 2)) return std::nullopt;
  auto target = object(arg(0));
  if (!target) return std::nullopt;
  ExpectLayer expectation{*target, 0, {}};
  const auto source = context_.content.data("layers");
  const auto layers = source ? readProjectLayers(source->text) : std::nullopt;
  const std::string& word = arg(1);
  if (parseWhole(word, expectation.layer)) {
    if (expectation.layer < 0) return fail("\"" + word + "\" is not a layer number (at least 0)");
  } else {
    if (!layers) {
      return fail("\"" + word +
                  "\" is not a layer number, and the project names no layers "
                  "(layers.json is missing or faulty)");
    }
    const auto named = std::find_if(layers->begin(), layers->end(),
                                    [&](const ProjectLayer& layer) { return layer.name == word; });
    if (named == layers->end()) {
      return fail("no layer \"" + word + "\" in the project's layers (it has " +
                  joinNames(*layers, [](const ProjectLayer& layer) { return layer.name; }) + ")");
    }
    expectation.layer = named->number;
  }
  expectation.text = layerText(expectation.layer, layers);
  return Expectation{std::move(expectation)};
}

std::optional<Step> LineParser::expectPicture() {
  if (!counts(2, 2)) return std::nullopt;
  auto target = object(arg(0));
  if (!target) return std::nullopt;
  return Expectation{ExpectPicture{*target, arg(1)}};
}

std::optional<Step> LineParser::expectRebinds() {
  if (!counts(2, 2)) return std::nullopt;
  auto target = object(arg(0));
  if (!target) return std::nullopt;
  auto count = times(arg(1));
  if (!count) return std::nullopt;
  return Expectation{ExpectRebinds{*target, *count}};
}

std::optional<Step> LineParser::expectFlag() {
  if (!counts(2, 2)) return std::nullopt;
  ExpectFlag expectation;
  if (arg(0) == "mount") {
    expectation.flag = RidingFlag::Mount;
  } else if (arg(0) == "swimming") {
    expectation.flag = RidingFlag::Swimming;
  } else {
    return fail("\"" + arg(0) + "\" is neither mount nor swimming");
  }
  auto value = truth(arg(1));
  if (!value) return std::nullopt;
  expectation.value = *value;
  return Expectation{expectation};
}

std::optional<Step> LineParser::expectFootsteps() {
  if (!counts(2, 2)) return std::nullopt;
  ExpectFootsteps expectation;
  if (arg(0) == "played") {
    expectation.skipped = false;
  } else if (arg(0) == "skipped") {
    expectation.skipped = true;
  } else {
    return fail("\"" + arg(0) + "\" is neither played nor skipped");
  }
  auto count = times(arg(1));
  if (!count) return std::nullopt;
  expectation.count = *count;
  return Expectation{expectation};
}

std::optional<Step> LineParser::expectLeaveWater() {
  if (!counts(1, 1)) return std::nullopt;
  auto count = times(arg(0));
  if (!count) return std::nullopt;
  return Expectation{ExpectLeaveWater{*count}};
}

// Steps that need a running game; the save folder is chosen before the first.
bool startsGame(const Step& step) {
  return !std::holds_alternative<SaveDirStep>(step) && !std::holds_alternative<SeedStep>(step) &&
         !std::holds_alternative<DeviceStep>(step) &&
         !std::holds_alternative<FrameTimeStep>(step) && !std::holds_alternative<QuitStep>(step) &&
         !std::holds_alternative<RewardStep>(step);
}

}  // namespace

std::optional<Script> parseScript(std::string_view origin, std::string_view text,
                                  const ScriptContext& context, std::vector<std::string>& errors) {
  Script script;
  script.origin = std::string(origin);
  bool failed = false;
  int firstStart = 0;  // the line of the first step that starts the game
  int number = 0;
  auto fault = [&](const std::string& message) {
    errors.push_back(script.origin + ":" + std::to_string(number) + ": " + message);
    failed = true;
  };
  while (!text.empty() || number == 0) {
    const std::size_t end = text.find('\n');
    const std::string_view raw = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    ++number;
    LineTokens tokens = tokenizeLine(raw);
    if (!tokens.error.empty()) {
      fault(tokens.error);
      continue;
    }
    if (tokens.tokens.empty()) continue;
    LineParser parser(context, tokens.tokens);
    std::optional<Step> step = parser.parse();
    if (!step) {
      fault(parser.message());
      continue;
    }
    if (std::holds_alternative<SaveDirStep>(*step) && firstStart != 0) {
      fault("the save folder can only be chosen before the game starts, and line " +
            std::to_string(firstStart) +
            " starts it; expected: savedir fresh|DIR before that line");
      continue;
    }
    if (firstStart == 0 && startsGame(*step)) firstStart = number;
    script.lines.push_back(ScriptLine{number, std::move(tokens.code), std::move(*step)});
  }
  if (failed) return std::nullopt;
  return script;
}

std::vector<ScriptForm> scriptForms() {
  return LineParser::forms();
}

std::string scriptHelp() {
  constexpr std::size_t kFormWidth = 41;
  std::string result;
  for (const ScriptForm& form : scriptForms()) {
    std::string line = "  " + std::string(form.form);
    line.resize(std::max(line.size() + 1, kFormWidth), ' ');
    result += line + std::string(form.meaning) + "\n";
  }
  return result;
}

}  // namespace tervanel
