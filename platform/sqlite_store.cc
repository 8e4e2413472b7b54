// The record manager on SQLite. One connection per process; every open data
// file is ATTACHed to it (shared by all open handles on the same file), so
// that a transaction spans every open file and commits atomically. The
// connection's main database is a small empty file of this process beside
// the data, which is what lets SQLite commit several files atomically (its
// super-journal lives there).
//
// No statement stays active between calls: get next / get previous read a
// few records ahead and reset at once. Consecutive reads share one read
// snapshot, which ends before any write of this process and within
// StoreOptions::readAhead (sooner when the reads pause), so another process
// is never blocked for longer by a scan left open. Records read ahead are
// dropped as soon as this process writes the file, and after
// StoreOptions::readAhead.
#include "platform/sqlite_store.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <system_error>
#include <typeinfo>

#include "platform/input_file.h"
#include "platform/sqlite_store_engine.h"

namespace gl::platform::store {

namespace {

constexpr int maxAttached = 10;  // SQLite's limit on this system
const std::string anchorPrefix = ".glstore-";

bool processAlive(long pid) {
  return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

// Whether a journal may still be rolled back: it is there and its header
// is not zero (SQLite zeroes a journal it is done with, or leaves it zero
// when its writer died before the first page).
bool journalLive(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return errno != ENOENT;
  char first = 0;
  const bool live = ::read(fd, &first, 1) != 1 || first != 0;
  ::close(fd);
  return live;
}

// A super-journal names the journals of the files its commit spanned, each
// ended by a zero byte. True when none of them can be rolled back any more:
// then nothing needs the super-journal.
bool superJournalUnused(const std::filesystem::path& path) {
  std::string error;
  const auto text = readInputFile(path, error);
  if (!text) return false;
  for (std::size_t at = 0; at < text->size();) {
    const std::size_t end = text->find('\0', at);
    const std::string child = text->substr(at, end - at);
    if (!child.empty() && journalLive(child)) return false;
    if (end == std::string::npos) break;
    at = end + 1;
  }
  return true;
}

// Removes what processes that are gone left of their anchors: the anchor
// ".glstore-<pid>-<n>", its own journal "...-journal" (the anchor is thrown
// away, so nothing needs rolling back into it) and, once no journal it names
// is left, a super-journal "...-mjXXXXXXXX". A super-journal whose files
// still have their journals stays: the files' rollback needs it, and SQLite
// removes it after the last of them.
void removeStaleAnchors(const std::filesystem::path& directory) {
  std::error_code ec;
  std::vector<std::filesystem::path> superJournals;
  for (const auto& entry : std::filesystem::directory_iterator(directory, ec)) {
    std::string name = entry.path().filename().string();
    if (name.rfind(anchorPrefix, 0) != 0) continue;
    // ".glstore-<pid>-<n>" and what SQLite names after it.
    std::string rest = name.substr(anchorPrefix.size());
    auto dash = rest.find('-');
    std::string digits = rest.substr(0, dash);
    if (dash == std::string::npos || digits.empty() || digits.size() > 9 ||
        digits.find_first_not_of("0123456789") != std::string::npos)
      continue;
    const auto numberEnd = rest.find_first_not_of("0123456789", dash + 1);
    if (numberEnd == dash + 1) continue;
    const std::string suffix = numberEnd == std::string::npos ? "" : rest.substr(numberEnd);
    if (processAlive(std::stol(digits))) continue;
    if (suffix.empty() || suffix == "-journal") {
      std::filesystem::remove(entry.path(), ec);
    } else if (suffix.rfind("-mj", 0) == 0) {
      superJournals.push_back(entry.path());
    }
  }
  for (const auto& path : superJournals) {
    if (superJournalUnused(path)) std::filesystem::remove(path, ec);
  }
}

}  // namespace

OpenFile::~OpenFile() {
  engine->release(file);
}

Engine::~Engine() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    endSnapshot();
  }
  wake_.notify_all();
  if (releaser_.joinable()) releaser_.join();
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
  turns_.start(anchor);
  options_.anchor = anchor;  // files this store creates take turns as well
  // One per record manager (named by pid and this engine's address): two in
  // one process must not share its locks.
  anchorFile_ = anchor / (anchorPrefix + std::to_string(::getpid()) + "-" +
                          std::to_string(reinterpret_cast<std::uintptr_t>(this)));
  // A data home that cannot be written is still read: the anchor is kept in
  // memory and every write answers 46.
  readOnly_ = ::access(anchor.c_str(), W_OK) != 0 && (errno == EROFS || errno == EACCES);
  if (readOnly_) anchorFile_.clear();
  int rc =
      db_.open(readOnly_ ? ":memory:" : anchorFile_.string(),
               SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX);
  if (rc != SQLITE_OK) return false;
  wait_.turns = &turns_;
  wait_.timeout = options_.busyTimeout;
  wait_.writerWait = options_.writerWait;
  wait_.onWait = &options_.onWait;
  sqlite3_busy_handler(db_.get(), &BusyWait::onBusy, &wait_);
  // The anchor matters only while this process lives, so it is never
  // synced: the data files' own journals and the super-journal keep a
  // commit atomic. Its commit counter is made by the first transaction
  // (a program that only reads never writes it).
  return db_.exec("PRAGMA main.journal_mode = DELETE; PRAGMA main.synchronous = OFF") ==
             SQLITE_OK &&
         beginRead_.prepare(db_.get(), "BEGIN") == SQLITE_OK &&
         endRead_.prepare(db_.get(), "COMMIT") == SQLITE_OK;
}

