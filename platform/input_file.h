// Reading a whole file the user named as input (a CSV, a key script, a
// session block). Only a regular file is read: a FIFO, device or directory
// is refused at once with its name, instead of blocking forever or failing
// half-way through.
#pragma once

#include <cstddef>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>

namespace gl::platform {

// The file's bytes, or nothing with the reason in `error` ("it is a
// directory, not a file", "No such file or directory").
// At most `limit` bytes are read (a longer file gives limit + 1 of them, so
// the caller can tell).
std::optional<std::string> readInputFile(
    const std::filesystem::path& path, std::string& error,
    std::size_t limit = std::numeric_limits<std::size_t>::max() - 1);

// Whether the path names a regular file that can be opened for reading
// (refused as readInputFile refuses), without reading it; the reason in
// `error` when not.
bool checkInputFile(const std::filesystem::path& path, std::string& error);

}  // namespace gl::platform
