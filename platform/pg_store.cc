// The record manager on PostgreSQL. One connection per record manager; a
// data file is the table gl_records_<id>, its id, name and file
// definition in the catalogue gl_files. Every key has an index on (key,
// id): the key is an expression over the record (bytea), so keys compare as
// bytes, and duplicates come back in the order they were first inserted.
// A unique key has a unique index on the key alone as well.
//
// Outside a transaction every operation is one statement, committed when
// it returns. Inside one (19 to 20) the statements run in one server
// transaction at READ COMMITTED: update and delete apply only to the record
// as this block read it (80 otherwise), which is what keeps two users from
// overwriting each other; a unique key is refused by its index. A record
// another transaction holds is waited for up to StoreOptions::busyTimeout,
// then answers 84.
#include "platform/pg_store.h"

#include <array>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <system_error>
#include <typeinfo>
#include <vector>

#include "platform/modules.h"
#include "platform/pg_db.h"
#include "platform/pg_locks.h"
#include "platform/store_common.h"

namespace gl::platform::pgstore {

namespace {

using pg::Params;
using pg::Result;

// Serialises changes of the catalogue (create, replace) between processes.
const std::int64_t catalogueLock = pg::lockKey("gl record store catalogue");

const char* const catalogueSql =
    "CREATE TABLE IF NOT EXISTS gl_files("
    "id bigint GENERATED ALWAYS AS IDENTITY PRIMARY KEY, "
    "name text COLLATE \"C\" NOT NULL UNIQUE, "
    "definition bytea NOT NULL)";

// The queries of one key; next and previous go on from (key, id).
enum Query { equal, greaterOrEqual, first, last, after, before, queryCount };
// Statements of a file beside its queries.
enum Write { insertRecord, updateRecord, eraseRecord, writeCount };

std::string keyExpression(const KeySpec& key) {
  std::string joined;
  for (const auto& s : key.segments) {
    joined += joined.empty() ? "(" : " || ";
    joined += "substring(data from " + std::to_string(s.position) + " for " +
              std::to_string(s.length) + ")";
  }
  return joined + ")";
}

std::string tableOf(std::int64_t id) {
  return "gl_records_" + std::to_string(id);
}

std::string querySql(const std::string& table, const KeySpec& key, Query query) {
  const std::string k = keyExpression(key);
  const std::string select = "SELECT id, data FROM " + table + " ";
  // Get greater or equal, first and last read the first batch of a scan
  // with their record (see Engine::getOne).
  const std::string firstBatch = " LIMIT " + std::to_string(store::firstChunk + 1);
  switch (query) {
    case equal:
      return select + "WHERE " + k + " = $1 ORDER BY " + k + ", id LIMIT 1";
    case greaterOrEqual:
      return select + "WHERE " + k + " >= $1 ORDER BY " + k + ", id" + firstBatch;
    case first:
      return select + "ORDER BY " + k + ", id" + firstBatch;
    case last:
      return select + "ORDER BY " + k + " DESC, id DESC" + firstBatch;
    case after:
      return select + "WHERE (" + k + ", id) > ($1, $2) ORDER BY " + k + ", id LIMIT $3";
    case before:
      return select + "WHERE (" + k + ", id) < ($1, $2) ORDER BY " + k + " DESC, id DESC LIMIT $3";
    case queryCount:
      break;
  }
  return {};
}

std::string writeSql(const std::string& table, Write write) {
  switch (write) {
    case insertRecord:
      return "INSERT INTO " + table + "(data) VALUES($1) ON CONFLICT DO NOTHING RETURNING id";
    case updateRecord:
      return "UPDATE " + table + " SET data = $1 WHERE id = $2 AND data = $3";
    case eraseRecord:
      return "DELETE FROM " + table + " WHERE id = $1 AND data = $2";
    case writeCount:
      break;
  }
  return {};
}

// The longest record a key's index holds beside its key: an index entry
// must stay within a third of a page (about 2,700 bytes).
constexpr int longestIndexedRecord = 2000;

// The table and indexes of a data file. A key's index holds the records
// too (as the SQLite engine's do), so a scan along the key reads the index
// alone (an index-only scan once autovacuum has marked the table's pages
// visible) instead of a table page a record.
std::string definitionSql(std::int64_t id, const FileSpec& fileSpec) {
  const std::string table = tableOf(id);
  std::string sql = "CREATE TABLE " + table +
                    "(id bigint GENERATED ALWAYS AS IDENTITY PRIMARY KEY, "
                    "data bytea NOT NULL CHECK (length(data) = " +
                    std::to_string(fileSpec.recordLength) + "))";
  const std::string records =
      fileSpec.recordLength <= longestIndexedRecord ? " INCLUDE (data)" : "";
  for (std::size_t k = 0; k < fileSpec.keys.size(); ++k) {
    const auto& key = fileSpec.keys[k];
    const std::string name = table + "_k" + std::to_string(k);
    sql += "; CREATE INDEX " + name + " ON " + table + "(" + keyExpression(key) + ", id)" + records;
    if (!key.duplicates) {
      sql += "; CREATE UNIQUE INDEX " + name + "u ON " + table + "(" + keyExpression(key) + ")";
    }
  }
  return sql;
}

// One data file as this process knows it.
struct File {
  std::string name;
  std::int64_t id = 0;
  std::string table;
  FileSpec fileSpec;
  int handles = 0;
  std::uint64_t generation = 0;  // counts this process's writes to the file
  std::string prefix;            // of its prepared statements' names
  std::vector<bool> prepared;    // by statement number (statementOf)

