/*
 * Keeps a Bullet world in step with the scene's transforms. A collider with a shape is either a
 * collision object of its own or a part of the nearest simulated body, and the proxies own the
 * shapes and Bullet objects that the world only points to. Step copies moved transforms in,
 * simulates, writes awake dynamic bodies back, then collects touches and overlaps and dispatches
 * them last. Raycast syncs transforms first, while Sweep and Depenetration take the world as it
 * stands. Things leave the world before they are changed or freed, which also wakes their sleeping
 * neighbours.
 */
#include "platform/physics/physics_world.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <glm/geometric.hpp>

#include "platform/core/game_object.h"
#include "platform/core/runtime.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/rigidbody.h"

namespace sh::detail {

namespace {

// Contacts closer than this count as touching (Bullet keeps points up to 2 cm apart).
constexpr float kTouchDistance = 0.005f;
constexpr float kScaleTolerance = 1e-5f;
// Bodies fall asleep below these speeds (m/s, rad/s), after Bullet's two seconds.
constexpr float kSleepLinear = 0.2f;
constexpr float kSleepAngular = 0.2f;

// Bullet keeps the collision object in the client pointer of its broadphase proxy, so the cast
// holds for what this world hands to the callbacks.
const btCollisionObject* ObjectOf(const btBroadphaseProxy* proxy) {
  return static_cast<const btCollisionObject*>(proxy->m_clientObject);
}

// Which pairs the simulation examines: never triggers (they are tested on their own), never two
// objects that no contact can move, and only layers that collide.
class PairFilter final : public btOverlapFilterCallback {
 public:
  bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
    const btCollisionObject* oa = ObjectOf(a);
    const btCollisionObject* ob = ObjectOf(b);
    if (IsTriggerObject(oa) || IsTriggerObject(ob)) return false;
    // A controller or kinematic body against static geometry ends here, so such pairs get no
    // manifold and CollectCollisions does not see them.
    if (oa->isStaticOrKinematicObject() && ob->isStaticOrKinematicObject()) return false;
    // Both sides must accept the other's layer, which is why SetLayersCollide changes two rows of
    // masks.
    return (a->m_collisionFilterGroup & b->m_collisionFilterMask) != 0 &&
           (b->m_collisionFilterGroup & a->m_collisionFilterMask) != 0;
  }
};

// Finds the nearest collider along a ray. It keeps its own collider pointer, because one body's
// collision object can stand for several colliders.
class RayCallback final : public btCollisionWorld::RayResultCallback {
 public:
  RayCallback(const glm::vec3& origin, LayerMask mask, QueryTriggers triggers)
      : origin_(origin), mask_(mask), triggers_(triggers) {}

  // Replaces Bullet's own group and mask test: only the layer of the object counts here, not the
  // mask it was added with.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const btCollisionObject* object = ObjectOf(proxy);
    if (IsTriggerObject(object) && triggers_ == QueryTriggers::Ignore) return false;
    return (LayerOf(object) & mask_) != 0;
  }

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
    // Returning the old fraction leaves the search range as it was, so rejected hits do not hide
    // valid ones further on.
    if (result.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
    const btCollisionObject* object = result.m_collisionObject;
    // For a compound shape Bullet reports the child's number as the triangle index. For other
    // shapes that field may be a real triangle number, so -1 is passed instead.
    const int child =
        object->getCollisionShape()->isCompound() && result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
    Collider* collider = ColliderOf(object, child);
    // A ray that starts inside a collider does not hit it (the camera inside the player's capsule).
    if (!collider || collider->ContainsPoint(origin_)) return m_closestHitFraction;
    // Shrinking the closest fraction makes Bullet skip whatever lies beyond this hit.
    m_closestHitFraction = result.m_hitFraction;
    m_collisionObject = object;
    collider_ = collider;
    // A normal given in the object's space is turned by the object's rotation only, since a
    // direction has no position.
    normal_ = normalInWorldSpace ? result.m_hitNormalLocal : object->getWorldTransform().getBasis() * result.m_hitNormalLocal;
    return result.m_hitFraction;
  }

  Collider* HitCollider() const { return collider_; }
  glm::vec3 Normal() const {
    const glm::vec3 n = ToGlm(normal_);
    const float length = glm::length(n);
    // Without a usable normal the result is zero, which avoids a division by a length near zero.
    return length > 1e-6f ? n / length : glm::vec3(0.f);
  }

 private:
  glm::vec3 origin_;
  LayerMask mask_;
  QueryTriggers triggers_;
  Collider* collider_ = nullptr;
  btVector3 normal_{0, 0, 0};
};

// A controller's sweep: everything solid on its layers but itself, and only surfaces it moves into.
class SweepCallback final : public btCollisionWorld::ConvexResultCallback {
 public:
  SweepCallback(const btCollisionObject* self, LayerMask mask, const glm::vec3& direction)
      : self_(self), mask_(mask), direction_(direction) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const btCollisionObject* object = ObjectOf(proxy);
    // The controller's own object still stands where the sweep begins and would otherwise be its
    // first hit.
    return object != self_ && !IsTriggerObject(object) && (LayerOf(object) & mask_) != 0;
  }

  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
    const btVector3 n = normalInWorldSpace ? result.m_hitNormalLocal
                                           : result.m_hitCollisionObject->getWorldTransform().getBasis() *
                                                 result.m_hitNormalLocal;
    const glm::vec3 normal = ToGlm(n);
    // The direction has length 1, so a wall hit head-on gives a dot product of -1. A floor the
    // controller slides along gives 0 and is ignored; otherwise resting contact would block
    // sideways motion.
    if (glm::dot(normal, direction_) > -1e-4f || result.m_hitFraction >= m_closestHitFraction)
      return m_closestHitFraction;
    m_closestHitFraction = result.m_hitFraction;
    // The fraction runs from 0 at the start of the sweep to 1 at its end.
    hit_.fraction = result.m_hitFraction;
    hit_.normal = normal;
    hit_.point = ToGlm(result.m_hitPointLocal);
    return result.m_hitFraction;
  }

  const SweepHit& Hit() const { return hit_; }

 private:
  const btCollisionObject* self_;
  LayerMask mask_;
  glm::vec3 direction_;
  SweepHit hit_;
};

