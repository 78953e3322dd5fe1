#pragma once
// Remote-callable methods: a described name, parameter kinds, and an invoker that checks arguments.

#include <array>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <typeindex>
#include <vector>

#include "platform/reflect/member_bytes.h"
#include "platform/reflect/value.h"

namespace sh {

class Reflected;

// Who sent a call; a handler may take `const CallInfo&` as its last parameter to learn it.
struct CallInfo {
  int senderActor = 0;
};

enum class MethodFlags : std::uint32_t {
  None = 0,
  // Runs only when the current host sent it; other senders are refused by the receiver.
  HostAuthority = 1,
};

// Identifies a member function pointer, so a call site `&Door::SyncAction` finds its description.
struct MethodKey {
  std::type_index type = typeid(void);
  std::array<unsigned char, 2 * sizeof(void*)> bytes{};

  template <typename M>
  static MethodKey Of(M member) {
    static_assert(sizeof(M) <= sizeof(std::array<unsigned char, 2 * sizeof(void*)>));
    MethodKey key;
    key.type = typeid(M);
    std::memcpy(key.bytes.data(), &member, sizeof(M));
    return key;
  }
  bool operator==(const MethodKey&) const = default;
};

class MethodInfo {
 public:
  using Invoker = bool (*)(const MethodInfo&, void* self, std::span<const Value>, const CallInfo&);

  // `ranges` holds, per parameter, the integers an Int parameter takes (enums take fewer).
  MethodInfo(std::string name, MethodFlags flags, MethodKey key, std::vector<ValueKind> parameters,
             std::vector<IntRange> ranges, Invoker invoker, std::vector<unsigned char> member)
      : name_(std::move(name)),
        flags_(flags),
        key_(key),
        parameters_(std::move(parameters)),
        ranges_(std::move(ranges)),
        invoker_(invoker),
        member_(std::move(member)) {
    ranges_.resize(parameters_.size());
  }

  const std::string& Name() const { return name_; }
  bool IsHostAuthority() const {
    return (static_cast<std::uint32_t>(flags_) & static_cast<std::uint32_t>(MethodFlags::HostAuthority)) != 0;
  }
  std::span<const ValueKind> Parameters() const { return parameters_; }
  std::span<const IntRange> ParameterRanges() const { return ranges_; }
  const MethodKey& Key() const { return key_; }

  // Whether `args` fit the parameters exactly (count, kinds, and integers within their range).
  bool Accepts(std::span<const Value> args) const;
  // Describes why `args` do not fit, for the log ("expects (int, string), got (int)" or
  // "argument 1 must be from 0 to 2, got 7").
  std::string Mismatch(std::span<const Value> args) const;

  // Runs the method on `self`, which must point at the describing class. False when the arguments
  // do not fit; nothing runs then.
  bool Invoke(void* self, std::span<const Value> args, const CallInfo& call) const {
    if (!Accepts(args)) return false;
    return invoker_(*this, self, args, call);
  }

  template <typename M>
  M MemberAs() const {
    return detail::MemberFromBytes<M>(member_);
  }

 private:
  std::string name_;
  MethodFlags flags_;
  MethodKey key_;
  std::vector<ValueKind> parameters_;
  std::vector<IntRange> ranges_;
  Invoker invoker_;
  std::vector<unsigned char> member_;
};

namespace detail {

template <typename... P>
constexpr bool LastIsCallInfo() {
  if constexpr (sizeof...(P) == 0) {
    return false;
  } else {
    return std::is_same_v<std::remove_cvref_t<std::tuple_element_t<sizeof...(P) - 1, std::tuple<P...>>>,
                          CallInfo>;
  }
}

// The parameters that travel on the wire: all but a trailing CallInfo.
template <typename Tuple, std::size_t... I>
std::vector<ValueKind> KindsOf(std::index_sequence<I...>) {
  return {ValueTraits<ValueParam<std::tuple_element_t<I, Tuple>>>::kind...};
}
template <typename Tuple, std::size_t... I>
std::vector<IntRange> RangesOf(std::index_sequence<I...>) {
  return {RangeOf<std::tuple_element_t<I, Tuple>>()...};
}

template <typename C, typename R, typename... P>
struct MethodBinding {
  using Member = R (C::*)(P...);
  static constexpr bool takesCall = LastIsCallInfo<P...>();
  static constexpr std::size_t wireCount = sizeof...(P) - (takesCall ? 1 : 0);
  using All = std::tuple<P...>;

  static std::vector<ValueKind> Kinds() { return KindsOf<All>(std::make_index_sequence<wireCount>{}); }
  static std::vector<IntRange> Ranges() { return RangesOf<All>(std::make_index_sequence<wireCount>{}); }

  template <std::size_t... I>
  static void Call(C& self, Member m, std::span<const Value> args, const CallInfo& call,
                   std::index_sequence<I...>) {
    if constexpr (takesCall) {
      (self.*m)(ValueTraits<ValueParam<std::tuple_element_t<I, All>>>::From(args[I])..., call);
    } else {
      (void)call;
      (self.*m)(ValueTraits<ValueParam<std::tuple_element_t<I, All>>>::From(args[I])...);
    }
  }

  static bool Invoke(const MethodInfo& info, void* self, std::span<const Value> args, const CallInfo& call) {
    Call(*static_cast<C*>(self), info.MemberAs<Member>(), args, call, std::make_index_sequence<wireCount>{});
    return true;
  }
};

}  // namespace detail
}  // namespace sh
