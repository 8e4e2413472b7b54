// Choosing the report destination: the printer records of the session
// block, the destination dialog of the full-screen programs, the destination
// the compact programs take from the session block, and opening slot 15.
#include "ledgerlib/report.h"

#include <algorithm>
#include <cctype>

#include "ledgerlib/errors.h"
#include "ledgerlib/shell.h"
#include "platform/keys.h"

namespace gl {

namespace {

// Columns of the five choices on row 13 of the dialog.
struct Choice {
  int column;
  std::string_view text;
};
constexpr Choice choices[5] = {{33, "1"}, {37, "2"}, {41, "3"}, {45, "Screen"}, {54, "Disk File"}};

const Choice& choiceOf(Destination d) {
  return choices[static_cast<int>(d) - 1];
}

// The dialog's order of choices, round from the disk file to printer 1.
Destination nextChoice(Destination d) {
  return static_cast<Destination>(static_cast<int>(d) % 5 + 1);
}
Destination previousChoice(Destination d) {
  return static_cast<Destination>((static_cast<int>(d) + 3) % 5 + 1);
}

bool onPrinter(const ReportState& r) {
  return r.outputKind == OutputKind::printer;
}

// A setup sequence of a printer record: two-byte cells, the character in the
// low byte; a cell whose high byte is not zero ends it.
std::string setupSequence(const SessionBlock& block, std::size_t offset) {
  std::string out;
  for (std::size_t cell = 0; cell < 19; ++cell) {
    if (block.byte(offset + 2 * cell + 1) != 0) break;
    out.push_back(static_cast<char>(block.byte(offset + 2 * cell)));
  }
  return out;
}

// The line the menu shows after a report to a printer or a disk file.
std::string reportPlaceLine(std::string_view label, std::string_view place) {
  return "Report to " + std::string(label) + ": " + std::string(place);
}

void closeOutput(Framework& fw) {
  auto& r = fw.report;
  flushReportOutput(fw);
  r.gathered.clear();
  if (r.channel) {
    auto error = r.channel->close();
    // A PDF printer's file is named only as it is made.
    if (auto place = r.channel->placeOnClose(); !place.empty()) r.outputPlace = place;
    r.channel.reset();
    if (error) errorTrap(fw, *error, onPrinter(r));
    // The user is told where a printed report or a disk file went (a report
    // that could not be finished went nowhere).
    if (!error && !r.outputLabel.empty() && !r.outputPlace.empty())
      fw.platform.session.noteForMenu(reportPlaceLine(r.outputLabel, r.outputPlace));
  }
  r.outputLabel.clear();
  r.outputPlace.clear();
  r.outputKind = OutputKind::none;
}

void openDevice(Framework& fw, std::string_view name, std::string_view fallback = {},
                bool pdf = false) {
  auto& r = fw.report;
  const platform::ReportJob job{fw.companyCode, fw.profile.program, pdf};
  withRetry(fw, onPrinter(r), [&]() -> std::optional<platform::IoError> {
    auto opened = fw.platform.devices.open(name, job);
    if (!opened.channel && !fallback.empty()) opened = fw.platform.devices.open(fallback, job);
    if (!opened.channel) return opened.error;
    r.channel = std::move(opened.channel);
    r.outputPlace = opened.place;
    return std::nullopt;
  });
}

// Opens printer p as its type says. A parallel printer (types 0-2, and
// 6-8 after the resident routines) writes to its own port, so that each
// printer's output goes where the data home configures that printer; the
// type alone would send printers 2 and 3 of the default type 0 to printer
// 1's port. False for a printer that cannot be chosen (type 9, or a type
// outside 0-9).
bool openPrinter(Framework& fw, Destination p) {
  auto& r = fw.report;
  const std::size_t own = printerIndex(p);
  const int type = r.printerType[own];
  if (type == 5) return false;  // the caller treats it as the screen
  if (type < 0 || type > 8) return false;
  r.outputKind = OutputKind::printer;
  r.outputLabel = "printer " + std::to_string(own + 1);
  if (type <= 2) {
    openDevice(fw, r.printerPorts[own], r.printerDevices[own]);
  } else if (type == 3) {
    openDevice(fw, "COM1:1200,N,8");
  } else if (type == 4) {
    openDevice(fw, "COM2:1200,N,8");
  } else {
    callResidentRoutine(fw, sessionOffset::beforePrintingRoutine);
    constexpr std::size_t routines[] = {sessionOffset::printerType6Routine,
                                        sessionOffset::printerType7Routine,
                                        sessionOffset::printerType8Routine};
    callResidentRoutine(fw, routines[type - 6]);
    r.residentPrinting = true;
    openDevice(fw, r.printerPorts[own], r.printerDevices[own]);
  }
  return true;
}

void openScreen(Framework& fw) {
  auto& r = fw.report;
  r.outputKind = OutputKind::screen;
  r.linesPerPage = 22;
  r.screenColumn = 0;
  r.escapeAtPageWait = false;
  r.screenLines.clear();
}

// Creates NAME.OUT (NAME.pdf for a PDF) in the company directory of the
// drive last used for a company file.
void openDiskFile(Framework& fw, const std::string& baseName, bool pdf = false) {
  auto& r = fw.report;
  r.diskFileName = baseName + (pdf ? ".pdf" : ".OUT");
  r.outputKind = OutputKind::diskFile;
  auto& d = fw.data;
  if (!d.lastCompanyDrive.empty())
    d.fileDrive = d.lastCompanyDrive;
  else if (d.fileDrive.empty())
    d.fileDrive = dataDrive(fw, 0);
  enterCompanyDirectory(fw);
  openDevice(fw, d.fileDrive + r.diskFileName, {}, pdf);
  leaveCompanyDirectory(fw);
  r.outputLabel = pdf ? "PDF file" : "disk file";
  r.destination = Destination::printer3;
}

void writeSetup(Framework& fw) {
  const auto& r = fw.report;
  const auto p = printerIndex(r.destination);
  reportWrite(fw, r.paperType == "W" ? r.setupWide[p] : r.setupNormal[p]);
  flushReportOutput(fw);  // the destination is ready when the dialog ends
}

void highlight(Framework& fw, Destination choice, bool on) {
  const auto& c = choiceOf(choice);
  writeDirect(fw, c.text, 13, c.column, on ? attribute(16, 7) : attribute(7, 0));
}

platform::RawKey readRawKey(Framework& fw) {
  refreshScreen(fw);
  for (;;) {
    if (auto k = fw.platform.console.readKey(true)) {
      fw.msg.lastKey = *k;
      return *k;
    }
  }
}

void drawDialog(Framework& fw) {
  const auto& paper = fw.report.paperType;
  const std::string paperText = paper == "W"   ? "Standard 132 Columns"
                                : paper == "S" ? "Special"
                                               : "8 1/2'' X 11''";
  fw.msg.title = true;
  showMessageAt(fw, "Report Destination   : 1 / 2 / 3 / Screen / Disk File", 13, 10);
  showMessageAt(fw, "Disk File Name       :", 14, 10);
  showMessageAt(fw, "Suggested Paper Type : " + paperText, 15, 10);
  fw.msg.bright = true;
  showMessageAt(fw, "Press <F10> to start printing.    <Esc> to quit.", 18, 16);
  drawFrame(fw, 11, 1, 79, 7, singleFrame);
  for (int c = 1; c <= 5; ++c)
    highlight(fw, static_cast<Destination>(c),
              static_cast<Destination>(c) == fw.report.destination);
}

// The dialog's key loop: returns the chosen destination.
Destination chooseDestination(Framework& fw) {
  namespace scan = platform::scan;
  auto& r = fw.report;
  for (;;) {
    const auto k = readRawKey(fw);
    Destination next = r.destination;
    if (k == platform::extendedKey(scan::f10) ||
        (k == "\r" && r.destination == Destination::diskFile)) {
      return r.destination;
    } else if (k == "\x1b") {
      exitToMenu(fw);
    } else if (k == "1" || k == "2" || k == "3") {
      next = destinationFromCode(k[0] - '0');
    } else if (k == "S" || k == "s") {
      next = Destination::screen;
    } else if (k == "D" || k == "d") {
      next = Destination::diskFile;
    } else if (k == "\t" || k == " " || k == platform::extendedKey(scan::right)) {
      next = nextChoice(r.destination);
    } else if (k == platform::extendedKey(scan::left)) {
      next = previousChoice(r.destination);
    }
    if (next != r.destination) {
      highlight(fw, r.destination, false);
      r.destination = next;
      highlight(fw, r.destination, true);
    }
  }
}

// Asks for the disk file's name; nothing after Esc.
std::optional<std::string> askDiskFileName(Framework& fw) {
  for (;;) {
    const std::string answer = showMessageAt(fw, ": ", 14, 31, 8);
    if (answer == "\x1b") return std::nullopt;
    if (answer == "\r") continue;
    if (auto name = diskFileBaseName(answer)) return name;
    writeDirect(fw, std::string(45, ' '), 14, 33, attribute(7, 0));
    showMessageAt(fw, "Use a plain name of up to 8 letters or digits", 16, 0);
  }
}

void showPrintingFull(Framework& fw) {
  writeDirect(fw, std::string(80, ' '), 18, 1, attribute(7, 0));
  fw.msg.flash = true;
  showMessageAt(fw, "Printing", 18, 0);
  refreshScreen(fw);  // in sight while the report is written
}

void selectFull(Framework& fw) {
  auto& r = fw.report;
  for (;;) {
    closeOutput(fw);
    r.destination = Destination::printer1;
    r.linesPerPage = 60;
    drawDialog(fw);
    for (;;) {
      const Destination chosen = chooseDestination(fw);
      if (isPrinter(chosen)) {
        if (r.printerType[printerIndex(chosen)] == 5) {
          openScreen(fw);
          return;
        }
        if (!openPrinter(fw, chosen)) continue;  // type 9: choose again
        showPrintingFull(fw);
        writeSetup(fw);
        return;
      }
      if (chosen == Destination::screen) {
        openScreen(fw);
        return;
      }
      auto name = askDiskFileName(fw);
      if (!name) break;  // Esc: the dialog again from the start
      openDiskFile(fw, *name);
      showPrintingFull(fw);
      writeSetup(fw);
      return;
    }
  }
}

void selectCompact(Framework& fw) {
  auto& r = fw.report;
  closeOutput(fw);
  // Nothing has been read for this report yet: a stale Esc from an earlier
  // prompt must not mark it aborted.
  fw.msg.lastKey.clear();
  r.linesPerPage = 60;
  r.destination = r.compactDestination;
  if (isPrinter(r.destination) && r.printerType[printerIndex(r.destination)] == 5)
    r.destination = Destination::screen;
  if (r.destination == Destination::screen) {
    openScreen(fw);
    return;
  }
  if (isPrinter(r.destination)) {
    if (!openPrinter(fw, r.destination)) return;  // type 9: no output
  } else {
    std::string stored = r.compactDiskFileName;
    while (!stored.empty() && (stored.back() == ' ' || stored.back() == '\0')) stored.pop_back();
    auto name = diskFileBaseName(stored);
    if (!name) {
      fw.msg.error = true;
      fw.msg.text = "Disk file name \"" + stored + "\" is not a plain name of up to 8 characters";
      showMessage(fw);
      fw.exitStatus = exitAfterError;
      exitToMenu(fw);
    }
    openDiskFile(fw, *name, r.destination == Destination::pdfFile);
  }
  showCompactPrinting(fw);
  writeSetup(fw);
}

}  // namespace

void showCompactPrinting(Framework& fw) {
  clearErrorArea(fw);
  fw.msg.flash = true;
  showMessageAt(fw, "Printing " + fw.companyLabel, fw.msg.errorRow, 0);
  refreshScreen(fw);  // in sight while the report is written
}

Destination destinationFromCode(int code) {
  if (code < 1 || code > 6) return Destination::printer1;
  return static_cast<Destination>(code);
}

std::optional<std::string> diskFileBaseName(std::string_view name) {
  constexpr std::string_view punctuation = "_-$#&@!%(){}'^`";
  if (name.empty() || name.size() > 8) return std::nullopt;
  std::string out;
  for (char c : name) {
    const auto u = static_cast<unsigned char>(c);
    if (!std::isalnum(u) && punctuation.find(c) == std::string_view::npos) return std::nullopt;
    out.push_back(static_cast<char>(std::toupper(u)));
  }
  return out;
}

void loadPrinterSetup(Framework& fw) {
  auto& r = fw.report;
  for (std::size_t p = 0; p < 3; ++p) {
    const std::size_t base = sessionOffset::printer1 + sessionOffset::printerRecordSize * p;
    r.printerType[p] = fw.session.byte(base);
    r.setupNormal[p] = setupSequence(fw.session, base + 2);
    r.setupWide[p] = setupSequence(fw.session, base + 40);
  }
  r.setupLoaded = true;
}

void selectReportDestination(Framework& fw) {
  if (!fw.report.setupLoaded) loadPrinterSetup(fw);
  if (fw.profile.compactScreens)
    selectCompact(fw);
  else
    selectFull(fw);
}

void finishReport(Framework& fw) {
  auto& r = fw.report;
  const bool aborted = fw.msg.lastKey == "\x1b";
  // A screen report that ran to its end can be read again before it closes.
  if (!aborted && fw.exitStatus == exitNormal) reviewScreenReport(fw);
  if (r.outputKind != OutputKind::none && aborted) {
    fw.platform.console.flushKeys();
    reportLine(fw, abortLine);
    reportWrite(fw, "\f");
    fw.session.bytes()[sessionOffset::reportAborted] = 1;
    fw.platform.session.writeByte(sessionOffset::reportAborted, 1);
  }
  closeOutput(fw);
  if (r.residentPrinting) {
    r.residentPrinting = false;
    callResidentRoutine(fw, sessionOffset::afterPrintingRoutine);
  }
}

}  // namespace gl
