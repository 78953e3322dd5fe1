/*
 * Turns one fixed step's touching pairs and trigger overlaps into enter, stay and exit events.
 * Each update sorts the step's pairs by address, merges them with the sorted list kept from the
 * step before and queues events for both objects of a pair. Forget ends the pairs of something
 * that leaves, between updates. Dispatch then empties the queue through Deliver, which looks up
 * its objects again through Refs because earlier callbacks may have destroyed them. Contact data
 * is copied into the events while queueing, so no manifold has to outlive the update.
 */
#include "platform/physics/contact_tracker.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <utility>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace sh::detail {
namespace {

// Pairs are ordered by their two addresses, as numbers (pointers to unrelated things do not compare).
using PairKey = std::pair<std::uintptr_t, std::uintptr_t>;
// The key keeps the order it is given: (a, b) and (b, a) are different pairs. Collisions are
// therefore put in address order first, while trigger pairs keep their roles.
PairKey KeyOf(const void* a, const void* b) {
  return {reinterpret_cast<std::uintptr_t>(a), reinterpret_cast<std::uintptr_t>(b)};
}

// Sorts this step's pairs and drops repeats.
template <typename Item, typename Key>
void SortUnique(std::vector<Item>& items, Key key) {
  std::sort(items.begin(), items.end(), [&](const Item& x, const Item& y) { return key(x) < key(y); });
  // std::unique drops only neighbours that are equal, so the sort has to come first.
  items.erase(std::unique(items.begin(), items.end(), [&](const Item& x, const Item& y) { return key(x) == key(y); }),
              items.end());
}

// Walks last step's pairs and this step's, both sorted: a pair in both is kept, one only in the
// old list has ended, one only in the new has begun. Returns the pairs to track from now on.
template <typename Tracked, typename Current, typename TrackedKey, typename CurrentKey, typename Kept, typename Ended,
          typename Began>
std::vector<Tracked> Merge(std::vector<Tracked>& previous, const std::vector<Current>& current, TrackedKey trackedKey,
                           CurrentKey currentKey, Kept kept, Ended ended, Began began) {
  std::vector<Tracked> next;
  // Each current pair goes into the result exactly once, whether kept or begun, so this reserve is
  // enough.
  next.reserve(current.size());
  std::size_t i = 0;
  std::size_t j = 0;
  // With previous {1, 3} and current {2, 3}: 1 is smaller than 2 and ends, 2 is not in the old
  // list and begins, 3 matches and is kept, giving {2, 3}. The result follows the order of
  // `current`, so it is already sorted for the next step's merge.
  while (i < previous.size() || j < current.size()) {
    if (i < previous.size() && j < current.size() && trackedKey(previous[i]) == currentKey(current[j])) {
      // The callback has to read the old entry before the next line moves it away.
      kept(previous[i], current[j]);
      next.push_back(std::move(previous[i++]));
      ++j;
    } else if (i < previous.size() && (j == current.size() || trackedKey(previous[i]) < currentKey(current[j]))) {
      ended(previous[i++]);
    } else {
      next.push_back(began(current[j++]));
    }
  }
  return next;
}

// The names stand in the order of ContactTracker::Kind, whose value is the index: 3 gives
// OnCollisionEnter. A change to one list needs the same change to the other.
const char* HookName(int kind) {
  static constexpr const char* kNames[] = {"OnTriggerEnter",   "OnTriggerStay",   "OnTriggerExit",
                                           "OnCollisionEnter", "OnCollisionStay", "OnCollisionExit"};
  return kNames[kind];
}

// The part of `object` that touched, from the manifold's first contact.
int ChildIndex(const btPersistentManifold* manifold, const btCollisionObject* object) {
  // -1 stands for "no part known"; Track then falls back on the body if no collider is found.
  if (!manifold || manifold->getNumContacts() == 0) return -1;
  const btManifoldPoint& point = manifold->getContactPoint(0);
  return manifold->getBody0() == object ? point.m_index0 : point.m_index1;
}

// The user index says what the user pointer refers to, so it is checked before the cast. Anything
// that is not a body counts as standing still.
glm::vec3 VelocityOf(const btCollisionObject* object) {
  if (object->getUserIndex() != kBodyObject) return glm::vec3(0.f);
  return static_cast<const BodyProxy*>(object->getUserPointer())->velocityBeforeStep;
}

}  // namespace

