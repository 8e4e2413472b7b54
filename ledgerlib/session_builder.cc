/*
 * Turns the user's choices for one program run into the session block that the program reads at
 * start-up. buildSessionBlock checks the choices first, merges the typed options over the
 * program's defaults, then fills a zeroed local array through Writer: fixed fields, printer
 * records, options and last the report destination. Each failure returns a message and no bytes,
 * so a partly filled array never leaves the function. The writing steps rely on the earlier checks
 * for lengths and ranges.
 */
#include "ledgerlib/session_builder.h"

#include <cctype>
#include <cstdlib>

#include "ledgerlib/dates.h"
#include "ledgerlib/files/encoding.h"
#include "ledgerlib/session.h"
#include "ledgerlib/session_options.h"

namespace gl {
namespace {

using platform::Routine;

// Far addresses of the platform routines, by their offset word in the block.
struct RoutineField {
  std::size_t offset;
  Routine routine;
};
namespace at = sessionOffset;
constexpr RoutineField routineFields[] = {
    {at::printerType6Routine, Routine::printerType6},
    {at::beforePrintingRoutine, Routine::beforePrinting},
    {at::afterPrintingRoutine, Routine::afterPrinting},
    {at::lockRoutine, Routine::lock},
    {at::unlockRoutine, Routine::unlock},
    {at::printerType7Routine, Routine::printerType7},
    {at::printerType8Routine, Routine::printerType8},
};
// Only table 1 is filled, and this number tells the program to use it.
constexpr std::size_t driveTableInUse = 1;
// Bytes of drive table 1 that other fields of the block occupy: the checking
// switch (file code 21) and the request block's address (codes 26-29). No
// file has those codes, so the table leaves them to their fields.
constexpr bool sharedWithOtherField(std::size_t code) {
  // Code 21 would land on 100 + 21 = 121 and codes 26 to 29 on 126 to 129.
  return code == 21 || (code >= 26 && code <= 29);
}

// Holds a reference, so the array must outlive it. Writes go through at(), so an offset past the
// block throws instead of spilling into other memory.
struct Writer {
  platform::SessionBytes& bytes;
  void put(std::size_t offset, std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
      bytes.at(offset + i) = static_cast<std::uint8_t>(text[i]);
    }
  }
  void word(std::size_t offset, std::uint16_t value) {
    // Low byte first: 232 is stored as E8 00, the order SessionBlock::word reads.
    bytes.at(offset) = static_cast<std::uint8_t>(value & 0xFF);
    bytes.at(offset + 1) = static_cast<std::uint8_t>(value >> 8);
  }
  void farAddress(std::size_t offset, std::uint16_t off, std::uint16_t segment) {
    word(offset, off);
    word(offset + 2, segment);
  }
  // A setup sequence as two-byte cells, character in the low byte; a cell
  // with a non-zero high byte ends a sequence shorter than the 19 cells.
  void setupCells(std::size_t offset, std::string_view setup) {
    for (std::size_t i = 0; i < setup.size(); ++i) {
      bytes.at(offset + 2 * i) = static_cast<std::uint8_t>(setup[i]);
      bytes.at(offset + 2 * i + 1) = 0;
    }
    // ESC @ becomes 1B 00 40 00 00 01. A full 19 cells take 38 bytes and leave no room for an end
    // cell, so none is written.
    if (setup.size() < platform::maxSetupBytes) bytes.at(offset + 2 * setup.size() + 1) = 1;
  }
};

bool isDriveLetter(char c) {
  return c >= 'A' && c <= 'Z';
}

// Returns the first fault found, or an empty string. The length limit matters to setupCells: a
// 20th cell would run over the bytes that follow the sequence.
std::string checkPrinters(const std::array<platform::PrinterConfig, 3>& printers) {
  for (std::size_t p = 0; p < printers.size(); ++p) {
    const auto& printer = printers[p];
    std::string name = "Printer " + std::to_string(p + 1);
    if (printer.type < 0 || printer.type > 9)
      return name + " has type " + std::to_string(printer.type) + ": use 0 to 9.";
    if (printer.setupNormal.size() > platform::maxSetupBytes ||
        printer.setupWide.size() > platform::maxSetupBytes) {
      return name + " has a setup sequence longer than 19 characters.";
    }
  }
  return {};
}

// Stores one checked option value.
std::string storeOption(Writer& w, const SessionOption& option, const std::string& value) {
  switch (option.encoding) {
    case OptionEncoding::binary:
      // atoi reports no errors; the value is a default or has already passed checkOptionValue.
      w.bytes.at(option.offset) = static_cast<std::uint8_t>(std::atoi(value.c_str()));
      break;
    case OptionEncoding::flag:
      // The option itself names the byte for each answer, so a flag need not be stored as y or n.
      w.bytes.at(option.offset) =
          static_cast<std::uint8_t>(value == "y" ? option.high : option.low);
      break;
    case OptionEncoding::character:
      w.put(option.offset, value);
      break;
    case OptionEncoding::word:
      w.put(option.offset, encodeInt16(static_cast<std::int16_t>(std::atoi(value.c_str()))));
      break;
    case OptionEncoding::real: {
      auto mbf = encodeMbfDouble(std::strtod(value.c_str(), nullptr));
      // This is the one encoding that can still fail after the checks, when the number has no MBF
      // form.
      if (!mbf) return "The value " + value + " cannot be stored for " + std::string(option.name);
      w.put(option.offset, *mbf);
      break;
    }
    case OptionEncoding::text:
      w.put(option.offset, padText(value, option.width));
      break;
  }
  return {};
}

}  // namespace

