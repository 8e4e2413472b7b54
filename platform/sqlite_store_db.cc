/*
 * Puts SQLite behind the store's own terms: objects own connections and statements, a key's layout
 * becomes SQL, and result codes become statuses. Creating and replacing a file both take a turn on
 * the file first, then open and configure a connection, change the file in one write transaction,
 * and map the result code last. When SQLite reports that the old file is no database, it is
 * unlinked and the attempt runs once more. Reading back a file's self-description serves
 * replacing, which wants a source that has one, and checking, which compares it with the expected
 * layout.
 */
#include "platform/sqlite_store_db.h"

#include <unistd.h>

#include <system_error>
#include <vector>

#include "platform/sqlite_store_wait.h"

namespace gl::platform::sqlite {

Database::~Database() {
  // close_v2 accepts a connection that still has unfinalized statements and frees it once the last
  // of them is finalized, so a Statement may outlive its Database.
  if (db_) sqlite3_close_v2(db_);
}

Database& Database::operator=(Database&& other) noexcept {
  // Without this test a self-move would close the very handle it goes on to keep.
  if (this != &other) {
    if (db_) sqlite3_close_v2(db_);
    db_ = other.db_;
    other.db_ = nullptr;
  }
  return *this;
}

int Database::open(const std::string& path, int flags) {
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &db_, flags, nullptr);
  // Extended codes let statusOf tell a unique violation from a failed CHECK; the plain code is
  // SQLITE_CONSTRAINT for both.
  if (db_) sqlite3_extended_result_codes(db_, 1);
  // SQLite usually hands out a handle even when opening fails. It is closed here so that a failed
  // open leaves db_ null and the object tests false.
  if (rc != SQLITE_OK && db_) {
    sqlite3_close_v2(db_);
    db_ = nullptr;
  }
  return rc;
}

int Database::exec(const std::string& sql) {
  // Runs several statements separated by semicolons in order and stops at the first that fails;
  // writeSchema relies on this.
  return sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr);
}

Statement::~Statement() {
  if (stmt_) sqlite3_finalize(stmt_);
}

Statement& Statement::operator=(Statement&& other) noexcept {
  if (this != &other) {
    if (stmt_) sqlite3_finalize(stmt_);
    stmt_ = other.stmt_;
    other.stmt_ = nullptr;
  }
  return *this;
}

int Statement::prepare(sqlite3* db, const std::string& sql) {
  if (stmt_) sqlite3_finalize(stmt_);
  stmt_ = nullptr;
  return sqlite3_prepare_v3(db, sql.c_str(), static_cast<int>(sql.size()),
                            SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr);
}

void Statement::bindBlob(int index, std::string_view bytes) {
  // A zero-length BLOB must still be a BLOB (every BLOB sorts after TEXT).
  static const char empty = 0;
  // A default string_view has a null data pointer, which would bind NULL, and comparing with NULL
  // selects no row; hence the address of a static byte with length 0.
  sqlite3_bind_blob(stmt_, index, bytes.empty() ? &empty : bytes.data(),
                    static_cast<int>(bytes.size()), SQLITE_STATIC);
}

void Statement::bindInt(int index, std::int64_t value) {
  sqlite3_bind_int64(stmt_, index, value);
}

void Statement::reset() {
  if (stmt_) sqlite3_reset(stmt_);
}

std::string_view Statement::blobColumn(int column) const {
  // The pointer is fetched before the size, so that the size is that of the blob form. The view
  // points into SQLite's memory and ends with the next step, reset or finalize: callers copy what
  // they keep.
  const void* data = sqlite3_column_blob(stmt_, column);
  int size = sqlite3_column_bytes(stmt_, column);
  if (!data) return {};
  return {static_cast<const char*>(data), static_cast<std::size_t>(size)};
}

