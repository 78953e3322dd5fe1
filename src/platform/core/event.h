#pragma once
// Event<Args...>: listeners run in the order added. A raise calls the listeners present when it
// began; adding or removing during a raise takes effect from the next raise. A listener bound to an
// Object that has since been destroyed is skipped: a member of an Object, or a lambda added with
// its owner (`clicked.Add(this, [this] { Close(); })`).

#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>
#include <type_traits>
#include <vector>

#include "platform/core/object.h"
#include "platform/reflect/method_info.h"

namespace sh {

template <typename... Args>
class Event {
 public:
  using ListenerId = std::uint64_t;

  Event() = default;
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  // Adds `object.method` as a listener; removed again by the same object and method.
  template <typename T>
  void Add(T* object, void (T::*method)(Args...)) {
    AddBound(object, method);
  }
  template <typename T>
  void Add(T* object, void (T::*method)(Args...) const) {
    AddBound(object, method);
  }

  // Adds a callable; the returned id removes it.
  template <typename F>
    requires std::is_invocable_v<F&, Args...>
  ListenerId Add(F&& callable) {
    return AddCallable(std::forward<F>(callable), nullptr);
  }
  // Adds a callable that belongs to `owner`: once the owner is destroyed it is no longer called, so
  // a lambda capturing `this` never runs on a dead object. The returned id removes it.
  template <typename F>
    requires std::is_invocable_v<F&, Args...>
  ListenerId Add(const Object* owner, F&& callable) {
    return AddCallable(std::forward<F>(callable), owner);
  }

  // Removes the most recently added listener with this identity.
  template <typename T>
  void Remove(T* object, void (T::*method)(Args...)) {
    RemoveBound(object, MethodKey::Of(method));
  }
  template <typename T>
  void Remove(T* object, void (T::*method)(Args...) const) {
    RemoveBound(object, MethodKey::Of(method));
  }
  void Remove(ListenerId id) {
    auto& list = Mutable();
    for (auto it = list.begin(); it != list.end(); ++it) {
      if (it->id == id) {
        list.erase(it);
        return;
      }
    }
  }
  void RemoveAll() { listeners_ = std::make_shared<List>(); }

  std::size_t Count() const { return listeners_ ? listeners_->size() : 0; }
  bool Empty() const { return Count() == 0; }

  void Raise(Args... args) const {
    if (!listeners_ || listeners_->empty()) return;
    std::shared_ptr<const List> snapshot = listeners_;  // pins this raise's list
    for (const Listener& l : *snapshot) {
      if (l.checkLife && !l.life.Get()) continue;
      l.call(args...);
    }
  }
  void operator()(Args... args) const { Raise(args...); }

 private:
  struct Listener {
    ListenerId id = 0;
    std::function<void(Args...)> call;
    const void* object = nullptr;
    MethodKey method;
    bool checkLife = false;
    Ref<const Object> life;  // the listener's object or owner, when it is an Object
  };
  using List = std::vector<Listener>;

  // Copy-on-write: a raise in progress keeps the list it started with.
  List& Mutable() {
    if (!listeners_) {
      listeners_ = std::make_shared<List>();
    } else if (listeners_.use_count() > 1) {
      listeners_ = std::make_shared<List>(*listeners_);
    }
    return *listeners_;
  }

  template <typename F>
  ListenerId AddCallable(F&& callable, const Object* owner) {
    Listener l;
    l.id = nextId_++;
    l.call = std::forward<F>(callable);
    if (owner) {
      l.life = Ref<const Object>(owner);
      l.checkLife = true;
    }
    const ListenerId id = l.id;
    Mutable().push_back(std::move(l));
    return id;
  }

  template <typename T, typename M>
  void AddBound(T* object, M method) {
    Listener l;
    l.id = nextId_++;
    l.call = [object, method](Args... args) { (object->*method)(args...); };
    l.object = object;
    l.method = MethodKey::Of(method);
    if constexpr (std::is_base_of_v<Object, T>) {
      l.life = Ref<const Object>(object);
      l.checkLife = true;
    }
    Mutable().push_back(std::move(l));
  }

  void RemoveBound(const void* object, const MethodKey& key) {
    auto& list = Mutable();
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
      if (it->object == object && it->method == key) {
        list.erase(std::next(it).base());
        return;
      }
    }
  }

  std::shared_ptr<List> listeners_;
  ListenerId nextId_ = 1;
};

}  // namespace sh
