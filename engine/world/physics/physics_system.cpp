#include "engine/world/physics/physics_system.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <typeinfo>

#include "engine/world/physics/colliders.h"
#include "engine/world/physics/object_pose.h"
#include "engine/world/physics/shape_overlap.h"
#include "engine/core/runtime/quoted_name.h"
#include "game/platform/scene_object.h"

namespace tervanel {

namespace {

constexpr float kGravity = -9.81f;
// Colliders closer than this count as touching, so that a body resting on
// another does not flicker in and out of contact.
constexpr float kContactOffset = 0.01f;
// The smallest scale a shape is built with.
constexpr float kMinScale = 1e-4f;

btVector3 toBullet(glm::vec3 v) {
  return {v.x, v.y, v.z};
}
btQuaternion toBullet(glm::quat q) {
  return {q.x, q.y, q.z, q.w};
}
glm::vec3 toGlm(const btVector3& v) {
  return {v.x(), v.y(), v.z()};
}
glm::quat toGlm(const btQuaternion& q) {
  return {q.w(), q.x(), q.y(), q.z()};
}

bool finitePositive(float value) {
  return std::isfinite(value) && value > 0.0f;
}

// A number as authored: 0.5, 2, -1.
std::string number(float f) {
  std::string text = std::to_string(f);
  if (text.find('.') != std::string::npos) {
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
  }
  return text;
}

std::string describe(glm::vec3 v) {
  return "(" + number(v.x) + ", " + number(v.y) + ", " + number(v.z) + ")";
}

// "Parent/Child", as scene files and searches name objects.
std::string pathOf(const SceneObject& object) {
  std::string path = object.name();
  for (SceneObject* p = object.parent().get(); p; p = p->parent().get()) {
    path = p->name() + "/" + path;
  }
  return path;
}

bool isAncestor(const SceneObject& candidate, const SceneObject& object) {
  for (SceneObject* p = object.parent().get(); p; p = p->parent().get()) {
    if (p == &candidate) return true;
  }
  return false;
}

template <class T>
T* componentOf(const ComponentHandle& handle) {
  Component* c = handle.get();
  return c && typeid(*c) == typeid(T) ? static_cast<T*>(c) : nullptr;
}

}  // namespace

struct PhysicsSystem::Body {
  PhysicsCollider* collider = nullptr;  // the owner; the body goes with it
  std::uint32_t id = 0;
  std::uint64_t serial = 0;  // the order bodies were made, for contact order
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btRigidBody> body;
  glm::vec3 builtScale{1.0f};
  PlacedShape placed;  // its dimensions as built, for the touch tests
  bool trigger = false;
  bool inWorld = false;
  std::uint32_t entries = 0;     // how often it has entered the world
  bool fresh = true;             // (re)entered the world since the last step
  bool moved = true;             // placed somewhere else, simulated or fresh in this step
  PhysicsRigidBody* driver = nullptr;   // the rigid body simulating it; kinematic when null
  glm::vec3 writtenPosition{0};  // a simulated body's object pose as last written back
  glm::quat writtenRotation{1, 0, 0, 0};
  // A kinematic body's object pose and collider centre when last placed: the
  // same again places it where it is.
  WorldPose placedPose;
  glm::vec3 placedCenter{0};
};

// A collider never touches one of its own object, its ancestors or descendants.
class HierarchyFilter final : public btOverlapFilterCallback {
 public:
  bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
    if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask) ||
        !(b->m_collisionFilterGroup & a->m_collisionFilterMask)) {
      return false;
    }
    const SceneObject* first = objectOf(a);
    const SceneObject* second = objectOf(b);
    if (!first || !second) return true;
    return first != second && !isAncestor(*first, *second) && !isAncestor(*second, *first);
  }

  static const SceneObject* objectOf(btBroadphaseProxy* proxy) {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return object ? static_cast<const SceneObject*>(object->getUserPointer()) : nullptr;
  }
};