  int statementOf(int keyNumber, Query q) const { return keyNumber * queryCount + q; }
  int statementOf(Write w) const { return static_cast<int>(fileSpec.keys.size()) * queryCount + w; }
};

class Engine;

// The position block of one open: as the SQLite store's, with the records
// read ahead copied out of the server's answer.
class OpenFile : public PositionBlock {
 public:
  OpenFile(std::shared_ptr<Engine> engine, File& file) : engine(std::move(engine)), file(file) {}
  ~OpenFile() override;

  std::shared_ptr<Engine> engine;
  File& file;

  bool positioned = false;
  bool current = false;
  int keyNumber = 0;
  std::string keyValue;
  std::int64_t id = 0;
  std::string image;

  int direction = 0;
  std::vector<std::int64_t> aheadIds;
  std::string aheadData;
  std::size_t nextAhead = 0;
  std::string aheadFrom;  // the key value of the record they follow
  bool atEnd = false;
  std::size_t chunk = store::firstChunk;
  std::uint64_t generation = 0;
  std::int64_t fetched = 0;
};

class Engine : public std::enable_shared_from_this<Engine> {
 public:
  Engine(Drives& drives, std::string connection, StoreOptions options)
      : drives_(drives), connection_(std::move(connection)), options_(std::move(options)) {}

  bool start();
  int call(int operation, std::unique_ptr<PositionBlock>& block, std::string& data,
           std::string& key, int keyNumber);
  void release(File& file);

  // The record operations (recordOperation in store_common.h).
  int insert(OpenFile& f, std::string& data, std::string& key, int keyNumber);
  int update(OpenFile& f, std::string& data, std::string& key);
  int erase(OpenFile& f);
  int getOne(OpenFile& f, Query q, std::string& data, std::string& key, int keyNumber);
  int step(OpenFile& f, int direction, std::string& data, std::string& key);

 private:
  std::optional<std::string> nameOf(std::string_view dosName) const;
  int open(std::unique_ptr<PositionBlock>& block, std::string_view dosName);
  int create(std::string_view dosName, std::string_view specBytes);
  int replace(std::string_view key);
  int deleteFile(std::string_view dosName);
  int begin();
  int end();
  int abort();

  int readAhead(OpenFile& f);
  // A get greater or equal answered from the records read ahead of a scan
  // along the same key, when the key sought lies within them; nothing when
  // the server must be asked.
  std::optional<int> greaterOrEqualAhead(OpenFile& f, std::string& data, std::string& key,
                                         int keyNumber);

  // The prepared statement of a file (prepared on first use); its name, or
  // nothing with `status` set.
  std::optional<std::string> statement(File& file, int number, const std::string& sql, int& status);
  // A failed result as a status; inside a transaction the server has
  // rolled it back, so every later operation answers 2 until end or abort.
  int failed(const PGresult* r, bool recordLevel);
  // Runs a change of the catalogue in a transaction of its own connection
  // (a second one while this process has a transaction open).
  int changeCatalogue(const std::function<int(PGconn*)>& change);
  bool reconnect();
  void place(OpenFile& f, int keyNumber, std::int64_t id, std::string_view record);
  void detach(File& file);
  void detachIdle();

