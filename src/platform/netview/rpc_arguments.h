#pragma once
// Compile-time checks for remote calls made through a member pointer: the arguments at the call site
// must match the method's wire parameters one for one, with no conversions between kinds.

#include <cstddef>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/reflect/method_info.h"
#include "platform/reflect/value.h"

namespace sh::detail {

// A call-site argument of type A fits a parameter of type P when it carries the same kind of value:
// text for strings, a byte vector for bytes, and otherwise exactly the parameter's type (an int for
// a float, a double for a float or a bool for an int would silently change the value).
template <typename P, typename A>
constexpr bool RpcArgumentFits() {
  using T = ValueParam<P>;
  using U = std::remove_cvref_t<A>;
  if constexpr (!WireValue<T>) {
    return false;
  } else if constexpr (std::is_same_v<T, std::string>) {
    return std::is_convertible_v<A, std::string> && !std::is_same_v<U, std::nullptr_t>;
  } else if constexpr (std::is_same_v<T, Bytes>) {
    return std::is_convertible_v<A, Bytes>;
  } else {
    return std::is_same_v<U, T>;
  }
}

template <typename Params, typename... A, std::size_t... I>
constexpr bool RpcArgumentsFit(std::index_sequence<I...>) {
  return (RpcArgumentFits<std::tuple_element_t<I, Params>, A>() && ...);
}

template <typename Params, std::size_t... I, typename... A>
std::vector<Value> PackRpcArguments(std::index_sequence<I...>, A&&... args) {
  std::vector<Value> values;
  values.reserve(sizeof...(A));
  (values.push_back(MakeValue<std::tuple_element_t<I, Params>>(std::forward<A>(args))), ...);
  return values;
}

}  // namespace sh::detail