struct PhysicsSystem::Bullet {
  // Pairs that need a collision response (a simulated body and a solid) go
  // through Bullet's contact manifolds; every other pair only needs to know
  // whether the two shapes touch, which the dispatcher's near callback answers
  // with one distance query and no manifold.
  struct Dispatcher final : btCollisionDispatcher {
    Dispatcher(btCollisionConfiguration* configuration, PhysicsSystem& system)
        : btCollisionDispatcher(configuration), owner(system) {
      setNearCallback(&Bullet::nearCallback);
    }
    PhysicsSystem& owner;
  };

  // Contact manifolds and collision algorithms exist only for the pairs that
  // touch a character's driver, so small pools do; when they run out the
  // dispatcher takes more from the heap. The default pools of 4096 each take
  // about 3 ms to lay out on every physics system made, which is on every
  // level's load.
  static btDefaultCollisionConstructionInfo poolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 256;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
    return info;
  }

  btDefaultCollisionConfiguration configuration{poolSizes()};
  Dispatcher dispatcher;
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
  HierarchyFilter filter;

  explicit Bullet(PhysicsSystem& system) : dispatcher(&configuration, system) {
    world.setGravity(btVector3(0.0f, kGravity, 0.0f));
    broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
    // New overlaps are found once per step for all moved bodies together,
    // rather than as each body is moved.
    broadphase.m_deferedcollide = true;
    // Only awake bodies have their bounds brought up to date.
    world.setForceUpdateAllAabbs(false);
  }

  static void nearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                           const btDispatcherInfo& info) {
    PhysicsSystem& system = static_cast<Dispatcher&>(dispatcher).owner;
    const auto* first = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    const auto* second = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    Body& a = system.bodyOf(static_cast<std::uint32_t>(first->getUserIndex()));
    Body& b = system.bodyOf(static_cast<std::uint32_t>(second->getUserIndex()));
    if (!a.trigger && !b.trigger && (a.driver || b.driver)) {
      btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
      return;
    }
    system.testOverlap(a, b);
  }

  // The two shapes overlap or are within the contact offset of each other.
  static bool touching(Body& a, Body& b) {
    for (Body* body : {&a, &b}) {
      const btTransform& place = body->body->getWorldTransform();
      body->placed.center = toGlm(place.getOrigin());
      body->placed.rotation = toGlm(place.getRotation());
    }
    return shapesTouch(a.placed, b.placed, kContactOffset);
  }
};

PhysicsSystem::PhysicsSystem() : bullet_(std::make_unique<Bullet>(*this)) {}

PhysicsSystem::~PhysicsSystem() {
  // Components go before systems; whatever is left leaves the world first.
  for (const auto& body : bodies_) {
    if (body && body->inWorld) bullet_->world.removeRigidBody(body->body.get());
    if (body && body->collider) body->collider->body_ = 0;
    if (body && body->driver) body->driver->body_ = 0;
  }
}

PhysicsSystem* PhysicsSystem::find(World& world) {
  auto* runtime = dynamic_cast<Runtime*>(&world);
  return runtime ? runtime->findSystem<PhysicsSystem>() : nullptr;
}

PhysicsSystem& PhysicsSystem::of(World& world) {
  auto* runtime = dynamic_cast<Runtime*>(&world);
  assert(runtime && "physics needs the engine runtime");
  return runtime->system<PhysicsSystem>();
}

std::size_t PhysicsSystem::bodiesInWorld() const {
  return static_cast<std::size_t>(bullet_->world.getNumCollisionObjects());
}

bool PhysicsSystem::castMayHit(const void* collisionObject,
                               const std::function<bool(const SceneObject&)>& skip) const {
  const auto* object = static_cast<const btCollisionObject*>(collisionObject);
  if (!object) return false;
  const Body& body = bodyOf(static_cast<std::uint32_t>(object->getUserIndex()));
  if (body.trigger || !body.collider) return false;
  const auto* owner = static_cast<const SceneObject*>(object->getUserPointer());
  return !(owner && skip && skip(*owner));
}

