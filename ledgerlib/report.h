// Report destination and printing: the destination dialog (full screens) or
// the destination from the session block (compact screens), the report
// output channel in file slot 15, printer setup sequences, and the paging
// helpers the report programs share.
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace gl {

class Framework;

// What the report output channel (slot 15) is open on.
enum class OutputKind { none, printer, screen, diskFile };

// The report destinations the dialog offers and the session block names by
// code: 1-3 the printers, 4 the screen, 5 a disk file; and 6, which only the
// session block names, a PDF file (NAME.pdf in the company directory).
enum class Destination { printer1 = 1, printer2, printer3, screen, diskFile, pdfFile };

// The destination of a stored code; a code outside 1-6 counts as printer 1.
Destination destinationFromCode(int code);
// Printers 1-3 are entries 0-2 of the printer tables (the disk file, after it
// is opened, takes printer 3's entry).
inline std::size_t printerIndex(Destination d) {
  return static_cast<std::size_t>(static_cast<int>(d) - 1);
}
inline bool isPrinter(Destination d) {
  return d <= Destination::printer3;
}

struct ReportState {
  std::array<std::string, 3> printerPorts{"LPT1", "LPT2", "LPT3"};
  std::array<std::string, 3> printerDevices{"LPT1:", "LPT2:", "LPT3:"};
  std::array<int, 3> printerType{};
  std::array<std::string, 3> setupNormal, setupWide;
  // Becomes printer 3 once a disk file is open, whose setup it then uses.
  Destination destination = Destination::printer1;
  OutputKind outputKind = OutputKind::none;
  std::string paperType;
  int linesPerPage = 60;
  bool residentPrinting = false;
  std::string diskFileName;  // NAME.OUT, or NAME.pdf
  // Compact programs: copied from the session block by startProgram.
  Destination compactDestination = Destination::printer1;
  std::string compactDiskFileName;                   // 8 characters as stored
  std::unique_ptr<platform::OutputChannel> channel;  // slot 15
  // Where the open output goes, for the line the menu shows after the
  // report: "printer 2" or "disk file", and the host's place for it.
  std::string outputLabel, outputPlace;
  bool setupLoaded = false;
  bool hintShown = false;    // the row-25 hint is up (shown again after a page clears)
  std::string gathered;      // disk-file output not written yet (reportWrite)
  bool pageStarted = false;  // a report of the program has started a page
  // The screen report: the characters of its current line (a line wider
  // than the screen shows its first 79 and a mark in column 80), Esc
  // pressed at a page's wait, and every line whole for the review at its end
  // (kept only when a person reads the screen).
  int screenColumn = 0;
  bool escapeAtPageWait = false;
  std::vector<std::string> screenLines;
};

// The line end of report output (as DOS writes it).
inline constexpr std::string_view reportLineEnd = "\r\n";
// The line a report aborted with Esc ends with, before its form feed.
inline constexpr std::string_view abortLine = "** PRINTING ABORTED **";
inline constexpr std::string_view reportHint =
    "  Press <ESC> to quit.    <CTRL NUM LOCK> to pause.     <ANY KEY> to continue.";
// The hint naming the console's own pause key (reportHint where that is the
// PC's).
std::string reportHintFor(std::string_view pauseKey);
// Column 80 of a screen report's line that goes on past it.
inline constexpr char wideLineMark = '\x1A';  // a right arrow

// A disk-file name as the dialog and the session block give it: one plain
// name of 1 to 8 letters, digits or _ - $ # & @ ! % ( ) { } ' ^ `. Returns
// it in upper case (as DOS names files), or nothing when refused.
std::optional<std::string> diskFileBaseName(std::string_view name);

void loadPrinterSetup(Framework& fw);
void selectReportDestination(Framework& fw);
void finishReport(Framework& fw);
// Writes text to the report output (to the screen for destination 4),
// through the error trap's retry on failure. Output to a disk file is
// gathered and written in pieces of diskWriteBytes (and by
// flushReportOutput, which closing the output calls): a long report costs a
// few thousand writes instead of one a line.
void reportWrite(Framework& fw, std::string_view text);
inline constexpr std::size_t diskWriteBytes = 64 * 1024;
// Writes what is gathered for a disk file.
void flushReportOutput(Framework& fw);
// reportWrite of the text followed by a line end.
void reportLine(Framework& fw, std::string_view text = {});
void reportFormFeed(Framework& fw);
// Compact screens: "Printing " and the company label, blinking and centred
// on the cleared error area's first row.
void showCompactPrinting(Framework& fw);
// Shows the row-25 hint of a running report, and the screen with it.
void showReportHint(Framework& fw);
// Page start: true when Esc is pending or was pressed at the last page's
// wait (the caller then calls finishReport and returns to its first
// prompt). Handles the pause key.
bool escapePendingAtPageStart(Framework& fw);
// Before every page but the first: wait and clear on the screen, form feed
// on a printer or disk file. True when Esc ended the screen's wait.
bool startNextPage(Framework& fw);
// Where a person reads a screen report, the page just written stays until
// a key: Esc (true, and the next page start aborts) or any other key, which
// goes on. Elsewhere (headless, or a message screen in place of another
// destination) it stays in sight this long, or until a key arrives.
inline constexpr int screenPagePauseMilliseconds = 1500;
bool pauseBetweenScreenPages(Framework& fw);
// Before the first page: the screen is cleared when the report goes to it.
void startFirstPage(Framework& fw);
// The end of a report on the screen: row 25 cleared in reverse video and
// "Press <ENTER> to continue." at column 28 until Enter is pressed (other
// keys are passed over); then the normal colours again. Where a person
// reads the screen, the review of the report takes the prompt's place.
void closingPromptOnScreen(Framework& fw);
// Where a person reads the screen, lets them read the whole screen report
// again (the console's review) before it closes; once per report.
void reviewScreenReport(Framework& fw);
// The time of day for report headings, "HH:MM:SS", from the platform clock
// (fixed by GL_TIME in test runs).
std::string reportTime(Framework& fw);

}  // namespace gl