// Records who is on each side when the touch begins. The Refs are kept for the pair's whole life,
// so an exit can still name both sides without reading the Bullet objects.
ContactTracker::TrackedCollision ContactTracker::Track(const Touch& touch) {
  auto side = [&](const btCollisionObject* object) {
    Side s;
    if (Collider* collider = ColliderOf(object, ChildIndex(touch.manifold, object))) {
      s.collider = collider;
      s.object = &collider->GetGameObject();
    }
    s.body = BodyOf(object);
    if (!s.object && s.body) s.object = &s.body->GetGameObject();
    return s;
  };
  return TrackedCollision{touch.a, touch.b, side(touch.a), side(touch.b)};
}

void ContactTracker::UpdateCollisions(std::vector<Touch> touches) {
  // Puts the lower address first, so a pair reported as (A, B) in one step and (B, A) in the next
  // keeps one key and does not exit and enter again. The manifold keeps its own order, which
  // QueueCollision allows for.
  for (Touch& t : touches)
    if (reinterpret_cast<std::uintptr_t>(t.b) < reinterpret_cast<std::uintptr_t>(t.a)) std::swap(t.a, t.b);
  const auto touchKey = [](const Touch& t) { return KeyOf(t.a, t.b); };
  // A compound body meets another object through one manifold per part: the first one stands.
  SortUnique(touches, touchKey);
  collisions_ = Merge(
      collisions_, touches, [](const TrackedCollision& p) { return KeyOf(p.a, p.b); }, touchKey,
      [&](const TrackedCollision& pair, const Touch& t) {
        // A pair at rest stays tracked but silent, so falling asleep causes neither an exit nor a
        // second enter on waking.
        if (t.moving) QueueCollision(Kind::CollisionStay, pair, t.manifold);
      },
      [&](const TrackedCollision& pair) { QueueCollision(Kind::CollisionExit, pair, nullptr); },
      [&](const Touch& t) {
        TrackedCollision pair = Track(t);
        QueueCollision(Kind::CollisionEnter, pair, t.manifold);
        return pair;
      });
}

// Unlike collisions, the two sides are not swapped: the first is the trigger, and that role is
// part of the key.
void ContactTracker::UpdateTriggers(std::vector<Overlap> overlaps) {
  const auto overlapKey = [](const Overlap& o) { return KeyOf(o.trigger, o.other); };
  SortUnique(overlaps, overlapKey);
  triggers_ = Merge(
      triggers_, overlaps, [](const TrackedTrigger& p) { return KeyOf(p.trigger, p.other); }, overlapKey,
      [&](const TrackedTrigger& pair, const Overlap&) { QueueTrigger(Kind::TriggerStay, pair); },
      [&](const TrackedTrigger& pair) { QueueTrigger(Kind::TriggerExit, pair); },
      [&](const Overlap& o) {
        // The raw pointers serve as the sort key; the Refs tell whether the two colliders still
        // exist when an event is queued.
        TrackedTrigger pair{o.trigger, o.other, o.trigger, o.other};
        QueueTrigger(Kind::TriggerEnter, pair);
        return pair;
      });
}

void ContactTracker::Forget(const btCollisionObject* object) {
  // Erasing keeps the order of the remaining pairs, which the next merge relies on. Dropping the
  // pairs now also keeps a later object at the same address from being taken for this one.
  std::erase_if(collisions_, [&](const TrackedCollision& pair) {
    if (pair.a != object && pair.b != object) return false;
    QueueCollision(Kind::CollisionExit, pair, nullptr);
    return true;
  });
}

// Call this while the collider is still alive: QueueTrigger sends nothing once either Ref is
// empty, so the other side would miss its exit.
void ContactTracker::Forget(const Collider* collider) {
  std::erase_if(triggers_, [&](const TrackedTrigger& pair) {
    if (pair.trigger != collider && pair.other != collider) return false;
    QueueTrigger(Kind::TriggerExit, pair);
    return true;
  });
}

