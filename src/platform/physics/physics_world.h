#pragma once
// Engine-internal: the Bullet side of one runtime's physics. Only the physics module's sources
// include this; the game goes through Physics and the components.
//
// Every collider in the simulation has a proxy. A collider on an object with an enabled Rigidbody
// is a part of that body's proxy (its shape inside the body's shape); any other collider owns a
// Bullet object of its own: static geometry, a trigger (which takes part in no contact) or a
// character controller (kinematic: bodies bounce off it, it moves only when told).

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <btBulletDynamicsCommon.h>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/physics/collider.h"
#include "platform/physics/contact_tracker.h"
#include "platform/physics/physics.h"

namespace sh {
class Log;
class Runtime;
class Transform;
}  // namespace sh

namespace sh::detail {

inline btVector3 ToBt(const glm::vec3& v) { return {v.x, v.y, v.z}; }
inline btQuaternion ToBt(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
inline glm::vec3 ToGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline glm::quat ToGlm(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }
bool IsFinite(const glm::vec3& v);
bool IsFinite(const glm::quat& q);

struct Pose {
  glm::vec3 position{0.f};
  glm::quat rotation{1.f, 0.f, 0.f, 0.f};
};
Pose PoseOf(const Transform& transform);
// Equal within what a round trip through a parent's matrix changes.
bool SamePose(const Pose& a, const Pose& b);

struct BodyProxy;

// What a Bullet object's user index says it stands for.
enum ObjectKind : int { kColliderObject = 0, kBodyObject = 1 };

struct ColliderProxy {
  Collider* collider = nullptr;
  const GameObject* owner = nullptr;  // the collider's object and transform, looked at on every sync
  const Transform* transform = nullptr;
  bool controller = false;
  std::unique_ptr<btCollisionShape> shape;   // null when the shape is degenerate
  std::unique_ptr<btCollisionObject> object;  // its own object when it is not part of a body
  BodyProxy* body = nullptr;
  glm::vec3 scale{1.f};  // the world scale the shape was made for
  Pose pose;             // the object pose last pushed into the simulation
  std::uint64_t seenVersion = ~std::uint64_t{0};  // the transform's world version at its last look
  int layer = 0;
  std::size_t index = 0;  // in the world's list
};

struct BodyProxy {
  Rigidbody* body = nullptr;
  std::unique_ptr<btRigidBody> rigid;
  std::unique_ptr<btCompoundShape> compound;  // when the body has more than one part
  std::unique_ptr<btEmptyShape> empty;        // when it has none
  std::vector<ColliderProxy*> parts;
  glm::vec3 centerOfMass{0.f};  // in the object's frame, scaled
  Pose written;                 // the object pose last read from or written to its transform
  glm::vec3 velocityBeforeStep{0.f};
  int layer = 0;
  int slowSteps = 0;  // fixed steps in a row spent below the rest speeds
  std::size_t index = 0;
};

// The collider a Bullet object stands for; `child` picks a part of a compound body.
Collider* ColliderOf(const btCollisionObject* object, int child);
Rigidbody* BodyOf(const btCollisionObject* object);
bool IsTriggerObject(const btCollisionObject* object);
// Moves by physics: a rigid body or a character controller.
bool IsMovingObject(const btCollisionObject* object);
LayerMask LayerOf(const btCollisionObject* object);

struct SweepHit {
  float fraction = 1.f;
  glm::vec3 normal{0.f};
  glm::vec3 point{0.f};
};

class PhysicsWorld {
 public:
  PhysicsWorld(Runtime& runtime, Physics& physics);
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  Log& GetLog() const;

  // Colliders and bodies come and go with their components' OnEnable and OnDisable.
  void Attach(Collider& collider);
  void Detach(Collider& collider);
  void Rebuild(Collider& collider);
  void AttachBody(Rigidbody& body);
  void DetachBody(Rigidbody& body);
  // Mass, drag, gravity or kinematic changed.
  void RebuildBody(Rigidbody& body);
  btRigidBody* RigidOf(const Rigidbody& body) const;

  glm::vec3 Gravity() const { return gravity_; }
  void SetGravity(const glm::vec3& gravity);
  void SetLayersCollide(int a, int b, bool collide);
  LayerMask CollisionMask(int layer) const { return masks_[static_cast<std::size_t>(layer & 31)]; }

  void SyncTransforms();
  void Step(float dt);

  std::optional<RaycastHit> Raycast(const glm::vec3& origin, const glm::vec3& unitDirection, float distance,
                                    LayerMask mask, QueryTriggers triggers);

  // Character controllers: the first surface a controller's shape meets moving from its centre at
  // `from` to `to` (surfaces it moves away from do not count), the push that takes it out of
  // whatever it overlaps at `center`, and placing its object after a move.
  std::optional<SweepHit> Sweep(const ColliderProxy& controller, const glm::vec3& from, const glm::vec3& to) const;
  glm::vec3 Depenetration(const ColliderProxy& controller, const glm::vec3& center) const;
  void PlaceController(ColliderProxy& controller);

  int ColliderCount() const { return static_cast<int>(colliders_.size()); }
  int BodyCount() const { return static_cast<int>(bodies_.size()); }

 private:
  void Place(ColliderProxy& proxy);
  void Unplace(ColliderProxy& proxy);
  void BuildShape(ColliderProxy& proxy);
  void AddStandalone(ColliderProxy& proxy);
  void RemoveStandalone(ColliderProxy& proxy);
  btTransform FrameTransform(const ColliderProxy& proxy) const;
  void AddToWorld(btCollisionObject& object, int layer);
  void RemoveFromWorld(btCollisionObject& object);
  void WakeAround(const btCollisionObject& object);
  BodyProxy* EnabledBodyOn(const Collider& collider) const;

  void BuildRigid(BodyProxy& body);
  void ApplyBodySettings(BodyProxy& body);
  btTransform BodyTransform(const BodyProxy& body, const Pose& objectPose) const;
  Pose ObjectPoseOf(const BodyProxy& body) const;
  void SyncCollider(ColliderProxy& proxy);
  void SyncBody(BodyProxy& body);
  void WriteBack(BodyProxy& body);
  void CollectCollisions();
  void CollectTriggers();

  Runtime& runtime_;
  Physics& physics_;
  std::unique_ptr<btDefaultCollisionConfiguration> configuration_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btDbvtBroadphase> broadphase_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<btDiscreteDynamicsWorld> world_;
  std::unique_ptr<btOverlapFilterCallback> filter_;
  glm::vec3 gravity_{0.f, -9.81f, 0.f};
  std::array<LayerMask, kLayerCount> masks_;
  std::vector<std::unique_ptr<ColliderProxy>> colliders_;
  // The runtime's motion count at the last SyncTransforms: while it holds, nothing moved since.
  static constexpr std::uint64_t kNotSynced = ~std::uint64_t{0};
  std::uint64_t syncedMotion_ = kNotSynced;
  std::vector<std::unique_ptr<BodyProxy>> bodies_;
  ContactTracker contacts_;
};

}  // namespace sh::detail
