// The record manager of a data home, on the engine its gl.conf names: the
// SQLite store (platform/sqlite_store.h) by default, or the PostgreSQL one
// (platform/pg_store.h).
#pragma once

#include <memory>

#include "platform/config.h"
#include "platform/platform.h"
#include "platform/sqlite_store.h"

namespace gl::platform {

std::unique_ptr<RecordManager> makeRecordManager(const Config& config, Drives& drives,
                                                 StoreOptions options = {});

// The lock service of the data home: the file locks in <home>/.locks, or
// for a home on a server the server's advisory locks, which reach every
// machine. `clock` dates the holders' word and must outlive the service.
std::unique_ptr<Locks> makeLocks(const Config& config, Clock& clock);

// Whether the data home keeps its files on a PostgreSQL server.
bool onServer(const Config& config);

}  // namespace gl::platform
