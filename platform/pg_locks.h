// The lock service of a data home whose files are on a PostgreSQL server:
// each name is a session-level advisory lock of the home's database (and
// schema), so that processes on every machine that reaches the server see
// the same locks. As with the file locks: granted or refused at once
// (pg_try_advisory_lock), released on unlock and when the holder's
// connection ends, however its process ends; the holder's word goes into the
// table gl_locks for holderOf, which takes nothing itself.
#pragma once

#include <memory>
#include <string>

#include "platform/platform.h"

namespace gl::platform {

// Locks on the server named by a libpq connection string, their holders'
// word dated by `clock` (which must outlive them). When the server cannot
// be reached every lock is refused.
std::unique_ptr<Locks> makeServerLocks(std::string connection, Clock& clock);

namespace pg {
// The same inside the server module (platform/modules.h), which the
// declaration above loads.
std::unique_ptr<Locks> makeLocks(std::string connection, Clock& clock);
}  // namespace pg

}  // namespace gl::platform