void ContactTracker::QueueCollision(Kind kind, const TrackedCollision& pair, const btPersistentManifold* manifold) {
  // An exit may come for an object that is leaving, so its velocity is not read and zero is sent.
  // Otherwise each side gets its own view: with A at (3, 0, 0) and B at (1, 0, 0), A receives (2,
  // 0, 0) and B receives (-2, 0, 0).
  const glm::vec3 relative = kind == Kind::CollisionExit ? glm::vec3(0.f) : VelocityOf(pair.a) - VelocityOf(pair.b);
  Event forA{kind, pair.sideA.object, {}, {pair.sideB.collider, pair.sideB.body, pair.sideB.object, relative, {}}};
  Event forB{kind, pair.sideB.object, {}, {pair.sideA.collider, pair.sideA.body, pair.sideA.object, -relative, {}}};
  if (manifold) {
    // Bullet's normal lies on its second body and points at its first.
    const float towardsA = manifold->getBody0() == pair.a ? 1.f : -1.f;
    for (int k = 0; k < manifold->getNumContacts(); ++k) {
      const btManifoldPoint& p = manifold->getContactPoint(k);
      // The contact is placed midway between the two surface points, so both sides get the same
      // position whether the shapes overlap or have a small gap.
      const glm::vec3 point = (ToGlm(p.getPositionWorldOnA()) + ToGlm(p.getPositionWorldOnB())) * 0.5f;
      // The normal must point at the receiver. If the manifold's first body is B, a normal of (0,
      // 1, 0) is flipped to (0, -1, 0) for A, and B gets (0, 1, 0).
      const glm::vec3 normal = ToGlm(p.m_normalWorldOnB) * towardsA;
      forA.collision.contacts.push_back({point, normal, p.getDistance()});
      forB.collision.contacts.push_back({point, -normal, p.getDistance()});
    }
  }
  events_.push_back(std::move(forA));
  events_.push_back(std::move(forB));
}

void ContactTracker::QueueTrigger(Kind kind, const TrackedTrigger& pair) {
  Collider* trigger = pair.triggerRef.Get();
  Collider* other = pair.otherRef.Get();
  if (!trigger || !other) return;  // one of them is gone: nobody to tell about the other
  events_.push_back(Event{kind, &trigger->GetGameObject(), pair.otherRef, {}});
  events_.push_back(Event{kind, &other->GetGameObject(), pair.triggerRef, {}});
}

void ContactTracker::Dispatch(Log& log) {
  // Callbacks may queue more (a collider disabled inside one ends its pairs): those go out too.
  for (std::size_t i = 0; i < events_.size(); ++i) {
    // Moved into a local because a callback may append to `events_`, and a reallocation would
    // leave a reference into it dangling.
    const Event event = std::move(events_[i]);
    Deliver(event, log);
  }
  events_.clear();
}

void ContactTracker::Deliver(const Event& event, Log& log) {
  GameObject* target = event.target.Get();
  if (!target) return;
  Collider* other = event.other.Get();
  // Relies on the three trigger kinds coming first in Kind.
  const bool trigger = event.kind <= Kind::TriggerExit;
  // A collision needs just the other object to be alive; its collider Ref may be empty by now.
  if (trigger ? !other : !event.collision.gameObject) return;
  for (Behaviour* b : target->GetComponents<Behaviour>()) {
    // Checked for each behaviour in turn, since a hook called earlier in this loop may have
    // destroyed or disabled the next one.
    if (!b->IsAlive() || !b->IsActiveAndEnabled()) continue;
    // Caught per behaviour, so one that throws a std::exception does not keep the others, or later
    // events, from being delivered.
    try {
      switch (event.kind) {
        case Kind::TriggerEnter: BehaviourDispatch::TriggerEnter(*b, *other); break;
        case Kind::TriggerStay: BehaviourDispatch::TriggerStay(*b, *other); break;
        case Kind::TriggerExit: BehaviourDispatch::TriggerExit(*b, *other); break;
        case Kind::CollisionEnter: BehaviourDispatch::CollisionEnter(*b, event.collision); break;
        case Kind::CollisionStay: BehaviourDispatch::CollisionStay(*b, event.collision); break;
        case Kind::CollisionExit: BehaviourDispatch::CollisionExit(*b, event.collision); break;
      }
    } catch (const std::exception& e) {
      log.Error("Exception in {0}.{1} of '{2}': {3}", b->GetClass().Name(), HookName(static_cast<int>(event.kind)),
                b->Name(), e.what());
    }
    // The callback may have freed what `other` names.
    if (trigger && !event.other.Get()) return;
  }
}

// Drops the tracked pairs and waiting events without queueing exits.
void ContactTracker::Clear() {
  collisions_.clear();
  triggers_.clear();
  events_.clear();
}

}  // namespace sh::detail
