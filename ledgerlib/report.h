// Report destination and printing: the destination dialog (full screens) or
// the destination from the session block (compact screens), the report
// output channel in file slot 15, printer setup sequences, and the paging
// helpers the report programs share.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace gl {

class Framework;

struct ReportState {
  std::array<std::string, 3> printerPorts{"LPT1", "LPT2", "LPT3"};
  std::array<std::string, 3> printerDevices{"LPT1:", "LPT2:", "LPT3:"};
  std::array<int, 3> printerType{};
  std::array<std::string, 3> setupNormal, setupWide;
  int destination = 1;  // 1-3 printer, 4 screen, 5 disk file
  int outputKind = 0;   // 0 none, 1 printer, 2 screen, 3 disk file
  std::string paperType;
  int linesPerPage = 60;
  bool residentPrinting = false;
  std::string diskFileName;
  int compactDestination = 1;       // compact programs: copied from the session block
  std::string compactDiskFileName;  // compact programs: 8 characters from the block
  std::unique_ptr<platform::OutputChannel> channel;  // slot 15
  bool setupLoaded = false;
  bool hintShown = false;  // the row-25 hint is up (shown again after a page clears)
};

// The line end of report output (as DOS writes it).
inline constexpr std::string_view reportLineEnd = "\r\n";
// The line a report aborted with Esc ends with, before its form feed.
inline constexpr std::string_view abortLine = "** PRINTING ABORTED **";
inline constexpr std::string_view reportHint =
    "  Press <ESC> to quit.    <CTRL NUM LOCK> to pause.     <ANY KEY> to continue.";

// A disk-file name as the dialog and the session block give it: one plain
// name of 1 to 8 letters, digits or _ - $ # & @ ! % ( ) { } ' ^ `. Returns
// it in upper case (as DOS names files), or nothing when refused.
std::optional<std::string> diskFileBaseName(std::string_view name);

void loadPrinterSetup(Framework& fw);
void selectReportDestination(Framework& fw);
void finishReport(Framework& fw);
// Writes text to the report output (to the screen for destination 4),
// through the error trap's retry on failure.
void reportWrite(Framework& fw, std::string_view text);
// reportWrite of the text followed by a line end.
void reportLine(Framework& fw, std::string_view text = {});
void reportFormFeed(Framework& fw);
// Compact screens: "Printing " and the company label, blinking and centred
// on the cleared error area's first row.
void showCompactPrinting(Framework& fw);
// Shows the row-25 hint of a running report.
void showReportHint(Framework& fw);
// Page start: true when Esc is pending (the caller then calls finishReport
// and returns to its first prompt). Handles the pause key.
bool escapePendingAtPageStart(Framework& fw);
// Before every page but the first: wait and clear on the screen, form feed
// on a printer or disk file.
void startNextPage(Framework& fw);
// On the screen, the page just written stays in sight this long before the
// next one clears it (a key ends the wait; the pause key holds it).
inline constexpr int screenPagePauseMilliseconds = 1500;
void pauseBetweenScreenPages(Framework& fw);
// Before the first page: the screen is cleared when the report goes to it.
void startFirstPage(Framework& fw);
// The time of day for report headings, "HH:MM:SS", from the platform clock
// (fixed by GL_TIME in test runs).
std::string reportTime(Framework& fw);

}  // namespace gl
