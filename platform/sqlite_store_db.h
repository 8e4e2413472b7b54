// Small RAII wrappers over the SQLite C API for the record store, the
// schema of a data file, and the mapping of SQLite result codes to store
// statuses. Used only inside the store.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/sqlite_store.h"

namespace gl::platform::sqlite {

// A connection, closed when the object goes.
class Database {
 public:
  Database() = default;
  ~Database();
  Database(Database&& other) noexcept : db_(other.db_) { other.db_ = nullptr; }
  Database& operator=(Database&& other) noexcept;
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  // Opens `path` with the given sqlite3_open_v2 flags; the SQLite result.
  int open(const std::string& path, int flags);
  sqlite3* get() const { return db_; }
  explicit operator bool() const { return db_ != nullptr; }
  // Runs SQL without results; the SQLite result.
  int exec(const std::string& sql);

 private:
  sqlite3* db_ = nullptr;
};

// A prepared statement, finalized when the object goes. Every use ends with
// reset(), so that no statement holds a lock between calls.
class Statement {
 public:
  Statement() = default;
  ~Statement();
  Statement(Statement&& other) noexcept : stmt_(other.stmt_) { other.stmt_ = nullptr; }
  Statement& operator=(Statement&& other) noexcept;
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  int prepare(sqlite3* db, const std::string& sql);
  explicit operator bool() const { return stmt_ != nullptr; }
  sqlite3_stmt* get() const { return stmt_; }

  // Binds the bytes without copying them: they must stay as they are until
  // the statement is reset, and every use binds all its parameters again.
  void bindBlob(int index, std::string_view bytes);
  void bindInt(int index, std::int64_t value);
  int step() { return sqlite3_step(stmt_); }
  void reset();
  std::int64_t intColumn(int column) const { return sqlite3_column_int64(stmt_, column); }
  std::string_view blobColumn(int column) const;

 private:
  sqlite3_stmt* stmt_ = nullptr;
};

// Resets a statement when the scope ends.
class ResetGuard {
 public:
  explicit ResetGuard(Statement& statement) : statement_(statement) {}
  ~ResetGuard() { statement_.reset(); }
  ResetGuard(const ResetGuard&) = delete;
  ResetGuard& operator=(const ResetGuard&) = delete;

 private:
  Statement& statement_;
};

// The SQL expression of a key over the records' data column. Index and
// queries use this same text, so that queries seek in the index.
std::string keyExpression(const KeySpec& key);

// A SQLite result code as a store status (busy: 85, full: 18, unique: 5,
// no database: 2, ...).
int statusOf(int sqliteResult);

// Applies the store's settings (rollback journal, synchronous FULL) to a
// schema of a connection ("main" or an attached name). Inside a transaction
// SQLite allows only the journal mode; `synchronous` false leaves out the
// rest, to be applied once the transaction is over. `spillPages` is
// StoreOptions::spillPages (SQLite reads 0 and 1 as its switch, not as a
// number of pages).
int configureSchema(Database& db, const std::string& schema, int spillPages,
                    bool synchronous = true);

// The format number new files get (gl_file.format): 2, whose key<k>
// indexes hold the whole record. Files of format 1 still open.
inline constexpr int currentFormat = 2;

// Reads the self-description of the data file attached as `schema`;
// returns a status (0, or 2 when it is not a data file of the store).
int readFileSpec(Database& db, const std::string& schema, FileSpec& fileSpec);

// The "file:" URI of a host path for ATTACH, opening read-write without
// creating.
std::string fileUri(const std::filesystem::path& path);

}  // namespace gl::platform::sqlite