// Segment positions count from 1, as substr does, and on a BLOB substr counts bytes. One segment
// {1, 8} gives substr(data, 1, 8), already a BLOB; {1, 8} and {9, 2} give CAST(substr(data, 1, 8)
// || substr(data, 9, 2) AS BLOB).
std::string keyExpression(const KeySpec& key) {
  auto segment = [](const KeySegment& s) {
    return "substr(data, " + std::to_string(s.position) + ", " + std::to_string(s.length) + ")";
  };
  if (key.segments.size() == 1) return segment(key.segments.front());
  // || joins as text; CAST gives back the same bytes as a BLOB.
  std::string joined;
  for (const auto& s : key.segments) joined += (joined.empty() ? "" : " || ") + segment(s);
  return "CAST(" + joined + " AS BLOB)";
}

int statusOf(int rc) {
  // The low byte is the primary code, the rest the detail. SQLITE_CONSTRAINT_UNIQUE is 2067, and
  // 2067 & 0xff is 19, SQLITE_CONSTRAINT; the full rc then decides between status 5 and status 2.
  switch (rc & 0xff) {
    case SQLITE_OK:
    case SQLITE_ROW:
    case SQLITE_DONE:
      return storeStatus::ok;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return storeStatus::fileInUse;
    case SQLITE_FULL:
      return storeStatus::diskFull;
    case SQLITE_CONSTRAINT:
      return rc == SQLITE_CONSTRAINT_UNIQUE || rc == SQLITE_CONSTRAINT_PRIMARYKEY
                 ? storeStatus::duplicateKey
                 : storeStatus::ioError;
    case SQLITE_CANTOPEN:
      return storeStatus::fileNotFound;
    case SQLITE_READONLY:
      return storeStatus::readOnly;
    case SQLITE_CORRUPT:
      return storeStatus::damaged;
    default:
      return storeStatus::ioError;
  }
}

int configureSchema(Database& db, const std::string& schema, int spillPages, bool synchronous) {
  int rc = db.exec("PRAGMA " + schema + ".journal_mode = DELETE");
  // A transaction keeps its changes in memory until it commits instead of
  // writing them into the file early, which would lock other processes'
  // readers out of the file for the rest of the transaction; only one that
  // changes more than spillPages pages of a file (a bulk load) writes them
  // early, so that its memory stays bounded.
  if (rc == SQLITE_OK) {
    rc = db.exec("PRAGMA " + schema + ".cache_spill = " + std::to_string(spillPages));
  }
  if (rc == SQLITE_OK && synchronous) rc = db.exec("PRAGMA " + schema + ".synchronous = FULL");
  return rc;
}

int readFileSpec(Database& db, const std::string& schema, FileSpec& fileSpec) {
  // Filled locally and moved out only at the end, so the caller's fileSpec stays untouched on
  // failure.
  FileSpec result;
  Statement file;
  int rc =
      file.prepare(db.get(), "SELECT record_length, page_size, format FROM " + schema + ".gl_file");
  if (rc != SQLITE_OK) {
    // A missing gl_file table already fails in prepare and becomes 2, no data file of the store.
    // Busy and damaged keep their own statuses, since they say nothing about what the file is.
    const int status = statusOf(rc);
    return status == storeStatus::fileInUse || status == storeStatus::damaged
               ? status
               : storeStatus::ioError;
  }
  rc = file.step();
  if (rc != SQLITE_ROW) return rc == SQLITE_DONE ? storeStatus::ioError : statusOf(rc);
  result.recordLength = static_cast<int>(file.intColumn(0));
  result.pageSize = static_cast<int>(file.intColumn(1));
  // Format 1 (key<k> on the key alone, unique for unique keys) reads as
  // well, just without the record in the index; anything else is no file
  // of this store.
  auto format = file.intColumn(2);
  if (format != 1 && format != currentFormat) return storeStatus::ioError;
  // One step leaves the statement in the middle of its read; the reset ends it. The column values
  // were copied before, as they are not available afterwards.
  file.reset();

  Statement keys;
  rc = keys.prepare(db.get(), "SELECT key_number, position, length, duplicates, modifiable FROM " +
                                  schema + ".gl_keys ORDER BY key_number, segment");
  if (rc != SQLITE_OK) return storeStatus::ioError;
  while ((rc = keys.step()) == SQLITE_ROW) {
    auto number = keys.intColumn(0);
    // Rows come sorted by key and segment. With one key read, a row numbered 1 starts the next
    // key, a row numbered 0 adds a segment to the present one, and a row numbered 2 is refused.
    // The flags are taken from a key's first row.
    if (number == static_cast<std::int64_t>(result.keys.size())) {
      result.keys.push_back(KeySpec{{}, keys.intColumn(3) != 0, keys.intColumn(4) != 0});
    } else if (number + 1 != static_cast<std::int64_t>(result.keys.size())) {
      return storeStatus::ioError;  // key numbers must run 0, 1, 2, ...
    }
    result.keys.back().segments.push_back(
        {static_cast<int>(keys.intColumn(1)), static_cast<int>(keys.intColumn(2))});
  }
  if (rc != SQLITE_DONE) return statusOf(rc);
  // The stored numbers must pass the same checks as the definition of a new file; a description
  // that fails them counts as none.
  if (checkFileSpec(result) != storeStatus::ok) return storeStatus::ioError;
  fileSpec = std::move(result);
  return storeStatus::ok;
}