std::optional<PhysicsSystem::RayHit> PhysicsSystem::raycast(
    glm::vec3 from, glm::vec3 to, const std::function<bool(const SceneObject&)>& skip) const {
  // Bullet's closest-hit ray, told which bodies it may hit.
  struct Closest final : btCollisionWorld::ClosestRayResultCallback {
    Closest(const PhysicsSystem& system, glm::vec3 a, glm::vec3 b,
            const std::function<bool(const SceneObject&)>& skip)
        : ClosestRayResultCallback(toBullet(a), toBullet(b)), system(system), skip(skip) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      return system.castMayHit(proxy->m_clientObject, skip);
    }
    const PhysicsSystem& system;
    const std::function<bool(const SceneObject&)>& skip;
  };
  if (from == to) return std::nullopt;
  Closest callback(*this, from, to, skip);
  bullet_->world.rayTest(toBullet(from), toBullet(to), callback);
  if (!callback.hasHit() || !callback.m_collisionObject) return std::nullopt;
  const Body& body = bodyOf(static_cast<std::uint32_t>(callback.m_collisionObject->getUserIndex()));
  return RayHit{body.collider->ref<Collider>(), toGlm(callback.m_hitPointWorld)};
}

std::optional<float> PhysicsSystem::sphereCast(
    glm::vec3 from, glm::vec3 to, float radius,
    const std::function<bool(const SceneObject&)>& skip) const {
  struct Closest final : btCollisionWorld::ClosestConvexResultCallback {
    Closest(const PhysicsSystem& system, glm::vec3 a, glm::vec3 b,
            const std::function<bool(const SceneObject&)>& skip)
        : ClosestConvexResultCallback(toBullet(a), toBullet(b)), system(system), skip(skip) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      return system.castMayHit(proxy->m_clientObject, skip);
    }
    const PhysicsSystem& system;
    const std::function<bool(const SceneObject&)>& skip;
  };
  if (from == to || !(radius > 0.0f)) return std::nullopt;
  const btSphereShape sphere(radius);
  btTransform start, end;
  start.setIdentity();
  end.setIdentity();
  start.setOrigin(toBullet(from));
  end.setOrigin(toBullet(to));
  Closest callback(*this, from, to, skip);
  bullet_->world.convexSweepTest(&sphere, start, end, callback);
  if (!callback.hasHit()) return std::nullopt;
  return static_cast<float>(callback.m_closestHitFraction);
}

std::optional<glm::vec3> PhysicsSystem::bodyCenter(const Collider& collider) const {
  // Every collider is the engine's: PhysicsCollider is the face's one implementation.
  const std::uint32_t id = static_cast<const PhysicsCollider&>(collider).body_;
  if (!id) return std::nullopt;
  const Body& body = bodyOf(id);
  if (!body.inWorld) return std::nullopt;
  return toGlm(body.body->getWorldTransform().getOrigin());
}

std::string PhysicsSystem::problemWith(const Collider& collider) {
  const std::string where = "Collider on " + quotedName(pathOf(collider.sceneObject())) + ": ";
  const std::string outcome = "; it stays out of the physics world.";
  const std::optional<ColliderShape> kind = collider.shapeKind();
  if (!kind) {
    return where + "unknown shape " + quotedName(collider.shape) +
           " (expected \"Box\", \"Capsule\" or \"Sphere\")" + outcome;
  }
  const glm::vec3 c = collider.center;
  if (!std::isfinite(c.x) || !std::isfinite(c.y) || !std::isfinite(c.z)) {
    return where + "center " + describe(c) + " is not a point" + outcome;
  }
  switch (*kind) {
    case ColliderShape::Box:
      if (!finitePositive(collider.size.x) || !finitePositive(collider.size.y) ||
          !finitePositive(collider.size.z)) {
        return where + "size " + describe(collider.size) + " must be above 0 on every axis" +
               outcome;
      }
      break;
    case ColliderShape::Capsule:
      if (!std::isfinite(collider.height) || collider.height < 0.0f) {
        return where + "height " + number(collider.height) + " must be 0 or more" + outcome;
      }
      [[fallthrough]];
    case ColliderShape::Sphere:
      if (!finitePositive(collider.radius)) {
        return where + "radius " + number(collider.radius) + " must be above 0" + outcome;
      }
      break;
  }
  return {};
}