int Engine::call(int operation, std::unique_ptr<PositionBlock>& block, std::string& data,
                 std::string& key, int keyNumber) {
  // The connection is the releaser thread's too; a get next or previous
  // served from the records read ahead does not touch it (step() takes the
  // lock to read more).
  std::unique_lock lock(mutex_, std::defer_lock);
  if (operation != opcode::getNext && operation != opcode::getPrevious) lock.lock();
  // Every call waits for busy files up to its own deadline; turns taken
  // while waiting are given back when it returns.
  wait_.restart();
  wait_.files.clear();
  wait_.paths.clear();
  struct GiveBackTurns {
    Turns& turns;
    BusyWait& wait;
    ~GiveBackTurns() {
      turns.release();
      wait.finish();
    }
  } giveBack{turns_, wait_};
  if (readOnly_ && writes(operation)) return storeStatus::readOnly;
  switch (operation) {
    case opcode::open:
      return open(block, untilZero(key));
    case opcode::create:
      return create(untilZero(key), data);
    case opcode::replace:
      return replace(key);
    case opcode::deleteFile:
      return deleteFile(untilZero(key));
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
  const auto* opened = block.get();
  if (!opened || typeid(*opened) != typeid(OpenFile)) return storeStatus::notOpen;
  auto* f = static_cast<OpenFile*>(block.get());
  if (f->engine.get() != this) return storeStatus::notOpen;
  if (transactionLost_ && operation != opcode::close) return storeStatus::ioError;
  // A file SQLite found damaged gets nothing more written to it.
  if (f->file.damaged &&
      (operation == opcode::insert || operation == opcode::update || operation == opcode::erase)) {
    return storeStatus::damaged;
  }
  return recordOperation(*this, operation, block, *f, data, key, keyNumber,
                         std::array<Query, 4>{equal, greaterOrEqual, first, last});
}

int Engine::open(std::unique_ptr<PositionBlock>& block, std::string_view name) {
  auto path = drives_.resolve(name);
  if (!path || name.empty()) return storeStatus::invalidFileName;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(*path, ec)) return storeStatus::fileNotFound;
  auto canonical = std::filesystem::weakly_canonical(*path, ec);
  if (ec) return storeStatus::ioError;
  block.reset();  // a slot opened again lets go of its earlier file first
  endSnapshot();  // attaching waits for the file, holding nothing

  auto it = files_.find(canonical);
  if (it == files_.end()) {
    if (files_.size() >= static_cast<std::size_t>(maxAttached)) return storeStatus::tooManyFiles;
    auto file = std::make_unique<AttachedFile>();
    file->path = canonical;
    file->turn = Turns::byteOf(canonical);
    if (int status = waitTurn(*file); status != storeStatus::ok) return status;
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
    rc = sqlite::configureSchema(db_, file->schema, options_.spillPages, !inTransaction_);
    file->configured = !inTransaction_;
    int status = storeStatus::ok;
    if (rc == SQLITE_OK) {
      status = sqlite::readFileSpec(db_, file->schema, file->fileSpec);
    } else {
      status = sqlite::statusOf(rc);
      if (status != storeStatus::fileInUse && status != storeStatus::damaged)
        status = storeStatus::ioError;
    }
    if (status != storeStatus::ok) {
      db_.exec("DETACH DATABASE " + file->schema);
      return status;
    }
    file->queries.resize(file->fileSpec.keys.size());
    it = files_.emplace(canonical, std::move(file)).first;
  }
  it->second->handles++;
  block = std::make_unique<OpenFile>(shared_from_this(), *it->second);
  return storeStatus::ok;
}