std::string fileUri(const std::filesystem::path& path) {
  static const char hex[] = "0123456789ABCDEF";
  std::string uri = "file:";
  // The unsigned type keeps bytes from 0x80 up positive for the table lookups below. A space
  // (0x20) becomes %20, and a question mark becomes %3F, which would otherwise start the URI's
  // parameters. "/data/my file" gives "file:/data/my%20file?mode=rw".
  for (unsigned char c : std::filesystem::absolute(path).string()) {
    bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                 c == '/' || c == '-' || c == '_' || c == '.' || c == '~';
    if (plain) {
      uri += static_cast<char>(c);
    } else {
      uri += '%';
      uri += hex[c >> 4];
      uri += hex[c & 15];
    }
  }
  return uri + "?mode=rw";
}

namespace {

// Drops every table and view of the main schema (indexes go with tables).
int dropEverything(Database& db) {
  // Names are collected first, because SQLite refuses to drop a table while a SELECT is still
  // running on the connection. They are copied to strings, since the column views end at the next
  // step.
  std::vector<std::pair<std::string, std::string>> objects;
  Statement list;
  int rc = list.prepare(db.get(),
                        "SELECT type, name FROM sqlite_schema WHERE type IN ('table', 'view') "
                        "AND name NOT LIKE 'sqlite_%'");
  if (rc != SQLITE_OK) return rc;
  while ((rc = list.step()) == SQLITE_ROW) {
    auto type = list.blobColumn(0);
    auto name = list.blobColumn(1);
    objects.emplace_back(std::string(type), std::string(name));
  }
  list.reset();
  if (rc != SQLITE_DONE) return rc;
  for (const auto& [type, name] : objects) {
    std::string quoted = "\"";
    // A double quote inside a quoted SQL name is written twice: a"b becomes "a""b".
    for (char c : name) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    quoted += "\"";
    rc = db.exec("DROP " + std::string(type == "view" ? "VIEW " : "TABLE ") + quoted);
    if (rc != SQLITE_OK) return rc;
  }
  return SQLITE_OK;
}

int writeSchema(Database& db, const FileSpec& fileSpec) {
  // The CHECK makes the database itself refuse a record of another type or length. The caller has
  // the transaction open, so a failure halfway through the script can be rolled back whole.
  std::string sql =
      "CREATE TABLE gl_file(record_length INTEGER NOT NULL, page_size INTEGER NOT NULL, "
      "format INTEGER NOT NULL);"
      "CREATE TABLE gl_keys(key_number INTEGER NOT NULL, segment INTEGER NOT NULL, "
      "position INTEGER NOT NULL, length INTEGER NOT NULL, duplicates INTEGER NOT NULL, "
      "modifiable INTEGER NOT NULL, PRIMARY KEY(key_number, segment));"
      "CREATE TABLE records(id INTEGER PRIMARY KEY, data BLOB NOT NULL CHECK("
      "typeof(data) = 'blob' AND length(data) = " +
      std::to_string(fileSpec.recordLength) + "));";
  sql += "INSERT INTO gl_file VALUES(" + std::to_string(fileSpec.recordLength) + ", " +
         std::to_string(fileSpec.pageSize) + ", " + std::to_string(currentFormat) + ");";
  // For the example FileSpec in the header, gl_keys gets the rows (0, 0, 1, 8, 0, 0) and (1, 0, 9,
  // 10, 1, 1), and the indexes are key0, unique0 and key1.
  for (std::size_t k = 0; k < fileSpec.keys.size(); ++k) {
    const auto& key = fileSpec.keys[k];
    for (std::size_t s = 0; s < key.segments.size(); ++s) {
      sql += "INSERT INTO gl_keys VALUES(" + std::to_string(k) + ", " + std::to_string(s) + ", " +
             std::to_string(key.segments[s].position) + ", " +
             std::to_string(key.segments[s].length) + ", " + (key.duplicates ? "1" : "0") + ", " +
             (key.modifiable ? "1" : "0") + ");";
    }
    // key<k> holds the whole record after the key and id, so that the gets
    // and ordered scans read the index alone, never the table; unique<k>
    // keeps a unique key unique.
    const std::string number = std::to_string(k);
    sql += "CREATE INDEX key" + number + " ON records(" + keyExpression(key) + ", id, data);";
    // key<k> could not enforce this itself: it contains the id, so two records with equal keys
    // still make different entries.
    if (!key.duplicates) {
      sql += "CREATE UNIQUE INDEX unique" + number + " ON records(" + keyExpression(key) + ");";
    }
  }
  return db.exec(sql);
}

// The same bounded wait, in turn, as the store's own calls, for one file
// written outside the store's connection.
struct FileTurn {
  FileTurn(const std::filesystem::path& path, const StoreOptions& options) {
    if (!options.anchor.empty()) turns.start(options.anchor);
    std::error_code ec;
    // The wait keeps pointers to the member turns and to the caller's options. A copy would point
    // into the original, hence no copying, and the options must outlive this object.
    wait.turns = &turns;
    wait.timeout = options.busyTimeout;
    wait.writerWait = options.writerWait;
    wait.onWait = &options.onWait;
    // The weak form also resolves a path whose last part does not exist yet, so a file about to be
    // created gets its byte from the resolved path too.
    const auto canonical = std::filesystem::weakly_canonical(path, ec);
    wait.files = {store::Turns::byteOf(canonical)};
    wait.paths = {canonical};
  }
  ~FileTurn() { wait.finish(); }
  FileTurn(const FileTurn&) = delete;
  FileTurn& operator=(const FileTurn&) = delete;
  bool pass() { return turns.pass(wait.files, wait); }

