// Starting one program as a child process, the way the menu and `gl run`
// both do it: the session block goes to a private file (mode 0600) under the
// data home, the program (which sits beside the gl executable) runs in the
// data home with GL_SESSION and GL_HOME set, headless when a key script is
// given, and after it ends the block is read back (for the report-aborted
// flag) with the lines the program left for the user (where its reports
// went), and their files removed.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace gl::front {

// How the child's console runs: on the terminal, or from a key script with
// the last screen written to a file.
struct Headless {
  std::optional<std::filesystem::path> keyFile;     // GL_KEYS
  std::optional<std::string> keyText;               // GL_TYPE
  std::optional<std::filesystem::path> screenFile;  // GL_SCREEN
  // GL_KEYS_REST: where the child leaves the keys it did not use, so that a
  // key script can drive the menu, a program and the menu again.
  std::optional<std::filesystem::path> restFile;
};

struct LaunchResult {
  int status = 0;                               // the program's exit status
  std::optional<platform::SessionBytes> after;  // the block as the program left it
  std::vector<std::string> notes;               // lines for the user: where each report went
  std::string error;                            // set when the program could not be started
  bool started() const { return error.empty(); }
};

// The executable of a program: beside the running gl executable.
std::filesystem::path programPath(std::string_view program);

// Runs `program` to its end. While it runs, this process ignores the
// terminal's interrupt and quit signals (the child gets them).
LaunchResult launchProgram(std::string_view program, const std::filesystem::path& home,
                           const platform::SessionBytes& block, const Headless& headless);

// The report-aborted flag of a block a program left (offset 63 set to 1).
bool reportAborted(const platform::SessionBytes& block);

}  // namespace gl::front
