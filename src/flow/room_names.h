#pragma once
// The names the lobby gives rooms: a team's code (three letters A to Y and two digits 0 to 8, short
// enough to read out to a friend), the offline room of single play, and the seed every peer takes
// from a room's name before a mission, so that draws every peer makes by itself agree.

#include <cstdint>
#include <string>
#include <string_view>

namespace sh {
class Random;
}

class RoomNames {
 public:
  // Three letters from "A" to "Y", then two digits from 0 to 8 ("Z" and 9 never occur).
  static std::string MakeTeamCode(sh::Random& random);
  // A digit from "0" to "8", a lower-case letter from "a" to "y", an upper-case one from "A" to "Y".
  static std::string MakeOfflineRoomName(sh::Random& random);
  // What a player typed as a code, as the room is named: blanks around it dropped, upper case.
  static std::string TeamCodeFromInput(std::string_view typed);
  // The 32-bit FNV-1a hash of the name: every peer computes the same seed.
  static std::uint32_t SeedOf(std::string_view roomName);
  // A seed for the lobby's own draws (team codes, offline names), which must differ between games
  // and runs, unlike the runtime's generator, which the lobby seeds alike on every peer.
  static std::uint32_t FreshSeed();
};