  store::Turns turns;
  store::BusyWait wait;
};

// One attempt; SQLITE_NOTADB when the existing file is no database.
int tryCreate(const std::filesystem::path& path, const FileSpec& fileSpec,
              const StoreOptions& options) {
  // Declared before the connection, so it is destroyed after it: the busy handler points into
  // turn.wait until the connection has closed.
  FileTurn turn(path, options);
  if (!turn.pass()) return SQLITE_BUSY;
  Database db;
  int rc = db.open(path.string(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
  if (rc != SQLITE_OK) return rc;
  sqlite3_busy_handler(db.get(), &store::BusyWait::onBusy, &turn.wait);
  rc = configureSchema(db, "main", options.spillPages);
  // Takes the write lock at the start, where the busy handler can wait for it, instead of in the
  // middle of the work. The settings come before it because synchronous cannot be changed inside a
  // transaction.
  if (rc == SQLITE_OK) rc = db.exec("BEGIN IMMEDIATE");
  if (rc != SQLITE_OK) return rc;
  rc = dropEverything(db);
  if (rc == SQLITE_OK) rc = writeSchema(db, fileSpec);
  if (rc == SQLITE_OK) rc = db.exec("COMMIT");
  // After some errors, such as a full disk, SQLite may already have rolled back and autocommit is
  // on again. rc keeps the first error; the result of the ROLLBACK is not looked at.
  if (rc != SQLITE_OK && !sqlite3_get_autocommit(db.get())) db.exec("ROLLBACK");
  return rc;
}

// One attempt at copying `source` over `target` with SQLite's backup:
// every page in one write transaction of the target, so that readers and a
// kill see the old file or the new one, never a mix.
int tryReplace(const std::filesystem::path& target, const std::filesystem::path& source,
               const StoreOptions& options) {
  FileTurn turn(target, options);
  if (!turn.pass()) return SQLITE_BUSY;
  Database from;
  int rc = from.open(source.string(), SQLITE_OPEN_READONLY);
  if (rc != SQLITE_OK) return rc;
  Database to;
  rc = to.open(target.string(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
  if (rc != SQLITE_OK) return rc;
  sqlite3_busy_handler(to.get(), &store::BusyWait::onBusy, &turn.wait);
  rc = configureSchema(to, "main", options.spillPages);
  if (rc != SQLITE_OK) return rc;
  sqlite3_backup* backup = sqlite3_backup_init(to.get(), "main", from.get(), "main");
  // A failed init leaves its error in the target connection, not in the source.
  if (!backup) return sqlite3_errcode(to.get());
  // -1 copies all pages in a single step, which answers SQLITE_DONE when the copy is complete.
  rc = sqlite3_backup_step(backup, -1);
  // Finish must follow whatever the step returned, as it frees the backup and gives up an
  // incomplete copy. A step error takes precedence; after SQLITE_DONE the result of finish counts,
  // so success comes out as SQLITE_OK.
  const int finished = sqlite3_backup_finish(backup);
  if (rc == SQLITE_DONE) rc = finished;
  return rc;
}

}  // namespace

}  // namespace gl::platform::sqlite

namespace gl::platform {

int createDataFile(const std::filesystem::path& path, const FileSpec& fileSpec,
                   const StoreOptions& options) {
  int status = checkFileSpec(fileSpec);
  if (status != storeStatus::ok) return status;
  std::error_code ec;
  // A bare file name has an empty parent path, which is_directory would reject; it stands for the
  // current directory.
  auto parent = path.parent_path().empty() ? std::filesystem::path(".") : path.parent_path();
  if (!std::filesystem::is_directory(parent, ec)) return storeStatus::fileNotFound;
  int rc = sqlite::tryCreate(path, fileSpec, options);
  // SQLite reads a file's header only when first needed, so a foreign file can pass open and fail
  // later in the attempt. That connection is closed by the time the file is unlinked.
  if ((rc & 0xff) == SQLITE_NOTADB) {
    // Not a database of ours or anyone's: replace the file outright.
    if (::unlink(path.c_str()) != 0) return storeStatus::ioError;
    rc = sqlite::tryCreate(path, fileSpec, options);
  }
  // The new file holds no records yet, so status 5 would mislead the caller about a duplicate key;
  // it is reported as 2.
  return sqlite::statusOf(rc) == storeStatus::duplicateKey ? storeStatus::ioError
                                                           : sqlite::statusOf(rc);
}

int replaceDataFile(const std::filesystem::path& target, const std::filesystem::path& source,
                    const StoreOptions& options) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(source, ec)) return storeStatus::fileNotFound;
  auto parent = target.parent_path().empty() ? std::filesystem::path(".") : target.parent_path();
  if (!std::filesystem::is_directory(parent, ec)) return storeStatus::fileNotFound;
  {
    // Only a data file of the store replaces another.
    sqlite::Database from;
    // This connection lives only in the inner block, so it is closed before tryReplace opens the
    // source again.
    if (from.open(source.string(), SQLITE_OPEN_READONLY) != SQLITE_OK) return storeStatus::ioError;
    FileSpec definition;
    const int status = sqlite::readFileSpec(from, "main", definition);
    if (status != storeStatus::ok) return status;
  }
  int rc = sqlite::tryReplace(target, source, options);
  if ((rc & 0xff) == SQLITE_NOTADB) {
    // The file replaced is no database at all: it goes outright.
    if (::unlink(target.c_str()) != 0) return storeStatus::ioError;
    rc = sqlite::tryReplace(target, source, options);
  }
  if (rc != SQLITE_OK) return sqlite::statusOf(rc);
  // The source goes only after the target has committed. If unlinking fails the status is 2,
  // although the target already has the new contents.
  return ::unlink(source.c_str()) == 0 ? storeStatus::ok : storeStatus::ioError;
}

}  // namespace gl::platform

namespace gl::platform {

namespace {

// Order counts, for keys and for segments within a key, since key numbers are positions in the
// list. Record length and page size are not compared here.
bool sameKeys(const FileSpec& a, const FileSpec& b) {
  if (a.keys.size() != b.keys.size()) return false;
  for (std::size_t k = 0; k < a.keys.size(); ++k) {
    const auto &x = a.keys[k], &y = b.keys[k];
    if (x.duplicates != y.duplicates || x.modifiable != y.modifiable ||
        x.segments.size() != y.segments.size())
      return false;
    for (std::size_t i = 0; i < x.segments.size(); ++i) {
      if (x.segments[i].position != y.segments[i].position ||
          x.segments[i].length != y.segments[i].length)
        return false;
    }
  }
  return true;
}

}  // namespace

std::vector<std::string> checkDataFile(const std::filesystem::path& path, const FileSpec& expected,
                                       const StoreOptions& options) {
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return {"missing"};
  if (!std::filesystem::is_regular_file(path, ec)) return {"not a file"};
  sqlite::Database db;
  // Opened for writing although the check only reads, because rolling back a transaction left by a
  // killed process needs write access.
  if (db.open(path.string(), SQLITE_OPEN_READWRITE) != SQLITE_OK) return {"cannot be opened"};
  sqlite3_busy_timeout(db.get(), static_cast<int>(options.busyTimeout.count()));
  std::vector<std::string> findings;
  sqlite::Statement integrity;
  int rc = integrity.prepare(db.get(), "PRAGMA integrity_check(10)");
  if (rc == SQLITE_OK) {
    while ((rc = integrity.step()) == SQLITE_ROW) {
      const auto text = integrity.blobColumn(0);
      if (text != "ok") findings.push_back("damaged: " + std::string(text));
    }
  }
  integrity.reset();
  // rc is the prepare error or the result of the last step, so anything but SQLITE_DONE means the
  // check did not run to its end. A busy file gives just the one line, without findings gathered
  // so far.
  if (rc != SQLITE_DONE) {
    const int status = sqlite::statusOf(rc);
    if (status == storeStatus::fileInUse) return {"in use by another program: not checked"};
    findings.push_back(std::string(rc == SQLITE_NOTADB ? "not a database" : "damaged") + ": " +
                       sqlite3_errstr(rc));
    return findings;
  }
  // A sound file answers with the single row "ok", which adds nothing. With damage found, the
  // description is not read, as it comes from the same file.
  if (!findings.empty()) return findings;
  FileSpec definition;
  if (sqlite::readFileSpec(db, "main", definition) != storeStatus::ok) {
    return {"not a data file of this store (no self-description)"};
  }
  if (definition.recordLength != expected.recordLength) {
    findings.push_back("record length " + std::to_string(definition.recordLength) + ", not " +
                       std::to_string(expected.recordLength));
  }
  if (!sameKeys(definition, expected)) findings.push_back("its keys are not those of its layout");
  return findings;
}

}  // namespace gl::platform
