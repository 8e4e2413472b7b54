/*
 * Builds the lines of the error listing as strings and leaves the printing to the caller. A line
 * gets its fixed columns either from atColumn, which pads a growing line with blanks, or from a
 * picture that formatPicture fills with values in order. No state is kept between calls, so the
 * functions can be called in any order.
 */
#include "programs/posting-prep/report_lines.h"

#include <cstdio>

#include "ledgerlib/dates.h"
#include "ledgerlib/numbers.h"
#include "ledgerlib/picture.h"
#include "ledgerlib/shell.h"

namespace gl::postingprep {
namespace {

constexpr std::string_view title = "Journal Posting Preparation";
constexpr std::string_view columnHeading =
    " TRX JR   Date   Description      Ref   GL Acct #       Amount   Message";
// A backslash field is as wide as its two marks and the blanks between them: 16 characters for the
// description, 15 for the message.
constexpr std::string_view errorPicture =
    R"(#### \\ \\/\\/\\ \              \ \   \ \  \!\  \###,###,###.## \             \)";
constexpr std::string_view totalPicture = R"(     \   \ Total Errors   ======>  ####)";

// The line continued with blanks up to `column`, then the text.
void atColumn(std::string& line, std::size_t column, std::string_view text) {
  // The column must be at least 1, since column - 1 is unsigned. A line that already reaches the
  // column is not cut; the text then follows it directly.
  if (line.size() < column - 1) line.resize(column - 1, ' ');
  line += text;
}

}  // namespace

std::string ruleLine() {
  return std::string(79, '-');
}

std::string numberText(double value) {
  return value < 0 ? plainDecimal(value) : ' ' + plainDecimal(value);
}

std::string centredName(std::string_view name) {
  return centredText(name, 80);
}

std::string timeOfDay(const platform::LocalTime& time) {
  char text[16];
  // The remainders keep each part to two digits, so the text needs at most 12 of the 16 bytes,
  // even with minus signs.
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", time.hour % 100, time.minute % 100,
                time.second % 100);
  return text;
}

std::vector<std::string> headingLines(int pageNumber, const platform::LocalTime& time,
                                      std::string_view companyCode, std::string_view name) {
  std::string first;
  atColumn(first, 29, title);
  // numberText brings its own leading blank, which separates the word from the number: "Page 1".
  atColumn(first, 71, "Page" + numberText(pageNumber));
  std::string second = timeOfDay(time);
  atColumn(second, 35, "Client # ");
  second += companyCode;
  return {first,
          second,
          std::string(name),
          "",
          " JOURNAL TRANSACTION ERRORS",
          ruleLine(),
          std::string(columnHeading),
          ruleLine()};
}

bool laterPeriod(const files::JournalTransaction& t, std::string_view priorPeriodJournal,
                 std::string_view currentPeriodDate) {
  if (t.journal == priorYearJournal || t.journal == priorPeriodJournal) return false;
  // Comparing as text gives date order because the year comes first: 860501 is later than 860430,
  // and an equal date is not later.
  return t.date > currentPeriodDate;
}

std::string errorLine(const files::JournalTransaction& t, std::string_view message) {
  // The year moves to the end, 860115 becoming 011586, so the three pieces below are month, day
  // and year.
  const std::string date = fromSortableDate(t.date);
  // Values meet the picture's fields by position, so both must change together. The hyphen is a
  // value too and fills the one-character ! field.
  return formatPicture(errorPicture,
                       {static_cast<double>(t.sequence), t.journal, date.substr(0, 2),
                        date.substr(2, 2), date.substr(4, 2), t.description, t.reference, t.account,
                        std::string("-"), t.sub, t.amount, std::string(message)});
}

std::string totalLine(int errorCount) {
  return formatPicture(totalPicture, {std::string("****"), static_cast<double>(errorCount)});
}

}  // namespace gl::postingprep
