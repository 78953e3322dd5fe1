/*
 * Keeps the player record, the ghost photographs and the sensitivity in the runtime's PrefsStore,
 * and mirrors part of the record to the network session. The record is parsed from the store on
 * each read, so a change means reading a copy, editing it and passing it to SetPlayerData.
 * Photographs live in a map shared through the runtime: LoadGhosts fills it from the store, and
 * SetGhostPhoto changes it and writes it back whole. Text that fails to parse is handed to
 * KeepDamaged, and the read then counts as finding nothing.
 */
#include "persistence/save_manager.h"

#include <limits>

#include "platform/core/runtime.h"
#include "platform/media/base64.h"
#include "platform/media/json_text.h"
#include "platform/media/png_codec.h"
#include "platform/netview/net_objects.h"
#include "platform/prefs/prefs_store.h"

namespace {

using sh::OrderedJson;

// Unsigned values are tested apart because one beyond the signed 64-bit range would turn negative
// when read as int64 and could pass the check. 2147483647 is accepted and 2147483648 is not.
bool IsInt32(const OrderedJson& value) {
  if (!value.is_number_integer()) return false;
  if (value.is_number_unsigned()) return value.get<std::uint64_t>() <= std::numeric_limits<std::int32_t>::max();
  const auto v = value.get<std::int64_t>();
  return v >= std::numeric_limits<std::int32_t>::min() && v <= std::numeric_limits<std::int32_t>::max();
}

// Reads member `name` of `object` with `read`, or says what is wrong with it.
template <typename T, typename Read>
bool Member(const OrderedJson& object, const char* name, T& out, Read read, std::string& error) {
  auto it = object.find(name);
  if (it == object.end()) {
    error = std::string("no member \"") + name + "\"";
    return false;
  }
  if (!read(*it, out)) {
    error = std::string("member \"") + name + "\" is " + it->dump();
    return false;
  }
  return true;
}

// A JSON null counts as empty text, while a number or an object is refused and leaves `out` as it
// was.
bool ReadText(const OrderedJson& v, std::string& out) {
  if (v.is_null()) {
    out.clear();
    return true;
  }
  if (!v.is_string()) return false;
  out = v.get<std::string>();
  return true;
}

bool ReadInt(const OrderedJson& v, std::int32_t& out) {
  if (!IsInt32(v)) return false;
  out = v.get<std::int32_t>();
  return true;
}

bool ReadBool(const OrderedJson& v, bool& out) {
  if (!v.is_boolean()) return false;
  out = v.get<bool>();
  return true;
}

// The number is checked against the count of enum values before the cast, so a stored value
// outside the enum makes the whole record unreadable. This relies on the values running from 0
// without gaps.
bool ReadDifficulty(const OrderedJson& v, Difficulty& out) {
  std::int32_t raw = 0;
  if (!ReadInt(v, raw) || raw < 0 || raw >= static_cast<std::int32_t>(AllValues<Difficulty>().size())) return false;
  out = static_cast<Difficulty>(raw);
  return true;
}

// `error` may be null, as it is by default in both FromJson functions.
void Fail(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}

}  // namespace

// ---- PlayerData

SaveManager::PlayerData::PlayerData(std::string nickName, std::int32_t skinID, Difficulty difficulty,
                                    std::string sex, bool isInGame, std::int32_t experience, std::int32_t level,
                                    std::int32_t coins)
    : nickName(std::move(nickName)),
      skinID(skinID),
      difficulty(difficulty),
      sex(std::move(sex)),
      isInGame(isInGame),
      experience(experience),
      level(level),
      coins(coins) {}

// Members are written in the order they are assigned here, so moving a line changes the stored
// text.
std::string SaveManager::PlayerData::ToJson() const {
  OrderedJson record = OrderedJson::object();
  record["nickName"] = nickName;
  record["skinID"] = skinID;
  record["difficulty"] = static_cast<std::int32_t>(difficulty);
  record["sex"] = sex;
  record["isInGame"] = isInGame;
  record["experience"] = experience;
  record["level"] = level;
  record["coins"] = coins;
  return sh::WriteCompactJson(record);
}

std::optional<SaveManager::PlayerData> SaveManager::PlayerData::FromJson(std::string_view text, std::string* error) {
  std::string problem;
  std::optional<OrderedJson> parsed = sh::ParseJson(text, &problem);
  if (!parsed) {
    Fail(error, "not JSON: " + problem);
    return std::nullopt;
  }
  if (!parsed->is_object()) {
    Fail(error, "not a JSON object");
    return std::nullopt;
  }
  PlayerData data;
  const OrderedJson& o = *parsed;
  // The chain stops at the first member that is missing or has the wrong type, so `problem`
  // describes that one. Members read before it are already in `data`, which is why a failure
  // returns nothing rather than a partly filled record.
  const bool whole = Member(o, "nickName", data.nickName, ReadText, problem) &&
                     Member(o, "skinID", data.skinID, ReadInt, problem) &&
                     Member(o, "difficulty", data.difficulty, ReadDifficulty, problem) &&
                     Member(o, "sex", data.sex, ReadText, problem) &&
                     Member(o, "isInGame", data.isInGame, ReadBool, problem) &&
                     Member(o, "experience", data.experience, ReadInt, problem) &&
                     Member(o, "level", data.level, ReadInt, problem) &&
                     Member(o, "coins", data.coins, ReadInt, problem);
  if (!whole) {
    Fail(error, problem);
    return std::nullopt;
  }
  return data;
}