std::string PhysicsSystem::problemWith(const RigidBody& rigidBody) {
  if (rigidBody.isKinematic || finitePositive(rigidBody.mass)) return {};
  return "RigidBody on " + quotedName(pathOf(rigidBody.sceneObject())) + ": mass " +
         number(rigidBody.mass) + " must be above 0; it is not simulated.";
}

// --- bodies ----------------------------------------------------------------------

PhysicsSystem::Body& PhysicsSystem::bodyOf(std::uint32_t id) const {
  assert(id > 0 && id <= bodies_.size() && bodies_[id - 1] && "a collider with no body");
  return *bodies_[id - 1];
}

PhysicsSystem::Body& PhysicsSystem::makeBody(PhysicsCollider& collider) {
  std::uint32_t id;
  if (!freeIds_.empty()) {
    id = freeIds_.back();
    freeIds_.pop_back();
  } else {
    bodies_.emplace_back();
    id = static_cast<std::uint32_t>(bodies_.size());
  }
  auto body = std::make_unique<Body>();
  body->collider = &collider;
  body->id = id;
  body->serial = nextSerial_++;
  collider.body_ = id;
  bodies_[id - 1] = std::move(body);
  return *bodies_[id - 1];
}

void PhysicsSystem::buildShape(Body& body, glm::vec3 scale) {
  const Collider& collider = *body.collider;
  const glm::vec3 s = glm::max(glm::abs(scale), glm::vec3(kMinScale));
  std::unique_ptr<btCollisionShape> shape;
  PlacedShape& placed = body.placed;
  placed = PlacedShape{};
  placed.kind = *collider.shapeKind();
  switch (placed.kind) {
    case ColliderShape::Box:
      placed.halfExtents = collider.size * s * 0.5f;
      shape = std::make_unique<btBoxShape>(toBullet(placed.halfExtents));
      break;
    case ColliderShape::Capsule: {
      // Upright along the object's y axis; the radius takes the larger of the other two scales.
      placed.radius = collider.radius * std::max(s.x, s.z);
      placed.halfSegment = std::max(0.0f, 0.5f * collider.height * s.y - placed.radius);
      shape = std::make_unique<btCapsuleShape>(placed.radius, 2.0f * placed.halfSegment);
      break;
    }
    case ColliderShape::Sphere:
      placed.radius = collider.radius * std::max({s.x, s.y, s.z});
      shape = std::make_unique<btSphereShape>(placed.radius);
      break;
  }
  body.builtScale = scale;
  body.trigger = collider.isTrigger;
  if (!body.body) {
    btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, shape.get());
    body.body = std::make_unique<btRigidBody>(info);
    // The collider's object for the broadphase filter, the body's id for contacts.
    body.body->setUserPointer(&body.collider->sceneObject());
    body.body->setUserIndex(static_cast<int>(body.id));
    body.body->setActivationState(DISABLE_DEACTIVATION);
  } else {
    body.body->setCollisionShape(shape.get());
  }
  body.shape = std::move(shape);
}

