/*
 * Builds small physics scenes for tests and advances them by whole fixed steps. The constructor
 * registers the kits, the helpers then create objects and attach colliders, bodies and listeners,
 * and steps() runs the frames in which contacts are reported. Listeners made by listen() append to
 * the one contacts vector, so entries from different objects keep the order in which they arrived.
 */
#pragma once
// A runtime with the physics and character kits and a component that writes
// every contact its object hears of to a journal.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/runtime/runtime_fixture.h"
#include "engine/world/physics/physics_system.h"
#include "engine/register_kits.h"
#include "game/platform/character.h"
#include "game/platform/physics.h"

namespace tervanel::testing {

// Writes "<label> trigger|collision <other name>/<other tag>".
class ContactRecorder : public Component {
 public:
  std::string label;
  // Borrowed, and must be set before the first contact, since note() writes through it.
  std::vector<std::string>* journal = nullptr;
  // Optional; runs after the entry is written, so contacts it causes are journalled later.
  std::function<void(ObjectHandle other)> reaction;

 protected:
  void onTriggerEnter(ObjectHandle other) override { note("trigger", other); }
  void onCollisionEnter(ObjectHandle other) override { note("collision", other); }

 private:
  void note(const char* kind, ObjectHandle other) {
    // The handle may be empty, so it is tested before its name is read.
    const std::string who = other ? other->name() + "/" + other->tag() : std::string("(gone)");
    journal->push_back(label + " " + kind + " " + who);
    if (reaction) reaction(other);
  }
};

class PhysicsFixture : public RuntimeFixture {
 public:
  // A frame a hair longer than one fixed step, so that each runs exactly one.
  static constexpr float kOneStep = 0.0200001f;

  PhysicsFixture() {
    registerPhysicsKit(registry);
    registerDamageOnContact(registry);
    registerCharacterKit(registry);
  }

  ObjectHandle object(const std::string& name, glm::vec3 position, const std::string& tag = {},
                      ObjectHandle parent = {}) {
    ObjectHandle handle = runtime().createObject(name, parent);
    handle->transform().position = position;
    if (!tag.empty()) handle->setTag(tag);
    return handle;
  }

  // The helpers below fill this by position, so the field order matters: sphere() passes a
  // placeholder size only to reach radius.
  struct Shape {
    std::string shape = "Box";
    bool trigger = false;
    glm::vec3 size{1.0f};
    float radius = 0.5f;
    float height = 2.0f;
    glm::vec3 center{0.0f};
  };

  Ref<Collider> collider(ObjectHandle on, const Shape& shape) {
    // The settings are written before addComponent(), so the component joins the object already
    // configured.
    auto made = std::make_unique<Collider>();
    made->shape = shape.shape;
    made->isTrigger = shape.trigger;
    made->size = shape.size;
    made->radius = shape.radius;
    made->height = shape.height;
    made->center = shape.center;
    return Ref<Collider>(on->addComponent(std::move(made)));
  }
  Ref<Collider> box(ObjectHandle on, glm::vec3 size, bool trigger = false) {
    return collider(on, Shape{"Box", trigger, size});
  }
  Ref<Collider> sphere(ObjectHandle on, float radius, bool trigger = false) {
    return collider(on, Shape{"Sphere", trigger, glm::vec3(1.0f), radius});
  }
  Ref<Collider> capsule(ObjectHandle on, float radius, float height, bool trigger = false) {
    return collider(on, Shape{"Capsule", trigger, glm::vec3(1.0f), radius, height});
  }

  Ref<ContactRecorder> listen(ObjectHandle on, const std::string& label) {
    auto made = std::make_unique<ContactRecorder>();
    made->label = label;
    made->journal = &contacts;
    return Ref<ContactRecorder>(on->addComponent(std::move(made)));
  }

  // The mass goes through unchecked, which lets a test pass 0.
  Ref<RigidBody> rigidBody(ObjectHandle on, bool gravity, float mass = 1.0f,
                           bool freezeRotation = false) {
    auto made = std::make_unique<RigidBody>();
    made->useGravity = gravity;
    made->mass = mass;
    made->freezeRotation = freezeRotation;
    return Ref<RigidBody>(on->addComponent(std::move(made)));
  }

  // Simulated time is n times 0.02 s, so steps(50) is one second.
  void steps(int n) {
    for (int i = 0; i < n; ++i) runtime().frame(kOneStep);
  }

  PhysicsSystem& physics() { return PhysicsSystem::of(runtime()); }

  std::vector<std::string> contacts;
};

}  // namespace tervanel::testing