// ---- GhostPhotoMap

const SaveManager::GhostParams* SaveManager::GhostPhotoMap::Find(std::string_view ghostName) const {
  for (const auto& [name, params] : entries_)
    if (name == ghostName) return &params;
  return nullptr;
}

// An existing entry is overwritten in place, so a ghost photographed again keeps its position in
// the saved text.
void SaveManager::GhostPhotoMap::Set(const std::string& ghostName, GhostParams params) {
  for (auto& [name, existing] : entries_) {
    if (name == ghostName) {
      existing = std::move(params);
      return;
    }
  }
  entries_.emplace_back(ghostName, std::move(params));
}

std::string SaveManager::GhostPhotoMap::ToJson() const {
  OrderedJson map = OrderedJson::object();
  for (const auto& [name, params] : entries_) map[name] = OrderedJson{{"photoString", params.photoString}};
  return sh::WriteCompactJson(map);
}

std::optional<SaveManager::GhostPhotoMap> SaveManager::GhostPhotoMap::FromJson(std::string_view text,
                                                                               std::string* error) {
  std::string problem;
  std::optional<OrderedJson> parsed = sh::ParseJson(text, &problem);
  if (!parsed || !parsed->is_object()) {
    Fail(error, parsed ? "not a JSON object" : "not JSON: " + problem);
    return std::nullopt;
  }
  GhostPhotoMap map;
  for (const auto& [name, value] : parsed->items()) {
    std::string photo;
    // Member fills `problem` only when the value is an object, so the message has to choose
    // between the two causes. One bad entry rejects the whole map.
    if (!value.is_object() || !Member(value, "photoString", photo, ReadText, problem)) {
      Fail(error, "ghost \"" + name + "\": " + (value.is_object() ? problem : "not a JSON object"));
      return std::nullopt;
    }
    map.Set(name, GhostParams{std::move(photo)});
  }
  return map;
}

// ---- SaveManager

namespace {
// The runtime's photo map: every SaveManager of the process shares it.
struct SharedGhostPhotos {
  SaveManager::GhostPhotoMap map;
};

// Returns null after logging when the runtime has no store, so callers have to test the result
// before using it.
sh::PrefsStore* PrefsOf(sh::Runtime& runtime) {
  sh::PrefsStore* prefs = sh::PrefsStore::Of(runtime);
  if (!prefs) runtime.Log().Error("SaveManager: this runtime has no PrefsStore; nothing is kept");
  return prefs;
}
}  // namespace

// A const method can return a mutable map because the map belongs to the runtime and not to this
// object.
SaveManager::GhostPhotoMap& SaveManager::Photos() const { return runtime_.Global<SharedGhostPhotos>().map; }

const SaveManager::GhostPhotoMap& SaveManager::ghostPhotos() const { return Photos(); }

void SaveManager::KeepDamaged(std::string_view key, const std::string& text, const std::string& reason) {
  sh::PrefsStore* prefs = PrefsOf(runtime_);
  if (!prefs) return;
  std::string aside = std::string(key) + ".damaged";
  // Looks for the first free name so that text set aside earlier is not overwritten. If
  // "PlayerData.damaged" and "PlayerData.damaged-2" exist, the text goes to
  // "PlayerData.damaged-3".
  for (int n = 2; prefs->HasKey(aside); ++n) aside = std::string(key) + ".damaged-" + std::to_string(n);
  // The copy is written before the original key is deleted. If the write fails, the original stays
  // where it is and the next read reports it again.
  if (!prefs->SetString(aside, text)) {
    runtime_.Log().Error("SaveManager: the stored {0} cannot be read ({1}) and could not be moved aside; it stays",
                         key, reason);
    return;
  }
  prefs->DeleteKey(key);
  runtime_.Log().Error("SaveManager: the stored {0} cannot be read ({1}); it is kept under \"{2}\"", key, reason,
                       aside);
}

// Reading can change the store: an unreadable record is moved aside, after which the key is gone
// and later calls simply find no record.
std::optional<SaveManager::PlayerData> SaveManager::ReadRecord() {
  sh::PrefsStore* prefs = PrefsOf(runtime_);
  if (!prefs || !prefs->HasKey(playerDataKey)) return std::nullopt;
  const std::string text = prefs->GetString(playerDataKey);
  std::string problem;
  std::optional<PlayerData> data = PlayerData::FromJson(text, &problem);
  if (!data) KeepDamaged(playerDataKey, text, problem);
  return data;
}