// Sets the body up as kinematic (no driver) or simulated by `driver`; the
// body is out of the world.
void PhysicsSystem::configure(Body& body, PhysicsRigidBody* driver) {
  btRigidBody& rb = *body.body;
  assert(!body.inWorld);
  int flags = body.trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0;
  if (!driver) {
    rb.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
    rb.setMassProps(0.0f, btVector3(0.0f, 0.0f, 0.0f));
    rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    rb.setGravity(btVector3(0.0f, 0.0f, 0.0f));
    rb.setAngularFactor(1.0f);
    rb.setLinearVelocity(btVector3(0.0f, 0.0f, 0.0f));
    rb.setAngularVelocity(btVector3(0.0f, 0.0f, 0.0f));
  } else {
    rb.setCollisionFlags(flags);
    btVector3 inertia(0.0f, 0.0f, 0.0f);
    body.shape->calculateLocalInertia(driver->mass, inertia);
    rb.setMassProps(driver->mass, inertia);
    if (driver->useGravity) {
      rb.setFlags(rb.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
      rb.setGravity(btVector3(0.0f, kGravity, 0.0f));
    } else {
      rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
      rb.setGravity(btVector3(0.0f, 0.0f, 0.0f));
    }
    rb.setAngularFactor(driver->freezeRotation ? 0.0f : 1.0f);
    rb.setLinearVelocity(toBullet(driver->velocity_));
    rb.setAngularVelocity(btVector3(0.0f, 0.0f, 0.0f));
  }
  rb.updateInertiaTensor();
  rb.clearForces();
  rb.forceActivationState(DISABLE_DEACTIVATION);
}

void PhysicsSystem::addToWorld(Body& body) {
  assert(!body.inWorld);
  bullet_->world.addRigidBody(body.body.get(), btBroadphaseProxy::DefaultFilter,
                              btBroadphaseProxy::AllFilter);
  body.inWorld = true;
  body.fresh = true;
}

void PhysicsSystem::removeFromWorld(Body& body) {
  assert(body.inWorld);
  bullet_->world.removeRigidBody(body.body.get());
  body.inWorld = false;
}

namespace {

// Places the body where its collider is on its object, with no motion.
void placeAt(btRigidBody& rb, const WorldPose& pose, glm::vec3 center) {
  btTransform transform(toBullet(pose.rotation),
                        toBullet(pose.position + pose.rotation * (pose.scale * center)));
  rb.setWorldTransform(transform);
  rb.setInterpolationWorldTransform(transform);
}

}  // namespace

void PhysicsSystem::setDriver(Body& body, PhysicsRigidBody* driver) {
  if (body.driver == driver) return;
  const bool wasInWorld = body.inWorld;
  if (wasInWorld) removeFromWorld(body);
  if (body.driver) {
    body.driver->velocity_ = toGlm(body.body->getLinearVelocity());
    body.driver->body_ = 0;
    body.driver = nullptr;
  }
  if (driver && driver->body_) setDriver(bodyOf(driver->body_), nullptr);
  configure(body, driver);
  if (driver) {
    body.driver = driver;
    driver->body_ = body.id;
    const WorldPose pose = worldPose(body.collider->sceneObject());
    placeAt(*body.body, pose, body.collider->center);
    body.writtenPosition = pose.position;
    body.writtenRotation = pose.rotation;
  }
  if (wasInWorld) addToWorld(body);
}

void PhysicsSystem::enter(PhysicsCollider& collider) {
  if (!problemWith(collider).empty()) return;
  Body& body = collider.body_ ? bodyOf(collider.body_) : makeBody(collider);
  if (body.inWorld) return;
  const WorldPose pose = worldPose(collider.sceneObject());
  buildShape(body, pose.scale);
  configure(body, nullptr);
  placeAt(*body.body, pose, collider.center);
  addToWorld(body);
  ++body.entries;
  refreshMotion(collider.sceneObject());
}

void PhysicsSystem::leave(PhysicsCollider& collider) {
  if (!collider.body_) return;
  Body& body = bodyOf(collider.body_);
  if (!body.inWorld) return;
  removeFromWorld(body);
  if (body.driver) {
    body.driver->velocity_ = toGlm(body.body->getLinearVelocity());
    body.driver->body_ = 0;
    body.driver = nullptr;
  }
  const std::uint64_t serial = body.serial;
  std::erase_if(touching_,
                [serial](const Touch& t) { return t.first == serial || t.second == serial; });
  // Another solid collider of the object may take over the simulation.
  refreshMotion(collider.sceneObject());
}

void PhysicsSystem::destroy(PhysicsCollider& collider) {
  if (!collider.body_) return;
  Body& body = bodyOf(collider.body_);
  if (body.inWorld) removeFromWorld(body);
  if (body.driver) body.driver->body_ = 0;
  const std::uint32_t id = body.id;
  bodies_[id - 1].reset();
  freeIds_.push_back(id);
  collider.body_ = 0;
}

void PhysicsSystem::changed(PhysicsCollider& collider) {
  const ComponentHandle handle = collider.handle();
  if (std::find(changed_.begin(), changed_.end(), handle) == changed_.end()) {
    changed_.push_back(handle);
  }
}

void PhysicsSystem::rebuildChanged() {
  std::vector<ComponentHandle> changed;
  changed.swap(changed_);
  for (const ComponentHandle& handle : changed) {
    // Removed since, it has nothing to build.
    if (PhysicsCollider* collider = componentOf<PhysicsCollider>(handle)) rebuild(*collider);
  }
}

// The body is built again from the collider's values where it stands, in the
// world or not as those values allow; it keeps its contacts while they last.
void PhysicsSystem::rebuild(PhysicsCollider& collider) {
  const std::string problem = problemWith(collider);
  const bool inWorld = collider.body_ && bodyOf(collider.body_).inWorld;
  if (!problem.empty()) {
    if (collider.live_) collider.world().log().error(problem);
    leave(collider);
    return;
  }
  if (!inWorld) {
    // Kept out by its former values; one that is not live enters when it is.
    if (collider.live_) enter(collider);
    return;
  }
  Body& body = bodyOf(collider.body_);
  PhysicsRigidBody* driver = body.driver;
  if (driver) driver->velocity_ = toGlm(body.body->getLinearVelocity());
  removeFromWorld(body);
  const WorldPose pose = worldPose(collider.sceneObject());
  buildShape(body, pose.scale);
  configure(body, driver);
  placeAt(*body.body, pose, collider.center);
  body.writtenPosition = pose.position;
  body.writtenRotation = pose.rotation;
  addToWorld(body);
  // A solid turned trigger drives no longer, and the other way round.
  refreshMotion(collider.sceneObject());
}

void PhysicsSystem::refreshMotion(SceneObject& object) {
  PhysicsRigidBody* driver = nullptr;
  for (const ComponentHandle& handle : object.components()) {
    PhysicsRigidBody* rb = componentOf<PhysicsRigidBody>(handle);
    if (rb && rb->live_ && !rb->isKinematic && finitePositive(rb->mass)) {
      driver = rb;
      break;
    }
  }
  Body* driven = nullptr;
  std::vector<Body*> others;
  for (const ComponentHandle& handle : object.components()) {
    PhysicsCollider* collider = componentOf<PhysicsCollider>(handle);
    if (!collider || !collider->body_) continue;
    Body& body = bodyOf(collider->body_);
    if (!body.inWorld) continue;
    if (driver && !driven && !body.trigger) {
      driven = &body;
    } else {
      others.push_back(&body);
    }
  }
  for (Body* body : others) setDriver(*body, nullptr);
  if (driven) setDriver(*driven, driver);
}

void PhysicsSystem::release(PhysicsRigidBody& rigidBody) {
  if (rigidBody.body_) setDriver(bodyOf(rigidBody.body_), nullptr);
}

void PhysicsSystem::forget(PhysicsRigidBody& rigidBody) {
  if (rigidBody.body_) bodyOf(rigidBody.body_).driver = nullptr;
  rigidBody.body_ = 0;
}

glm::vec3 PhysicsSystem::velocityOf(const PhysicsRigidBody& rigidBody) const {
  if (!rigidBody.body_) return rigidBody.velocity_;
  return toGlm(bodyOf(rigidBody.body_).body->getLinearVelocity());
}

void PhysicsSystem::setVelocityOf(PhysicsRigidBody& rigidBody, glm::vec3 velocity) {
  rigidBody.velocity_ = velocity;
  if (rigidBody.body_) bodyOf(rigidBody.body_).body->setLinearVelocity(toBullet(velocity));
}

// --- the step --------------------------------------------------------------------

void PhysicsSystem::afterPhysicsStep(double step) {
  overlaps_.clear();
  if (!changed_.empty()) rebuildChanged();
  stillTouching_.assign(touching_.size(), 0);
  placeBodies();
  bullet_->world.stepSimulation(static_cast<btScalar>(step), 0);
  writeBackBodies();
  std::vector<Entry> entered;
  collectContacts(entered);
  report(entered);
}

void PhysicsSystem::placeBodies() {
  for (const auto& slot : bodies_) {
    if (!slot || !slot->inWorld) continue;
    Body& body = *slot;
    const Collider& collider = *body.collider;
    const WorldPose pose = worldPose(collider.sceneObject());
    if (pose.scale != body.builtScale) {
      removeFromWorld(body);
      buildShape(body, pose.scale);
      if (body.driver) {
        btVector3 inertia(0.0f, 0.0f, 0.0f);
        body.shape->calculateLocalInertia(body.driver->mass, inertia);
        body.body->setMassProps(body.driver->mass, inertia);
        body.body->updateInertiaTensor();
      }
      addToWorld(body);
    }
    auto transform = [&] {
      return btTransform(toBullet(pose.rotation),
                         toBullet(pose.position + pose.rotation * (pose.scale * collider.center)));
    };
    const bool fresh = body.fresh;
    body.moved = body.fresh || body.driver;
    body.fresh = false;
    if (!body.driver) {
      // Bullet derives the kinematic body's velocity from where it was.
      btRigidBody& rb = *body.body;
      // Only this loop places a kinematic body in the world (elsewhere it
      // comes in fresh), so the pose it was last placed by tells where it is.
      const bool samePlace = !fresh && pose.position == body.placedPose.position &&
                             pose.rotation == body.placedPose.rotation &&
                             pose.scale == body.placedPose.scale &&
                             collider.center == body.placedCenter;
      if (!samePlace) {
        const btTransform placed = transform();
        if (!(placed == rb.getWorldTransform())) {
          rb.setWorldTransform(placed);
          body.moved = true;
        }
        body.placedPose = pose;
        body.placedCenter = collider.center;
      }
      // A body that stays where it is sleeps: Bullet then leaves its bounds
      // alone and lets it settle among the broadphase's unmoving bodies.
      const bool asleep = rb.getActivationState() == ISLAND_SLEEPING;
      if (body.moved && asleep) {
        rb.forceActivationState(DISABLE_DEACTIVATION);
      } else if (!body.moved && !asleep) {
        rb.forceActivationState(ISLAND_SLEEPING);
        rb.setInterpolationWorldTransform(rb.getWorldTransform());
        rb.setLinearVelocity(btVector3(0.0f, 0.0f, 0.0f));
        rb.setAngularVelocity(btVector3(0.0f, 0.0f, 0.0f));
      }
    } else if (pose.position != body.writtenPosition || pose.rotation != body.writtenRotation) {
      // Moved by its transform since the last step: it goes there, keeping its velocity.
      const btTransform placed = transform();
      body.body->setWorldTransform(placed);
      body.body->setInterpolationWorldTransform(placed);
    }
  }
}

void PhysicsSystem::writeBackBodies() {
  for (const auto& slot : bodies_) {
    if (!slot || !slot->inWorld || !slot->driver) continue;
    Body& body = *slot;
    SceneObject& object = body.collider->sceneObject();
    const btTransform& transform = body.body->getWorldTransform();
    const glm::quat rotation = glm::normalize(toGlm(transform.getRotation()));
    const WorldPose before = worldPose(object);
    const glm::vec3 position =
        toGlm(transform.getOrigin()) - rotation * (before.scale * body.collider->center);
    setWorldPose(object, position, rotation);
    const WorldPose after = worldPose(object);
    body.writtenPosition = after.position;
    body.writtenRotation = after.rotation;
  }
}

void PhysicsSystem::collectContacts(std::vector<Entry>& entered) {
  std::vector<Found>& found = overlaps_;
  btCollisionDispatcher& dispatcher = bullet_->dispatcher;
  const int manifolds = dispatcher.getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
    bool touching = false;
    for (int p = 0; p < manifold->getNumContacts() && !touching; ++p) {
      touching = manifold->getContactPoint(p).getDistance() <= kContactOffset;
    }
    if (!touching) continue;
    Body* a = &bodyOf(static_cast<std::uint32_t>(manifold->getBody0()->getUserIndex()));
    Body* b = &bodyOf(static_cast<std::uint32_t>(manifold->getBody1()->getUserIndex()));
    if (a->serial > b->serial) std::swap(a, b);
    found.push_back(Found{Touch{a->serial, b->serial}, {a, b}});
  }
  std::sort(found.begin(), found.end(),
            [](const Found& x, const Found& y) { return x.touch < y.touch; });
  found.erase(std::unique(found.begin(), found.end(),
                          [](const Found& x, const Found& y) { return x.touch == y.touch; }),
              found.end());

  // The pairs touching now, in order: those found above merged with the
  // unmoved ones still touching. Only a pair not touching before has entered.
  scratch_.clear();
  auto previous = touching_.begin();
  auto keepUnmovedBefore = [&](const Touch& limit) {
    for (; previous != touching_.end() && *previous < limit; ++previous) {
      if (stillTouching_[static_cast<std::size_t>(previous - touching_.begin())]) {
        scratch_.push_back(*previous);
      }
    }
  };
  for (const Found& f : found) {
    keepUnmovedBefore(f.touch);
    scratch_.push_back(f.touch);
    if (previous != touching_.end() && *previous == f.touch) {
      ++previous;
      continue;
    }
    Entry entry;
    for (int side = 0; side < 2; ++side) {
      const Body& body = *f.bodies[side];
      entry.collider[side] = body.collider->ref<Collider>();
      entry.body[side] = body.id;
      entry.entries[side] = body.entries;
    }
    entry.trigger = f.bodies[0]->trigger || f.bodies[1]->trigger;
    entered.push_back(entry);
  }
  for (; previous != touching_.end(); ++previous) {
    if (stillTouching_[static_cast<std::size_t>(previous - touching_.begin())]) {
      scratch_.push_back(*previous);
    }
  }
  touching_.swap(scratch_);
}

