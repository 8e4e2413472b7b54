/*
 * Works out a data home's path from the option and the environment without checking the disk, and
 * words the message for a path that is not a directory.
 */
#include "gl/home.h"

#include <cstdlib>

namespace gl::front {
namespace {

std::optional<std::string> environment(const char* name) {
  const char* value = std::getenv(name);
  // A variable set to an empty text counts as unset, so the next source gets its turn.
  if (value == nullptr || *value == '\0') return std::nullopt;
  return std::string(value);
}

}  // namespace

std::filesystem::path resolveDataHome(const std::optional<std::string>& homeOption) {
  if (homeOption && !homeOption->empty()) return *homeOption;
  if (auto home = environment("GL_HOME")) return *home;
  if (auto data = environment("XDG_DATA_HOME")) return std::filesystem::path(*data) / "gl";
  const auto user = environment("HOME");
  // Without HOME the path starts at the current directory.
  return std::filesystem::path(user ? *user : ".") / ".local" / "share" / "gl";
}

std::string missingDataHome(const std::filesystem::path& home) {
  std::error_code ec;
  if (std::filesystem::is_directory(home, ec)) return {};
  return "there is no data home at " + home.string() + ": make one with gl init --home " +
         home.string();
}

}  // namespace gl::front
