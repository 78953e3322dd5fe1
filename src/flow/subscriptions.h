#pragma once
// Listeners a behaviour adds to events that outlive it (the session's callbacks), taken off again
// together when it goes: an owner-bound listener is skipped once its owner is destroyed, but it
// would stay in the event's list for the rest of the game. An event whose source may go first (a
// session destroyed before the scene, as a game ends) comes with a check that it is still there.

#include <functional>
#include <utility>
#include <vector>

#include "platform/core/event.h"

class Subscriptions {
 public:
  Subscriptions() = default;
  ~Subscriptions() { Clear(); }
  Subscriptions(const Subscriptions&) = delete;
  Subscriptions& operator=(const Subscriptions&) = delete;

  // Adds `listener` to `event` on behalf of `owner` (it falls silent once the owner is destroyed).
  // Clear takes it off again while `sourceAlive` says the event still exists (always without one).
  template <typename... Args, typename F>
  void Add(sh::Event<Args...>& event, const sh::Object* owner, F&& listener,
           std::function<bool()> sourceAlive = {}) {
    const auto id = event.Add(owner, std::forward<F>(listener));
    removers_.push_back([&event, id, alive = std::move(sourceAlive)] {
      if (!alive || alive()) event.Remove(id);
    });
  }

  void Clear() {
    for (auto& remove : removers_) remove();
    removers_.clear();
  }

 private:
  std::vector<std::function<void()>> removers_;
};