void PhysicsSystem::testOverlap(Body& a, Body& b) {
  Body* first = &a;
  Body* second = &b;
  if (first->serial > second->serial) std::swap(first, second);
  const Touch touch{first->serial, second->serial};
  if (first->moved || second->moved) {
    if (Bullet::touching(*first, *second)) overlaps_.push_back(Found{touch, {first, second}});
    return;
  }
  // Two bodies that stayed where they were touch as they did.
  const auto before = std::lower_bound(touching_.begin(), touching_.end(), touch);
  if (before != touching_.end() && *before == touch) {
    stillTouching_[static_cast<std::size_t>(before - touching_.begin())] = 1;
  }
}

bool PhysicsSystem::stillTouching(const Entry& entry) const {
  for (int side = 0; side < 2; ++side) {
    const auto* collider = static_cast<const PhysicsCollider*>(entry.collider[side].get());
    if (!collider || collider->body_ != entry.body[side] || !collider->object()) return false;
    const Body& body = bodyOf(entry.body[side]);
    if (!body.inWorld || body.entries != entry.entries[side]) return false;
  }
  return true;
}

// Each object hears of the other, the first collider's object first. Before
// every call the contact is checked again: a reaction may have removed or
// disabled either side.
void PhysicsSystem::report(const std::vector<Entry>& entered) {
  for (const Entry& entry : entered) {
    for (int side = 0; side < 2 && stillTouching(entry); ++side) {
      const Ref<Collider>& own = entry.collider[side];
      const Ref<Collider>& other = entry.collider[1 - side];
      const ObjectHandle otherObject = other->object();
      const std::vector<ComponentHandle> listeners = own->sceneObject().components();
      for (const ComponentHandle& handle : listeners) {
        if (!stillTouching(entry)) break;
        Component* component = handle.get();
        if (!component || component->removed_ || !component->live_) continue;
        reporting_ = ContactColliders{own, other};
        if (entry.trigger) {
          component->onTriggerEnter(otherObject);
        } else {
          component->onCollisionEnter(otherObject);
        }
        reporting_ = {};
      }
    }
  }
}

}  // namespace tervanel