// The deepest overlap of a probe, as the push that ends it.
class PenetrationCallback final : public btCollisionWorld::ContactResultCallback {
 public:
  // Takes both objects because the probe is a copy of the controller's shape at a trial position,
  // and neither it nor the controller itself may push it.
  PenetrationCallback(const btCollisionObject* self, const btCollisionObject* probe, LayerMask mask)
      : self_(self), probe_(probe), mask_(mask) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const btCollisionObject* object = ObjectOf(proxy);
    return object != self_ && object != probe_ && !IsTriggerObject(object) && (LayerOf(object) & mask_) != 0;
  }

  btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* first, int, int,
                           const btCollisionObjectWrapper*, int, int) override {
    // Bullet gives overlaps as negative distances, so a distance of -0.03 is a depth of 0.03.
    // Separated points come out negative and fail the next test.
    const float depth = -point.getDistance();
    if (depth <= depth_) return 0;
    // The contact normal points from the second object to the first. With the probe first, normal
    // (0, 1, 0) and depth 0.03 push it by (0, 0.03, 0); with the probe second the sign flips so
    // that the push still leads out.
    const float towardsProbe = first->getCollisionObject() == probe_ ? 1.f : -1.f;
    depth_ = depth;
    push_ = ToGlm(point.m_normalWorldOnB) * towardsProbe * depth;
    return 0;
  }

  glm::vec3 Push() const { return push_; }

 private:
  const btCollisionObject* self_;
  const btCollisionObject* probe_;
  LayerMask mask_;
  float depth_ = 1e-4f;  // shallower overlaps are left alone
  glm::vec3 push_{0.f};
};

// Colliders whose shape overlaps a trigger, when one of the two moves by physics.
class TriggerCallback final : public btCollisionWorld::ContactResultCallback {
 public:
  TriggerCallback(const btCollisionObject* trigger, bool triggerMoves, LayerMask mask)
      : trigger_(trigger), triggerMoves_(triggerMoves), mask_(mask) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const btCollisionObject* object = ObjectOf(proxy);
    if (object == trigger_ || IsTriggerObject(object) || (LayerOf(object) & mask_) == 0) return false;
    // If neither side moves by physics the pair is dropped, so a trigger placed over static
    // scenery reports nothing.
    return triggerMoves_ || IsMovingObject(object);
  }

  // Runs once per contact point, so a collider can appear in `found` several times.
  // CollectTriggers passes these repeats on as they are.
  btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* first, int, int index0,
                           const btCollisionObjectWrapper* second, int, int index1) override {
    if (point.getDistance() > 0.f) return 0;
    const bool firstIsTrigger = first->getCollisionObject() == trigger_;
    const btCollisionObject* other = firstIsTrigger ? second->getCollisionObject() : first->getCollisionObject();
    // The index belongs to the other object's side. For a body made of several parts it is the
    // child number, which ColliderOf turns into the right collider.
    if (Collider* collider = ColliderOf(other, firstIsTrigger ? index1 : index0)) found.push_back(collider);
    return 0;
  }

  std::vector<Collider*> found;

 private:
  const btCollisionObject* trigger_;
  bool triggerMoves_;
  LayerMask mask_;
};

// Triggers, controllers and mesh colliders are not made parts of a body, so their proxies do not
// tell whether they move with one. The hierarchy is asked instead.
bool HasSimulatedBody(const Collider& collider) {
  const Rigidbody* body = collider.GetComponentInParent<Rigidbody>();
  return body && body->IsSimulated();
}

// Takes the proxy at `index` out of `list` (the last one fills its place) and hands it over.
template <typename Proxy>
std::unique_ptr<Proxy> TakeOut(std::vector<std::unique_ptr<Proxy>>& list, std::size_t index) {
  std::unique_ptr<Proxy> taken = std::move(list[index]);
  // Taking index 1 out of four moves entry 3 into slot 1 and corrects its stored index, so order
  // is not kept. For the last entry the step must be skipped: its slot is already null after the
  // move.
  if (index + 1 != list.size()) {
    list[index] = std::move(list.back());
    list[index]->index = index;
  }
  list.pop_back();
  return taken;
}

// The tolerance grows with the size of `a` but not below that of scale 1. At scale 100 a
// difference up to about 0.001 passes as unchanged, so rounding in the hierarchy does not rebuild
// shapes.
bool ScaleChanged(const glm::vec3& a, const glm::vec3& b) {
  const glm::vec3 d = glm::abs(a - b);
  const float tolerance = kScaleTolerance * std::max({1.f, a.x, a.y, a.z});
  return d.x > tolerance || d.y > tolerance || d.z > tolerance;
}

}  // namespace

// ---- small helpers

