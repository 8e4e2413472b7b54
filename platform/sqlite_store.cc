// The record manager on SQLite. One connection per process; every open data
// file is ATTACHed to it (shared by all open handles on the same file), so
// that a transaction spans every open file and commits atomically. The
// connection's main database is a small empty file of this process beside
// the data, which is what lets SQLite commit several files atomically (its
// super-journal lives there).
//
// No statement stays active between calls: get next / get previous read a
// few records ahead and reset at once, so another process is never blocked
// by a scan left open. Records read ahead are dropped as soon as this
// process writes the file, and after StoreOptions::readAhead.
#include "platform/sqlite_store.h"

#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstring>
#include <map>
#include <optional>
#include <system_error>
#include <typeinfo>

#include "platform/sqlite_store_db.h"

namespace gl::platform {

namespace {

using sqlite::ResetGuard;
using sqlite::Statement;

constexpr int maxAttached = 10;  // SQLite's limit on this system
constexpr std::size_t firstChunk = 8;
constexpr std::size_t maxChunk = 512;
const std::string anchorPrefix = ".glstore-";

namespace opcode {
constexpr int open = 0, close = 1, insert = 2, update = 3, erase = 4, getEqual = 5, getNext = 6,
              getPrevious = 7, getGreaterOrEqual = 9, getFirst = 12, getLast = 13, create = 14,
              setDirectory = 17, getDirectory = 18, begin = 19, end = 20, abort = 21;
}

// The queries of one key, prepared on first use.
enum Query { equal, greaterOrEqual, first, last, afterSame, after, beforeSame, before, queryCount };

std::string querySql(const std::string& schema, const KeySpec& key, Query query) {
  std::string k = sqlite::keyExpression(key);
  std::string select = "SELECT id, data FROM " + schema + ".records ";
  switch (query) {
    case equal:
      return select + "WHERE " + k + " = ?1 ORDER BY id LIMIT 1";
    case greaterOrEqual:
      return select + "WHERE " + k + " >= ?1 ORDER BY " + k + ", id LIMIT 1";
    case first:
      return select + "ORDER BY " + k + ", id LIMIT 1";
    case last:
      return select + "ORDER BY " + k + " DESC, id DESC LIMIT 1";
    case afterSame:
      return select + "WHERE " + k + " = ?1 AND id > ?2 ORDER BY id LIMIT ?3";
    case after:
      return select + "WHERE " + k + " > ?1 ORDER BY " + k + ", id LIMIT ?2";
    case beforeSame:
      return select + "WHERE " + k + " = ?1 AND id < ?2 ORDER BY id DESC LIMIT ?3";
    case before:
      return select + "WHERE " + k + " < ?1 ORDER BY " + k + " DESC, id DESC LIMIT ?2";
    case queryCount:
      break;
  }
  return {};
}

// One data file attached to the connection.
struct AttachedFile {
  std::filesystem::path path;
  std::string schema;
  FileSpec spec;
  int handles = 0;
  std::uint64_t generation = 0;  // counts this process's writes to the file
  bool configured = true;        // false: synchronous still to be set
  std::vector<std::array<Statement, queryCount>> queries;
  Statement insert, update, erase;

  void finalize() {
    queries.clear();
    insert = Statement();
    update = Statement();
    erase = Statement();
  }
};

class Engine;

// An open file: the position block of one open of a data file.
class OpenFile : public PositionBlock {
 public:
  OpenFile(std::shared_ptr<Engine> engine, AttachedFile& file)
      : engine(std::move(engine)), file(file) {}
  ~OpenFile() override;

  std::shared_ptr<Engine> engine;
  AttachedFile& file;

  // The position: along key `keyNumber` at (keyValue, id). `current` while
  // the record there exists as read (`image`); a delete keeps the position.
  bool positioned = false;
  bool current = false;
  int keyNumber = 0;
  std::string keyValue;
  std::int64_t id = 0;
  // The record as read: in imageCopy, or, when it came from the records read
  // ahead, in place there (at imageOffset) until they are read again.
  std::string imageCopy;
  bool imageAhead = false;
  std::size_t imageOffset = 0;