void Engine::release(AttachedFile& file) {
  std::lock_guard lock(mutex_);
  if (--file.handles == 0 && !inTransaction_) detach(file);
}

void Engine::detach(AttachedFile& file) {
  endSnapshot();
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
    } else if (!file.configured &&
               sqlite::configureSchema(db_, file.schema, options_.spillPages) == SQLITE_OK) {
      file.configured = true;
    }
  }
}

int Engine::create(std::string_view name, std::string_view specBytes) {
  auto path = drives_.resolve(name);
  if (!path || name.empty()) return storeStatus::invalidFileName;
  FileSpec fileSpec;
  int status = decodeFileSpec(specBytes, fileSpec);
  if (status != storeStatus::ok) return status;
  std::error_code ec;
  if (files_.count(std::filesystem::weakly_canonical(*path, ec))) return storeStatus::fileInUse;
  return createDataFile(*path, fileSpec, options_);
}

int Engine::replace(std::string_view key) {
  // The key buffer: the file replaced, a zero byte, the file that replaces
  // it, a zero byte.
  const auto [targetName, sourceName] = replaceNames(key);
  auto target = drives_.resolve(targetName);
  auto source = drives_.resolve(sourceName);
  if (!target || !source || targetName.empty() || sourceName.empty()) {
    return storeStatus::invalidFileName;
  }
  std::error_code ec;
  if (files_.count(std::filesystem::weakly_canonical(*target, ec)) ||
      files_.count(std::filesystem::weakly_canonical(*source, ec))) {
    return storeStatus::fileInUse;
  }
  return replaceDataFile(*target, *source, options_);
}

