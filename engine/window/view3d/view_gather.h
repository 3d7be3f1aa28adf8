#pragma once
// What the 3D view shows of the loaded scenes: each shown thing a player
// should see as a model placed where its object stands. Objects the content
// binds to a model are drawn with it (posed by their `Animation` clips);
// the others get stand-ins sized by their colliders (characters with heads
// and limbs by their kind, animals on four legs, boxes for the ground, walls,
// doors and wagons, torches with flames). The `Light` components are point
// lights at their live intensity; renderers glow with their materials'
// "_EmissionColor". Blood splashes, arrows, a swing of the sword and the
// flash of a hit are drawn as they happen. Trees, rocks and grass stand
// around the field, placed the same in every run; they change nothing in
// the game.

#include <deque>
#include <functional>
#include <glm/vec3.hpp>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/world/models/model_data.h"
#include "engine/window/view3d/view_scene.h"
#include "game/platform/handles.h"

namespace tervanel {
class Animation;
class BloodSplashes;
class Runtime;
class SceneObject;
}  // namespace tervanel

namespace tervanel::view3d {

// The character the camera follows.
struct ViewHero {
  ObjectHandle object;
  glm::vec3 position{0.0f};
  float yaw = 0.0f;  // radians about +y; 0 faces +z
  bool mounted = false;
};

class ViewGatherer {
 public:
  ViewGatherer();
  ~ViewGatherer();
  ViewGatherer(const ViewGatherer&) = delete;
  ViewGatherer& operator=(const ViewGatherer&) = delete;

  // The model the content binds to an object, or null for a stand-in. The
  // model must outlive the frames drawn with it.
  std::function<const models::ModelData*(const SceneObject&)> modelOf;

  // Where bound models are posed: those farther than `distance` from `eye`
  // keep their rest pose, as they are beyond what the camera can see or the
  // sun's shadows reach. None: every bound model is posed. The clips are
  // followed either way, so a death played out far away still holds.
  struct PoseReach {
    glm::vec3 eye{0.0f};
    float distance = 0.0f;
  };
  std::optional<PoseReach> poseReach;

  // Fills the scene's items and lights from the shown objects (the camera
  // is the caller's). `blood` (may be null) adds splashes and hit flashes.
  void gather(const Runtime& runtime, const BloodSplashes* blood, ViewScene& scene);

  // The hero found by the last gather, if any.
  const std::optional<ViewHero>& hero() const { return hero_; }
  // The top of the ground found by the last gather (0 without one).
  float groundHeight() const { return groundHeight_; }

  // The clips of a bound model that pose it now, from its object's
  // `Animation` states: each playing clip at its time and weight. A clip that
  // does not loop and has played to its end holds its last pose (a death
  // lies where it fell) until another clip plays.
  std::vector<models::ClipSample> clipSamples(const SceneObject& object, const models::ModelData& model);

  // How long a fallen creature that the game hid lies where it fell, and
  // how long it then takes to sink into the ground (game seconds).
  static constexpr float kLieSeconds = 4.0f;
  static constexpr float kSinkSeconds = 1.5f;

  struct Stand;  // the stand-in models, made once

 private:
  // A creature drawn with a bound model whose health ran out and which the
  // game then hid: the view keeps its body for a while, the scene is not
  // touched.
  struct Fallen {
    ObjectHandle object;
    const models::ModelData* model = nullptr;
    const models::Clip* clip = nullptr;  // its death, played on to its end
    float clipTime = 0.0f;               // where the death stood when hidden
    double since = 0.0;                  // game time it was hidden
  };
  void noteFallen(double now);
  void addFallen(ViewScene& scene, double now);

  void addScenery(ViewScene& scene, glm::vec3 groundMin, glm::vec3 groundMax);
  void samplesInto(ObjectHandle handle, const Animation* animation, const models::ModelData& model,
                   std::vector<models::ClipSample>& samples);

  // What the gather asks of an object's components, found once and kept
  // while its list of components stays the same (a component's kind never
  // changes, so the same handles give the same answers).
  struct Parts {
    std::vector<ComponentHandle> components;  // the list these were found in
    std::vector<ComponentHandle> renderers;
    ComponentHandle light, fire, animation, health, heroController, melee, mount, water;
    std::uint16_t kinds = 0;  // a bit for each of partsKinds_ it has
    std::uint32_t generation = 0;  // of the object they were found for
  };
  const Parts& partsOf(const SceneObject& object);
  std::vector<glm::mat4>& newPose();

  std::unique_ptr<Stand> stand_;
  std::vector<Parts> parts_;  // by the object's index
  std::vector<models::ClipSample> samples_;  // this object's, reused
  std::vector<std::type_index> partsKinds_;  // the kinds the parts were sorted by
  // By object: the last clip that played to its end without looping.
  struct Held {
    std::string clip;
    float length = 0.0f;
    bool playing = false;  // still playing at the last gather
    float time = 0.0f;
  };
  std::unordered_map<std::uint64_t, Held> held_;
  std::vector<std::uint64_t> heldSeen_;  // the objects posed by this gather
  // Creatures with a health and a bound model, shown by the last gather and
  // by this one.
  std::vector<std::pair<ObjectHandle, const models::ModelData*>> creatures_, creaturesNow_;
  std::vector<Fallen> fallen_;
  std::deque<std::vector<glm::mat4>> poses_;  // this frame's poses; they stay put
  std::size_t posesUsed_ = 0;
  std::optional<ViewHero> hero_;
  float groundHeight_ = 0.0f;
  // The scenery of the last ground seen, made again when it changes.
  std::vector<DrawItem> scenery_;
  glm::vec3 sceneryFor_{-1.0f};
};

}  // namespace tervanel::view3d
