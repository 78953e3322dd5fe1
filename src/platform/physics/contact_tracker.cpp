#include "platform/physics/contact_tracker.h"

#include <algorithm>
#include <exception>
#include <functional>
#include <utility>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace sh::detail {
namespace {

template <typename T>
bool Before(const T* a1, const T* b1, const T* a2, const T* b2) {
  std::less<const T*> less;
  if (a1 != a2) return less(a1, a2);
  return less(b1, b2);
}

const char* HookName(int kind) {
  static constexpr const char* kNames[] = {"OnTriggerEnter",   "OnTriggerStay",   "OnTriggerExit",
                                           "OnCollisionEnter", "OnCollisionStay", "OnCollisionExit"};
  return kNames[kind];
}

// The part of `object` that touched, from the manifold's first contact.
int ChildIndex(const btPersistentManifold* manifold, const btCollisionObject* object) {
  if (!manifold || manifold->getNumContacts() == 0) return -1;
  const btManifoldPoint& point = manifold->getContactPoint(0);
  return manifold->getBody0() == object ? point.m_index0 : point.m_index1;
}

glm::vec3 VelocityOf(const btCollisionObject* object) {
  if (object->getUserIndex() != kBodyObject) return glm::vec3(0.f);
  return static_cast<const BodyProxy*>(object->getUserPointer())->velocityBeforeStep;
}

}  // namespace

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
  for (Touch& t : touches)
    if (std::less<const btCollisionObject*>()(t.b, t.a)) std::swap(t.a, t.b);
  std::sort(touches.begin(), touches.end(),
            [](const Touch& x, const Touch& y) { return Before(x.a, x.b, y.a, y.b); });
  // A compound body meets another object through one manifold per part: keep the first.
  touches.erase(std::unique(touches.begin(), touches.end(),
                            [](const Touch& x, const Touch& y) { return x.a == y.a && x.b == y.b; }),
                touches.end());

  std::vector<TrackedCollision> next;
  next.reserve(touches.size());
  std::size_t i = 0;
  std::size_t j = 0;
  while (i < collisions_.size() || j < touches.size()) {
    const bool havePrevious = i < collisions_.size();
    const bool haveCurrent = j < touches.size();
    if (havePrevious && haveCurrent && collisions_[i].a == touches[j].a && collisions_[i].b == touches[j].b) {
      if (touches[j].moving) QueueCollision(Kind::CollisionStay, collisions_[i], touches[j].manifold);
      next.push_back(std::move(collisions_[i]));
      ++i;
      ++j;
    } else if (havePrevious &&
               (!haveCurrent || Before(collisions_[i].a, collisions_[i].b, touches[j].a, touches[j].b))) {
      QueueCollision(Kind::CollisionExit, collisions_[i], nullptr);
      ++i;
    } else {
      TrackedCollision pair = Track(touches[j]);
      QueueCollision(Kind::CollisionEnter, pair, touches[j].manifold);
      next.push_back(std::move(pair));
      ++j;
    }
  }
  collisions_ = std::move(next);
}

void ContactTracker::UpdateTriggers(std::vector<Overlap> overlaps) {
  std::sort(overlaps.begin(), overlaps.end(),
            [](const Overlap& x, const Overlap& y) { return Before(x.trigger, x.other, y.trigger, y.other); });
  overlaps.erase(std::unique(overlaps.begin(), overlaps.end(),
                             [](const Overlap& x, const Overlap& y) {
                               return x.trigger == y.trigger && x.other == y.other;
                             }),
                 overlaps.end());

  std::vector<TrackedTrigger> next;
  next.reserve(overlaps.size());
  std::size_t i = 0;
  std::size_t j = 0;
  while (i < triggers_.size() || j < overlaps.size()) {
    const bool havePrevious = i < triggers_.size();
    const bool haveCurrent = j < overlaps.size();
    if (havePrevious && haveCurrent && triggers_[i].trigger == overlaps[j].trigger &&
        triggers_[i].other == overlaps[j].other) {
      QueueTrigger(Kind::TriggerStay, triggers_[i]);
      next.push_back(std::move(triggers_[i]));
      ++i;
      ++j;
    } else if (havePrevious && (!haveCurrent || Before(triggers_[i].trigger, triggers_[i].other,
                                                       overlaps[j].trigger, overlaps[j].other))) {
      QueueTrigger(Kind::TriggerExit, triggers_[i]);
      ++i;
    } else {
      TrackedTrigger pair{overlaps[j].trigger, overlaps[j].other, overlaps[j].trigger, overlaps[j].other};
      QueueTrigger(Kind::TriggerEnter, pair);
      next.push_back(std::move(pair));
      ++j;
    }
  }
  triggers_ = std::move(next);
}

void ContactTracker::Forget(const btCollisionObject* object) {
  std::erase_if(collisions_, [&](const TrackedCollision& pair) {
    if (pair.a != object && pair.b != object) return false;
    QueueCollision(Kind::CollisionExit, pair, nullptr);
    return true;
  });
}

void ContactTracker::Forget(const Collider* collider) {
  std::erase_if(triggers_, [&](const TrackedTrigger& pair) {
    if (pair.trigger != collider && pair.other != collider) return false;
    QueueTrigger(Kind::TriggerExit, pair);
    return true;
  });
}

void ContactTracker::QueueCollision(Kind kind, const TrackedCollision& pair, const btPersistentManifold* manifold) {
  const glm::vec3 relative = kind == Kind::CollisionExit ? glm::vec3(0.f) : VelocityOf(pair.a) - VelocityOf(pair.b);
  Event forA{kind, pair.sideA.object, {}, {pair.sideB.collider, pair.sideB.body, pair.sideB.object, relative, {}}};
  Event forB{kind, pair.sideB.object, {}, {pair.sideA.collider, pair.sideA.body, pair.sideA.object, -relative, {}}};
  if (manifold) {
    // Bullet's normal lies on its second body and points at its first.
    const float towardsA = manifold->getBody0() == pair.a ? 1.f : -1.f;
    for (int k = 0; k < manifold->getNumContacts(); ++k) {
      const btManifoldPoint& p = manifold->getContactPoint(k);
      const glm::vec3 point = (ToGlm(p.getPositionWorldOnA()) + ToGlm(p.getPositionWorldOnB())) * 0.5f;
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
    const Event event = std::move(events_[i]);
    Deliver(event, log);
  }
  events_.clear();
}

void ContactTracker::Deliver(const Event& event, Log& log) {
  GameObject* target = event.target.Get();
  if (!target) return;
  Collider* other = event.other.Get();
  const bool trigger = event.kind <= Kind::TriggerExit;
  if (trigger ? !other : !event.collision.gameObject) return;
  for (Behaviour* b : target->GetComponents<Behaviour>()) {
    if (!b->IsAlive() || !b->IsActiveAndEnabled()) continue;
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

void ContactTracker::Clear() {
  collisions_.clear();
  triggers_.clear();
  events_.clear();
}

}  // namespace sh::detail