std::string checkRunDate(std::string_view date) {
  auto digits = [&](std::size_t at) {
    // The cast keeps isdigit defined for characters above 127.
    return std::isdigit(static_cast<unsigned char>(date[at])) &&
           std::isdigit(static_cast<unsigned char>(date[at + 1]));
  };
  // The length is tested first, so the later tests never index past the end of a short date.
  if (date.size() != 8 || date[2] != '/' || date[5] != '/' || !digits(0) || !digits(3) ||
      !digits(6)) {
    return "The date \"" + std::string(date) + "\" is not a date: type it as MM/DD/YY.";
  }
  int month = (date[0] - '0') * 10 + (date[1] - '0');
  int day = (date[3] - '0') * 10 + (date[4] - '0');
  if (month < 1 || month > 12)
    return "The date " + std::string(date) + " has no month " + std::string(date.substr(0, 2)) +
           ".";
  // The month is known to be 1 to 12 here, which keeps the table index in range. The year plays no
  // part, so 02/29/91 passes.
  if (day < 1 || day > daysPerMonth[month - 1]) {
    return "The date " + std::string(date) + " has no such day in its month.";
  }
  return {};
}

// Codes start at 1, which leaves 0 free for an unknown name; buildSessionBlock refuses 0 for
// programs with a report destination.
int destinationCode(std::string_view name) {
  constexpr std::string_view names[] = {"printer1", "printer2", "printer3",
                                        "screen",   "disk",     "pdf"};
  for (int i = 0; i < 6; ++i) {
    if (name == names[i]) return i + 1;
  }
  return 0;
}

