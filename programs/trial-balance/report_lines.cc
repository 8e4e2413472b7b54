/*
 * Builds each printed line as a plain string by placing pieces at columns counted from 1. The
 * ruled texts and headings are made once from the session date, and pageTitleLine later adds the
 * page number to a copy of the title. Account and empty entry lines share the same hand-written
 * columns, so their rules meet those of the separator lines. Nothing is kept between calls.
 */
#include "programs/trial-balance/report_lines.h"

#include <cmath>

#include "ledgerlib/files/encoding.h"
#include "ledgerlib/picture.h"
#include "ledgerlib/shell.h"

namespace gl::trialbalance {
namespace {

// Seventeen characters wide, so an amount placed at 34 ends at 50 and one placed at 53 ends at 69,
// just clear of the next separator. The largest amount that fits is 99,999,999,999.99.
constexpr std::string_view amountPicture = "##,###,###,###.##";
// Two amounts with two blanks between them: placed at column 33, they cover 33-49 and 52-68, one
// column left of the account amounts above them.
constexpr std::string_view totalsPicture = "##,###,###,###.##  ##,###,###,###.##";
constexpr std::string_view pagePicture = "Page ###";

// Must agree with the dash counts in buildFixedTexts and the columns used by accountLine and
// emptyEntryLine, or the vertical rules no longer line up.
constexpr int separatorColumns[] = {33, 52, 71, 86, 101, 116, 131};

std::string amountText(double value) {
  return formatPicture(amountPicture, {value});
}

// The ruled columns from 71 on: the adjustment and adjusted columns with
// their "|" and "." marks for writing figures in by hand.
void placeHandColumns(std::string& line) {
  placeAt(line, 71, "I");
  placeAt(line, 82, "|");
  placeAt(line, 86, "I");
  placeAt(line, 97, "|");
  placeAt(line, 101, "I");
  placeAt(line, 112, ".");
  placeAt(line, 116, "I");
  placeAt(line, 127, ".");
  placeAt(line, 131, "I");
}

}  // namespace

FixedTexts buildFixedTexts(std::string_view sessionDate) {
  FixedTexts t;
  t.ruleLine.assign(reportWidth, '-');

  // 32 dashes put the first "I" at 33 and 18 more put the next at 52; after 4 further dashes, each
  // group of 14 and an "I" adds 15 columns: 71, 86, 101, 116, 131.
  t.separatorLine = std::string(32, '-') + "I" + std::string(18, '-') + "I" + std::string(4, '-');
  for (int i = 0; i < 5; ++i) t.separatorLine += std::string(14, '-') + "I";

  t.blankRuledLine.assign(reportWidth, ' ');
  for (int column : separatorColumns) t.blankRuledLine[static_cast<std::size_t>(column - 1)] = 'I';

  t.titleLine = centredLine("Working Trial Balance");
  const std::string runDate = "Run Date: " + std::string(sessionDate);
  // Overwrites as many leading blanks as the run date is long, so the title keeps its place. An
  // eight-character date gives 18 characters, well short of the title at column 56.
  t.titleLine.replace(0, runDate.size(), runDate);

  t.headingLine1 = "Account #   Description" + std::string(9, ' ') + "I" + std::string(9, ' ') +
                   "G/L Trial Balance" + std::string(11, ' ') + "I" + std::string(9, ' ') +
                   "Adjustments" + std::string(9, ' ') + "I" + "   Adjusted Trial Balance    " +
                   "I";

  t.headingLine2 = std::string(32, ' ') + "I" + std::string(6, ' ') + "Debit" +
                   std::string(7, ' ') + "I" + std::string(6, ' ') + "Credit" +
                   std::string(6, ' ') + "I";
  for (int i = 0; i < 2; ++i)
    t.headingLine2 += std::string(4, ' ') + "Debit" + std::string(5, ' ') + "I" +
                      std::string(4, ' ') + "Credit" + std::string(4, ' ') + "I";
  return t;
}

std::string centredLine(std::string_view text) {
  // Trailing padding goes first; otherwise a blank-filled field would be centred by its full width
  // and its text would sit too far left.
  const std::string cut = trimRight(text);
  return centredText(cut, centringWidth);
}

std::string pageTitleLine(const FixedTexts& texts, int pageNumber) {
  std::string line = texts.titleLine;
  placeAt(line, 124, formatPicture(pagePicture, {static_cast<double>(pageNumber)}));
  return line;
}

std::string accountLine(std::string_view account, std::string_view sub,
                        std::string_view description, std::optional<double> balance) {
  std::string line = std::string(account) + "-" + std::string(sub);
  // The cut at 22 characters ends the description at column 32, right before the separator at 33.
  placeAt(line, 11, description.substr(0, 22));
  placeAt(line, 33, "I");
  bool separator52 = false;
  if (balance) {
    // A zero balance counts as a debit and prints as 0.00; only negative balances reach the credit
    // column, without their sign.
    if (*balance >= 0) {
      placeAt(line, 34, amountText(*balance));
    } else {
      // The pieces go in from left to right, so a credit balance needs its separator at 52 before
      // the amount at 53. The flag keeps it from being placed again below.
      placeAt(line, 52, "I");
      separator52 = true;
      placeAt(line, 53, amountText(std::fabs(*balance)));
    }
  }
  if (!separator52) placeAt(line, 52, "I");
  placeHandColumns(line);
  return line;
}

std::string emptyEntryLine() {
  std::string line;
  placeAt(line, 33, "I");
  placeAt(line, 52, "I");
  placeHandColumns(line);
  return line;
}

std::string totalLine(bool skeleton, double debitTotal, double creditTotal) {
  std::string line = "**Total";
  if (!skeleton) placeAt(line, 33, formatPicture(totalsPicture, {debitTotal, creditTotal}));
  return line;
}

std::string differenceLine(double debitTotal, double creditTotal) {
  // The half-cent margin absorbs binary noise in the sums: 0.1 + 0.2 against 0.3 is no real
  // difference and stays at column 33, while 1000 against 900 goes to 52.
  const bool creditSmaller = debitTotal - creditTotal >= 0.005;
  std::string line;
  placeAt(line, creditSmaller ? 52 : 33, amountText(std::fabs(debitTotal - creditTotal)));
  return line;
}

}  // namespace gl::trialbalance
