// The session state of start-up and the small helpers of the shell. Start-up
// and exit are in startup.cc, the process around them in run_program.cc, the
// programs' profiles in program_registry.cc.
#include "ledgerlib/shell.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "ledgerlib/files/encoding.h"
#include "ledgerlib/session_options.h"

namespace gl {

void buildSessionState(Framework& fw) {
  const SessionBlock& block = fw.session;
  fw.companySlotOffsets = {100, 130, 160, 190};
  fw.driveLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  // zeroPad also evens out short fields: a day of "5 " becomes "05", and one that isn't a number
  // becomes "00".
  fw.sessionDate = zeroPad(block.text(sessionOffset::month, 2), 2) + "/" +
                   zeroPad(block.text(sessionOffset::day, 2), 2) + "/" +
                   zeroPad(block.text(sessionOffset::year, 2), 2);
  fw.normalColour = 7;
  fw.screen.foreground = 7;
  fw.screen.background = 0;
  fw.escapeKey = 27;
  fw.enterKey = 13;
  fw.companyCodeFull = block.text(sessionOffset::companyCode, 6);
  // For an all-blank code find_last_not_of gives npos, and npos + 1 wraps to 0, so the result is
  // an empty string.
  fw.companyCode = fw.companyCodeFull.substr(0, fw.companyCodeFull.find_last_not_of(' ') + 1);
  fw.progressDots = " . . .";
  if (fw.profile.compactScreens) fw.companyLabel = "Property/Company " + fw.companyCode;
  fw.sharedDrive = std::string(1, static_cast<char>(block.byte(sessionOffset::sharedDrive))) + ":";
  // The compact programs' destination, chosen in the menu beforehand.
  const ProgramSessionOptions* options = sessionOptionsOf(fw.profile.program);
  if (options && options->destinationOffset && options->diskFileOffset) {
    fw.report.compactDestination = destinationFromCode(block.byte(*options->destinationOffset));
    fw.report.compactDiskFileName = block.text(*options->diskFileOffset, diskFileNameWidth);
  }
}

std::string clearToEndOfLine(const Framework& fw) {
  // The difference is held at 0 before the cast, since a negative count would turn into a huge
  // size.
  return std::string(static_cast<std::size_t>(std::max(0, 80 - fw.screen.video.cursorColumn)), ' ');
}

int centreColumn(std::string_view text, int width) {
  // A text wider than the line still gets an indent, half of its excess, because the difference is
  // taken without its sign.
  return std::abs(width - static_cast<int>(text.size())) / 2;
}

std::string centredText(std::string_view text, int width) {
  return std::string(static_cast<std::size_t>(centreColumn(text, width)), ' ') + std::string(text);
}

void placeAt(std::string& line, int column, std::string_view text) {
  const auto start = static_cast<std::size_t>(column > 1 ? column - 1 : 0);
  if (line.size() < start) line.resize(start, ' ');
  line += text;
}

std::string zeroPad(std::string_view text, int n) {
  if (n <= 0) return {};
  // Adding ten thousand million puts a 1 before ten digits, so the zeros come from the number
  // itself: 7 becomes 10000000007, whose last two digits are 07. A negative value counts down from
  // there, so -1 with n = 2 gives 99.
  const std::string digits = plainDecimal(numericValue(text) + 10'000'000'000.0);
  const auto count = static_cast<std::size_t>(n);
  return digits.size() <= count ? digits : digits.substr(digits.size() - count);
}

double roundTo(double x, double factor) {
  const double sign = x > 0 ? 1.0 : (x < 0 ? -1.0 : 0.0);
  // Half a unit is added away from zero and the rest cut off: -2.375 by 100 is -237.5, then -238,
  // giving -2.38.
  return std::trunc(x * factor + sign * 0.5) / factor;
}

double roundCents(std::string_view amountField) {
  return roundTo(decodeMbfDouble(amountField), 100);
}

std::string dataDrive(const Framework& fw, int fileCode) {
  // Byte 68 numbers the company's drive table, 1 to 4; anything else is
  // taken as table 1 rather than reading outside the tables.
  int table = fw.session.byte(sessionOffset::driveTableNumber);
  if (table < 1 || table > 4) table = 1;
  // The tables start 30 bytes apart, so code 30 in table 1 would read the first drive of table 2.
  if (fileCode < 0 || fileCode >= 30)
    throw std::out_of_range("file code " + std::to_string(fileCode) + " has no drive");
  const auto offset = static_cast<std::size_t>(fw.companySlotOffsets[table - 1] + fileCode);
  return std::string(1, static_cast<char>(fw.session.byte(offset))) + ":";
}

}  // namespace gl