bool IsFinite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool IsFinite(const glm::quat& q) {
  return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

Pose PoseOf(const Transform& transform) { return {transform.Position(), transform.Rotation()}; }

// Positions match within 0.00001 units, as the distance is compared squared. The absolute value is
// needed because q and -q are the same rotation. A NaN in either pose gives false, so it goes on
// to the callers' checks for finite values.
bool SamePose(const Pose& a, const Pose& b) {
  const glm::vec3 d = a.position - b.position;
  return glm::dot(d, d) < 1e-10f && std::abs(glm::dot(a.rotation, b.rotation)) > 0.9999999f;
}

Collider* ColliderOf(const btCollisionObject* object, int child) {
  if (!object || !object->getUserPointer()) return nullptr;
  // The user index tells which proxy type the untyped user pointer holds; reading it as the wrong
  // one would be undefined behaviour.
  if (object->getUserIndex() == kColliderObject) return static_cast<ColliderProxy*>(object->getUserPointer())->collider;
  const auto* body = static_cast<const BodyProxy*>(object->getUserPointer());
  if (body->parts.empty()) return nullptr;
  // Child numbers match positions in `parts`, because BuildRigid adds the children in that order.
  // A number that is -1 or out of range falls back to the first part.
  const std::size_t index = child >= 0 && static_cast<std::size_t>(child) < body->parts.size() ? child : 0;
  return body->parts[index]->collider;
}

// Gives null for standalone colliders, whose user pointer is a ColliderProxy and not a BodyProxy.
Rigidbody* BodyOf(const btCollisionObject* object) {
  if (!object || object->getUserIndex() != kBodyObject || !object->getUserPointer()) return nullptr;
  return static_cast<const BodyProxy*>(object->getUserPointer())->body;
}

bool IsTriggerObject(const btCollisionObject* object) {
  return (object->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0;
}

bool IsMovingObject(const btCollisionObject* object) {
  // Kinematic bodies count as moving too, so they set off triggers even though contacts do not
  // push them.
  if (object->getUserIndex() == kBodyObject) return true;
  const auto* proxy = static_cast<const ColliderProxy*>(object->getUserPointer());
  return proxy && (proxy->controller || HasSimulatedBody(*proxy->collider));
}

// Returns the layer as its bit and not as a number, ready to be tested against a mask. An object
// outside the world has no handle and gives 0, which matches no mask.
LayerMask LayerOf(const btCollisionObject* object) {
  const btBroadphaseProxy* handle = object->getBroadphaseHandle();
  return handle ? static_cast<LayerMask>(handle->m_collisionFilterGroup) : 0u;
}

// ---- the world

PhysicsWorld::PhysicsWorld(Runtime& runtime, Physics& physics)
    : runtime_(runtime),
      physics_(physics),
      configuration_(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher_(std::make_unique<btCollisionDispatcher>(configuration_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      world_(std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                        configuration_.get())),
      filter_(std::make_unique<PairFilter>()) {
  // Until SetLayersCollide says otherwise, each layer collides with each layer, itself included.
  masks_.fill(kAllLayers);
  world_->setGravity(ToBt(gravity_));
  // Sleeping bodies keep their bounds; anything code moves updates its own (see SyncCollider).
  world_->setForceUpdateAllAabbs(false);
  // Set while the world is still empty: Bullet asks the filter when a pair first overlaps, not
  // again for pairs it already keeps.
  world_->getPairCache()->setOverlapFilterCallback(filter_.get());
}

PhysicsWorld::~PhysicsWorld() {
  // Components that outlive the world (it goes after the scene, so only by accident) forget it.
  for (auto& body : bodies_) {
    // Bullet holds plain pointers to objects the proxies own, so they leave the world before the
    // proxies are destroyed. With proxy_ cleared, a later Detach or DetachBody returns at once.
    RemoveFromWorld(*body->rigid);
    body->body->proxy_ = nullptr;
    body->body->physics_ = nullptr;
  }
  for (auto& proxy : colliders_) {
    if (proxy->object) RemoveFromWorld(*proxy->object);
    proxy->collider->proxy_ = nullptr;
    proxy->collider->physics_ = nullptr;
  }
  contacts_.Clear();
}

Log& PhysicsWorld::GetLog() const { return runtime_.Log(); }

// ---- colliders

void PhysicsWorld::Attach(Collider& collider) {
  if (collider.proxy_) return;
  // Makes the next SyncTransforms look at all proxies, even if nothing has moved since the last
  // one.
  syncedMotion_ = kNotSynced;
  auto proxy = std::make_unique<ColliderProxy>();
  proxy->collider = &collider;
  proxy->owner = &collider.GetGameObject();
  proxy->transform = &collider.GetTransform();
  proxy->controller = dynamic_cast<CharacterController*>(&collider) != nullptr;
  // The index must equal the slot in the list, since Detach uses it to take the proxy out without
  // a search.
  proxy->index = colliders_.size();
  collider.proxy_ = proxy.get();
  collider.physics_ = &physics_;
  colliders_.push_back(std::move(proxy));
  // The local pointer is empty after the move above, so the proxy is reached through the collider.
  Place(*collider.proxy_);
}

void PhysicsWorld::Detach(Collider& collider) {
  ColliderProxy* proxy = collider.proxy_;
  if (!proxy) return;
  // Comes first, while the proxy is alive and listed: it takes the shape out of the world or out
  // of its body. The proxy itself is freed when `owned` goes out of scope.
  Unplace(*proxy);
  const std::unique_ptr<ColliderProxy> owned = TakeOut(colliders_, proxy->index);
  collider.proxy_ = nullptr;
  collider.physics_ = nullptr;
}

// Takes the collider out and places it anew, so it can change between standalone and part of a
// body, for example when its trigger setting changes. Its tracked contacts are dropped on the way.
void PhysicsWorld::Rebuild(Collider& collider) {
  if (!collider.proxy_) return;
  syncedMotion_ = kNotSynced;
  Unplace(*collider.proxy_);
  Place(*collider.proxy_);
}

BodyProxy* PhysicsWorld::EnabledBodyOn(const Collider& collider) const {
  // The nearest Rigidbody up the hierarchy owns the collider, if it is in the simulation.
  for (const Transform* t = &collider.GetTransform(); t; t = t->Parent())
    if (const Rigidbody* body = t->GetGameObject().GetComponent<Rigidbody>()) return body->proxy_;
  return nullptr;
}

// Mirrored objects use the size of their scale, so -2 counts as 2. The scale and layer used are
// remembered for the syncs to compare with, and a scale that is not finite leaves the shape null.
void PhysicsWorld::BuildShape(ColliderProxy& proxy) {
  const Transform& t = proxy.collider->GetTransform();
  proxy.scale = glm::abs(t.LossyScale());
  proxy.layer = proxy.collider->GetGameObject().Layer() & 31;
  proxy.shape = IsFinite(proxy.scale) ? proxy.collider->MakeShape(proxy.scale) : nullptr;
}

void PhysicsWorld::Place(ColliderProxy& proxy) {
  BuildShape(proxy);
  if (!proxy.shape) return;  // nothing to collide with; bounds and containment still answer
  Collider& collider = *proxy.collider;
  // Controllers and triggers stay standalone even below a body: the one is moved by code, the
  // other must not add to the body's contacts or mass.
  BodyProxy* body = proxy.controller || collider.IsTrigger() ? nullptr : EnabledBodyOn(collider);
  // Reached only when a body would have taken the mesh; a mesh with no simulated body above it
  // becomes static without a warning.
  if (body && dynamic_cast<MeshCollider*>(&collider)) {
    GetLog().Warning("MeshCollider '{0}' does not move with its Rigidbody; it stays static geometry.", collider.Name());
    body = nullptr;
  }
  if (body) {
    proxy.body = body;
    body->parts.push_back(&proxy);
    // The body is rebuilt for each part that joins, since its centre of mass, inertia and friction
    // depend on all of its parts.
    BuildRigid(*body);
  } else {
    AddStandalone(proxy);
  }
}

// Undoes Place for either kind of collider, and does no harm to one without a shape:
// RemoveStandalone returns early and there is no body to rebuild.
void PhysicsWorld::Unplace(ColliderProxy& proxy) {
  contacts_.Forget(proxy.collider);
  RemoveStandalone(proxy);
  if (BodyProxy* body = proxy.body) {
    // The part must be off the list before the rebuild, or the new body shape would include it
    // again.
    std::erase(body->parts, &proxy);
    proxy.body = nullptr;
    BuildRigid(*body);  // before the part's shape goes
  }
  proxy.shape.reset();
}

// Uses the collider's shape frame, which can differ from its transform's pose. The pose in the
// proxy is kept only to notice movement.
btTransform PhysicsWorld::FrameTransform(const ColliderProxy& proxy) const {
  const ShapeFrame frame = proxy.collider->WorldFrame();
  return btTransform(ToBt(frame.rotation), ToBt(frame.center));
}

void PhysicsWorld::AddStandalone(ColliderProxy& proxy) {
  const Collider& collider = *proxy.collider;
  auto object = std::make_unique<btCollisionObject>();
  object->setCollisionShape(proxy.shape.get());
  // The pointer and index lead from a Bullet hit back to the collider. They stay valid because the
  // proxy sits in a unique_ptr and does not move when the list grows.
  object->setUserPointer(&proxy);
  object->setUserIndex(kColliderObject);
  object->setFriction(collider.Friction());
  object->setRestitution(collider.Bounciness());
  if (proxy.controller) {
    object->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
    // Bullet skips pairs in which both objects are inactive. A controller that stays active is
    // still tested against sleeping bodies.
    object->forceActivationState(DISABLE_DEACTIVATION);
  } else {
    object->setCollisionFlags(collider.IsTrigger()
                                  ? btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE
                                  : btCollisionObject::CF_STATIC_OBJECT);
    // As Bullet does for static bodies: a sleeping body resting on it is then left alone entirely.
    object->setActivationState(ISLAND_SLEEPING);
  }
  proxy.pose = PoseOf(collider.GetTransform());
  // A pose that is not finite yet leaves the object at the origin until its transform is fixed.
  object->setWorldTransform(IsFinite(proxy.pose.position) && IsFinite(proxy.pose.rotation) ? FrameTransform(proxy)
                                                                                          : btTransform::getIdentity());
  // Flags, shape and transform must be set by now: the pair filter reads the flags, and Bullet
  // takes the bounds from the other two as the object goes in.
  AddToWorld(*object, proxy.layer);
  proxy.object = std::move(object);
}

void PhysicsWorld::RemoveStandalone(ColliderProxy& proxy) {
  if (!proxy.object) return;
  // The contact tracker refers to objects by pointer, so it must forget this one before it is
  // freed.
  contacts_.Forget(proxy.object.get());
  RemoveFromWorld(*proxy.object);
  proxy.object.reset();
}

void PhysicsWorld::AddToWorld(btCollisionObject& object, int layer) {
  const int group = static_cast<int>(LayerBit(layer));
  const int mask = static_cast<int>(masks_[static_cast<std::size_t>(layer & 31)]);
  // Rigid bodies must go in through addRigidBody, or Bullet would collide with them but not
  // simulate them. The upcast gives null for plain collision objects.
  if (btRigidBody* rigid = btRigidBody::upcast(&object)) {
    world_->addRigidBody(rigid, group, mask);
  } else {
    world_->addCollisionObject(&object, group, mask);
  }
}

void PhysicsWorld::WakeAround(const btCollisionObject& object) {
  // An object that is not in the world has no bounds there and nothing resting on it.
  if (!object.getBroadphaseHandle()) return;
  // Bodies asleep against something that moves or goes away would stay hanging in the air.
  class Waker final : public btBroadphaseAabbCallback {
   public:
    bool process(const btBroadphaseProxy* proxy) override {
      auto* other = static_cast<btCollisionObject*>(proxy->m_clientObject);
      // When the object is itself a dynamic body, the search finds it as well and wakes it too.
      if (btRigidBody* rigid = btRigidBody::upcast(other); rigid && !rigid->isStaticOrKinematicObject())
        rigid->activate(true);
      // Returning true lets the search go on to the remaining objects.
      return true;
    }
  } waker;
  btVector3 min, max;
  object.getCollisionShape()->getAabb(object.getWorldTransform(), min, max);
  // Resting things can have a small gap between them. With a table top at 1.00 the search reaches
  // up to 1.05, so a cup whose bounds begin at 1.01 is still found.
  const btVector3 reach(0.05f, 0.05f, 0.05f);
  world_->getBroadphase()->aabbTest(min - reach, max + reach, waker);
}

void PhysicsWorld::RemoveFromWorld(btCollisionObject& object) {
  // Must come before the removal, because afterwards the object has no broadphase handle and
  // WakeAround would return at once.
  WakeAround(object);
  if (btRigidBody* rigid = btRigidBody::upcast(&object)) {
    world_->removeRigidBody(rigid);
  } else {
    world_->removeCollisionObject(&object);
  }
}

void PhysicsWorld::PlaceController(ColliderProxy& controller) {
  // Recording the pose here makes the next SyncCollider find the controller unchanged, so its own
  // movement does not go through the sync a second time.
  controller.pose = PoseOf(controller.collider->GetTransform());
  if (!controller.object) return;
  controller.object->setWorldTransform(FrameTransform(controller));
  // Bounds are not refreshed for everything, so without this, queries could still look for the
  // controller at its old place.
  world_->updateSingleAabb(controller.object.get());
}

// ---- bodies

void PhysicsWorld::AttachBody(Rigidbody& rigidbody) {
  if (rigidbody.proxy_) return;
  syncedMotion_ = kNotSynced;
  auto owned = std::make_unique<BodyProxy>();
  BodyProxy& body = *owned;
  body.body = &rigidbody;
  body.index = bodies_.size();
  // The whole body collides on the layer of the Rigidbody's object; the layers of its parts'
  // objects do not count while they belong to it.
  body.layer = rigidbody.GetGameObject().Layer() & 31;
  // This pose is the reference for SyncBody: a transform that differs from it was moved by code
  // and not by the simulation.
  body.written = PoseOf(rigidbody.GetTransform());
  if (!IsFinite(body.written.position) || !IsFinite(body.written.rotation)) {
    GetLog().Warning("Rigidbody '{0}': its position or rotation is not finite; it starts at the origin.",
                     rigidbody.Name());
    body.written = Pose{};
    rigidbody.GetTransform().SetPositionAndRotation(body.written.position, body.written.rotation);
  }
  // Must be set before the loop below, because EnabledBodyOn finds the body through this pointer.
  rigidbody.proxy_ = &body;
  rigidbody.physics_ = &physics_;
  bodies_.push_back(std::move(owned));
  // The solid colliders on its object and below it (down to another body) become its parts.
  for (Collider* collider : rigidbody.GetComponentsInChildren<Collider>()) {
    ColliderProxy* proxy = collider->proxy_;
    // Colliders not attached yet have no proxy and join later through Place. EnabledBodyOn rules
    // out those with a nearer Rigidbody.
    if (!proxy || !proxy->object || proxy->controller || collider->IsTrigger() ||
        dynamic_cast<MeshCollider*>(collider) || EnabledBodyOn(*collider) != &body)
      continue;
    // Only the standalone object goes; the shape stays in the proxy and becomes part of the body's
    // shape.
    RemoveStandalone(*proxy);
    proxy->body = &body;
    body.parts.push_back(proxy);
  }
  BuildRigid(body);
}

void PhysicsWorld::DetachBody(Rigidbody& rigidbody) {
  BodyProxy* body = rigidbody.proxy_;
  if (!body) return;
  // The velocities are kept in the component, and BuildRigid gives them to the new Bullet body
  // when this one is attached again.
  rigidbody.velocity_ = ToGlm(body->rigid->getLinearVelocity());
  rigidbody.angularVelocity_ = ToGlm(body->rigid->getAngularVelocity());
  contacts_.Forget(body->rigid.get());
  RemoveFromWorld(*body->rigid);
  // `owned` keeps the parts list alive for the loop below and frees the Bullet body when the
  // function ends.
  const std::unique_ptr<BodyProxy> owned = TakeOut(bodies_, body->index);
  rigidbody.proxy_ = nullptr;
  rigidbody.physics_ = nullptr;
  // Its parts stay where the body left them, static again.
  for (ColliderProxy* part : owned->parts) {
    part->body = nullptr;
    AddStandalone(*part);
  }
}

// Nothing happens for a Rigidbody outside the simulation, as AttachBody reads its settings when it
// enters.
void PhysicsWorld::RebuildBody(Rigidbody& rigidbody) {
  if (rigidbody.proxy_) BuildRigid(*rigidbody.proxy_);
}

btRigidBody* PhysicsWorld::RigidOf(const Rigidbody& rigidbody) const {
  return rigidbody.proxy_ ? rigidbody.proxy_->rigid.get() : nullptr;
}

// Bullet puts a body's origin at its centre of mass. An unturned object at height 1 with its
// centre of mass 0.5 above gets a Bullet body at height 1.5.
btTransform PhysicsWorld::BodyTransform(const BodyProxy& body, const Pose& objectPose) const {
  return btTransform(ToBt(objectPose.rotation), ToBt(objectPose.position + objectPose.rotation * body.centerOfMass));
}

// The reverse of BodyTransform: a body at height 1.5 with an offset of 0.5 puts the object back at
// 1. The rotation is normalized so that small errors do not build up from step to step.
Pose PhysicsWorld::ObjectPoseOf(const BodyProxy& body) const {
  const btTransform& t = body.rigid->getWorldTransform();
  const glm::quat rotation = glm::normalize(ToGlm(t.getRotation()));
  return {ToGlm(t.getOrigin()) - rotation * body.centerOfMass, rotation};
}

// Makes or remakes the Bullet body from its parts and settings at the last written pose. An
// existing btRigidBody is reused, so its velocity survives and pointers from RigidOf stay good.
void PhysicsWorld::BuildRigid(BodyProxy& body) {
  Rigidbody& rigidbody = *body.body;
  const bool existed = body.rigid != nullptr;
  if (existed) RemoveFromWorld(*body.rigid);

  // The parts' centres and turns, relative to the object.
  const glm::quat inverse = glm::conjugate(body.written.rotation);
  std::vector<glm::vec3> offsets;
  std::vector<glm::quat> turns;
  bool turned = false;
  glm::vec3 weighted(0.f);
  float total = 0.f;
  for (const ColliderProxy* part : body.parts) {
    const ShapeFrame frame = part->collider->WorldFrame();
    const glm::vec3 offset = inverse * (frame.center - body.written.position);
    turns.push_back(glm::normalize(inverse * frame.rotation));
    // Only turns of about half a degree or more count: w is the cosine of half the angle, and
    // 0.99999 is reached at roughly 0.5 degrees.
    turned = turned || std::abs(turns.back().w) < 0.99999f;
    btVector3 min, max;
    part->shape->getAabb(btTransform::getIdentity(), min, max);
    const btVector3 size = max - min;
    // Parts weigh by the volume of their bounding box. Volume 1 at x = 0 and volume 3 at x = 4 put
    // the centre at 12 / 4 = 3. The lower limit keeps flat shapes from making the total zero.
    const float volume = std::max(size.x() * size.y() * size.z(), 1e-9f);
    offsets.push_back(offset);
    weighted += offset * volume;
    total += volume;
  }
  body.centerOfMass = total > 0.f ? weighted / total : glm::vec3(0.f);

  btCollisionShape* shape = nullptr;
  // The body has left the world by now and gets its new shape below, before it goes in again.
  body.compound.reset();
  body.empty.reset();
  if (body.parts.empty()) {
    body.empty = std::make_unique<btEmptyShape>();
    shape = body.empty.get();
  } else if (body.parts.size() == 1 && !turned) {
    // With one part the centre of mass is that part's own centre, so its shape fits without an
    // offset. A turned part needs the compound, as a plain shape cannot hold a rotation of its
    // own.
    shape = body.parts[0]->shape.get();
  } else {
    body.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(body.parts.size()));
    for (std::size_t i = 0; i < body.parts.size(); ++i) {
      // Children go in the order of `parts`, which ColliderOf relies on, and are shifted so that
      // the compound's origin is the centre of mass.
      body.compound->addChildShape(btTransform(ToBt(turns[i]), ToBt(offsets[i] - body.centerOfMass)),
                                   body.parts[i]->shape.get());
    }
    shape = body.compound.get();
  }

  // Mass 0 means immovable to Bullet. The lower limit keeps a dynamic body with mass 0 or less
  // from turning static.
  const float mass = rigidbody.IsKinematic() ? 0.f : std::max(rigidbody.Mass(), 1e-3f);
  btVector3 inertia(0, 0, 0);
  if (mass > 0.f) {
    // Bullet's empty shape cannot work out an inertia, so a solid ball stands in: 2/5 of mass
    // times radius squared, with radius 0.1, gives 0.004 times the mass.
    if (body.parts.empty()) {
      inertia.setValue(0.004f * mass, 0.004f * mass, 0.004f * mass);  // a ball of 10 cm
    } else {
      shape->calculateLocalInertia(mass, inertia);
    }
  }
  if (!existed) {
    // No motion state is given, because WriteBack reads the transform straight from the body.
    body.rigid = std::make_unique<btRigidBody>(mass, nullptr, shape, inertia);
    body.rigid->setUserPointer(&body);
    body.rigid->setUserIndex(kBodyObject);
  } else {
    body.rigid->setCollisionShape(shape);
    body.rigid->setMassProps(mass, inertia);
  }
  const btTransform transform = BodyTransform(body, body.written);
  body.rigid->setWorldTransform(transform);
  // Bullet derives a kinematic body's velocity from the gap between these two transforms, so
  // setting both keeps a rebuild from looking like movement.
  body.rigid->setInterpolationWorldTransform(transform);
  // Comes before the body goes in: addRigidBody would replace the gravity of a dynamic body that
  // does not yet carry the flag set there.
  ApplyBodySettings(body);
  AddToWorld(*body.rigid, body.layer);
  // A reused body still has its velocity, and a kinematic one gets it from its movement, so only a
  // new dynamic body takes over the stored values.
  if (!existed && !rigidbody.IsKinematic()) {
    body.rigid->setLinearVelocity(ToBt(rigidbody.velocity_));
    body.rigid->setAngularVelocity(ToBt(rigidbody.angularVelocity_));
  }
  body.rigid->activate(true);
}

// Bullet keeps (1 - damping) of the speed per second, which makes the formula e to the power of
// -drag. Drag 0 gives damping 0; drag 1 gives about 0.63, so 37% of the speed is left after a
// second. Negative drag counts as 0.
void PhysicsWorld::ApplyBodySettings(BodyProxy& body) {
  const Rigidbody& rigidbody = *body.body;
  btRigidBody& rigid = *body.rigid;
  // Unity-style drag (a fraction of speed per second, any size) as Bullet's damping in [0, 1].
  rigid.setDamping(1.f - std::exp(-std::max(rigidbody.Drag(), 0.f)),
                   1.f - std::exp(-std::max(rigidbody.AngularDrag(), 0.f)));
  // Keeps Bullet from putting the world's gravity over the body's own value, which is how a body
  // with gravity turned off stays that way.
  rigid.setFlags(rigid.getFlags() | BT_DISABLE_WORLD_GRAVITY);
  const bool falls = rigidbody.UseGravity() && !rigidbody.IsKinematic();
  rigid.setGravity(falls ? ToBt(gravity_) : btVector3(0, 0, 0));
  if (rigidbody.IsKinematic()) {
    rigid.setCollisionFlags(rigid.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    rigid.forceActivationState(DISABLE_DEACTIVATION);
  } else {
    rigid.setCollisionFlags(rigid.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
    // The plain setter does not replace DISABLE_DEACTIVATION, hence the forced one. Without it a
    // body that was once kinematic would never fall asleep again.
    if (rigid.getActivationState() == DISABLE_DEACTIVATION) rigid.forceActivationState(ACTIVE_TAG);
  }
  float friction = 0.6f;
  float bounciness = 0.f;
  if (!body.parts.empty()) {
    // Friction is the average of the parts and bounciness the largest: frictions 0.2 and 0.6 give
    // 0.4, bouncinesses 0 and 0.5 give 0.5. A body without parts keeps the defaults above.
    friction = 0.f;
    for (const ColliderProxy* part : body.parts) {
      friction += part->collider->Friction();
      bounciness = std::max(bounciness, part->collider->Bounciness());
    }
    friction /= static_cast<float>(body.parts.size());
  }
  rigid.setFriction(friction);
  rigid.setRestitution(bounciness);
  rigid.setSleepingThresholds(kSleepLinear, kSleepAngular);
  // Continuous collision keeps small fast things (a thrown cup) from passing through thin walls.
  btVector3 min, max;
  rigid.getCollisionShape()->getAabb(btTransform::getIdentity(), min, max);
  const btVector3 half = (max - min) * 0.5f;
  // A box of 1 by 0.2 by 0.4 has a smallest half size of 0.1, so it is swept once it moves more
  // than 0.1 in a step, with a sphere of radius 0.09 that fits inside it. The 0.01 limit keeps
  // thin shapes from a threshold near zero, and zero would turn sweeping off.
  const float smallest = std::max(std::min({half.x(), half.y(), half.z()}), 0.01f);
  rigid.setCcdMotionThreshold(smallest);
  rigid.setCcdSweptSphereRadius(smallest * 0.9f);
}

// ---- settings

void PhysicsWorld::SetGravity(const glm::vec3& gravity) {
  gravity_ = gravity;
  world_->setGravity(ToBt(gravity));
  for (auto& body : bodies_) {
    // Needed for each body because they ignore the world's gravity; waking them afterwards lets
    // sleepers react to the new value.
    ApplyBodySettings(*body);
    body->rigid->activate(true);
  }
}

void PhysicsWorld::SetLayersCollide(int a, int b, bool collide) {
  a &= 31;
  b &= 31;
  // Changes one direction of the pair. Calling it both ways keeps the table symmetric, and for a
  // == b the second call just repeats the first.
  auto set = [&](int row, int column) {
    masks_[static_cast<std::size_t>(row)] = collide ? masks_[static_cast<std::size_t>(row)] | LayerBit(column)
                                                    : masks_[static_cast<std::size_t>(row)] & ~LayerBit(column);
  };
  set(a, b);
  set(b, a);
  // Filters live in the broadphase: every object goes in again with its new mask.
  for (auto& proxy : colliders_) {
    if (!proxy->object) continue;
    RemoveFromWorld(*proxy->object);
    AddToWorld(*proxy->object, proxy->layer);
  }
  for (auto& body : bodies_) {
    RemoveFromWorld(*body->rigid);
    AddToWorld(*body->rigid, body->layer);
    // A sleeping body may have lost what it rested on through the new masks, so all of them get to
    // move again.
    body->rigid->activate(true);
  }
}

// ---- stepping

void PhysicsWorld::SyncCollider(ColliderProxy& proxy) {
  // Parts of a body have no object of their own and follow the body instead.
  if (!proxy.object) return;
  const Transform& t = *proxy.transform;
  const std::uint64_t version = t.WorldVersion();
  const int layer = proxy.owner->Layer() & 31;
  // The quick way out for colliders that did not move: one version number covers the transform,
  // and the layer is compared apart because it is not part of it.
  if (version == proxy.seenVersion && layer == proxy.layer) return;
  Collider& collider = *proxy.collider;
  proxy.seenVersion = version;
  if (ScaleChanged(glm::abs(t.LossyScale()), proxy.scale)) {
    // A new scale needs a new shape. Place also reads the current layer and pose, so nothing is
    // left to do here.
    Rebuild(collider);
    return;
  }
  if (layer != proxy.layer) {
    proxy.layer = layer;
    RemoveFromWorld(*proxy.object);
    AddToWorld(*proxy.object, layer);
  }
  const Pose pose = PoseOf(t);
  // The version can change without a visible move, for instance after PlaceController has already
  // put the object there.
  if (SamePose(pose, proxy.pose)) return;
  if (!IsFinite(pose.position) || !IsFinite(pose.rotation)) {
    if (IsFinite(proxy.pose.position))
      GetLog().Warning("Physics: '{0}' has a position or rotation that is not finite; its collider stays where it was.",
                       collider.Name());
    // Storing the bad pose keeps the warning from coming again while the position stays bad, and a
    // repaired transform then differs from it and is taken over.
    proxy.pose = pose;
    return;
  }
  proxy.pose = pose;
  // Called before and after the move, to wake what rested on the collider at its old place and
  // what it reaches at the new one.
  WakeAround(*proxy.object);
  proxy.object->setWorldTransform(FrameTransform(proxy));
  world_->updateSingleAabb(proxy.object.get());
  WakeAround(*proxy.object);
}

void PhysicsWorld::SyncBody(BodyProxy& body) {
  Rigidbody& rigidbody = *body.body;
  Transform& t = rigidbody.GetTransform();
  bool reshaped = false;
  for (ColliderProxy* part : body.parts) {
    if (!ScaleChanged(glm::abs(part->collider->GetTransform().LossyScale()), part->scale)) continue;
    BuildShape(*part);
    reshaped = true;
  }
  if (reshaped) {
    // Parts whose shape came out null are dropped first, because BuildRigid uses the shape of each
    // part without a check.
    std::erase_if(body.parts, [](ColliderProxy* part) {
      if (part->shape) return false;
      part->body = nullptr;  // scaled to nothing: out of the body until it is rebuilt
      return true;
    });
    BuildRigid(body);
  }
  const int layer = rigidbody.GetGameObject().Layer() & 31;
  if (layer != body.layer) {
    body.layer = layer;
    RemoveFromWorld(*body.rigid);
    AddToWorld(*body.rigid, layer);
  }
  const Pose pose = PoseOf(t);
  // WriteBack stores the pose it wrote, so movement by the simulation ends here and only changes
  // made by code go further.
  if (SamePose(pose, body.written)) return;
  if (!IsFinite(pose.position) || !IsFinite(pose.rotation)) {
    GetLog().Warning("Physics: '{0}' was given a position or rotation that is not finite; it keeps its last one.",
                     rigidbody.Name());
    t.SetPositionAndRotation(body.written.position, body.written.rotation);
    return;
  }
  // Code moved the object: the body goes there (and wakes, and so does what rested on it).
  WakeAround(*body.rigid);
  body.written = pose;
  const btTransform transform = BodyTransform(body, pose);
  body.rigid->setWorldTransform(transform);
  // A kinematic body keeps its old interpolation transform, so that Bullet works out a velocity
  // from the move and pushes what is in the way. A dynamic body is simply put there and keeps the
  // velocity it had.
  if (!rigidbody.IsKinematic()) {
    body.rigid->setInterpolationWorldTransform(transform);
    body.rigid->activate(true);
  }
  world_->updateSingleAabb(body.rigid.get());
}

void PhysicsWorld::SyncTransforms() {
  // Read before the syncs, so that a change made during them still counts as new.
  const std::uint64_t motion = runtime_.MotionCount();
  if (motion == syncedMotion_) return;
  // A rebuild swaps shapes and objects inside the proxy and leaves the list as it is, so the loop
  // can go on.
  for (auto& proxy : colliders_) SyncCollider(*proxy);
  for (auto& body : bodies_) SyncBody(*body);
  syncedMotion_ = motion;  // what these syncs moved themselves is looked at next time
}

void PhysicsWorld::WriteBack(BodyProxy& body) {
  btRigidBody& rigid = *body.rigid;
  const glm::vec3 velocity = ToGlm(rigid.getLinearVelocity());
  const glm::vec3 spin = ToGlm(rigid.getAngularVelocity());
  const bool still = glm::length(velocity) < Rigidbody::kRestSpeed && glm::length(spin) < Rigidbody::kRestAngularSpeed;
  // Counts steps in a row in which the body was asleep or below both rest speeds, up to
  // kRestSteps; a single faster step sets it back to 0.
  body.slowSteps = !rigid.isActive() || still ? std::min(body.slowSteps + 1, Rigidbody::kRestSteps) : 0;
  // Kinematic bodies follow their transform and sleeping ones have not moved, so neither writes a
  // pose.
  if (body.body->IsKinematic() || !rigid.isActive()) return;
  const Pose pose = ObjectPoseOf(body);
  if (!IsFinite(pose.position) || !IsFinite(pose.rotation) || !IsFinite(velocity) || !IsFinite(spin)) {
    GetLog().Error("Physics: the body of '{0}' left the simulation's range; it goes back to its last pose, still.",
                   body.body->Name());
    // The last written pose was finite when it was stored. The velocities must go to zero as well,
    // or the next step would throw the body out again.
    const btTransform transform = BodyTransform(body, body.written);
    rigid.setWorldTransform(transform);
    rigid.setInterpolationWorldTransform(transform);
    rigid.setLinearVelocity(btVector3(0, 0, 0));
    rigid.setAngularVelocity(btVector3(0, 0, 0));
    return;
  }
  Transform& t = body.body->GetTransform();
  t.SetPositionAndRotation(pose.position, pose.rotation);
  // Read back from the transform and not copied from `pose`, as the transform may return slightly
  // rounded values that SyncBody would compare with.
  body.written = PoseOf(t);
}

void PhysicsWorld::Step(float dt) {
  // Written this way round so that NaN is refused along with zero and negative steps.
  if (!(dt > 0.f)) return;
  SyncTransforms();
  for (auto& body : bodies_) {
    btRigidBody& rigid = *body->rigid;
    // Spins given since the last step (impulses apply at once) are cut to the body's limit.
    const btScalar spinning = rigid.getAngularVelocity().length();
    const float limit = std::max(body->body->MaxAngularVelocity(), 0.f);
    // A spin of 10 with a limit of 7 is scaled by 0.7 and keeps its axis. The division cannot be
    // by zero, because the spin is larger than a limit of at least 0.
    if (spinning > limit) rigid.setAngularVelocity(rigid.getAngularVelocity() * (limit / spinning));
    // Saved now because the solver changes velocities at contacts; a sleeping body counts as
    // still.
    body->velocityBeforeStep = rigid.isActive() ? ToGlm(rigid.getLinearVelocity()) : glm::vec3(0.f);
  }
  // With 0 substeps Bullet does one step of exactly dt and neither saves up time nor interpolates,
  // so the poses read next belong to the end of this step.
  world_->stepSimulation(dt, 0, dt);
  for (auto& body : bodies_) WriteBack(*body);
  CollectCollisions();
  CollectTriggers();
  // Comes after all poses are written and the loops over bodies and colliders are done, so
  // whatever it sets off sees the finished step.
  contacts_.Dispatch(GetLog());
}

void PhysicsWorld::CollectCollisions() {
  std::vector<ContactTracker::Touch> touches;
  const int count = dispatcher_->getNumManifolds();
  for (int i = 0; i < count; ++i) {
    const btPersistentManifold* manifold = dispatcher_->getManifoldByIndexInternal(i);
    const btCollisionObject* a = manifold->getBody0();
    const btCollisionObject* b = manifold->getBody1();
    if (IsTriggerObject(a) || IsTriggerObject(b)) continue;
    bool touching = false;
    // One close point is enough: distances of 0.015 and 0.004 count as touching, 0.015 alone does
    // not.
    for (int k = 0; k < manifold->getNumContacts() && !touching; ++k)
      touching = manifold->getContactPoint(k).getDistance() < kTouchDistance;
    if (!touching) continue;
    // Static and kinematic objects do not count as awake, so a cup asleep on a table gives a touch
    // marked as not awake.
    auto awake = [](const btCollisionObject* o) { return !o->isStaticOrKinematicObject() && o->isActive(); };
    touches.push_back({a, b, manifold, awake(a) || awake(b)});
  }
  contacts_.UpdateCollisions(std::move(touches));
}

void PhysicsWorld::CollectTriggers() {
  std::vector<ContactTracker::Overlap> overlaps;
  for (auto& proxy : colliders_) {
    if (!proxy->object || !proxy->collider->IsTrigger() || proxy->controller) continue;
    TriggerCallback callback(proxy->object.get(), HasSimulatedBody(*proxy->collider), CollisionMask(proxy->layer));
    // Triggers are kept out of the pair cache by PairFilter, so their overlaps are worked out
    // afresh here in each step.
    world_->contactTest(proxy->object.get(), callback);
    for (Collider* other : callback.found) overlaps.push_back({proxy->collider, other});
  }
  contacts_.UpdateTriggers(std::move(overlaps));
}

// ---- queries

std::optional<RaycastHit> PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& unitDirection, float distance,
                                                LayerMask mask, QueryTriggers triggers) {
  // Lets a ray see objects that code moved after the last step.
  SyncTransforms();
  const glm::vec3 end = origin + unitDirection * distance;
  RayCallback callback(origin, mask, triggers);
  world_->rayTest(ToBt(origin), ToBt(end), callback);
  Collider* collider = callback.HitCollider();
  if (!collider) return std::nullopt;
  RaycastHit hit;
  hit.collider = collider;
  hit.rigidbody = collider->AttachedRigidbody();
  hit.gameObject = &collider->GetGameObject();
  // The fraction is a share of the ray's length: 0.25 of a ray of 20 is a hit at 5. This and the
  // hit point are right only if the direction has length 1.
  hit.distance = callback.m_closestHitFraction * distance;
  hit.point = origin + unitDirection * hit.distance;
  hit.normal = callback.Normal();
  return hit;
}

// Moves the controller's shape from one centre to another without moving its object, and reports
// the first surface in the way. Transforms are not synced here, so changes since the last sync are
// not seen.
std::optional<SweepHit> PhysicsWorld::Sweep(const ColliderProxy& controller, const glm::vec3& from,
                                            const glm::vec3& to) const {
  if (!controller.shape || !controller.object) return std::nullopt;
  const glm::vec3 motion = to - from;
  const float length = glm::length(motion);
  // Such a short motion has no reliable direction, and the division by its length below would fail
  // at zero.
  if (length < 1e-7f) return std::nullopt;
  // Bullet can sweep only convex shapes, and the cast does not check this: the proxy must be one
  // whose collider makes a convex shape.
  const auto* shape = static_cast<const btConvexShape*>(controller.shape.get());
  SweepCallback callback(controller.object.get(), CollisionMask(controller.layer), motion / length);
  // Both ends have no rotation, so the shape stays upright however the controller's object is
  // turned.
  world_->convexSweepTest(shape, btTransform(btQuaternion::getIdentity(), ToBt(from)),
                          btTransform(btQuaternion::getIdentity(), ToBt(to)), callback, 0.f);
  // Bullet counts a hit once the closest fraction is below 1, which only an accepted surface
  // brings about.
  if (!callback.hasHit()) return std::nullopt;
  return callback.Hit();
}

// Gives the push for the deepest overlap alone, so other overlaps may remain after it is applied.
// The result is zero if nothing overlaps by more than the callback's starting depth.
glm::vec3 PhysicsWorld::Depenetration(const ColliderProxy& controller, const glm::vec3& center) const {
  if (!controller.shape || !controller.object) return glm::vec3(0.f);
  // A temporary object that never enters the world, so testing a trial position disturbs neither
  // pairs nor sleeping bodies.
  btCollisionObject probe;
  probe.setCollisionShape(controller.shape.get());
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
  PenetrationCallback callback(controller.object.get(), &probe, CollisionMask(controller.layer));
  world_->contactTest(&probe, callback);
  return callback.Push();
}

}  // namespace sh::detail