  std::string_view image() const {
    if (!imageAhead) return imageCopy;
    return std::string_view(aheadData).substr(imageOffset,
                                              static_cast<std::size_t>(file.spec.recordLength));
  }
  void keepImage() {
    if (imageAhead) imageCopy.assign(image());
    imageAhead = false;
  }

  // Records read ahead from the position in `direction` (+1 next, -1
  // previous); `atEnd` when the file held no more than these.
  int direction = 0;
  std::vector<std::int64_t> aheadIds;
  std::string aheadData;  // the records, one after the other
  std::size_t nextAhead = 0;
  bool atEnd = false;
  std::size_t chunk = firstChunk;
  std::uint64_t generation = 0;
  std::int64_t fetched = 0;  // coarseMilliseconds() of the read
};

class Engine : public std::enable_shared_from_this<Engine> {
 public:
  Engine(Drives& drives, StoreOptions options) : drives_(drives), options_(std::move(options)) {}
  ~Engine();
  bool start();

  int call(int operation, std::unique_ptr<PositionBlock>& block, std::string& data,
           std::string& key, int keyNumber);
  void release(AttachedFile& file);

 private:
  int open(std::unique_ptr<PositionBlock>& block, std::string_view name);
  int create(std::string_view name, std::string_view specBytes);
  int setDirectory(std::string_view path);
  int getDirectory(std::string& key, int driveNumber);
  int begin();
  int end();
  int abort();

  int insert(OpenFile& f, std::string& data, std::string& key, int keyNumber);
  int update(OpenFile& f, std::string& data, std::string& key);
  int erase(OpenFile& f);
  int getOne(OpenFile& f, Query query, std::string& data, std::string& key, int keyNumber);
  int step(OpenFile& f, int direction, std::string& data, std::string& key);
  int readAhead(OpenFile& f, int direction);

  Statement* query(AttachedFile& file, int keyNumber, Query query, int& status);
  Statement* prepared(Statement& statement, const std::string& sql, int& status);
  void place(OpenFile& f, int keyNumber, std::int64_t id, std::string_view record,
             std::optional<std::size_t> aheadIndex = std::nullopt);
  int failed(int rc);
  void detachIdle();
  void detach(AttachedFile& file);

  // A read transaction around a few statements, outside a transaction of
  // the program; ends (letting go of the files) when the scope ends.
  class ReadTransaction {
   public:
    explicit ReadTransaction(Engine& engine) : engine_(engine) {
      if (!engine.inTransaction_ && engine.beginRead_ && engine.beginRead_.step() == SQLITE_DONE) {
        open_ = true;
      }
      engine.beginRead_.reset();
    }
    ~ReadTransaction() {
      if (open_) {
        engine_.endRead_.step();
        engine_.endRead_.reset();
      }
    }
    ReadTransaction(const ReadTransaction&) = delete;
    ReadTransaction& operator=(const ReadTransaction&) = delete;

   private:
    Engine& engine_;
    bool open_ = false;
  };

