/*
 * Stores typed key-value pairs in one SQLite table, with a fallback for when the file is unusable.
 * The constructor opens the database, checks it and prepares three statements that later calls
 * reuse. The getters go through Read and the setters through Write; each leaves its statement
 * before it handles an error, because recovery destroys the database object that owns the
 * statements. Damage leads to Recover, which moves the file aside and starts an empty one; if that
 * fails, or the file cannot be opened for another reason, the values live in memory and writes
 * return false.
 */
#include "platform/prefs/prefs_store.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <system_error>

#include <sqlite3.h>

#include "platform/core/log.h"
#include "platform/core/runtime.h"

namespace sh {
namespace {

// The value column has no declared type, so SQLite keeps each value as it was bound, and kind
// records which setter wrote it.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)";
constexpr const char* kSelect = "SELECT kind, value FROM prefs WHERE key = ?1";
constexpr const char* kUpsert =
    "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value";
constexpr const char* kDelete = "DELETE FROM prefs WHERE key = ?1";

// Extended result codes keep the primary code in their low byte: SQLITE_CORRUPT_VTAB is 267, and
// 267 & 0xFF gives 11, SQLITE_CORRUPT.
bool IsDamage(int rc) {
  int primary = rc & 0xFF;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

struct StatementDeleter {
  void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

// Resets a statement when the step that used it is over, so it holds no read lock between calls.
class StepScope {
 public:
  explicit StepScope(sqlite3_stmt* s) : s_(s) {}
  ~StepScope() {
    sqlite3_reset(s_);
    sqlite3_clear_bindings(s_);
  }
  StepScope(const StepScope&) = delete;
  StepScope& operator=(const StepScope&) = delete;

 private:
  sqlite3_stmt* s_;
};

void BindKey(sqlite3_stmt* s, std::string_view key) {
  sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
}

std::filesystem::path WithSuffix(const std::filesystem::path& p, std::string_view suffix) {
  std::filesystem::path out = p;
  out += std::string(suffix);
  return out;
}

}  // namespace

struct PrefsStore::Value {
  Kind kind = Kind::Int;
  std::int64_t integer = 0;
  double real = 0.0;
  bool null = false;
  std::string text;
};

class PrefsStore::Database {
 public:
  struct OpenResult {
    std::unique_ptr<Database> db;
    std::string error;
    bool damaged = false;
  };

  static OpenResult Open(const std::string& path) {
    OpenResult result;
    auto db = std::unique_ptr<Database>(new Database());
    int rc = sqlite3_open_v2(path.c_str(), &db->handle_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc == SQLITE_OK) rc = db->Configure();
    if (rc != SQLITE_OK) {
      result.damaged = IsDamage(rc) || rc == kBadContent;
      result.error = db->error_.empty() ? std::string(sqlite3_errstr(rc)) : db->error_;
      return result;
    }
    result.db = std::move(db);
    return result;
  }

  // The statements are finalized before the close; with one still open, sqlite3_close_v2 would put
  // off the real close and the file would stay in use.
  ~Database() {
    select_.reset();
    upsert_.reset();
    remove_.reset();
    sqlite3_close_v2(handle_);
  }

  sqlite3_stmt* Select() const { return select_.get(); }
  sqlite3_stmt* Upsert() const { return upsert_.get(); }
  sqlite3_stmt* Remove() const { return remove_.get(); }
  std::string Message() const { return sqlite3_errmsg(handle_); }

 private:
  // A readable file whose content is not our store (failed check, foreign table layout).
  static constexpr int kBadContent = -1;

  Database() = default;

  int Configure() {
    sqlite3_extended_result_codes(handle_, 1);
    sqlite3_busy_timeout(handle_, 5000);
    // WAL with FULL sync: a commit is on disk when it returns, and a killed writer leaves the last
    // committed state behind.
    for (const char* sql : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=FULL"}) {
      int rc = Exec(sql);
      if (rc != SQLITE_OK) return rc;
    }
    int rc = Check();
    if (rc != SQLITE_OK) return rc;
    rc = Exec(kSchema);
    if (rc != SQLITE_OK) return rc;
    // The schema step leaves an existing prefs table alone whatever its columns, so a foreign
    // layout shows up only here, when a statement naming a missing column fails to prepare.
    for (auto [sql, slot] : {std::pair{kSelect, &select_}, {kUpsert, &upsert_}, {kDelete, &remove_}}) {
      sqlite3_stmt* s = nullptr;
      rc = sqlite3_prepare_v2(handle_, sql, -1, &s, nullptr);
      slot->reset(s);
      if (rc != SQLITE_OK) {
        error_ = sqlite3_errmsg(handle_);
        return IsDamage(rc) ? rc : kBadContent;
      }
    }
    return SQLITE_OK;
  }

  int Exec(const char* sql) {
    int rc = sqlite3_exec(handle_, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) error_ = sqlite3_errmsg(handle_);
    return rc;
  }

  // A sound database yields the single row "ok"; otherwise the rows describe problems, and the
  // first is enough for the error text.
  int Check() {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(handle_, "PRAGMA integrity_check", -1, &raw, nullptr);
    Statement s(raw);
    if (rc != SQLITE_OK) {
      error_ = sqlite3_errmsg(handle_);
      return rc;
    }
    rc = sqlite3_step(s.get());
    if (rc != SQLITE_ROW) {
      error_ = sqlite3_errmsg(handle_);
      return rc == SQLITE_DONE ? kBadContent : rc;
    }
    std::string verdict = reinterpret_cast<const char*>(sqlite3_column_text(s.get(), 0));
    if (verdict != "ok") {
      error_ = "integrity check: " + verdict;
      return kBadContent;
    }
    return SQLITE_OK;
  }

  sqlite3* handle_ = nullptr;
  Statement select_, upsert_, remove_;
  std::string error_;
};

// path_ is built from the member because the parameter has been moved from by then, so folder_
// must stay declared before path_.
PrefsStore::PrefsStore(std::filesystem::path folder, Log& log)
    : folder_(std::move(folder)), path_(folder_ / kFileName), log_(log) {
  Open();
}

namespace {
// Where a runtime keeps a pointer to its preferences.
struct PrefsStoreSlot {
  PrefsStore* store = nullptr;
};
}  // namespace

PrefsStore::PrefsStore(Runtime& runtime, std::filesystem::path folder)
    : PrefsStore(std::move(folder), runtime.Log()) {
  runtime_ = &runtime;
  runtime.Global<PrefsStoreSlot>().store = this;
}

PrefsStore::~PrefsStore() {
  if (!runtime_) return;
  PrefsStoreSlot& slot = runtime_->Global<PrefsStoreSlot>();
  // A later store for the same runtime may have taken the slot, and that entry must stay. The
  // runtime has to outlive the store.
  if (slot.store == this) slot.store = nullptr;
}

PrefsStore* PrefsStore::Of(Runtime& runtime) {
  return runtime.HasGlobal<PrefsStoreSlot>() ? runtime.Global<PrefsStoreSlot>().store : nullptr;
}

bool PrefsStore::IsPersistent() const {
  return persistent_;
}

void PrefsStore::Open() {
  std::error_code ec;
  std::filesystem::create_directories(folder_, ec);
  Database::OpenResult opened = Database::Open(path_.string());
  if (opened.db) {
    db_ = std::move(opened.db);
    persistent_ = true;
    return;
  }
  if (opened.damaged) {
    Recover(opened.error);
    return;
  }
  // The file may be sound, for example locked or in a read-only folder, so it stays where it is.
  FallBackToMemory(opened.error);
}

// Writes return persistent_, so from here on they return false even though the value is kept and
// can be read back. db_ is null if even the in-memory open fails, hence the null checks in Read,
// Write and DeleteKey.
void PrefsStore::FallBackToMemory(const std::string& reason) {
  log_.Error("Preferences database {0} cannot be used ({1}); preferences are kept in memory only.",
             path_.string(), reason);
  db_ = Database::Open(":memory:").db;
  persistent_ = false;
}

// A name also counts as taken when only its -wal file exists, so that an old journal is not paired
// with another database. With .damaged and .damaged-2 taken, the loop ends on .damaged-3.
std::filesystem::path PrefsStore::FreeDamagedName() const {
  std::filesystem::path candidate = WithSuffix(path_, ".damaged");
  for (int n = 2;
       std::filesystem::exists(candidate) || std::filesystem::exists(WithSuffix(candidate, "-wal")); ++n) {
    candidate = WithSuffix(path_, ".damaged-" + std::to_string(n));
  }
  return candidate;
}

void PrefsStore::Recover(const std::string& reason) {
  // Closes the file before it is renamed. Statement pointers taken from Select, Upsert or Remove
  // dangle from here on, so callers must have left their StepScope.
  db_.reset();
  std::filesystem::path target = FreeDamagedName();
  std::error_code ec;
  std::filesystem::rename(path_, target, ec);
  if (ec) {
    FallBackToMemory(reason + "; moving it aside failed: " + ec.message());
    return;
  }
  // The journal files belong to the damaged file: a fresh database must not replay them.
  for (std::string_view side : {"-wal", "-shm"}) {
    std::error_code sideEc;
    if (std::filesystem::exists(WithSuffix(path_, side), sideEc)) {
      std::filesystem::rename(WithSuffix(path_, side), WithSuffix(target, side), sideEc);
      if (sideEc) std::filesystem::remove(WithSuffix(path_, side), sideEc);
    }
  }
  log_.Error("Preferences database {0} is damaged ({1}); moved it to {2} and started a fresh one.",
             path_.string(), reason, target.string());
  // Opened directly and not through Open(), so a second failure ends in memory instead of another
  // recovery.
  Database::OpenResult fresh = Database::Open(path_.string());
  if (!fresh.db) {
    FallBackToMemory(fresh.error);
    return;
  }
  db_ = std::move(fresh.db);
  persistent_ = true;
}

void PrefsStore::Failed(int rc, std::string_view doing, std::string_view key) {
  if (IsDamage(rc)) {
    Recover(db_->Message());
  } else {
    log_.Error("Preferences: {0} \"{1}\" failed ({2}).", doing, key, db_->Message());
  }
}

std::optional<PrefsStore::Value> PrefsStore::Read(std::string_view key) {
  if (!db_) return std::nullopt;
  sqlite3_stmt* s = db_->Select();
  int rc;
  Value value;
  {
    StepScope scope(s);
    BindKey(s, key);
    rc = sqlite3_step(s);
    if (rc == SQLITE_ROW) {
      // A number outside Kind matches no getter, so the value reads as the default, though HasKey
      // still reports the key.
      value.kind = static_cast<Kind>(sqlite3_column_int(s, 0));
      value.null = sqlite3_column_type(s, 1) == SQLITE_NULL;
      value.integer = sqlite3_column_int64(s, 1);
      value.real = sqlite3_column_double(s, 1);
      if (sqlite3_column_type(s, 1) == SQLITE_TEXT) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
        // The text is fetched before its length, so the byte count is that of the UTF-8 form;
        // using the count keeps embedded zero bytes. The copy is needed because the reset ends the
        // pointer's life.
        value.text.assign(text, static_cast<std::size_t>(sqlite3_column_bytes(s, 1)));
      }
      return value;
    }
  }
  if (rc != SQLITE_DONE) Failed(rc, "reading", key);
  return std::nullopt;
}

// Damage found on the first attempt replaces the database, and the second attempt writes the value
// to the new one, so it is kept although the older values went aside with the file. The statement
// is fetched anew each time because Recover destroys the previous one.
bool PrefsStore::Write(std::string_view key, const Value& value) {
  for (int attempt = 0; attempt < 2 && db_; ++attempt) {
    sqlite3_stmt* s = db_->Upsert();
    int rc;
    {
      StepScope scope(s);
      BindKey(s, key);
      sqlite3_bind_int(s, 2, static_cast<int>(value.kind));
      switch (value.kind) {
        case Kind::Int:
          sqlite3_bind_int64(s, 3, value.integer);
          break;
        case Kind::Float:
          sqlite3_bind_double(s, 3, value.real);
          break;
        case Kind::String:
          sqlite3_bind_text(s, 3, value.text.data(), static_cast<int>(value.text.size()), SQLITE_TRANSIENT);
          break;
      }
      rc = sqlite3_step(s);
    }
    if (rc == SQLITE_DONE) return persistent_;
    if (!IsDamage(rc)) {
      log_.Error("Preferences: writing \"{0}\" failed ({1}).", key, db_->Message());
      return false;
    }
    Recover(db_->Message());
  }
  return false;
}

int PrefsStore::GetInt(std::string_view key, int defaultValue) {
  std::optional<Value> v = Read(key);
  if (!v || v->kind != Kind::Int || v->null) return defaultValue;
  // An out-of-range number, say 3000000000, gives the default instead of a truncated value.
  if (v->integer < std::numeric_limits<int>::min() || v->integer > std::numeric_limits<int>::max()) {
    return defaultValue;
  }
  return static_cast<int>(v->integer);
}

float PrefsStore::GetFloat(std::string_view key, float defaultValue) {
  std::optional<Value> v = Read(key);
  if (!v || v->kind != Kind::Float) return defaultValue;
  // SQLite keeps no NaN: it stores NULL for one, so a NULL float was written as NaN.
  if (v->null) return std::numeric_limits<float>::quiet_NaN();
  return static_cast<float>(v->real);
}

std::string PrefsStore::GetString(std::string_view key, std::string_view defaultValue) {
  std::optional<Value> v = Read(key);
  if (!v || v->kind != Kind::String || v->null) return std::string(defaultValue);
  return std::move(v->text);
}

bool PrefsStore::HasKey(std::string_view key) {
  return Read(key).has_value();
}

bool PrefsStore::SetInt(std::string_view key, int value) {
  Value v;
  v.kind = Kind::Int;
  v.integer = value;
  return Write(key, v);
}

bool PrefsStore::SetFloat(std::string_view key, float value) {
  Value v;
  v.kind = Kind::Float;
  // Each finite float has an exact double, so GetFloat's narrowing returns the same number.
  v.real = static_cast<double>(value);
  return Write(key, v);
}

bool PrefsStore::SetString(std::string_view key, std::string_view value) {
  Value v;
  v.kind = Kind::String;
  v.text = std::string(value);
  return Write(key, v);
}

// Deleting a missing key also ends in SQLITE_DONE, so a persistent store returns true for it.
// After damage the call returns false, although the fresh database lacks the key.
bool PrefsStore::DeleteKey(std::string_view key) {
  if (!db_) return false;
  sqlite3_stmt* s = db_->Remove();
  int rc;
  {
    StepScope scope(s);
    BindKey(s, key);
    rc = sqlite3_step(s);
  }
  if (rc == SQLITE_DONE) return persistent_;
  Failed(rc, "deleting", key);
  return false;
}

}  // namespace sh
