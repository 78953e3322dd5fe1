#pragma once
// The listener list of a widget (a button's onClick, a slider's onValueChanged): an Event with the
// names window code uses for it.

#include <utility>

#include "platform/core/event.h"

namespace sh {

template <typename... Args>
class UiEvent : public Event<Args...> {
 public:
  using typename Event<Args...>::ListenerId;

  template <typename F>
    requires std::is_invocable_v<F&, Args...>
  ListenerId AddListener(F&& callable) {
    return this->Add(std::forward<F>(callable));
  }
  template <typename T>
  void AddListener(T* object, void (T::*method)(Args...)) {
    this->Add(object, method);
  }
  template <typename T>
  void RemoveListener(T* object, void (T::*method)(Args...)) {
    this->Remove(object, method);
  }
  void RemoveListener(ListenerId id) { this->Remove(id); }
  void RemoveAllListeners() { this->RemoveAll(); }
  void Invoke(Args... args) const { this->Raise(args...); }
};

}  // namespace sh
