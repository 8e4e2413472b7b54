// Builds the 1024-byte session block that the menu and `gl run` leave for a
// program: run date, company, shared drive and the company's drive table,
// the three printer records, the checking switch, the far addresses of the
// platform routines (printer routines and the lock service) and the
// program's report options from its table in session_options.h.
//
// Everything is checked before a byte is written; a refused choice comes
// back as a message for the user, never as a half-filled block.
#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/config.h"
#include "platform/platform.h"

namespace gl {

struct SessionChoices {
  std::string program;      // deliverable name
  std::string date;         // MM/DD/YY
  std::string companyCode;  // 1-6 characters, a safe directory name
  char sharedDrive = 'C';
  std::string driveTable = std::string(platform::driveTableLength, 'C');  // by file code
  std::array<platform::PrinterConfig, 3> printers;
  bool checking = false;
  // Compact-screen programs: destination code 1-3 printer, 4 screen, 5 disk,
  // 6 PDF file, and the file name (without ".OUT" or ".pdf") for 5 and 6.
  int destination = 1;
  std::string diskFile;
  // Report options by name, as typed; the program's defaults fill the rest.
  std::map<std::string, std::string> options;
  // When the data home's last backup was made, "MM/DD/YY HH:MM"; empty when
  // none is known.
  std::string lastBackup;
};

// Where the lock service's 13-byte request block lies: inside the session
// block itself, at this offset; its far address in the block is this offset
// with segment `sessionBlockSegment` (session.h).
inline constexpr std::size_t lockRequestOffset = 232;

// Checks a run date typed as MM/DD/YY: two digits each, month 1-12, day
// within the month (February up to 29, as the system's month table has it).
// Empty when valid, else the message.
std::string checkRunDate(std::string_view date);

struct SessionBuild {
  std::optional<platform::SessionBytes> bytes;
  std::string error;  // why nothing was built
};

SessionBuild buildSessionBlock(const SessionChoices& choices);

// Names of destinations as `--dest` takes them, code 1-6; 0 when unknown.
int destinationCode(std::string_view name);

}  // namespace gl
