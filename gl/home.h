// Where the data home is: `--home DIR` when given, else $GL_HOME, else
// $XDG_DATA_HOME/gl, else ~/.local/share/gl. Shared by every subcommand.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace gl::front {

std::filesystem::path resolveDataHome(const std::optional<std::string>& homeOption);

// Empty when `home` is a directory; otherwise what every command says
// outside a data home: that there is none there and the command that makes
// one.
std::string missingDataHome(const std::filesystem::path& home);

}  // namespace gl::front
