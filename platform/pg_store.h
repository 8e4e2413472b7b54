// The keyed record store on a PostgreSQL server: the same record manager as
// the SQLite store (operation codes, statuses, positions, transactions), for
// a data home whose bookkeepers work on several machines.
//
// Every data file is a table of one database, named in the catalogue table
// gl_files by its path relative to the data home's root (StoreOptions::
// anchor, by default the root of the default drive), so that every machine
// that maps the data home the same way reaches the same files. Records are
// bytea, keys are compared as the bytes they are. One connection per record
// manager: a transaction (19, 20, 21) spans every file of the process and
// commits atomically. docs/record-store.md describes what each engine
// guarantees.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/platform.h"
#include "platform/sqlite_store.h"

namespace gl::platform {

// The record manager on the server named by a libpq connection string
// ("host=/run/postgresql dbname=gl" or "postgresql:///gl?host=..."). The
// password, when the server wants one, comes from libpq's password file or
// environment. When the server cannot be reached, every call answers 20.
std::unique_ptr<RecordManager> makePostgresRecordManager(Drives& drives, std::string connection,
                                                         StoreOptions options = {});

// Why a connection string cannot stand in gl.conf (it names a password, or
// libpq cannot read it); empty when it can.
std::string connectionStringFault(std::string_view connection);

}  // namespace gl::platform
