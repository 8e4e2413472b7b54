// The error trap: every run-time failure of a program (device and file
// errors, anything else) is shown in plain words, retried where that makes
// sense, or ends the program through exitToMenu.
#pragma once

#include <functional>
#include <optional>
#include <string_view>

#include "platform/platform.h"

namespace gl {

class Framework;

enum class Failure {
  tooManyFiles,
  printerNotReady,
  fileNotFound,
  diskFull,
  other,
};

// Which case of the trap a host error falls into, given whether the report
// output is a printer.
Failure classify(const platform::IoError& error, bool printerOutput);

// Shows the trap's screen for a failure. Returns only when the user asked to
// retry (the caller then repeats exactly the operation that failed);
// otherwise ends the program.
void errorTrap(Framework& fw, const platform::IoError& error, bool printerOutput);

// Runs an output operation until it succeeds, through errorTrap on failure.
void withRetry(Framework& fw, bool printerOutput,
               const std::function<std::optional<platform::IoError>()>& operation);

// The record-manager error screen for a status on a file; ends the program.
[[noreturn]] void recordManagerError(Framework& fw, int status, std::string_view fileName);

// A program's own failure ("Type 20 Account Not Found."): the message in the
// error box, then the end after an error. The key that closes the box is no
// Esc that marks a report as aborted.
[[noreturn]] void programError(Framework& fw, std::string_view message);

}  // namespace gl
