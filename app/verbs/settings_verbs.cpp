// Settings and the menu's viewer: a pointer drag across an object, and
// expectations on the rendering settings, audio sources, sliders and
// rotations.

#include <cmath>
#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <optional>
#include <string>

#include "app/game_session.h"
#include "app/timeline.h"
#include "app/verbs/game_lookup.h"
#include "app/verbs/scenario_run.h"
#include "app/verbs/verb.h"
#include "engine/interface/ui/pointer_drag.h"
#include "game/platform/audio.h"
#include "game/platform/rendering.h"
#include "game/platform/widgets.h"

namespace tervanel {

namespace {

// `drag none ...`: a press that begins on no collider.
constexpr std::string_view kNothing = "none";
// Each drag frame is one pointer move followed by one run frame, so this also bounds the frames
// that a single drag can run.
constexpr std::uint64_t kMaxDragFrames = 10000;
constexpr float kResolutionTolerance = 1e-4f;
constexpr float kVolumeTolerance = 1e-3f;
constexpr float kSliderTolerance = 1e-3f;
// Used when D is left out, and also as the mark by which expectRotation() decides whether to
// mention the tolerance in its expected text.
constexpr float kDefaultDegrees = 0.01f;

// Euler angles in degrees, as scene files write an object's rotation.
glm::quat fromEulerDegrees(glm::vec3 degrees) {
  // The glm constructor takes radians about x, y and z. toEulerDegrees() reads a rotation back in
  // the same order, though not always as the same three numbers.
  return glm::quat(glm::radians(degrees));
}
// Read back to a thousandth of a degree, so that a failure shows 20, not 20.000006.
glm::vec3 toEulerDegrees(glm::quat q) {
  // The middle angle comes back only between -90 and 90, so a rotation written as 0 120 0 is shown
  // as an equivalent triple with y at 60. The result is meant for messages; rotations are compared
  // with degreesBetween().
  glm::vec3 degrees = glm::degrees(glm::eulerAngles(glm::normalize(q)));
  for (int i = 0; i < 3; ++i) {
    const float rounded = std::round(degrees[i] * 1000.0f) / 1000.0f;
    // Negative zero compares equal to zero, so this test catches it: -0.0002 degrees rounds to -0
    // and is replaced by plain 0.
    degrees[i] = rounded == 0.0f ? 0.0f : rounded;  // no "-0"
  }
  return degrees;
}

// The angle between two rotations, in degrees; accurate for small angles
// too, where an arc cosine of their dot product is not.
float degreesBetween(glm::quat a, glm::quat b) {
  // The rotation that leads from a to b. Both are normalised first, so that d has unit length and
  // its parts can be read as a sine and a cosine.
  const glm::quat d = glm::inverse(glm::normalize(a)) * glm::normalize(b);
  // The length of the vector part is the sine of half the angle and w its cosine, hence the
  // doubling. A quaternion and its negative are the same rotation, so the sign of w is dropped: d
  // with w = -1 and no vector part gives 0, not 360. The result lies between 0 and 180.
  return glm::degrees(2.0f * std::atan2(glm::length(glm::vec3(d.x, d.y, d.z)), std::fabs(d.w)));
}

// Writes the angles as a script line takes them, separated by spaces, for both the expected and
// the actual side of a verdict.
std::string degreesText(glm::vec3 v) {
  return formatNumber(v.x) + " " + formatNumber(v.y) + " " + formatNumber(v.z);
}

// "drag OBJECT|none DX [FRAMES]".
std::optional<Step> drag(VerbLine& line) {
  if (!line.counts(2, 3)) return std::nullopt;
  std::optional<std::string> target = line.arg(0);
  // The word "none" skips the object check, which would otherwise treat it as an object's name.
  // The optional goes on to carry either the word or the checked name.
  if (*target != kNothing) target = line.object(line.arg(0));
  if (!target) return std::nullopt;
  const std::optional<float> dx = line.number(line.arg(1));
  if (!dx) return std::nullopt;
  std::optional<std::uint64_t> frames = 1;
  if (line.argCount() == 3) frames = line.wholeInRange(line.arg(2), 1, kMaxDragFrames);
  if (!frames) return std::nullopt;
  return Step::inGame([target = *target, dx = *dx, frames = *frames](
                          ScenarioRun& run, GameSession& game) -> StepOutcome {
    Runtime& runtime = game.runtime();
    ObjectHandle object;
    if (target != kNothing) {
      // The object is looked up when the step runs, since the line holds only its name and scenes
      // may have changed since it was read. A missing one aborts before anything is noted or
      // pressed.
      object = findObject(runtime, target);
      if (!object) return StepOutcome::aborted(missingObject(target));
    }
    run.timeline().note("drag", target + " " + formatNumber(dx) + " for " + std::to_string(frames) +
                                    (frames == 1 ? " frame" : " frames"));
    PointerDrag& pointer = PointerDrag::of(runtime);
    // The pointer reports whether the press reached a collider.
    if (object) {
      pointer.pressOn(object);
    } else {
      pointer.pressOnNothing();
    }
    StepOutcome outcome;
    // Runs a single frame per turn so that each move gets a frame of its own: "drag Model 5 3"
    // moves 5 before each of three frames, 15 in all. Any outcome other than Done, such as a stop
    // request, ends the loop and becomes the step's outcome.
    for (std::uint64_t i = 0; i < frames && outcome.kind == StepOutcome::Kind::Done; ++i) {
      // The move comes before the frame, so that the frame about to run already sees it; only the
      // horizontal part is ever set.
      pointer.move(glm::vec2(dx, 0.0f));
      outcome = runScriptFrames(run, 1);
    }
    pointer.release();
    return outcome;
  });
}

// Levels count from 0, so the highest is one below kLevelCount. A level that does not exist is
// refused while the script is read, not reported later as a failed expectation.
std::optional<Step> expectQuality(VerbLine& line) {
  if (!line.counts(1, 1)) return std::nullopt;
  const std::optional<std::uint64_t> level =
      line.wholeInRange(line.arg(0), 0, RenderingSettings::kLevelCount - 1);
  if (!level) return std::nullopt;
  return Step::expect([level = static_cast<int>(*level)](ScenarioRun&, GameSession& game) {
    const int actual = RenderingSettings::of(game.runtime()).qualityLevel();
    return Verdict{actual == level, std::to_string(level), std::to_string(actual)};
  });
}

std::optional<Step> expectResolution(VerbLine& line) {
  if (!line.counts(1, 1)) return std::nullopt;
  const std::optional<float> factor = line.number(line.arg(0));
  if (!factor) return std::nullopt;
  return Step::expect([factor = *factor](ScenarioRun&, GameSession& game) {
    const float actual = RenderingSettings::of(game.runtime()).resolutionScalingFixedDPIFactor();
    // Compared within a tolerance, while the texts show both numbers as formatNumber() writes
    // them.
    return Verdict{nearlyEqual(actual, factor, kResolutionTolerance), formatNumber(factor),
                   formatNumber(actual)};
  });
}

std::optional<Step> expectVolume(VerbLine& line) {
  if (!line.counts(2, 2)) return std::nullopt;
  const std::optional<std::string> path = line.object(line.arg(0));
  if (!path) return std::nullopt;
  const std::optional<float> volume = line.number(line.arg(1));
  if (!volume) return std::nullopt;
  return Step::expect([path = *path, volume = *volume](ScenarioRun&, GameSession& game) {
    const std::string expected = formatNumber(volume);
    const Located<AudioSource> source = locate<AudioSource>(game.runtime(), path, "AudioSource");
    // A missing object or component is a failed expectation, not an aborted step: the reason takes
    // the place of the actual value. The source and slider expectations do the same.
    if (!source) return Verdict{false, expected, source.missing};
    return Verdict{nearlyEqual(source.component->volume, volume, kVolumeTolerance), expected,
                   formatNumber(source.component->volume)};
  });
}

std::optional<Step> expectSource(VerbLine& line) {
  if (!line.counts(2, 2)) return std::nullopt;
  const std::optional<std::string> path = line.object(line.arg(0));
  if (!path) return std::nullopt;
  const std::optional<bool> enabled = line.either(line.arg(1), "enabled", "disabled");
  if (!enabled) return std::nullopt;
  return Step::expect([path = *path, enabled = *enabled](ScenarioRun&, GameSession& game) {
    const std::string expected = enabled ? "enabled" : "disabled";
    const Located<AudioSource> source = locate<AudioSource>(game.runtime(), path, "AudioSource");
    if (!source) return Verdict{false, expected, source.missing};
    // Only the component's enabled() is compared; the verdict says nothing about whether the
    // source is playing.
    const bool actual = source.component->enabled();
    return Verdict{actual == enabled, expected, actual ? "enabled" : "disabled"};
  });
}

// Compares the slider's value field as it stands, without scaling it to a range, so V has to be in
// the slider's own units.
std::optional<Step> expectSlider(VerbLine& line) {
  if (!line.counts(2, 2)) return std::nullopt;
  const std::optional<std::string> path = line.object(line.arg(0));
  if (!path) return std::nullopt;
  const std::optional<float> value = line.number(line.arg(1));
  if (!value) return std::nullopt;
  return Step::expect([path = *path, value = *value](ScenarioRun&, GameSession& game) {
    const std::string expected = formatNumber(value);
    const Located<Slider> slider = locate<Slider>(game.runtime(), path, "Slider");
    if (!slider) return Verdict{false, expected, slider.missing};
    return Verdict{nearlyEqual(slider.component->value, value, kSliderTolerance), expected,
                   formatNumber(slider.component->value)};
  });
}

// "expect rotation OBJECT X Y Z [D]": the world rotation is within D degrees
// of the one the Euler angles describe (as a scene file's "rotation"); a
// failure shows the actual rotation in the same angles.
std::optional<Step> expectRotation(VerbLine& line) {
  // Words 1 to 3 are the angles and word 4, when given, the tolerance; each has to be a valid
  // number before the step is made.
  if (!line.counts(4, 5)) return std::nullopt;
  const std::optional<std::string> path = line.object(line.arg(0));
  if (!path) return std::nullopt;
  glm::vec3 degrees{0.0f};
  for (int i = 0; i < 3; ++i) {
    const std::optional<float> value = line.number(line.arg(1 + static_cast<std::size_t>(i)));
    if (!value) return std::nullopt;
    degrees[i] = *value;
  }
  float within = kDefaultDegrees;
  if (line.argCount() == 5) {
    const std::optional<float> value = line.number(line.arg(4));
    if (!value) return std::nullopt;
    // The angle between two rotations is never below 0, so a negative tolerance could not be met
    // by any object. Zero is accepted and demands a computed angle of exactly 0.
    if (*value < 0.0f) return line.fail("\"" + line.arg(4) + "\" is not an angle of at least 0");
    within = *value;
  }
  return Step::expect([path = *path, degrees, within](ScenarioRun&, GameSession& game) -> Verdict {
    std::string expected = degreesText(degrees);
    // The tolerance is shown only when it differs from the default, so writing 0.01 out gives the
    // same text as leaving it off.
    if (within != kDefaultDegrees) expected += " within " + formatNumber(within);
    const ObjectHandle object = findObject(game.runtime(), path);
    if (!object) return {false, expected, missingObject(path)};
    const glm::quat actual = object->worldRotation();
    // The rotations are compared, not their angles, so different triples for one rotation agree:
    // an object turned by 10 about y also meets "0 370 0".
    return {degreesBetween(actual, fromEulerDegrees(degrees)) <= within, expected,
            degreesText(toEulerDegrees(actual))};
  });
}

}  // namespace

// The tolerances in these texts repeat the constants at the top of the file and have to be changed
// along with them.
VerbGroup settingsVerbs() {
  return {
      .title = "Settings and the model viewer",
      .steps =
          {
              {"drag", "drag OBJECT|none DX [FRAMES]",
               "a pointer drag begun on OBJECT's collider (none: on nothing), DX a frame", drag},
          },
      .expectations =
          {
              {"quality", "expect quality N", "the rendering quality level", expectQuality},
              {"resolution", "expect resolution F", "the fixed-DPI resolution factor, within 1e-4",
               expectResolution},
              {"volume", "expect volume OBJECT V",
               "the volume of the first AudioSource on OBJECT, within 0.001", expectVolume},
              {"source", "expect source OBJECT enabled|disabled",
               "the first AudioSource on OBJECT is enabled, or not", expectSource},
              {"rotation", "expect rotation OBJECT X Y Z [D]",
               "the object's world rotation, within D degrees (0.01 unless given)", expectRotation},
              {"slider", "expect slider OBJECT V", "the Slider on OBJECT, within 0.001",
               expectSlider},
          },
  };
}

}  // namespace tervanel
