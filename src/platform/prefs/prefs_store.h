#pragma once
// The game's persistent key-value preferences, one SQLite database in the persistent data folder.
// Used on the frame thread only.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace sh {

class Log;
class Runtime;

class PrefsStore {
 public:
  static constexpr std::string_view kFileName = "prefs.db";

  // Opens `folder`/prefs.db, creating the folder and the database when missing. A damaged database is
  // reported, moved aside (prefs.db.damaged, prefs.db.damaged-2, ...) and replaced by a fresh one.
  // When not even a fresh file can be made, the store keeps its values in memory and says so.
  PrefsStore(std::filesystem::path folder, Log& log);
  // The same, logging to the runtime and made the runtime's store (Of(runtime)) while it lives.
  PrefsStore(Runtime& runtime, std::filesystem::path folder);
  ~PrefsStore();

  // The store made for `runtime`, or null.
  static PrefsStore* Of(Runtime& runtime);
  PrefsStore(const PrefsStore&) = delete;
  PrefsStore& operator=(const PrefsStore&) = delete;

  // A value stored under another kind reads as the default, as a missing one does.
  int GetInt(std::string_view key, int defaultValue = 0);
  float GetFloat(std::string_view key, float defaultValue = 0.0f);
  std::string GetString(std::string_view key, std::string_view defaultValue = {});
  bool HasKey(std::string_view key);

  // Each write is its own transaction and is on disk when the call returns true.
  bool SetInt(std::string_view key, int value);
  bool SetFloat(std::string_view key, float value);
  bool SetString(std::string_view key, std::string_view value);
  bool DeleteKey(std::string_view key);

  const std::filesystem::path& DatabasePath() const { return path_; }
  // False when the store fell back to memory because the database file could not be used.
  bool IsPersistent() const;

 private:
  class Database;
  enum class Kind { Int = 1, Float = 2, String = 3 };
  struct Value;

  std::optional<Value> Read(std::string_view key);
  bool Write(std::string_view key, const Value& value);
  // A statement ended with `rc`: a damaged database is replaced, anything else is logged.
  void Failed(int rc, std::string_view doing, std::string_view key);
  void Open();
  void Recover(const std::string& reason);
  void FallBackToMemory(const std::string& reason);
  std::filesystem::path FreeDamagedName() const;

  std::filesystem::path folder_;
  std::filesystem::path path_;
  Log& log_;
  Runtime* runtime_ = nullptr;
  std::unique_ptr<Database> db_;
  bool persistent_ = false;
};

}  // namespace sh
