#include "platform/record_store.h"

#include "platform/locks.h"
#include "platform/pg_locks.h"
#include "platform/pg_store.h"

namespace gl::platform {

bool onServer(const Config& config) {
  return config.store.rfind(postgresqlEngine, 0) == 0;
}

std::unique_ptr<RecordManager> makeRecordManager(const Config& config, Drives& drives,
                                                 StoreOptions options) {
  if (!onServer(config)) return makeSqliteRecordManager(drives, std::move(options));
  return makePostgresRecordManager(drives, config.store.substr(postgresqlEngine.size()),
                                   std::move(options));
}

std::unique_ptr<Locks> makeLocks(const Config& config, Clock& clock) {
  if (!onServer(config)) return makeFileLocks(config.home / ".locks", clock);
  return makeServerLocks(config.store.substr(postgresqlEngine.size()), clock);
}

}  // namespace gl::platform
