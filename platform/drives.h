// The DOS drives of the data home: each drive letter maps to a host
// directory (its root) and keeps a current directory of its own. DOS paths
// ("C:\ACME\CHART", "C:CHART", "\ACME", "CHART") are resolved against them,
// with "\" as the separator.
//
// A path never leaves its drive's root: ".." above the root is refused, and
// so is any name holding "/", ":" or a control character. Refused paths are
// never followed; callers get nothing (or false) back.
//
// Setting the current directory to a drive alone ("C:" or "") goes to that
// drive's root: the root's directory text is "", and a program that saved it
// must be able to set it back. Names are used as given (no case folding).
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace gl::platform {

// A DOS path split into its drive letter (upper case) and the names from
// the drive's root, with "." and ".." already applied.
struct DosPath {
  char drive = 0;
  std::vector<std::string> names;
};

// True when `name` may be one element of a DOS path: not empty, and free of
// "/", "\", ":" and control characters.
bool isSafeDosName(std::string_view name);

// Splits `dosPath` ("X:" optional, then "\"-separated names; a leading "\"
// starts at the root, otherwise at `current`, the names of the drive's
// current directory). Nothing when a name is unsafe or ".." climbs above the
// root. `drive` is used when the path names none.
std::optional<DosPath> parseDosPath(std::string_view dosPath, char drive,
                                    const std::vector<std::string>& current);

// The directory text of a list of names: "" for the root, "\A\B" below it.
std::string dosDirectoryText(const std::vector<std::string>& names);

// Drives over the given map (letters A-Z, either case; each host directory
// should exist). Every drive starts at its root. `defaultDrive` must be in
// the map.
std::unique_ptr<Drives> makeDrives(std::map<char, std::filesystem::path> map, char defaultDrive);

}  // namespace gl::platform
