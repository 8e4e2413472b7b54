// Named locks shared by every process working on one data home: one lock
// file per name under a directory (normally <home>/.locks), held with an
// exclusive non-blocking flock. The kernel drops the lock when its holder
// ends, however it ends, so a crashed program never leaves a name locked.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace gl::platform {

std::unique_ptr<Locks> makeFileLocks(std::filesystem::path directory);

// The lock file's name for a lock name: "lock-" and the name's bytes in hex,
// so that any bytes make a safe file name.
std::string lockFileName(std::string_view name);

}  // namespace gl::platform
