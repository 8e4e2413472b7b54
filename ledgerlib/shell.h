// The program shell every program is built on: the program-wide framework
// state, the per-program settings (`FrameworkProfile`), start-up and the
// single way out, `exitToMenu`, and the small helpers all programs share.
//
// A program's main part is a function over `Framework&`; `runProgram` builds
// the platform and the framework, runs `startProgram` and the main part, and
// turns the end of the program into the process's exit status:
// 0 after a normal end, 1 after an error screen, 2 for a set-up error (no
// session block), 3 when a headless key script ran out.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "ledgerlib/numbers.h"
#include "ledgerlib/recordmanager.h"
#include "ledgerlib/report.h"
#include "ledgerlib/screen.h"
#include "ledgerlib/session.h"
#include "platform/platform.h"

namespace gl {

// The settings in which the programs differ, fixed per program.
struct FrameworkProfile {
  std::string_view program;  // deliverable name, e.g. "trial-balance"
  std::string_view title;    // programTitle, one blank on each side
  bool rootedCompanyPath = false;
  bool optionalSlot5 = false;
  bool compactScreens = false;
  bool backspaceMovesLeft = false;
  bool workFileInSlot1 = false;  // exit deletes the work file of slot 1
};

// The profile of a program by its deliverable name (the program registry,
// program_registry.cc); throws std::out_of_range for an unknown name.
const FrameworkProfile& profileOf(std::string_view program);
// Every program's profile, in the order the monthly cycle runs them.
std::span<const FrameworkProfile> allProfiles();

// Thrown by exitToMenu to unwind to runProgram, which ends the process.
struct ProgramEnd {
  int status = 0;
};

// Thrown when a program cannot start (no readable session block); runProgram
// prints the message on one line and exits with status 2.
struct SetupError {
  std::string message;
};

inline constexpr int exitNormal = 0;
inline constexpr int exitAfterError = 1;
inline constexpr int exitSetupError = 2;
inline constexpr int exitKeysExhausted = 3;

class Framework {
 public:
  Framework(platform::Platform& platform, const FrameworkProfile& profile)
      : platform(platform), profile(profile) {}
  Framework(const Framework&) = delete;
  Framework& operator=(const Framework&) = delete;

  platform::Platform& platform;
  const FrameworkProfile& profile;

  // Program-wide state built by startProgram.
  std::string programTitle;
  SessionBlock session;
  std::string sessionDate;      // MM/DD/YY
  std::string companyCode;      // trailing blanks removed
  std::string companyCodeFull;  // 6 characters
  std::string sharedDrive;      // "C:"
  std::string homePath;         // sharedDrive + 65-character directory answer
  std::string startDirectory;   // rooted-path programs only
  std::array<int, 4> companySlotOffsets{100, 130, 160, 190};
  std::string driveLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  int normalColour = 7;
  char escapeKey = 27;
  char enterKey = 13;
  std::string progressDots;
  std::string companyLabel;     // compact screens only
  int exitStatus = exitNormal;  // exitAfterError once an error screen was shown
  int exitStep = 0;             // last step of the exit sequence begun (0 = none)
  // A program's own end of run, which the exit sequence runs (once) after
  // closing the files, on every way out: the consolidation deletes its work
  // files there.
  std::function<void(Framework&)> atExit;

  DataAccess data;     // file table and record-manager request fields
  ScreenState screen;  // video buffer, colours, keyTable
  MessageRequest msg;  // showMessage request fields
  ReportState report;  // report output state
};

// Runs the start-up sequence: title, error trap, session block, state.
void startProgram(Framework& fw, std::string_view title);

// The part of start-up that only reads the session block (already in
// fw.session): date, company code and label, shared drive, colours, keys.
void buildSessionState(Framework& fw);

// The only way a program ends: finishes report output, closes every file,
// restores the start-up directory, then unwinds to runProgram. Never returns.
[[noreturn]] void exitToMenu(Framework& fw);
// The exit sequence from its step 4 on (after a missing program disk): the
// record-manager files are left as they are.
[[noreturn]] void exitToMenuWithoutClosing(Framework& fw);

// Builds the host platform from the environment, runs startProgram and
// `mainPart`, and returns the exit status. Used by every program's main().
int runProgram(std::string_view program, const std::function<void(Framework&)>& mainPart);

// Calls the resident routine whose far address (offset word, segment word)
// is at `offsetOfFarAddress` in the session block. Segment
// platform::routineSegment names a platform routine by number: the printer
// routines return at once; lock and unlock take the 12-byte name from bytes
// 1-12 of the request block and lock leaves its answer in byte 0 (1 granted,
// 0 refused). The request block is `requestBlock`, or when that is empty the
// block whose far address is at session offset 126 (segment
// sessionBlockSegment: inside the session block). 0:0 or any other address
// names nothing, and the call does nothing.
void callResidentRoutine(Framework& fw, std::size_t offsetOfFarAddress,
                         std::span<std::uint8_t> requestBlock = {});

// Small helpers.
std::string clearToEndOfLine(const Framework& fw);  // 80 - cursor column blanks
int centreColumn(std::string_view text, int width);
// The text after centreColumn(text, width) blanks: centred on a line of that
// width (a report heading).
std::string centredText(std::string_view text, int width);
// Writes `text` into a report line from `column` (counted from 1) on: blanks
// fill the line up to that column; a line that already reaches past it (an
// overflowing amount) just goes on.
void placeAt(std::string& line, int column, std::string_view text);
std::string zeroPad(std::string_view text, int n);
double roundTo(double x, double factor);
double roundCents(std::string_view amountField);           // 8-byte MBF field
std::string dataDrive(const Framework& fw, int fileCode);  // "X:"

}  // namespace gl
