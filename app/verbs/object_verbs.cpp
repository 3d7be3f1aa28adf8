// Objects and components: calling a component's operation, a player's tap on
// a button, and expectations on objects, widgets, layers and registered fields.

#include <algorithm>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <optional>
#include <typeindex>
#include <vector>

#include "app/game_session.h"
#include "app/project_layers.h"
#include "app/timeline.h"
#include "app/verbs/game_lookup.h"
#include "app/verbs/scenario_run.h"
#include "app/verbs/verb.h"
#include "engine/core/scenes/content.h"
#include "game/platform/registry.h"
#include "game/platform/widgets.h"

namespace tervanel {

namespace {

// Script lines are resolved as far as possible while they are read: kinds, operations, fields and
// layer names are looked up at once, so misspelt ones fail before the game acts. The lambdas then
// find the object or component and call, tap or compare. Field expectations run through a chain:
// fieldExpectation() reads the words as the field's type, expectField() or expectValue() finds the
// component, and compareField() sets the value read against the expected one. Both ends must agree
// on how each FieldType is represented. KindInfo and FieldInfo are kept by pointer, so they must
// outlive the steps.
constexpr float kFieldTolerance = 1e-4f;
// An absolute limit: for an expected opacity of 0.5, an actual 0.5005 holds and 0.502 does not.
constexpr float kAlphaTolerance = 1e-3f;
constexpr float kScaleTolerance = 1e-3f;

std::string argumentText(const OpArg& arg) {
  // Tries the types one by one and puts a space before the text, so that it can be appended
  // straight to the operation's name. An argument holding none of them adds nothing, not even the
  // space.
  if (const int* value = std::get_if<int>(&arg)) return " " + std::to_string(*value);
  if (const float* value = std::get_if<float>(&arg)) return " " + formatNumber(*value);
  if (const std::string* value = std::get_if<std::string>(&arg)) return " " + quoteText(*value);
  return {};
}

std::optional<Step> call(VerbLine& line) {
  if (!line.counts(1, 2)) return std::nullopt;
  std::string operation;
  // Splits KIND.OPERATION: the kind is returned and the part after it lands in `operation`, which
  // is then checked against the operations of that kind.
  const KindInfo* kind = line.kindMember(line.arg(0), operation);
  if (!kind) return std::nullopt;
  const OperationInfo* op = kind->findOperation(operation);
  if (!op) {
    return line.fail(kind->name + " has no operation \"" + operation + "\" (it has " +
                     joinNames(kind->operations, [](const OperationInfo& o) { return o.name; }) +
                     ")");
  }
  const std::string takes = kind->name + "." + op->name + " takes " + argTypeName(op->argType);
  // True when exactly one side holds, which catches both mistakes at once: an argument for an
  // operation that takes none, and no argument for one that needs it. Past this line arg(1) exists
  // for the types that read it.
  if ((op->argType == ArgType::None) != (line.argCount() == 1)) return line.fail(takes);
  OpArg argument;
  // The argument is stored as the very type the operation declares, so "3" becomes an int for one
  // operation and a float for another. For None it keeps its default value.
  switch (op->argType) {
    case ArgType::None:
      break;
    case ArgType::Int: {
      std::int32_t value = 0;
      if (!parseWhole(line.arg(1), value))
        return line.fail(takes + ", not \"" + line.arg(1) + "\"");
      argument = value;
      break;
    }
    case ArgType::Float: {
      float value = 0.0f;
      if (!parseFloat(line.arg(1), value))
        return line.fail(takes + ", not \"" + line.arg(1) + "\"");
      argument = value;
      break;
    }
    case ArgType::Text:
      argument = line.arg(1);
      break;
  }
  return Step::inGame(
      [kind, operation, argument](ScenarioRun& run, GameSession& game) -> StepOutcome {
        Runtime& runtime = game.runtime();
        // The kind is known from the script, but the component is looked up at each run, as the
        // loaded scenes may have changed since the line was read.
        const ComponentHandle target = firstComponentOfKind(runtime, kind->name);
        if (!target) return StepOutcome::aborted(noneLoaded(kind->name));
        // Noted before the call, so a refused call leaves its note on the timeline as well.
        run.timeline().note("call", kind->name + "." + operation + argumentText(argument));
        if (!runtime.invoke(target, operation, argument)) {
          return StepOutcome::aborted("the call was refused (see the error line)");
        }
        return {};
      });
}

std::optional<Step> tap(VerbLine& line) {
  if (!line.counts(1, 1)) return std::nullopt;
  const std::optional<std::string> path = line.object(line.arg(0));
  if (!path) return std::nullopt;
  return Step::inGame([path = *path](ScenarioRun& run, GameSession& game) -> StepOutcome {
    // Found by path, shown objects first. A hidden Button is still found, which lets the step note
    // the tap as ignored instead of aborting over a missing object.
    const Located<Button> button = locate<Button>(game.runtime(), path, "Button");
    if (!button) return StepOutcome::aborted(button.missing);
    // Noted before the press, so that what the press causes follows it.
    const char* ignored = !button.shown                     ? "hidden"
                          : !button.component->interactable ? "not interactable"
                          : !button.component->enabled()    ? "disabled"
                                                            : nullptr;
    // An ignored tap ends the step normally, so a script may tap a button that is out of reach and
    // then expect that nothing changed.
    if (ignored) {
      run.timeline().note("tap", path + " ignored: " + ignored);
      return {};
    }
    run.timeline().note("tap", path);
    button.component->click();
    return {};
  });
}

// "expect active|inactive|absent OBJECT": the word after "expect" is the state.
std::optional<Step> expectObject(VerbLine& line) {
  if (!line.counts(1, 1)) return std::nullopt;
  const std::optional<std::string> path = line.object(line.arg(0));
  if (!path) return std::nullopt;
  return Step::expect(
      [state = line.word(1), path = *path](ScenarioRun&, GameSession& game) -> Verdict {
        bool shown = false;
        const bool found = static_cast<bool>(findObject(game.runtime(), path, &shown));
        // `shown` is true only if an active object was found, so it is tested first. An object
        // found but not shown is "inactive", and without any object the state is "absent", which
        // is a valid answer here and not an error.
        const std::string actual = shown ? "active" : found ? "inactive" : "absent";
        return {actual == state, state, actual};
      });
}

std::optional<Step> expectText(VerbLine& line) {
  if (!line.counts(2, 2)) return std::nullopt;
  const std::optional<std::string> path = line.object(line.arg(0));
  if (!path) return std::nullopt;
  return Step::expect(
      [path = *path, text = line.arg(1)](ScenarioRun&, GameSession& game) -> Verdict {
        const Located<Text> found = locate<Text>(game.runtime(), path, "Text");
        if (!found) return {false, quoteText(text), found.missing};
        // The comparison is exact, including case and spaces; the quotes in the message make
        // spaces at the ends visible.
        return {found.component->text == text, quoteText(text), quoteText(found.component->text)};
      });
}

std::optional<Step> expectAlpha(VerbLine& line) {
  if (!line.counts(2, 2)) return std::nullopt;
  const std::optional<std::string> path = line.object(line.arg(0));
  if (!path) return std::nullopt;
  const std::optional<float> value = line.number(line.arg(1));
  if (!value) return std::nullopt;
  return Step::expect([path = *path, value = *value](ScenarioRun&, GameSession& game) -> Verdict {
    const Located<Image> found = locate<Image>(game.runtime(), path, "Image");
    if (!found) return {false, formatNumber(value), found.missing};
    // Takes what visibleAlpha() returns, not a field of the Image, and compares that with the
    // script's number.
    const float actual = found.component->visibleAlpha();
    return {std::fabs(actual - value) <= kAlphaTolerance, formatNumber(value),
            formatNumber(actual)};
  });
}

std::optional<Step> expectScale(VerbLine& line) {
  if (!line.counts(2, 2)) return std::nullopt;
  const std::optional<std::string> path = line.object(line.arg(0));
  if (!path) return std::nullopt;
  const std::optional<float> value = line.number(line.arg(1));
  if (!value) return std::nullopt;
  return Step::expect([path = *path, value = *value](ScenarioRun&, GameSession& game) -> Verdict {
    const std::string expected = formatNumber(value);
    const ObjectHandle object = findObject(game.runtime(), path);
    if (!object) return {false, expected, missingObject(path)};
    // Only the x component is compared; a different y or z does not affect the verdict. The object
    // itself is enough, with no component needed on it.
    const float actual = object->transform().scale.x;
    return {std::fabs(actual - value) <= kScaleTolerance, expected, formatNumber(actual)};
  });
}

std::optional<Step> expectInteractable(VerbLine& line) {
  if (!line.counts(2, 2)) return std::nullopt;
  const std::optional<std::string> path = line.object(line.arg(0));
  if (!path) return std::nullopt;
  const std::optional<bool> value = line.truth(line.arg(1));
  if (!value) return std::nullopt;
  return Step::expect([path = *path, value = *value](ScenarioRun&, GameSession& game) -> Verdict {
    const Located<Button> found = locate<Button>(game.runtime(), path, "Button");
    if (!found) return {false, truthText(value), found.missing};
    // Reads the flag alone. A hidden or disabled button can still be interactable here, although
    // tap() would ignore it.
    const bool actual = found.component->interactable;
    return {actual == value, truthText(value), truthText(actual)};
  });
}

std::optional<Step> expectPicture(VerbLine& line) {
  if (!line.counts(2, 2)) return std::nullopt;
  const std::optional<std::string> path = line.object(line.arg(0));
  if (!path) return std::nullopt;
  return Step::expect(
      [path = *path, picture = line.arg(1)](ScenarioRun&, GameSession& game) -> Verdict {
        const Located<Image> found = locate<Image>(game.runtime(), path, "Image");
        if (!found) return {false, quoteText(picture), found.missing};
        // Pictures are compared by their name as text, without looking at what they show.
        return {found.component->picture == picture, quoteText(picture),
                quoteText(found.component->picture)};
      });
}

// A layer by number, or by the name the project gives it (content/layers.json),
// resolved as the script is read.
std::optional<Step> expectLayer(VerbLine& line) {
  if (!line.counts(2, 2)) return std::nullopt;
  const std::optional<std::string> path = line.object(line.arg(0));
  if (!path) return std::nullopt;
  const auto source = line.context().content.data("layers");
  // Empty both when the data is missing and when it cannot be read. That matters just for layers
  // given by name; a number is accepted without the list.
  const auto layers = source ? readProjectLayers(source->text) : std::nullopt;
  const std::string& word = line.arg(1);
  int layer = 0;
  // A word that parses as a whole number is taken as a layer number, so a layer whose name is made
  // of digits cannot be picked by that name.
  if (parseWhole(word, layer)) {
    if (layer < 0) return line.fail("\"" + word + "\" is not a layer number (at least 0)");
  } else {
    if (!layers) {
      return line.fail("\"" + word +
                       "\" is not a layer number, and the project names no layers "
                       "(layers.json is missing or faulty)");
    }
    // The first layer with exactly this name wins; from here on the name is reduced to its number.
    const auto named = std::find_if(layers->begin(), layers->end(),
                                    [&](const ProjectLayer& l) { return l.name == word; });
    if (named == layers->end()) {
      return line.fail("no layer \"" + word + "\" in the project's layers (it has " +
                       joinNames(*layers, [](const ProjectLayer& l) { return l.name; }) + ")");
    }
    layer = named->number;
  }
  // The expected text is made now from the layers read with the script, and the lambda keeps it
  // ready for the message.
  return Step::expect([path = *path, layer, text = layerText(layer, layers)](
                          ScenarioRun&, GameSession& game) -> Verdict {
    Runtime& runtime = game.runtime();
    const ObjectHandle object = findObject(runtime, path);
    if (!object) return {false, text, missingObject(path)};
    const int actual = object->layer();
    const auto data = runtime.contentData("layers");
    // The verdict rests on the numbers alone. The names are read again from the running game's
    // content and serve the message, so missing layer data does not make a right number fail.
    return {actual == layer, text,
            layerText(actual, data ? readProjectLayers(*data) : std::nullopt)};
  });
}

// What a field is compared with: the field's own type; vectors and colours
// as their numbers.
// An object reference (or a component reference, by its object): a name or
// path, or "none".
struct ReferenceName {
  std::string word;
};
using FieldExpectation =
    std::variant<bool, int, float, std::string, std::vector<float>, ReferenceName>;

// Reserved in the script for an empty reference, so it is not resolved as an object path.
constexpr std::string_view kNoReference = "none";

// The object a reference field holds, or empty.
ObjectHandle referencedObject(const FieldValue& value) {
  // An object reference is returned as it is; a component reference leads to the object that
  // carries it. A component handle with no component behind it falls through to the empty result
  // and so reads as "none".
  if (const auto* object = std::get_if<ObjectHandle>(&value)) return *object;
  if (const auto* component = std::get_if<ComponentHandle>(&value)) {
    if (const Component* target = component->get()) return target->object();
  }
  return {};
}

std::string numbersText(const std::vector<float>& values) {
  std::string result;
  for (float v : values) result += (result.empty() ? "" : " ") + formatNumber(v);
  return result;
}

std::vector<float> numbersOf(const FieldValue& value) {
  // Gives the numbers in the order the script lists them: x, y, z, w, which for a colour means its
  // four parts. Other field types give an empty list, which compareField() then finds to be of the
  // wrong size.
  if (const auto* v2 = std::get_if<glm::vec2>(&value)) return {v2->x, v2->y};
  if (const auto* v3 = std::get_if<glm::vec3>(&value)) return {v3->x, v3->y, v3->z};
  if (const auto* v4 = std::get_if<glm::vec4>(&value)) return {v4->x, v4->y, v4->z, v4->w};
  return {};
}

std::string expectedText(const FieldExpectation& value) {
  if (const bool* v = std::get_if<bool>(&value)) return truthText(*v);
  if (const int* v = std::get_if<int>(&value)) return std::to_string(*v);
  if (const float* v = std::get_if<float>(&value)) return formatNumber(*v);
  if (const std::string* v = std::get_if<std::string>(&value)) return quoteText(*v);
  // "none" stays unquoted, so the message tells an empty reference from an object's name or path,
  // which is quoted.
  if (const ReferenceName* v = std::get_if<ReferenceName>(&value)) {
    return v->word == kNoReference ? v->word : quoteText(v->word);
  }
  // The last alternative is taken without a test: std::get throws if the variant holds anything
  // else, so a type added to FieldExpectation needs a branch above.
  return numbersText(std::get<std::vector<float>>(value));
}

// The field's value against the expected one, as "expect field" shows both.
Verdict compareField(const FieldValue& value, const FieldExpectation& expectation) {
  const std::string expected = expectedText(expectation);
  // The expected value's type picks the branch, and std::get then requires the field to hold the
  // same type, throwing otherwise. fieldExpectation() provides for this by reading the words
  // according to the field's declared type.
  if (const bool* want = std::get_if<bool>(&expectation)) {
    const bool actual = std::get<bool>(value);
    return {actual == *want, expected, truthText(actual)};
  }
  if (const int* want = std::get_if<int>(&expectation)) {
    const int actual = std::get<int>(value);
    return {actual == *want, expected, std::to_string(actual)};
  }
  if (const float* want = std::get_if<float>(&expectation)) {
    const float actual = std::get<float>(value);
    // Floats are compared with a tolerance that grows with the expected value: 1000 allows a
    // difference of 0.1, while 0 allows 0.0001. Ints, booleans and texts must be equal.
    return {nearlyEqual(actual, *want, kFieldTolerance), expected, formatNumber(actual)};
  }
  if (const std::string* want = std::get_if<std::string>(&expectation)) {
    const std::string& actual = std::get<std::string>(value);
    return {actual == *want, expected, quoteText(actual)};
  }
  if (const ReferenceName* want = std::get_if<ReferenceName>(&expectation)) {
    const ObjectHandle object = referencedObject(value);
    // An empty reference holds only against "none". Tested first, because name() and path() below
    // need an object.
    if (!object) return {want->word == kNoReference, expected, std::string(kNoReference)};
    // Either the bare name or the full path will do. A name shared by several objects matches any
    // of them, so a path is the stricter expectation.
    const bool held = object->name() == want->word || object->path() == want->word;
    return {held, expected, quoteText(object->path())};
  }
  const std::vector<float>& want = std::get<std::vector<float>>(expectation);
  const std::vector<float> actual = numbersOf(value);
  bool held = actual.size() == want.size();
  // `held` starts as false when the sizes differ, so the loop does not run then and cannot index
  // past the shorter list. It also stops at the first number that is off.
  for (std::size_t i = 0; held && i < actual.size(); ++i) {
    held = nearlyEqual(actual[i], want[i], kFieldTolerance);
  }
  return {held, expected, numbersText(actual)};
}

// The words after KIND.FIELD, read as the field's type.
std::optional<FieldExpectation> fieldExpectation(VerbLine& line, const KindInfo& kind,
                                                 const FieldInfo& field) {
  const std::string name = kind.name + "." + field.name;
  std::size_t numbers = 0;
  // The first of two switches sorts the types: vectors and colours set how many numbers to read,
  // references are finished here, and single values go on to the second switch. A type named in
  // neither group is refused.
  switch (field.type) {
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
    case FieldType::Object:
    case FieldType::ComponentRef: {
      if (!line.counts(2, 2)) return std::nullopt;
      const std::string& word = line.arg(1);
      // Tested before line.object(), so that "none" is not looked up as a path.
      if (word == kNoReference) return ReferenceName{word};
      const std::optional<std::string> path = line.object(word);
      if (!path) return std::nullopt;
      return ReferenceName{*path};
    }
    default:
      return line.fail(name + " holds " + fieldTypeName(field.type) +
                       ", which cannot be compared (only true or false, integers, numbers, "
                       "texts, vectors, colours and references can)");
  }
  if (numbers > 0) {
    // The extra word is KIND.FIELD itself: a Vec3 needs 3 numbers, so 4 arguments, read from
    // positions 1 to 3.
    if (line.argCount() != numbers + 1) {
      return line.fail(name + " holds " + std::to_string(numbers) +
                       " numbers; give them one by one");
    }
    std::vector<float> values;
    for (std::size_t i = 1; i <= numbers; ++i) {
      const std::optional<float> value = line.number(line.arg(i));
      if (!value) return std::nullopt;
      values.push_back(*value);
    }
    return values;
  }
  if (!line.counts(2, 2)) return std::nullopt;
  const std::string& word = line.arg(1);
  // The word becomes the alternative that compareField() will expect for the type. The default
  // stands for Text alone, as the first switch has already dealt with the other types.
  switch (field.type) {
    case FieldType::Bool:
      if (const auto value = line.truth(word)) return *value;
      return std::nullopt;
    case FieldType::Int:
      if (const auto value = line.int32(word)) return int{*value};
      return std::nullopt;
    case FieldType::Float:
      if (const auto value = line.number(word)) return *value;
      return std::nullopt;
    default:
      return word;
  }
}

std::optional<Step> expectField(VerbLine& line) {
  // Only a minimum is checked here, because the number of words that follow depends on the field's
  // type; fieldExpectation() checks the exact count.
  if (line.argCount() < 1) return line.fail("missing words");
  std::string fieldName;
  const KindInfo* kind = line.kindMember(line.arg(0), fieldName);
  if (!kind) return std::nullopt;
  const FieldInfo* field = kind->findField(fieldName);
  if (!field) {
    return line.fail(kind->name + " has no field \"" + fieldName + "\" (it has " +
                     joinNames(kind->fields, [](const FieldInfo& f) { return f.name; }) + ")");
  }
  std::optional<FieldExpectation> value = fieldExpectation(line, *kind, *field);
  if (!value) return std::nullopt;
  // The kind and field travel as pointers into the registered descriptions, while the expected
  // value is moved into the lambda.
  return Step::expect(
      [kind, field, value = std::move(*value)](ScenarioRun&, GameSession& game) -> Verdict {
        // The first component on a shown object is used, else the first on a hidden one. With
        // several of the kind loaded, "expect value" can name the object instead.
        const Component* component = firstComponentOfKind(game.runtime(), kind->name).get();
        if (!component) return {false, expectedText(value), noneLoaded(kind->name)};
        // The field is read when the expectation runs, so it sees the effect of the steps before
        // it.
        return compareField(field->read(*component), value);
      });
}

// "expect value OBJECT KIND.FIELD VALUE": the same on the KIND on that object.
std::optional<Step> expectValue(VerbLine& line) {
  if (line.argCount() < 2) return line.fail("missing words");
  const std::optional<std::string> path = line.object(line.arg(0));
  if (!path) return std::nullopt;
  std::string fieldName;
  const KindInfo* kind = line.kindMember(line.arg(1), fieldName);
  if (!kind) return std::nullopt;
  const FieldInfo* field = kind->findField(fieldName);
  if (!field) {
    return line.fail(kind->name + " has no field \"" + fieldName + "\" (it has " +
                     joinNames(kind->fields, [](const FieldInfo& f) { return f.name; }) + ")");
  }
  // The field's words come after the object, as for "expect field".
  line.begin(line.form(), line.firstArg() + 1);
  std::optional<FieldExpectation> value = fieldExpectation(line, *kind, *field);
  if (!value) return std::nullopt;
  return Step::expect([path = *path, kind, field, value = std::move(*value)](
                          ScenarioRun&, GameSession& game) -> Verdict {
    const std::string expected = expectedText(value);
    // A hidden object is accepted when no shown one has the path, so fields can be checked on
    // objects out of play.
    const ObjectHandle object = findObject(game.runtime(), path);
    if (!object) return {false, expected, missingObject(path)};
    // Looks at the components in their order and compares the first one whose registered kind is
    // the wanted one; a second of the same kind on the object is not reached.
    for (const ComponentHandle& handle : object->components()) {
      const Component* component = handle.get();
      // Empty handles are skipped before typeid dereferences them. The kind is matched by the
      // address of its KindInfo, so the kind resolved from the script must be the very entry that
      // the running game's registry returns.
      if (component &&
          game.runtime().registry().find(std::type_index(typeid(*component))) == kind) {
        return compareField(field->read(*component), value);
      }
    }
    return {false, expected, "no " + kind->name + " on " + quoteText(path)};
  });
}

std::optional<Step> expectEnabled(VerbLine& line) {
  if (!line.counts(2, 2)) return std::nullopt;
  const KindInfo* kind = line.kind(line.arg(0));
  if (!kind) return std::nullopt;
  const std::optional<bool> value = line.truth(line.arg(1));
  if (!value) return std::nullopt;
  return Step::expect([kind, value = *value](ScenarioRun&, GameSession& game) -> Verdict {
    // The kind is checked when the script is read, but whether such a component is loaded is
    // settled here, and a missing one fails the expectation even when "false" was expected.
    const Component* component = firstComponentOfKind(game.runtime(), kind->name).get();
    if (!component) return {false, truthText(value), noneLoaded(kind->name)};
    return {component->enabled() == value, truthText(value), truthText(component->enabled())};
  });
}

}  // namespace

// The three object states share one function and one help text, and expectObject() compares with
// the word itself, so these entries must be spelt exactly like the states it produces. The
// string_view constants may be local because they point to string literals, which live as long as
// the program.
VerbGroup objectVerbs() {
  constexpr std::string_view kObjectForm = "expect active|inactive|absent OBJECT";
  constexpr std::string_view kObjectMeaning = "an object shown, hidden or not there";
  return {
      .title = "Objects and components",
      .steps =
          {
              {"call", "call KIND.OPERATION [ARG]", "an operation of the first component of KIND",
               call},
              {"tap", "tap OBJECT", "a player's click on the Button on OBJECT", tap},
          },
      .expectations =
          {
              {"active", kObjectForm, kObjectMeaning, expectObject},
              {"inactive", kObjectForm, kObjectMeaning, expectObject},
              {"absent", kObjectForm, kObjectMeaning, expectObject},
              {"text", "expect text OBJECT \"TEXT\"", "the Text on OBJECT", expectText},
              {"alpha", "expect alpha OBJECT V", "the opacity of the Image on OBJECT", expectAlpha},
              {"picture", "expect picture OBJECT \"NAME\"", "the picture of the Image on OBJECT",
               expectPicture},
              {"scale", "expect scale OBJECT X", "the horizontal scale of OBJECT (a bar)",
               expectScale},
              {"interactable", "expect interactable OBJECT true|false", "the Button on OBJECT",
               expectInteractable},
              {"layer", "expect layer OBJECT N|NAME",
               "the layer of OBJECT, a number or the project's name", expectLayer},
              {"field", "expect field KIND.FIELD VALUE", "a field of the first component of KIND",
               expectField},
              {"value", "expect value OBJECT KIND.FIELD VALUE",
               "a field of the KIND on OBJECT; references by name or path, or none", expectValue},
              {"enabled", "expect enabled KIND true|false", "whether the first KIND is enabled",
               expectEnabled},
          },
  };
}

}  // namespace tervanel