SessionBuild buildSessionBlock(const SessionChoices& choices) {
  const ProgramSessionOptions* program = sessionOptionsOf(choices.program);
  if (!program) return {{}, "There is no program named \"" + choices.program + "\"."};
  if (auto e = checkRunDate(choices.date); !e.empty()) return {{}, e};
  if (!platform::isSafeCompanyCode(choices.companyCode)) {
    return {{},
            "The company code \"" + choices.companyCode +
                "\" is not allowed: use 1 to 6 letters, digits, - or _."};
  }
  if (!isDriveLetter(choices.sharedDrive)) return {{}, "The shared drive must be a letter A-Z."};
  // The copy loop below indexes all of these positions, so a shorter table must be refused here.
  if (choices.driveTable.size() != platform::driveTableLength) {
    return {{}, "The company's drive table must hold 30 drive letters."};
  }
  for (char c : choices.driveTable) {
    if (!isDriveLetter(c))
      return {{}, "The company's drive table holds a character that is not a drive letter."};
  }
  if (auto e = checkPrinters(choices.printers); !e.empty()) return {{}, e};

  // Options: every name must be the program's; checked values replace defaults.
  std::map<std::string, std::string> values;
  // Each option gets a default first, so the storing loop finds a value for every one. The run
  // date is passed along because some defaults contain it, such as a heading "As of 03/31/91".
  for (const auto& option : program->options) {
    values[std::string(option.name)] = defaultFor(option, choices.date);
  }
  for (const auto& [name, typed] : choices.options) {
    const SessionOption* option = findOption(*program, name);
    if (!option) {
      return {{}, choices.program + " has no option \"" + name + "\"."};
    }
    std::string error;
    auto value = checkOptionValue(*option, typed, error);
    if (!value) return {{}, error};
    // The checked form is kept, not the typed one: "Y" becomes "y", which the flag encoding
    // compares with.
    values[name] = *value;
  }
  // Programs without a destination field skip these checks, and their destination and file name
  // are ignored.
  if (program->destinationOffset) {
    if (choices.destination < 1 || choices.destination > 6) {
      return {{},
              "The report destination must be printer1, printer2, printer3, screen, disk or pdf."};
    }
    // A printer or the screen needs no file name, but one given anyway is stored below and so must
    // pass the same check.
    if (choices.destination >= 5 || !choices.diskFile.empty()) {
      if (auto e = checkDiskFileName(choices.diskFile); !e.empty()) return {{}, e};
    }
  }

  // Starts as all zeros; whatever is not written below stays zero, including the gaps between
  // fields.
  platform::SessionBytes bytes{};
  Writer w{bytes};
  // For 03/31/91 the day 31 goes to offset 3, the year 91 to 7 and the month 03 to 12.
  w.put(3, choices.date.substr(3, 2));
  w.put(7, choices.date.substr(6, 2));
  w.put(12, choices.date.substr(0, 2));
  w.put(sessionOffset::companyCode, padText(choices.companyCode, 6));
  bytes[sessionOffset::sharedDrive] = static_cast<std::uint8_t>(choices.sharedDrive);
  bytes[sessionOffset::driveTableNumber] = static_cast<std::uint8_t>(driveTableInUse);
  for (const auto& field : routineFields) {
    w.farAddress(field.offset, static_cast<std::uint16_t>(field.routine), platform::routineSegment);
  }
  for (std::size_t code = 0; code < platform::driveTableLength; ++code) {
    if (!sharedWithOtherField(code)) {
      bytes[sessionOffset::driveTable1 + code] =
          static_cast<std::uint8_t>(choices.driveTable[code]);
    }
  }
  bytes[sessionOffset::checkingSwitch] = choices.checking ? 'y' : 'n';
  // Left as zero bytes when no backup is known, which lastBackupNotice reads as none made.
  if (!choices.lastBackup.empty())
    w.put(sessionOffset::lastBackup, padText(choices.lastBackup, sessionOffset::lastBackupLength));
  w.farAddress(sessionOffset::lockRequestBlock, static_cast<std::uint16_t>(lockRequestOffset),
               sessionBlockSegment);
  for (std::size_t p = 0; p < choices.printers.size(); ++p) {
    const auto& printer = choices.printers[p];
    // The records start at 258, 336 and 414. In each, the type is at 0, the normal setup at 2 to
    // 39 and the wide setup at 40 to 77.
    std::size_t at = sessionOffset::printer1 + sessionOffset::printerRecordSize * p;
    bytes[at] = static_cast<std::uint8_t>(printer.type);
    w.setupCells(at + 2, printer.setupNormal);
    w.setupCells(at + 40, printer.setupWide);
  }
  for (const auto& option : program->options) {
    // A failure here comes after bytes were written, but the array is local and is dropped with
    // the return.
    if (auto e = storeOption(w, option, values[std::string(option.name)]); !e.empty()) {
      return {{}, e};
    }
  }
  if (program->destinationOffset) {
    bytes[*program->destinationOffset] = static_cast<std::uint8_t>(choices.destination);
    // The program's table must give a file name offset wherever it gives a destination offset. The
    // name is blank-padded even when empty, so the field then holds blanks, not zeros.
    w.put(*program->diskFileOffset, padText(choices.diskFile, diskFileNameWidth));
  }
  return {bytes, {}};
}

}  // namespace gl