  Drives& drives_;
  std::string connection_;
  StoreOptions options_;
  std::filesystem::path root_;
  pg::Connection db_;
  std::map<std::string, std::unique_ptr<File>> files_;
  long nextFile_ = 1;
  bool inTransaction_ = false;
  bool transactionLost_ = false;
};

OpenFile::~OpenFile() {
  engine->release(file);
}

bool Engine::start() {
  root_ = options_.anchor;
  if (root_.empty()) {
    auto root = drives_.resolve(std::string(1, drives_.defaultDrive()) + ":\\");
    if (!root) return false;
    root_ = *root;
  }
  std::error_code ec;
  root_ = std::filesystem::weakly_canonical(root_, ec);
  if (ec) return false;
  db_ = pg::connect(connection_, options_.busyTimeout.count());
  if (PQstatus(db_.get()) != CONNECTION_OK) return false;
  // The catalogue, made by the first process on a new database.
  return changeCatalogue([](PGconn*) { return storeStatus::ok; }) == storeStatus::ok;
}

bool Engine::reconnect() {
  if (PQstatus(db_.get()) == CONNECTION_OK) return true;
  if (inTransaction_) return false;
  db_ = pg::connect(connection_, options_.busyTimeout.count());
  if (PQstatus(db_.get()) != CONNECTION_OK) return false;
  // A new session knows none of the statements prepared before.
  for (auto& [name, file] : files_) file->prepared.assign(file->prepared.size(), false);
  return true;
}

int Engine::call(int operation, std::unique_ptr<PositionBlock>& block, std::string& data,
                 std::string& key, int keyNumber) {
  using namespace store;
  if (!reconnect()) {
    transactionLost_ = inTransaction_;
    if (operation != opcode::abort && operation != opcode::end && operation != opcode::close)
      return storeStatus::ioError;
  }
  switch (operation) {
    case opcode::open:
      return open(block, untilZero(key));
    case opcode::create:
      return create(untilZero(key), data);
    case opcode::replace:
      return replace(key);
    case opcode::deleteFile:
      return deleteFile(untilZero(key));
    case opcode::setDirectory: {
      const auto path = untilZero(key);
      if (!drives_.resolve(path)) return storeStatus::invalidFileName;
      return drives_.setCurrentDirectory(path) ? storeStatus::ok : storeStatus::invalidFileName;
    }
    case opcode::getDirectory: {
      auto directory = drives_.currentDirectory(keyNumber);
      if (!directory) return storeStatus::invalidFileName;
      deliverKey(*directory + '\0', key);
      return storeStatus::ok;
    }
    case opcode::begin:
      return begin();
    case opcode::end:
      return end();
    case opcode::abort:
      return abort();
    default:
      break;
  }
  const auto* opened = block.get();
  if (!opened || typeid(*opened) != typeid(OpenFile)) return storeStatus::notOpen;
  auto* f = static_cast<OpenFile*>(block.get());
  if (f->engine.get() != this) return storeStatus::notOpen;
  if (transactionLost_ && operation != opcode::close) return storeStatus::ioError;
  return recordOperation(*this, operation, block, *f, data, key, keyNumber,
                         std::array<Query, 4>{equal, greaterOrEqual, first, last});
}

// The name of a file on the server: its host path below the data home's
// root, "/" between the parts.
std::optional<std::string> Engine::nameOf(std::string_view dosName) const {
  if (dosName.empty()) return std::nullopt;
  auto path = drives_.resolve(dosName);
  if (!path) return std::nullopt;
  std::error_code ec;
  auto canonical = std::filesystem::weakly_canonical(*path, ec);
  if (ec) return std::nullopt;
  return canonical.lexically_relative(root_).generic_string();
}

int Engine::failed(const PGresult* r, bool recordLevel) {
  if (inTransaction_) transactionLost_ = true;
  return pg::statusOf(r, recordLevel);
}

int Engine::open(std::unique_ptr<PositionBlock>& block, std::string_view dosName) {
  const auto name = nameOf(dosName);
  if (!name) return storeStatus::invalidFileName;
  if (transactionLost_) return storeStatus::ioError;
  block.reset();  // a slot opened again lets go of its earlier file first
  auto it = files_.find(*name);
  if (it == files_.end()) {
    const Result r = pg::execParams(
        db_.get(), "SELECT id, definition FROM gl_files WHERE name = $1", Params().bytes(*name));
    if (!pg::succeeded(r.get())) return failed(r.get(), false);
    if (PQntuples(r.get()) == 0) return storeStatus::fileNotFound;
    auto file = std::make_unique<File>();
    if (decodeFileSpec(pg::bytesAt(r.get(), 0, 1), file->fileSpec) != storeStatus::ok) {
      return storeStatus::ioError;
    }
    file->name = *name;
    file->id = pg::int8At(r.get(), 0, 0);
    file->table = tableOf(file->id);
    file->prefix = "f" + std::to_string(nextFile_++) + "_";
    file->prepared.assign(file->fileSpec.keys.size() * queryCount + writeCount, false);
    it = files_.emplace(*name, std::move(file)).first;
  }
  it->second->handles++;
  block = std::make_unique<OpenFile>(shared_from_this(), *it->second);
  return storeStatus::ok;
}

void Engine::release(File& file) {
  if (--file.handles == 0 && !inTransaction_) detach(file);
}

void Engine::detach(File& file) {
  std::string sql;
  for (std::size_t i = 0; i < file.prepared.size(); ++i) {
    if (file.prepared[i]) sql += "DEALLOCATE " + file.prefix + std::to_string(i) + ";";
  }
  if (!sql.empty() && PQstatus(db_.get()) == CONNECTION_OK) pg::exec(db_.get(), sql);
  files_.erase(file.name);
}

void Engine::detachIdle() {
  for (auto it = files_.begin(); it != files_.end();) {
    auto& file = *it->second;
    ++it;
    if (file.handles == 0) detach(file);
  }
}

std::optional<std::string> Engine::statement(File& file, int number, const std::string& sql,
                                             int& status) {
  std::string name = file.prefix + std::to_string(number);
  if (!file.prepared[static_cast<std::size_t>(number)]) {
    const std::array<Oid, 3> types{pg::byteaType, pg::int8Type, pg::int8Type};
    const Result r(PQprepare(db_.get(), name.c_str(), sql.c_str(), 0, types.data()));
    if (!pg::succeeded(r.get())) {
      status = failed(r.get(), false);
      return std::nullopt;
    }
    file.prepared[static_cast<std::size_t>(number)] = true;
  }
  return name;
}

int Engine::changeCatalogue(const std::function<int(PGconn*)>& change) {
  pg::Connection own;
  PGconn* c = db_.get();
  if (inTransaction_) {
    own = pg::connect(connection_, options_.busyTimeout.count());
    if (PQstatus(own.get()) != CONNECTION_OK) return storeStatus::ioError;
    c = own.get();
  }
  Result r = pg::exec(c, "BEGIN; SELECT pg_advisory_xact_lock(" + std::to_string(catalogueLock) +
                             "); " + catalogueSql);
  int status = pg::succeeded(r.get()) ? change(c) : pg::statusOf(r.get(), false);
  if (status != storeStatus::ok) {
    pg::exec(c, "ROLLBACK");
    return status;
  }
  r = pg::exec(c, "COMMIT");
  if (!pg::succeeded(r.get())) return pg::statusOf(r.get(), false);
  return std::string_view(PQcmdStatus(r.get())) == "COMMIT" ? storeStatus::ok
                                                            : storeStatus::ioError;
}

int Engine::create(std::string_view dosName, std::string_view specBytes) {
  const auto name = nameOf(dosName);
  if (!name) return storeStatus::invalidFileName;
  FileSpec fileSpec;
  if (int status = decodeFileSpec(specBytes, fileSpec); status != storeStatus::ok) return status;
  std::error_code ec;
  if (!std::filesystem::is_directory(drives_.resolve(dosName)->parent_path(), ec)) {
    return storeStatus::fileNotFound;
  }
  if (files_.count(*name)) return storeStatus::fileInUse;
  const std::string definition = encodeFileSpec(fileSpec);
  // An existing file keeps its table's name (processes that have it open
  // go on with the new one), emptied and redefined in one transaction.
  return changeCatalogue([&](PGconn* c) {
    Result r = pg::execParams(c, "SELECT id FROM gl_files WHERE name = $1 FOR UPDATE",
                              Params().bytes(*name));
    if (!pg::succeeded(r.get())) return pg::statusOf(r.get(), false);
    std::int64_t id = 0;
    if (PQntuples(r.get()) == 1) {
      id = pg::int8At(r.get(), 0, 0);
      r = pg::exec(
          c, "LOCK TABLE " + tableOf(id) + " IN ACCESS EXCLUSIVE MODE; DROP TABLE " + tableOf(id));
      if (!pg::succeeded(r.get())) return pg::statusOf(r.get(), false);
      r = pg::execParams(c, "UPDATE gl_files SET definition = $1 WHERE name = $2",
                         Params().bytes(definition).bytes(*name));
    } else {
      r = pg::execParams(c, "INSERT INTO gl_files(name, definition) VALUES($1, $2) RETURNING id",
                         Params().bytes(*name).bytes(definition));
      if (pg::succeeded(r.get())) id = pg::int8At(r.get(), 0, 0);
    }
    if (!pg::succeeded(r.get())) return pg::statusOf(r.get(), false);
    r = pg::exec(c, definitionSql(id, fileSpec));
    return pg::succeeded(r.get()) ? storeStatus::ok : pg::statusOf(r.get(), false);
  });
}

int Engine::replace(std::string_view key) {
  const auto names = store::replaceNames(key);
  const auto target = nameOf(names.target);
  const auto source = nameOf(names.source);
  if (!target || !source) return storeStatus::invalidFileName;
  if (files_.count(*target) || files_.count(*source)) return storeStatus::fileInUse;
  std::error_code ec;
  if (!std::filesystem::is_directory(drives_.resolve(names.target)->parent_path(), ec)) {
    return storeStatus::fileNotFound;
  }
  // The target keeps its table's name: the source's table takes it, the
  // target's records go, and the source's name with them; one transaction.
  return changeCatalogue([&](PGconn* c) {
    Result r = pg::execParams(c, "SELECT id, definition FROM gl_files WHERE name = $1 FOR UPDATE",
                              Params().bytes(*source));
    if (!pg::succeeded(r.get())) return pg::statusOf(r.get(), false);
    if (PQntuples(r.get()) == 0) return storeStatus::fileNotFound;
    const std::int64_t sourceId = pg::int8At(r.get(), 0, 0);
    const std::string definition(pg::bytesAt(r.get(), 0, 1));
    r = pg::execParams(c, "SELECT id FROM gl_files WHERE name = $1 FOR UPDATE",
                       Params().bytes(*target));
    if (!pg::succeeded(r.get())) return pg::statusOf(r.get(), false);
    std::string sql = "LOCK TABLE " + tableOf(sourceId) + " IN ACCESS EXCLUSIVE MODE";
    if (PQntuples(r.get()) == 1) {
      const std::int64_t targetId = pg::int8At(r.get(), 0, 0);
      sql += "; LOCK TABLE " + tableOf(targetId) + " IN ACCESS EXCLUSIVE MODE; DROP TABLE " +
             tableOf(targetId) + "; ALTER TABLE " + tableOf(sourceId) + " RENAME TO " +
             tableOf(targetId) + "; DELETE FROM gl_files WHERE id = " + std::to_string(sourceId);
      r = pg::exec(c, sql);
      if (!pg::succeeded(r.get())) return pg::statusOf(r.get(), false);
      r = pg::execParams(c, "UPDATE gl_files SET definition = $1 WHERE name = $2",
                         Params().bytes(definition).bytes(*target));
    } else {
      r = pg::exec(c, sql);
      if (!pg::succeeded(r.get())) return pg::statusOf(r.get(), false);
      r = pg::execParams(c, "UPDATE gl_files SET name = $1 WHERE name = $2",
                         Params().bytes(*target).bytes(*source));
    }
    return pg::succeeded(r.get()) ? storeStatus::ok : pg::statusOf(r.get(), false);
  });
}

int Engine::deleteFile(std::string_view dosName) {
  const auto name = nameOf(dosName);
  if (!name) return storeStatus::invalidFileName;
  if (files_.count(*name)) return storeStatus::fileInUse;
  return changeCatalogue([&](PGconn* c) {
    Result r = pg::execParams(c, "SELECT id FROM gl_files WHERE name = $1 FOR UPDATE",
                              Params().bytes(*name));
    if (!pg::succeeded(r.get())) return pg::statusOf(r.get(), false);
    if (PQntuples(r.get()) == 0) return storeStatus::fileNotFound;
    const std::string table = tableOf(pg::int8At(r.get(), 0, 0));
    r = pg::exec(c, "LOCK TABLE " + table + " IN ACCESS EXCLUSIVE MODE; DROP TABLE " + table);
    if (!pg::succeeded(r.get())) return pg::statusOf(r.get(), false);
    r = pg::execParams(c, "DELETE FROM gl_files WHERE name = $1", Params().bytes(*name));
    return pg::succeeded(r.get()) ? storeStatus::ok : pg::statusOf(r.get(), false);
  });
}

int Engine::begin() {
  if (inTransaction_) return storeStatus::transactionActive;
  const Result r = pg::exec(db_.get(), "BEGIN ISOLATION LEVEL READ COMMITTED");
  if (!pg::succeeded(r.get())) return pg::statusOf(r.get(), false);
  inTransaction_ = true;
  transactionLost_ = false;
  return storeStatus::ok;
}

int Engine::end() {
  if (!inTransaction_) return storeStatus::noTransaction;
  int status = storeStatus::ioError;
  const Result r = pg::exec(db_.get(), "COMMIT");
  if (pg::succeeded(r.get())) {
    // A transaction the server had already rolled back ends in ROLLBACK.
    status =
        std::string_view(PQcmdStatus(r.get())) == "COMMIT" ? storeStatus::ok : storeStatus::ioError;
  } else if (PQstatus(db_.get()) != CONNECTION_OK) {
    // The connection went during the commit: the server may have
    // committed it or not.
    status = transactionLost_ ? storeStatus::ioError : storeStatus::commitUnknown;
  } else {
    status = pg::statusOf(r.get(), false);
  }
  inTransaction_ = false;
  transactionLost_ = false;
  if (status != storeStatus::ok) {
    for (auto& [name, file] : files_) file->generation++;
  }
  detachIdle();
  return status;
}

int Engine::abort() {
  if (!inTransaction_) return storeStatus::noTransaction;
  if (PQstatus(db_.get()) == CONNECTION_OK) pg::exec(db_.get(), "ROLLBACK");
  inTransaction_ = false;
  transactionLost_ = false;
  for (auto& [name, file] : files_) file->generation++;
  detachIdle();
  return storeStatus::ok;
}

void Engine::place(OpenFile& f, int keyNumber, std::int64_t id, std::string_view record) {
  f.positioned = true;
  f.current = true;
  f.keyNumber = keyNumber;
  f.id = id;
  f.image.assign(record);
  f.keyValue = f.file.fileSpec.keys[static_cast<std::size_t>(keyNumber)].valueOf(record);
}

int Engine::insert(OpenFile& f, std::string& data, std::string& key, int keyNumber) {
  const auto& fileSpec = f.file.fileSpec;
  if (keyNumber < 0 || keyNumber >= static_cast<int>(fileSpec.keys.size())) {
    return storeStatus::invalidKeyNumber;
  }
  const auto length = static_cast<std::size_t>(fileSpec.recordLength);
  if (data.size() < length) return storeStatus::dataBufferLength;
  int status = storeStatus::ok;
  const auto name = statement(f.file, f.file.statementOf(insertRecord),
                              writeSql(f.file.table, insertRecord), status);
  if (!name) return status;
  const std::string_view record(data.data(), length);
  const Result r = pg::execPrepared(db_.get(), *name, Params().bytes(record));
  if (!pg::succeeded(r.get())) return failed(r.get(), true);
  if (PQntuples(r.get()) == 0) return storeStatus::duplicateKey;
  f.file.generation++;
  place(f, keyNumber, pg::int8At(r.get(), 0, 0), record);
  store::deliverKey(f.keyValue, key);
  return storeStatus::ok;
}

int Engine::update(OpenFile& f, std::string& data, std::string& key) {
  if (!f.current) return storeStatus::invalidPosition;
  const auto& fileSpec = f.file.fileSpec;
  const auto length = static_cast<std::size_t>(fileSpec.recordLength);
  if (data.size() < length) return storeStatus::dataBufferLength;
  const std::string_view record(data.data(), length);
  bool uniqueChanges = false;
  for (const auto& k : fileSpec.keys) {
    const bool changes = k.valueOf(record) != k.valueOf(f.image);
    if (changes && !k.modifiable) return storeStatus::keyNotModifiable;
    uniqueChanges |= changes && !k.duplicates;
  }
  int status = storeStatus::ok;
  const auto name = statement(f.file, f.file.statementOf(updateRecord),
                              writeSql(f.file.table, updateRecord), status);
  if (!name) return status;
  // A unique key taken (5) leaves a transaction going, as in the SQLite
  // store: the update runs within a savepoint then.
  const bool savepoint = inTransaction_ && uniqueChanges;
  if (savepoint && !pg::succeeded(pg::exec(db_.get(), "SAVEPOINT gl_update").get())) {
    return failed(nullptr, true);
  }
  const Result r =
      pg::execPrepared(db_.get(), *name, Params().bytes(record).int8(f.id).bytes(f.image));
  if (!pg::succeeded(r.get())) {
    if (savepoint && pg::sqlState(r.get()) == "23505" &&
        pg::succeeded(pg::exec(db_.get(), "ROLLBACK TO SAVEPOINT gl_update").get())) {
      return storeStatus::duplicateKey;
    }
    return failed(r.get(), true);
  }
  if (savepoint) pg::exec(db_.get(), "RELEASE SAVEPOINT gl_update");
  if (pg::changedRows(r.get()) == 0) return storeStatus::conflict;
  f.file.generation++;
  f.image.assign(record);
  f.keyValue = fileSpec.keys[static_cast<std::size_t>(f.keyNumber)].valueOf(record);
  store::deliverKey(f.keyValue, key);
  return storeStatus::ok;
}

int Engine::erase(OpenFile& f) {
  if (!f.current) return storeStatus::invalidPosition;
  int status = storeStatus::ok;
  const auto name = statement(f.file, f.file.statementOf(eraseRecord),
                              writeSql(f.file.table, eraseRecord), status);
  if (!name) return status;
  const Result r = pg::execPrepared(db_.get(), *name, Params().int8(f.id).bytes(f.image));
  if (!pg::succeeded(r.get())) return failed(r.get(), true);
  if (pg::changedRows(r.get()) == 0) return storeStatus::conflict;
  f.file.generation++;
  f.current = false;  // the position stays: get next goes on from here
  return storeStatus::ok;
}

std::optional<int> Engine::greaterOrEqualAhead(OpenFile& f, std::string& data, std::string& key,
                                               int keyNumber) {
  if (!f.positioned || f.keyNumber != keyNumber || f.direction != +1 ||
      f.generation != f.file.generation ||
      store::coarseMilliseconds() - f.fetched > options_.readAhead.count()) {
    return std::nullopt;
  }
  // The records ahead are all the file held after the record they were
  // read from, up to the last of them (or the end, when atEnd), when they
  // were read. A key after that record's is found among them; a key equal
  // to it might belong to a duplicate before it, which only the server
  // knows.
  const KeySpec& keySpec = f.file.fileSpec.keys[static_cast<std::size_t>(keyNumber)];
  const std::string sought = store::soughtKey(keySpec, key);
  if (sought <= f.aheadFrom) return std::nullopt;
  const auto length = static_cast<std::size_t>(f.file.fileSpec.recordLength);
  const auto recordAt = [&](std::size_t i) {
    return std::string_view(f.aheadData).substr(i * length, length);
  };
  const std::size_t low = store::firstAtOrAfter(keySpec, f.aheadData, length, sought);
  if (low < f.aheadIds.size()) {
    place(f, keyNumber, f.aheadIds[low], recordAt(low));
    f.nextAhead = low + 1;
    store::deliverKey(f.keyValue, key);
    return store::deliver(f.image, data);
  }
  if (f.atEnd) return storeStatus::endOfFile;
  return std::nullopt;
}

int Engine::getOne(OpenFile& f, Query q, std::string& data, std::string& key, int keyNumber) {
  const auto& keys = f.file.fileSpec.keys;
  if (keyNumber < 0 || keyNumber >= static_cast<int>(keys.size())) {
    return storeStatus::invalidKeyNumber;
  }
  if (q == greaterOrEqual) {
    if (auto answered = greaterOrEqualAhead(f, data, key, keyNumber)) return *answered;
  }
  const auto& keySpec = keys[static_cast<std::size_t>(keyNumber)];
  int status = storeStatus::ok;
  const auto name = statement(f.file, f.file.statementOf(keyNumber, q),
                              querySql(f.file.table, keySpec, q), status);
  if (!name) return status;
  Params params;
  std::string sought;
  if (q == equal || q == greaterOrEqual) {
    sought = store::soughtKey(keySpec, key);
    params.bytes(sought);
  }
  const Result r = pg::execPrepared(db_.get(), *name, params);
  if (!pg::succeeded(r.get())) return failed(r.get(), false);
  if (PQntuples(r.get()) == 0) {
    return q == equal ? storeStatus::keyNotFound : storeStatus::endOfFile;
  }
  f.direction = 0;
  place(f, keyNumber, pg::int8At(r.get(), 0, 0), pg::bytesAt(r.get(), 0, 1));
  if (q != equal) {
    // The rows after this one (before it, for get last) are the first
    // batch read ahead for a get next (get previous), so a scan begun with
    // a get greater or equal asks the server once, not again for its first
    // get next.
    const int rows = PQntuples(r.get());
    f.aheadIds.clear();
    f.aheadData.clear();
    f.nextAhead = 0;
    f.aheadFrom = f.keyValue;
    f.direction = q == last ? -1 : +1;
    f.chunk = store::firstChunk;
    f.generation = f.file.generation;
    f.fetched = store::coarseMilliseconds();
    for (int i = 1; i < rows; ++i) {
      f.aheadIds.push_back(pg::int8At(r.get(), i, 0));
      f.aheadData.append(pg::bytesAt(r.get(), i, 1));
    }
    f.atEnd = f.aheadIds.size() < store::firstChunk;
  }
  store::deliverKey(f.keyValue, key);
  return store::deliver(f.image, data);
}

int Engine::step(OpenFile& f, int direction, std::string& data, std::string& key) {
  if (!f.positioned) return storeStatus::invalidPosition;
  // A scan in one direction with no writes between reads ever more ahead;
  // anything else starts small again.
  const bool sameScan = f.direction == direction && f.generation == f.file.generation;
  const bool recent = store::coarseMilliseconds() - f.fetched <= options_.readAhead.count();
  if (!sameScan || !recent || (f.nextAhead == f.aheadIds.size() && !f.atEnd)) {
    f.chunk = sameScan ? std::min(f.chunk * 2, store::maxChunk) : store::firstChunk;
    f.direction = direction;
    if (int status = readAhead(f); status != storeStatus::ok) return status;
  }
  if (f.nextAhead == f.aheadIds.size()) return storeStatus::endOfFile;
  const auto length = static_cast<std::size_t>(f.file.fileSpec.recordLength);
  place(f, f.keyNumber, f.aheadIds[f.nextAhead],
        std::string_view(f.aheadData).substr(f.nextAhead * length, length));
  ++f.nextAhead;
  store::deliverKey(f.keyValue, key);
  return store::deliver(f.image, data);
}

int Engine::readAhead(OpenFile& f) {
  f.aheadIds.clear();
  f.aheadData.clear();
  f.nextAhead = 0;
  f.aheadFrom = f.keyValue;
  f.atEnd = false;
  f.generation = f.file.generation;
  f.fetched = store::coarseMilliseconds();
  const Query q = f.direction > 0 ? after : before;
  int status = storeStatus::ok;
  const auto name = statement(f.file, f.file.statementOf(f.keyNumber, q),
                              querySql(f.file.table, f.file.fileSpec.keys[f.keyNumber], q), status);
  if (!name) return status;
  const Result r = pg::execPrepared(
      db_.get(), *name, Params().bytes(f.keyValue).int8(f.id).int8(static_cast<long>(f.chunk)));
  if (!pg::succeeded(r.get())) return failed(r.get(), false);
  const int rows = PQntuples(r.get());
  for (int i = 0; i < rows; ++i) {
    f.aheadIds.push_back(pg::int8At(r.get(), i, 0));
    f.aheadData.append(pg::bytesAt(r.get(), i, 1));
  }
  f.atEnd = static_cast<std::size_t>(rows) < f.chunk;
  return storeStatus::ok;
}

}  // namespace

}  // namespace gl::platform::pgstore

