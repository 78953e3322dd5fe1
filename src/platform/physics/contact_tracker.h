#pragma once
// Engine-internal: which pairs touch and which colliders are inside which triggers, from one fixed
// step to the next, and the enter, stay and exit callbacks that follow. Callbacks are queued while
// the world is examined and delivered together afterwards, so a callback may change the world
// (destroy, disable, add bodies) freely.

#include <vector>

#include "platform/core/object.h"
#include "platform/physics/collision.h"

class btCollisionObject;
class btPersistentManifold;

namespace sh {
class Collider;
class GameObject;
class Log;
class Rigidbody;
}  // namespace sh

namespace sh::detail {

class ContactTracker {
 public:
  struct Touch {
    const btCollisionObject* a = nullptr;
    const btCollisionObject* b = nullptr;
    const btPersistentManifold* manifold = nullptr;
    bool moving = false;  // one of the two is awake: the pair gets a stay callback
  };
  struct Overlap {
    Collider* trigger = nullptr;
    Collider* other = nullptr;
  };

  // This step's touching pairs and trigger overlaps, in any order: enters, stays and exits follow.
  void UpdateCollisions(std::vector<Touch> touches);
  void UpdateTriggers(std::vector<Overlap> overlaps);
  // Something leaves the simulation: its pairs end now, with exits for whoever is still there.
  void Forget(const btCollisionObject* object);
  void Forget(const Collider* collider);
  void Dispatch(Log& log);
  void Clear();

 private:
  enum class Kind { TriggerEnter, TriggerStay, TriggerExit, CollisionEnter, CollisionStay, CollisionExit };
  struct Side {
    Ref<GameObject> object;
    Ref<Collider> collider;
    Ref<Rigidbody> body;
  };
  struct TrackedCollision {
    const btCollisionObject* a = nullptr;
    const btCollisionObject* b = nullptr;
    Side sideA;
    Side sideB;
  };
  struct TrackedTrigger {
    Collider* trigger = nullptr;
    Collider* other = nullptr;
    Ref<Collider> triggerRef;
    Ref<Collider> otherRef;
  };
  struct Event {
    Kind kind = Kind::TriggerEnter;
    Ref<GameObject> target;
    Ref<Collider> other;  // triggers
    Collision collision;  // collisions
  };

  static TrackedCollision Track(const Touch& touch);
  void QueueCollision(Kind kind, const TrackedCollision& pair, const btPersistentManifold* manifold);
  void QueueTrigger(Kind kind, const TrackedTrigger& pair);
  static void Deliver(const Event& event, Log& log);

  std::vector<TrackedCollision> collisions_;  // sorted by (a, b)
  std::vector<TrackedTrigger> triggers_;      // sorted by (trigger, other)
  std::vector<Event> events_;
};

}  // namespace sh::detail
