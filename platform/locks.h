// Named locks shared by every process working on one data home: one lock
// file per name under a directory (normally <home>/.locks), held with an
// exclusive non-blocking lock of the whole file (an open-file-description
// lock). The kernel drops the lock when its holder ends, however it ends, so
// a crashed program never leaves a name locked. The holder writes who it is
// into the file (user, host, process, since, purpose) for holderOf.
#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace gl::platform {

// Locks whose holders date their word by `clock` (which must outlive them).
std::unique_ptr<Locks> makeFileLocks(std::filesystem::path directory, Clock& clock);
// The same, dated by the host clock.
std::unique_ptr<Locks> makeFileLocks(std::filesystem::path directory);

// What both lock services (these and the server's, platform/pg_locks.h)
// share: who this process is, the holder's word as text (one field a line)
// and back, and waiting for a lock by trying again.
LockHolder thisProcess();
std::string holderText(const LockHolder& holder);
LockHolder parseHolder(const std::string& text);
bool lockByRetrying(Locks& locks, std::string_view name, std::string_view purpose,
                    std::chrono::milliseconds wait);

// The lock file's name for a lock name: "lock-" and the name's bytes in hex,
// so that any bytes make a safe file name.
std::string lockFileName(std::string_view name);

}  // namespace gl::platform