namespace gl::platform::pg {

namespace {

std::unique_ptr<RecordManager> makeRecordManager(Drives& drives, std::string connection,
                                                 StoreOptions options) {
  auto engine =
      std::make_shared<pgstore::Engine>(drives, std::move(connection), std::move(options));
  if (!engine->start()) engine.reset();
  return std::make_unique<store::EngineRecordManager<pgstore::Engine>>(std::move(engine));
}

std::string connectionFault(std::string_view connection) {
  char* message = nullptr;
  PQconninfoOption* options = PQconninfoParse(std::string(connection).c_str(), &message);
  if (!options) {
    std::string fault = message ? message : "libpq cannot read it";
    PQfreemem(message);
    while (!fault.empty() && (fault.back() == '\n' || fault.back() == ' ')) fault.pop_back();
    return fault;
  }
  std::string fault;
  for (auto* o = options; o->keyword; ++o) {
    if (std::string_view(o->keyword) == "password" && o->val && *o->val) {
      fault =
          "it names a password: keep passwords in libpq's password file (~/.pgpass) or "
          "environment, not in gl.conf";
    }
  }
  PQconninfoFree(options);
  return fault;
}

}  // namespace

}  // namespace gl::platform::pg

const gl::platform::ServerEngine* gl_server_engine_1() {
  static constexpr gl::platform::ServerEngine engine{gl::platform::pg::makeRecordManager,
                                                     gl::platform::pg::connectionFault,
                                                     gl::platform::pg::makeLocks};
  return &engine;
}
