#pragma once
// Visits a std::variant with one lambda per alternative: std::visit(Overloaded{[](A&) {}, ...}, v).

namespace sh {

template <class... F>
struct Overloaded : F... {
  using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

}  // namespace sh
