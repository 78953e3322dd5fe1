#pragma once
// A member pointer kept as bytes, so descriptions of any class share one field and method record.

#include <cstring>
#include <vector>

namespace sh::detail {

template <typename M>
std::vector<unsigned char> MemberToBytes(M member) {
  std::vector<unsigned char> bytes(sizeof(M));
  std::memcpy(bytes.data(), &member, sizeof(M));
  return bytes;
}

template <typename M>
M MemberFromBytes(const std::vector<unsigned char>& bytes) {
  M member;
  std::memcpy(&member, bytes.data(), sizeof(M));
  return member;
}

}  // namespace sh::detail