  Drives& drives_;
  StoreOptions options_;
  sqlite::Database db_;
  std::filesystem::path anchorFile_;
  std::map<std::filesystem::path, std::unique_ptr<AttachedFile>> files_;
  int nextSchema_ = 1;
  bool inTransaction_ = false;
  bool transactionLost_ = false;  // SQLite rolled the transaction back after an error
  Statement beginRead_, endRead_;
};

OpenFile::~OpenFile() {
  engine->release(file);
}

// A cheap monotonic clock (a few milliseconds' resolution is plenty here).
std::int64_t coarseMilliseconds() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC_COARSE, &ts);
  return static_cast<std::int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

// Text of a key buffer up to its zero byte.
std::string_view untilZero(std::string_view text) {
  return text.substr(0, text.find('\0'));
}

// Copies a record into the caller's buffer; 22 when the buffer is shorter.
int deliver(std::string_view record, std::string& data) {
  if (data.size() < record.size()) {
    data.assign(record.substr(0, data.size()));
    return storeStatus::dataBufferLength;
  }
  std::memcpy(data.data(), record.data(), record.size());
  return storeStatus::ok;
}

// Writes a key value over the start of the key buffer.
void deliverKey(std::string_view value, std::string& key) {
  if (key.size() >= value.size()) {
    std::memcpy(key.data(), value.data(), value.size());
  } else {
    key.assign(value);
  }
}

bool processAlive(long pid) {
  return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

// Removes the anchor files of processes that are gone (the files are empty
// databases; SQLite's super-journals beside them are never touched).
void removeStaleAnchors(const std::filesystem::path& directory) {
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(directory, ec)) {
    std::string name = entry.path().filename().string();
    if (name.rfind(anchorPrefix, 0) != 0) continue;
    // Exactly ".glstore-<pid>-<n>"; anything longer (SQLite's super-journals
    // "...-mjXXXX" beside it) is never touched.
    std::string rest = name.substr(anchorPrefix.size());
    auto dash = rest.find('-');
    std::string digits = rest.substr(0, dash);
    bool plain = dash != std::string::npos && !digits.empty() && digits.size() <= 9 &&
                 digits.find_first_not_of("0123456789") == std::string::npos &&
                 dash + 1 < rest.size() &&
                 rest.find_first_not_of("0123456789", dash + 1) == std::string::npos;
    if (!plain) continue;
    if (!processAlive(std::stol(digits))) std::filesystem::remove(entry.path(), ec);
  }
}

Engine::~Engine() {
  files_.clear();
  beginRead_ = Statement();
  endRead_ = Statement();
  db_ = sqlite::Database();
  std::error_code ec;
  if (!anchorFile_.empty()) std::filesystem::remove(anchorFile_, ec);
}

bool Engine::start() {
  std::filesystem::path anchor = options_.anchor;
  if (anchor.empty()) {
    auto root = drives_.resolve(std::string(1, drives_.defaultDrive()) + ":\\");
    if (!root) return false;
    anchor = *root;
  }
  removeStaleAnchors(anchor);
  // One per record manager (named by pid and this engine's address): two in
  // one process must not share its locks.
  anchorFile_ = anchor / (anchorPrefix + std::to_string(::getpid()) + "-" +
                          std::to_string(reinterpret_cast<std::uintptr_t>(this)));
  int rc = db_.open(anchorFile_.string(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE |
                                              SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX);
  if (rc != SQLITE_OK) return false;
  sqlite3_busy_timeout(db_.get(), static_cast<int>(options_.busyTimeout.count()));
  return beginRead_.prepare(db_.get(), "BEGIN") == SQLITE_OK &&
         endRead_.prepare(db_.get(), "COMMIT") == SQLITE_OK;
}

int Engine::call(int operation, std::unique_ptr<PositionBlock>& block, std::string& data,
                 std::string& key, int keyNumber) {
  switch (operation) {
    case opcode::open:
      return open(block, untilZero(key));
    case opcode::create:
      return create(untilZero(key), data);
    case opcode::setDirectory:
      return setDirectory(untilZero(key));
    case opcode::getDirectory:
      return getDirectory(key, keyNumber);
    case opcode::begin:
      return begin();
    case opcode::end:
      return end();
    case opcode::abort:
      return abort();
    default:
      break;
  }
  // Only blocks this store made are open files (typeid is the cheap test).
  if (!block || typeid(*block) != typeid(OpenFile)) return storeStatus::notOpen;
  auto* f = static_cast<OpenFile*>(block.get());
  if (f->engine.get() != this) return storeStatus::notOpen;
  if (transactionLost_ && operation != opcode::close) return storeStatus::ioError;
  switch (operation) {
    case opcode::close:
      block.reset();
      return storeStatus::ok;
    case opcode::insert:
      return insert(*f, data, key, keyNumber);
    case opcode::update:
      return update(*f, data, key);
    case opcode::erase:
      return erase(*f);
    case opcode::getEqual:
      return getOne(*f, equal, data, key, keyNumber);
    case opcode::getGreaterOrEqual:
      return getOne(*f, greaterOrEqual, data, key, keyNumber);
    case opcode::getFirst:
      return getOne(*f, first, data, key, keyNumber);
    case opcode::getLast:
      return getOne(*f, last, data, key, keyNumber);
    case opcode::getNext:
      return step(*f, +1, data, key);
    case opcode::getPrevious:
      return step(*f, -1, data, key);
    default:
      return storeStatus::invalidOperation;
  }
}

int Engine::open(std::unique_ptr<PositionBlock>& block, std::string_view name) {
  auto path = drives_.resolve(name);
  if (!path || name.empty()) return storeStatus::invalidFileName;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(*path, ec)) return storeStatus::fileNotFound;
  auto canonical = std::filesystem::weakly_canonical(*path, ec);
  if (ec) return storeStatus::ioError;
  block.reset();  // a slot opened again lets go of its earlier file first

  auto it = files_.find(canonical);
  if (it == files_.end()) {
    if (files_.size() >= static_cast<std::size_t>(maxAttached)) return storeStatus::tooManyFiles;
    auto file = std::make_unique<AttachedFile>();
    file->path = canonical;
    file->schema = std::to_string(nextSchema_++);
    file->schema.insert(0, 1, 'f');  // "f1", "f2", ...
    Statement attach;
    int rc = attach.prepare(db_.get(), "ATTACH DATABASE ?1 AS " + file->schema);
    if (rc != SQLITE_OK) return sqlite::statusOf(rc);
    std::string uri = sqlite::fileUri(canonical);
    sqlite3_bind_text(attach.get(), 1, uri.c_str(), static_cast<int>(uri.size()), SQLITE_TRANSIENT);
    rc = attach.step();
    attach = Statement();
    if (rc != SQLITE_DONE)
      return rc == SQLITE_CANTOPEN ? storeStatus::fileNotFound : sqlite::statusOf(rc);
    // Opened inside a transaction: synchronous FULL (this system's default
    // too) is set when the transaction is over.
    rc = sqlite::configureSchema(db_, file->schema, !inTransaction_);
    file->configured = !inTransaction_;
    int status = rc == SQLITE_OK
                     ? sqlite::readFileSpec(db_, file->schema, file->spec)
                     : (sqlite::statusOf(rc) == storeStatus::fileInUse ? storeStatus::fileInUse
                                                                       : storeStatus::ioError);
    if (status != storeStatus::ok) {
      db_.exec("DETACH DATABASE " + file->schema);
      return status;
    }
    file->queries.resize(file->spec.keys.size());
    it = files_.emplace(canonical, std::move(file)).first;
  }
  it->second->handles++;
  block = std::make_unique<OpenFile>(shared_from_this(), *it->second);
  return storeStatus::ok;
}

void Engine::release(AttachedFile& file) {
  if (--file.handles == 0 && !inTransaction_) detach(file);
}

void Engine::detach(AttachedFile& file) {
  file.finalize();
  db_.exec("DETACH DATABASE " + file.schema);
  files_.erase(file.path);
}

// After a transaction: lets go of files closed during it and completes the
// settings of files opened during it.
void Engine::detachIdle() {
  for (auto it = files_.begin(); it != files_.end();) {
    auto& file = *it->second;
    ++it;
    if (file.handles == 0) {
      detach(file);
    } else if (!file.configured && sqlite::configureSchema(db_, file.schema) == SQLITE_OK) {
      file.configured = true;
    }
  }
}

int Engine::create(std::string_view name, std::string_view specBytes) {
  auto path = drives_.resolve(name);
  if (!path || name.empty()) return storeStatus::invalidFileName;
  FileSpec spec;
  int status = decodeFileSpec(specBytes, spec);
  if (status != storeStatus::ok) return status;
  std::error_code ec;
  if (files_.count(std::filesystem::weakly_canonical(*path, ec))) return storeStatus::fileInUse;
  return createDataFile(*path, spec, options_);
}

int Engine::setDirectory(std::string_view path) {
  if (!drives_.resolve(path)) return storeStatus::invalidFileName;
  return drives_.setCurrentDirectory(path) ? storeStatus::ok : storeStatus::invalidFileName;
}

int Engine::getDirectory(std::string& key, int driveNumber) {
  auto directory = drives_.currentDirectory(driveNumber);
  if (!directory) return storeStatus::invalidFileName;
  deliverKey(*directory + '\0', key);
  return storeStatus::ok;
}

int Engine::begin() {
  if (inTransaction_) return storeStatus::transactionActive;
  int rc = db_.exec("BEGIN IMMEDIATE");
  if (rc != SQLITE_OK) return sqlite::statusOf(rc);
  inTransaction_ = true;
  transactionLost_ = false;
  return storeStatus::ok;
}

int Engine::end() {
  if (!inTransaction_) return storeStatus::noTransaction;
  int status = storeStatus::ioError;
  if (!transactionLost_) {
    int rc = db_.exec("COMMIT");
    status = sqlite::statusOf(rc);
    if (rc != SQLITE_OK && !sqlite3_get_autocommit(db_.get())) {
      return status;  // still open (another process reads): try again or abort
    }
  }
  inTransaction_ = false;
  transactionLost_ = false;
  if (status != storeStatus::ok) {
    for (auto& [path, file] : files_) file->generation++;
  }
  detachIdle();
  return status;
}

int Engine::abort() {
  if (!inTransaction_) return storeStatus::noTransaction;
  if (!sqlite3_get_autocommit(db_.get())) db_.exec("ROLLBACK");
  inTransaction_ = false;
  transactionLost_ = false;
  for (auto& [path, file] : files_) file->generation++;
  detachIdle();
  return storeStatus::ok;
}

int Engine::failed(int rc) {
  if (inTransaction_ && sqlite3_get_autocommit(db_.get())) transactionLost_ = true;
  return sqlite::statusOf(rc);
}

Statement* Engine::prepared(Statement& statement, const std::string& sql, int& status) {
  if (!statement) {
    int rc = statement.prepare(db_.get(), sql);
    if (rc != SQLITE_OK) {
      status = failed(rc);
      return nullptr;
    }
  }
  return &statement;
}

Statement* Engine::query(AttachedFile& file, int keyNumber, Query q, int& status) {
  if (keyNumber < 0 || keyNumber >= static_cast<int>(file.spec.keys.size())) {
    status = storeStatus::invalidKeyNumber;
    return nullptr;
  }
  auto& statement = file.queries[static_cast<std::size_t>(keyNumber)][q];
  return prepared(statement, querySql(file.schema, file.spec.keys[keyNumber], q), status);
}

// Makes the record the current one, positioned along `keyNumber`; a record
// of the read-ahead batch is named by its index there.
void Engine::place(OpenFile& f, int keyNumber, std::int64_t id, std::string_view record,
                   std::optional<std::size_t> aheadIndex) {
  f.positioned = true;
  f.current = true;
  f.keyNumber = keyNumber;
  f.id = id;
  if (aheadIndex) {
    f.imageAhead = true;
    f.imageOffset = *aheadIndex * static_cast<std::size_t>(f.file.spec.recordLength);
  } else {
    f.imageAhead = false;
    f.imageCopy.assign(record);
  }
  f.keyValue.clear();
  std::string_view image = f.image();
  for (const auto& s : f.file.spec.keys[static_cast<std::size_t>(keyNumber)].segments) {
    f.keyValue.append(
        image.substr(static_cast<std::size_t>(s.position - 1), static_cast<std::size_t>(s.length)));
  }
}

int Engine::insert(OpenFile& f, std::string& data, std::string& key, int keyNumber) {
  const auto& spec = f.file.spec;
  if (keyNumber < 0 || keyNumber >= static_cast<int>(spec.keys.size())) {
    return storeStatus::invalidKeyNumber;
  }
  auto length = static_cast<std::size_t>(spec.recordLength);
  if (data.size() < length) return storeStatus::dataBufferLength;
  int status = storeStatus::ok;
  Statement* s =
      prepared(f.file.insert, "INSERT INTO " + f.file.schema + ".records(data) VALUES(?1)", status);
  if (!s) return status;
  ResetGuard guard(*s);
  std::string_view record(data.data(), length);
  s->bindBlob(1, record);
  int rc = s->step();
  if (rc != SQLITE_DONE) return failed(rc);
  f.file.generation++;
  place(f, keyNumber, sqlite3_last_insert_rowid(db_.get()), record);
  deliverKey(f.keyValue, key);
  return storeStatus::ok;
}

int Engine::update(OpenFile& f, std::string& data, std::string& key) {
  if (!f.current) return storeStatus::invalidPosition;
  const auto& spec = f.file.spec;
  auto length = static_cast<std::size_t>(spec.recordLength);
  if (data.size() < length) return storeStatus::dataBufferLength;
  std::string_view record(data.data(), length);
  for (const auto& k : spec.keys) {
    if (!k.modifiable && k.valueOf(record) != k.valueOf(f.image())) {
      return storeStatus::keyNotModifiable;
    }
  }
  int status = storeStatus::ok;
  Statement* s = prepared(
      f.file.update,
      "UPDATE " + f.file.schema + ".records SET data = ?1 WHERE id = ?2 AND data = ?3", status);
  if (!s) return status;
  ResetGuard guard(*s);
  s->bindBlob(1, record);
  s->bindInt(2, f.id);
  s->bindBlob(3, f.image());
  int rc = s->step();
  if (rc != SQLITE_DONE) return failed(rc);
  if (sqlite3_changes(db_.get()) == 0) return storeStatus::conflict;
  f.file.generation++;
  f.imageAhead = false;
  f.imageCopy.assign(record);
  f.keyValue = spec.keys[static_cast<std::size_t>(f.keyNumber)].valueOf(record);
  deliverKey(f.keyValue, key);
  return storeStatus::ok;
}

int Engine::erase(OpenFile& f) {
  if (!f.current) return storeStatus::invalidPosition;
  int status = storeStatus::ok;
  Statement* s =
      prepared(f.file.erase,
               "DELETE FROM " + f.file.schema + ".records WHERE id = ?1 AND data = ?2", status);
  if (!s) return status;
  ResetGuard guard(*s);
  s->bindInt(1, f.id);
  s->bindBlob(2, f.image());
  int rc = s->step();
  if (rc != SQLITE_DONE) return failed(rc);
  if (sqlite3_changes(db_.get()) == 0) return storeStatus::conflict;
  f.file.generation++;
  f.current = false;  // the position stays: get next goes on from here
  return storeStatus::ok;
}

int Engine::getOne(OpenFile& f, Query q, std::string& data, std::string& key, int keyNumber) {
  int status = storeStatus::ok;
  Statement* s = query(f.file, keyNumber, q, status);
  if (!s) return status;
  ResetGuard guard(*s);
  if (q == equal || q == greaterOrEqual) {
    // The key value is the key's length of the buffer; a short buffer is
    // padded with zero bytes.
    auto length =
        static_cast<std::size_t>(f.file.spec.keys[static_cast<std::size_t>(keyNumber)].length());
    std::string value(key.substr(0, length));
    value.resize(length, '\0');
    s->bindBlob(1, value);
  }
  int rc = s->step();
  if (rc == SQLITE_DONE) return q == equal ? storeStatus::keyNotFound : storeStatus::endOfFile;
  if (rc != SQLITE_ROW) return failed(rc);
  f.direction = 0;
  place(f, keyNumber, s->intColumn(0), s->blobColumn(1));
  deliverKey(f.keyValue, key);
  return deliver(f.image(), data);
}

int Engine::step(OpenFile& f, int direction, std::string& data, std::string& key) {
  if (!f.positioned) return storeStatus::invalidPosition;
  // A scan in one direction with no writes between reads ever more ahead;
  // anything else starts small again.
  bool sameScan = f.direction == direction && f.generation == f.file.generation;
  bool recent = coarseMilliseconds() - f.fetched <= options_.readAhead.count();
  if (!sameScan || !recent || (f.nextAhead == f.aheadIds.size() && !f.atEnd)) {
    f.chunk = sameScan ? std::min(f.chunk * 2, maxChunk) : firstChunk;
    int status = readAhead(f, direction);
    if (status != storeStatus::ok) return status;
  }
  if (f.nextAhead == f.aheadIds.size()) return storeStatus::endOfFile;
  place(f, f.keyNumber, f.aheadIds[f.nextAhead], {}, f.nextAhead);
  ++f.nextAhead;
  deliverKey(f.keyValue, key);
  return deliver(f.image(), data);
}

// Reads up to f.chunk records after (or before) the position ahead.
int Engine::readAhead(OpenFile& f, int direction) {
  f.keepImage();
  f.aheadIds.clear();
  f.aheadData.clear();
  f.nextAhead = 0;
  f.atEnd = false;
  f.direction = direction;
  f.generation = f.file.generation;
  f.fetched = coarseMilliseconds();
  int status = storeStatus::ok;
  auto want = static_cast<std::int64_t>(f.chunk);
  // Both queries in one read transaction: the file is locked and checked
  // once per batch instead of twice.
  ReadTransaction read(*this);
  for (Query q : {direction > 0 ? afterSame : beforeSame, direction > 0 ? after : before}) {
    Statement* s = query(f.file, f.keyNumber, q, status);
    if (!s) return status;
    ResetGuard guard(*s);
    bool same = q == afterSame || q == beforeSame;
    s->bindBlob(1, f.keyValue);
    if (same) s->bindInt(2, f.id);
    s->bindInt(same ? 3 : 2, want - static_cast<std::int64_t>(f.aheadIds.size()));
    int rc;
    while ((rc = s->step()) == SQLITE_ROW) {
      f.aheadIds.push_back(s->intColumn(0));
      f.aheadData.append(s->blobColumn(1));
    }
    if (rc != SQLITE_DONE) {
      f.aheadIds.clear();
      return failed(rc);
    }
    if (f.aheadIds.size() == f.chunk) return storeStatus::ok;
  }
  f.atEnd = true;
  return storeStatus::ok;
}

class SqliteRecordManager : public RecordManager {
 public:
  explicit SqliteRecordManager(std::shared_ptr<Engine> engine) : engine_(std::move(engine)) {}

  int call(int operation, std::unique_ptr<PositionBlock>& block, std::string& data,
           std::string& key, int keyNumber) override {
    if (!engine_) return storeStatus::notLoaded;
    return engine_->call(operation, block, data, key, keyNumber);
  }

 private:
  std::shared_ptr<Engine> engine_;
};

}  // namespace

std::unique_ptr<RecordManager> makeSqliteRecordManager(Drives& drives, StoreOptions options) {
  auto engine = std::make_shared<Engine>(drives, std::move(options));
  if (!engine->start()) engine.reset();
  return std::make_unique<SqliteRecordManager>(std::move(engine));
}

}  // namespace gl::platform
