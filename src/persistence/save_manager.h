#pragma once
// The player's saved profile, the photographs of ghosts and the look sensitivity, all in the
// runtime's PrefsStore, and the parts of the profile other players see, published through the
// NetSession. A plain object: every bootstrap makes its own; all of them read and write the same
// stored values (nothing is cached between calls) and share the runtime's photo map.
//
// A stored record that cannot be read is not lost: it is moved to "<key>.damaged" (then
// "<key>.damaged-2", ...), the log says so, and the game goes on as if there were none (a player
// without a record creates a character).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/game_types.h"
#include "platform/media/image.h"

namespace sh {
class Runtime;
}

class SaveManager {
 public:
  // The player's record. The stored text is compact JSON with exactly these members, in this order.
  struct PlayerData {
    std::string nickName;
    std::int32_t skinID = 0;
    Difficulty difficulty = Difficulty::Easy;
    std::string sex;
    bool isInGame = false;
    std::int32_t experience = 0;
    std::int32_t level = 1;
    std::int32_t coins = 100;

    PlayerData() = default;
    PlayerData(std::string nickName, std::int32_t skinID, Difficulty difficulty, std::string sex, bool isInGame,
               std::int32_t experience, std::int32_t level, std::int32_t coins);
    bool operator==(const PlayerData&) const = default;

    std::string ToJson() const;
    // Nothing, with the reason in `error`, for text that is not a whole record.
    static std::optional<PlayerData> FromJson(std::string_view text, std::string* error = nullptr);
  };

  // One ghost's photograph: Base64 text of a PNG image, or "NULL" for none.
  struct GhostParams {
    std::string photoString;
    bool operator==(const GhostParams&) const = default;
  };

  // Ghost name to photograph, in the order the ghosts were first added.
  class GhostPhotoMap {
   public:
    const GhostParams* Find(std::string_view ghostName) const;
    // Replaces the entry for `ghostName`, or adds one.
    void Set(const std::string& ghostName, GhostParams params);
    const std::vector<std::pair<std::string, GhostParams>>& Entries() const { return entries_; }
    std::size_t Size() const { return entries_.size(); }

    std::string ToJson() const;
    static std::optional<GhostPhotoMap> FromJson(std::string_view text, std::string* error = nullptr);

   private:
    std::vector<std::pair<std::string, GhostParams>> entries_;
  };

  static constexpr std::string_view playerDataKey = "PlayerData";
  static constexpr std::string_view skinKey = "SkinID";
  static constexpr std::string_view difficultyKey = "Difficulty";
  static constexpr std::string_view playerSexKey = "PlayerSex";
  static constexpr std::string_view sensitivityKey = "Sensitivity";
  static constexpr std::string_view isInGameKey = "IsInGame";
  static constexpr std::string_view GhostSaveKey = "GhostSaves";
  static constexpr int defaultSensitivity = 5;
  static constexpr std::string_view noPhoto = "NULL";

  explicit SaveManager(sh::Runtime& runtime) : runtime_(runtime) {}

  // A readable record is stored (a damaged one is moved aside first, so this says false).
  bool playerDataExists();
  // The stored record; a new player's when there is none (logged).
  PlayerData GetPlayerData();
  // Publishes the nickname and "SkinID", "Difficulty", "PlayerSex", "IsInGame" (in that order) for
  // the local player, connected or not; stores the record only when `mustBeSaved`.
  void SetPlayerData(const PlayerData& playerData, bool mustBeSaved);
  // Reads, sets isInGame, writes back and publishes. Nothing (logged) without a record.
  void SetInGameStatus(bool status);

  int GetSensitivity();
  void SaveSensitivity(int value);

  // Replaces the shared photo map with the stored one, when one is stored.
  void LoadGhosts();
  // Stores `photo` (none: "NULL") for `ghostName` in the shared map, then writes the whole map.
  void SetGhostPhoto(const std::string& ghostName, const sh::Image* photo);
  // The runtime's photo map, shared by every SaveManager.
  const GhostPhotoMap& ghostPhotos() const;
  // The picture of a stored photograph; nothing for "NULL" or text that is not a PNG in Base64.
  static std::optional<sh::Image> DecodePhoto(const GhostParams& params);

 private:
  std::optional<PlayerData> ReadRecord();
  // Moves the unreadable text of `key` aside, logging why.
  void KeepDamaged(std::string_view key, const std::string& text, const std::string& reason);
  void Publish(const PlayerData& playerData);
  void SaveGhost();
  GhostPhotoMap& Photos() const;

  sh::Runtime& runtime_;
};
