/*
 * Builds random room names from fixed character ranges, tidies typed codes and derives or gathers
 * the seeds for random generators.
 */
#include "flow/room_names.h"

#include <cctype>
#include <chrono>
#include <random>

#include "platform/core/random.h"

namespace {

char Between(sh::Random& random, char first, char last) {
  // Both ends are included: 'A' and 'Y' promote to 65 and 89, so 25 letters are possible.
  return static_cast<char>(random.RangeInclusive(first, last));
}

}  // namespace

std::string RoomNames::MakeTeamCode(sh::Random& random) {
  std::string code;
  // Letters are drawn before digits, so one generator state gives one code. There are 25 * 25 * 25
  // * 81 = 1,265,625 codes, so two teams can draw the same one.
  for (int i = 0; i < 3; ++i) code += Between(random, 'A', 'Y');
  for (int i = 0; i < 2; ++i) code += Between(random, '0', '8');
  return code;
}

std::string RoomNames::MakeOfflineRoomName(sh::Random& random) {
  std::string name;
  name += Between(random, '0', '8');
  name += Between(random, 'a', 'y');
  name += Between(random, 'A', 'Y');
  return name;
}

std::string RoomNames::TeamCodeFromInput(std::string_view typed) {
  // The cast matters: isspace and toupper are undefined for a negative char other than EOF.
  const auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  while (!typed.empty() && blank(typed.front())) typed.remove_prefix(1);
  while (!typed.empty() && blank(typed.back())) typed.remove_suffix(1);
  std::string code(typed);
  for (char& c : code) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return code;
}

std::uint32_t RoomNames::SeedOf(std::string_view roomName) { return sh::Fnv1a32(roomName); }

std::uint32_t RoomNames::FreshSeed() {
  std::random_device device;
  const auto ticks = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  return device() ^ static_cast<std::uint32_t>(ticks) ^ static_cast<std::uint32_t>(ticks >> 32);
}