// This parses the whole record rather than just looking for the key, so true means that a
// GetPlayerData call straight after it finds the same readable record.
bool SaveManager::playerDataExists() { return ReadRecord().has_value(); }

SaveManager::PlayerData SaveManager::GetPlayerData() {
  if (std::optional<PlayerData> data = ReadRecord()) return *data;
  runtime_.Log().Warning("SaveManager: no player record is stored; a new player's is used");
  return PlayerData{};
}

// Without a session this logs and returns, and SetPlayerData still goes on to store the record.
// Experience, level and coins are not sent.
void SaveManager::Publish(const PlayerData& playerData) {
  sh::NetSession* session = sh::NetObjects::For(runtime_).Session();
  if (!session) {
    runtime_.Log().Warning("SaveManager: no network session; the player record is not published");
    return;
  }
  session->SetNickname(playerData.nickName);
  session->SetLocalProperty(std::string(skinKey), playerData.skinID);
  session->SetLocalProperty(std::string(difficultyKey), static_cast<std::int32_t>(playerData.difficulty));
  session->SetLocalProperty(std::string(playerSexKey), playerData.sex);
  session->SetLocalProperty(std::string(isInGameKey), playerData.isInGame);
}

// With `mustBeSaved` false the values are published but the store keeps the old record, so the
// next GetPlayerData does not return them.
void SaveManager::SetPlayerData(const PlayerData& playerData, bool mustBeSaved) {
  Publish(playerData);
  if (!mustBeSaved) return;
  if (sh::PrefsStore* prefs = PrefsOf(runtime_)) prefs->SetString(playerDataKey, playerData.ToJson());
}

// ReadRecord is used instead of GetPlayerData so that a missing record is noticed and a default
// one is not stored in its place.
void SaveManager::SetInGameStatus(bool status) {
  std::optional<PlayerData> data = ReadRecord();
  if (!data) {
    runtime_.Log().Warning("SaveManager: no player record; the in-game status is not stored");
    return;
  }
  data->isInGame = status;
  SetPlayerData(*data, true);
}

int SaveManager::GetSensitivity() {
  sh::PrefsStore* prefs = PrefsOf(runtime_);
  return prefs ? prefs->GetInt(sensitivityKey, defaultSensitivity) : defaultSensitivity;
}

void SaveManager::SaveSensitivity(int value) {
  if (sh::PrefsStore* prefs = PrefsOf(runtime_)) prefs->SetInt(sensitivityKey, value);
}

void SaveManager::LoadGhosts() {
  sh::PrefsStore* prefs = PrefsOf(runtime_);
  if (!prefs || !prefs->HasKey(GhostSaveKey)) return;
  const std::string text = prefs->GetString(GhostSaveKey);
  std::string problem;
  // The map is parsed completely before it replaces the shared one, so unreadable text leaves the
  // photographs in memory unchanged.
  if (std::optional<GhostPhotoMap> map = GhostPhotoMap::FromJson(text, &problem)) {
    Photos() = std::move(*map);
  } else {
    KeepDamaged(GhostSaveKey, text, problem);
  }
}

// A photograph that cannot be encoded is stored as "NULL" and replaces whatever the ghost had
// before, just as passing no photo does.
void SaveManager::SetGhostPhoto(const std::string& ghostName, const sh::Image* photo) {
  std::string text(noPhoto);
  if (photo) {
    std::string problem;
    const std::vector<std::uint8_t> png = sh::EncodePng(*photo, &problem);
    if (png.empty()) {
      runtime_.Log().Warning("SaveManager: the photograph of {0} cannot be encoded ({1}); stored as NULL", ghostName,
                             problem);
    } else {
      text = sh::EncodeBase64(png);
    }
  }
  Photos().Set(ghostName, GhostParams{std::move(text)});
  SaveGhost();
}

// The stored text is replaced by the map in memory, so ghosts saved in an earlier run are kept
// only if LoadGhosts ran before the first SetGhostPhoto.
void SaveManager::SaveGhost() {
  if (sh::PrefsStore* prefs = PrefsOf(runtime_)) prefs->SetString(GhostSaveKey, Photos().ToJson());
}

std::optional<sh::Image> SaveManager::DecodePhoto(const GhostParams& params) {
  // The marker must be tested before decoding, because "NULL" is itself four valid Base64
  // characters and would decode to three bytes.
  if (params.photoString == noPhoto) return std::nullopt;
  std::optional<std::vector<std::uint8_t>> png = sh::DecodeBase64(params.photoString);
  if (!png) return std::nullopt;
  return sh::DecodePng(*png);
}
