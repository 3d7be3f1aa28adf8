// Actors: expectations on the pieces of a world actor: whether a component or
// a collider is still on an object, whether a collider is open, and the
// one-shot sounds an object's audio source has played.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>

#include "app/game_session.h"
#include "app/timeline.h"
#include "app/verbs/game_lookup.h"
#include "app/verbs/scenario_run.h"
#include "app/verbs/verb.h"
#include "game/platform/physics.h"

namespace tervanel {

namespace {

// "expect component OBJECT KIND present|absent".
std::optional<Step> expectComponent(VerbLine& line) {
  if (!line.counts(3, 3)) return std::nullopt;
  const std::optional<std::string> path = line.object(line.arg(0));
  if (!path) return std::nullopt;
  const KindInfo* kind = line.kind(line.arg(1));
  if (!kind) return std::nullopt;
  const std::optional<bool> present = line.either(line.arg(2), "present", "absent");
  if (!present) return std::nullopt;
  return Step::expect(
      [path = *path, kind, present = *present](ScenarioRun&, GameSession& game) -> Verdict {
        const std::string expected = present ? "present" : "absent";
        const ObjectHandle object = findObject(game.runtime(), path);
        if (!object) return {false, expected, missingObject(path)};
        bool found = false;
        for (const ComponentHandle& handle : object->components()) {
          const Component* component = handle.get();
          if (component &&
              game.runtime().registry().find(std::type_index(typeid(*component))) == kind) {
            found = true;
            break;
          }
        }
        return {found == present, expected, found ? "present" : "absent"};
      });
}

// "expect collider OBJECT Box|Capsule|Sphere enabled|disabled|absent": the
// first collider of that shape on the object.
std::optional<Step> expectCollider(VerbLine& line) {
  if (!line.counts(3, 3)) return std::nullopt;
  const std::optional<std::string> path = line.object(line.arg(0));
  if (!path) return std::nullopt;
  const std::optional<ColliderShape> shape = colliderShapeFromName(line.arg(1));
  if (!shape) {
    return line.fail("\"" + line.arg(1) + "\" is not a collider shape (Box, Capsule or Sphere)");
  }
  const std::string& state = line.arg(2);
  if (state != "enabled" && state != "disabled" && state != "absent") {
    return line.fail("\"" + state + "\" is none of enabled, disabled, absent");
  }
  return Step::expect(
      [path = *path, shape = *shape, state](ScenarioRun&, GameSession& game) -> Verdict {
        const ObjectHandle object = findObject(game.runtime(), path);
        if (!object) return {false, state, missingObject(path)};
        const Ref<Collider> collider = findCollider(*object, shape);
        const std::string actual =
            !collider ? "absent" : (collider->enabled() ? "enabled" : "disabled");
        return {actual == state, state, actual};
      });
}

// The audio source reports "audio NAME oneshot CLIP", with " volume V" after
// it when not played at full volume.
std::size_t oneShotsOf(const Timeline& timeline, const std::string& object,
                       const std::string& clip) {
  const std::string played = object + " oneshot " + clip;
  std::size_t count = 0;
  for (const auto& [text, times] : timeline.countsOf("audio")) {
    if (text == played || text.starts_with(played + " volume ")) count += times;
  }
  return count;
}

// "expect sound OBJECT CLIP N": counted since the run began.
std::optional<Step> expectSound(VerbLine& line) {
  if (!line.counts(3, 3)) return std::nullopt;
  const std::optional<std::string> path = line.object(line.arg(0));
  if (!path) return std::nullopt;
  const std::optional<std::size_t> times = line.times(line.arg(2));
  if (!times) return std::nullopt;
  // The audio source names its object by its own name: the path's last part.
  const std::string name = path->substr(path->find_last_of('/') + 1);
  return Step::expect(
      [name, clip = line.arg(1), times = *times](ScenarioRun& run, GameSession&) -> Verdict {
        const std::size_t count = oneShotsOf(run.timeline(), name, clip);
        return {count == times, timesText(times), timesText(count)};
      });
}

}  // namespace

VerbGroup scenaVerbs() {
  return {
      .title = "Actors",
      .expectations =
          {
              {"component", "expect component OBJECT KIND present|absent",
               "whether a KIND is on OBJECT", expectComponent},
              {"collider", "expect collider OBJECT Box|Capsule|Sphere enabled|disabled|absent",
               "the first collider of a shape on OBJECT", expectCollider},
              {"sound", "expect sound OBJECT CLIP N",
               "the one-shot sounds OBJECT's audio source played", expectSound},
          },
  };
}

}  // namespace tervanel