// Deletes a data file of the store (a file that starts as an SQLite
// database does); 12 for anything else, which is not the store's to delete.
int Engine::deleteFile(std::string_view name) {
  auto path = drives_.resolve(name);
  if (!path || name.empty()) return storeStatus::invalidFileName;
  std::error_code ec;
  if (files_.count(std::filesystem::weakly_canonical(*path, ec))) return storeStatus::fileInUse;
  static constexpr std::string_view magic("SQLite format 3\0", 16);
  char header[16] = {};
  const int fd = ::open(path->c_str(), O_RDONLY | O_CLOEXEC);
  const bool database = fd >= 0 && ::read(fd, header, sizeof header) == sizeof header &&
                        std::string_view(header, sizeof header) == magic;
  if (fd >= 0) ::close(fd);
  if (!database) return storeStatus::fileNotFound;
  return ::unlink(path->c_str()) == 0 ? storeStatus::ok : storeStatus::ioError;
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

void Engine::waitFor(const AttachedFile& file) {
  wait_.files.assign(1, file.turn);
  wait_.paths.assign(1, file.path);
}

int Engine::waitTurn(const AttachedFile& file) {
  waitFor(file);
  if (inTransaction_ || turns_.pass(wait_.files, wait_)) return storeStatus::ok;
  return storeStatus::fileInUse;
}

int Engine::waitTurnsOfAll() {
  wait_.files.clear();
  wait_.paths.clear();
  for (const auto& [path, file] : files_) {
    wait_.files.push_back(file->turn);
    wait_.paths.push_back(path);
  }
  if (inTransaction_ || turns_.pass(wait_.files, wait_)) return storeStatus::ok;
  return storeStatus::fileInUse;
}

int Engine::begin() {
  if (inTransaction_) return storeStatus::transactionActive;
  endSnapshot();
  // The commit counter: every transaction adds one to it inside itself, so
  // after a failed commit the counter on disk tells whether it took effect
  // (the anchor commits together with the data files, and nobody else
  // writes it).
  if (!counterMade_) {
    const int rc = db_.exec(
        "BEGIN; CREATE TABLE commits(n INTEGER NOT NULL); INSERT INTO commits VALUES(0); COMMIT");
    if (rc != SQLITE_OK) {
      if (!sqlite3_get_autocommit(db_.get())) db_.exec("ROLLBACK");
      return sqlite::statusOf(rc);
    }
    counterMade_ = true;
  }
  if (int status = waitTurnsOfAll(); status != storeStatus::ok) return status;
  int rc = db_.exec("BEGIN IMMEDIATE");
  if (rc != SQLITE_OK) return sqlite::statusOf(rc);
  inTransaction_ = true;
  transactionLost_ = false;
  return storeStatus::ok;
}

// The commit counter's value on disk; nothing when it cannot be read.
std::optional<std::int64_t> Engine::commitCount() {
  Statement read;
  if (read.prepare(db_.get(), "SELECT n FROM main.commits") != SQLITE_OK) return std::nullopt;
  if (read.step() != SQLITE_ROW) return std::nullopt;
  return read.intColumn(0);
}

int Engine::end() {
  if (!inTransaction_) return storeStatus::noTransaction;
  waitTurnsOfAll();  // inside the transaction: only names the files to wait for
  int status = storeStatus::ioError;
  if (!transactionLost_) {
    std::optional<std::int64_t> counted;
    int rc = db_.exec("UPDATE main.commits SET n = n + 1");
    if (rc == SQLITE_OK) counted = commitCount();
    const bool committing = rc == SQLITE_OK;
    if (committing) rc = db_.exec("COMMIT");
    status = sqlite::statusOf(rc);
    if (rc != SQLITE_OK && !sqlite3_get_autocommit(db_.get())) {
      return status;  // still open (another process reads): try again or abort
    }
    if (rc != SQLITE_OK && committing) {
      // SQLite gave up on the commit, but an error after its commit point
      // (syncing a directory, removing a journal) leaves the transaction in
      // the files: the counter on disk says which it was.
      const auto onDisk = commitCount();
      if (!counted || !onDisk) {
        status = storeStatus::commitUnknown;
      } else if (*onDisk == *counted) {
        status = storeStatus::committedWithError;
      } else if (*onDisk != *counted - 1) {
        status = storeStatus::commitUnknown;
      }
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

}  // namespace gl::platform::store

namespace gl::platform {

using store::Engine;

std::unique_ptr<RecordManager> makeSqliteRecordManager(Drives& drives, StoreOptions options) {
  auto engine = std::make_shared<Engine>(drives, std::move(options));
  if (!engine->start()) engine.reset();
  return std::make_unique<store::EngineRecordManager<Engine>>(std::move(engine));
}

}  // namespace gl::platform
