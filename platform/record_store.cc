/*
 * Chooses the record manager and lock service for a data home from the engine prefix in its store
 * setting. Without the prefix the SQLite store and file locks are used; with it, the rest of the
 * setting is the connection string handed to a server engine obtained at run time. If that engine
 * cannot be had, callers still get a usable object, never null, whose operations report failure.
 */
#include "platform/record_store.h"

#include "platform/locks.h"
#include "platform/modules.h"
#include "platform/pg_locks.h"
#include "platform/pg_store.h"

namespace gl::platform {

namespace {

// Stand-ins for a server engine that cannot be loaded (gl.conf's check
// names the fault first): a store that never starts, locks never granted.
class StoreNotLoaded : public RecordManager {
 public:
  // Leaves the position block and both buffers untouched, so a block that was null stays null.
  int call(int, std::unique_ptr<PositionBlock>&, std::string&, std::string&, int) override {
    return storeStatus::notLoaded;
  }
};

// Refuses at once, even in lockWithin, which does not wait out its time limit. As no lock is ever
// granted, unlock has nothing to release.
class LocksNotLoaded : public Locks {
 public:
  bool tryLock(std::string_view, std::string_view) override { return false; }
  bool lockWithin(std::string_view, std::string_view, std::chrono::milliseconds) override {
    return false;
  }
  void unlock(std::string_view) override {}
  std::optional<LockHolder> holderOf(std::string_view) override { return std::nullopt; }
  LockHolder self() override { return thisProcess(); }
};

}  // namespace

bool onServer(const Config& config) {
  // Searching backwards from position 0 can match only at the start, which makes this a prefix
  // test.
  return config.store.rfind(postgresqlEngine, 0) == 0;
}

std::unique_ptr<RecordManager> makeRecordManager(const Config& config, Drives& drives,
                                                 StoreOptions options) {
  if (!onServer(config)) return makeSqliteRecordManager(drives, std::move(options));
  // onServer has just found the prefix, so cutting its length leaves exactly the connection
  // string.
  return makePostgresRecordManager(drives, config.store.substr(postgresqlEngine.size()),
                                   std::move(options));
}

std::unique_ptr<Locks> makeLocks(const Config& config, Clock& clock) {
  if (!onServer(config)) return makeFileLocks(config.home / ".locks", clock);
  return makeServerLocks(config.store.substr(postgresqlEngine.size()), clock);
}

std::unique_ptr<RecordManager> makePostgresRecordManager(Drives& drives, std::string connection,
                                                         StoreOptions options) {
  std::string fault;
  const ServerEngine* engine = serverEngine(fault);
  // The fault text is dropped here; connectionStringFault is the function that passes it on.
  if (engine == nullptr) return std::make_unique<StoreNotLoaded>();
  return engine->recordManager(drives, std::move(connection), std::move(options));
}

std::string connectionStringFault(std::string_view connection) {
  std::string fault;
  const ServerEngine* engine = serverEngine(fault);
  // An engine that cannot be loaded counts as a fault, because an empty answer would mean the
  // string is good.
  if (engine == nullptr)
    return "it cannot be checked: the PostgreSQL engine cannot be loaded (" + fault + ')';
  return engine->connectionStringFault(connection);
}

std::unique_ptr<Locks> makeServerLocks(std::string connection, Clock& clock) {
  std::string fault;
  const ServerEngine* engine = serverEngine(fault);
  if (engine == nullptr) return std::make_unique<LocksNotLoaded>();
  return engine->locks(std::move(connection), clock);
}

}  // namespace gl::platform
