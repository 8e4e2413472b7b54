/*
 * Works back from a fiscal year end to 25 period ends, reorders six-digit date texts and checks
 * dates under several separate rules. buildPeriodEnds and checkDate read their numbers through
 * part(), whereas validTransactionDate compares the day and year as text. No state is kept between
 * calls.
 */
#include "ledgerlib/dates.h"

#include "ledgerlib/numbers.h"

namespace gl {
namespace {

// Last two digits of value + 100, the way every date part is written.
std::string twoDigits(int value) {
  const std::string text = std::to_string(value + 100);
  return text.substr(text.size() - 2);
}

// The bounds test guards substr, which throws std::out_of_range for a start past the end. A
// missing part counts as 0, so checkDate("0115") reports the year.
int part(std::string_view date, std::size_t at) {
  return at < date.size() ? static_cast<int>(numericValue(date.substr(at, 2))) : 0;
}

int monthLength(int month) {
  return month >= 1 && month <= 12 ? daysPerMonth[static_cast<std::size_t>(month - 1)] : 31;
}

}  // namespace

PeriodEnds buildPeriodEnds(std::string_view fiscalYearEnd) {
  int m = part(fiscalYearEnd, 0), d = part(fiscalYearEnd, 2), y = part(fiscalYearEnd, 4);
  PeriodEnds ends;
  for (int k = 25; k >= 1; --k) {
    ends[static_cast<std::size_t>(k)] = twoDigits(y) + twoDigits(m) + twoDigits(d);
    // Must run before m is decremented. A day on its month's end moves to the previous month's
    // end, so 30 November leads to 31 October, while a 15th stays 15.
    if (d == monthLength(m)) d = monthLength(m == 1 ? 12 : m - 1);
    if (--m <= 0) {
      m = 12;
      y = y == 0 ? 99 : y - 1;
    }
    // Cuts a day the new month lacks: 30 March becomes 29 in February, which the next pass then
    // treats as a month end.
    if (monthLength(m) < d) d = monthLength(m);
  }
  return ends;
}

std::string toSortableDate(std::string_view mmddyy) {
  std::string date(mmddyy.substr(0, 6));
  // Blank padding keeps the substr calls in range: "1231" comes out as two blanks and "1231".
  date.resize(6, ' ');
  return date.substr(4, 2) + date.substr(0, 2) + date.substr(2, 2);
}

std::string fromSortableDate(std::string_view yymmdd) {
  std::string date(yymmdd.substr(0, 6));
  date.resize(6, ' ');
  return date.substr(2, 2) + date.substr(4, 2) + date.substr(0, 2);
}

bool validTransactionDate(std::string_view mmddyy) {
  for (const char c : mmddyy)
    if (c > '9' || (c != ' ' && c < '0')) return false;
  const double month = numericValue(mmddyy.substr(0, 2));
  if (month > 12 || month < 1) return false;
  const std::string_view day = mmddyy.substr(2, 2);
  if (day > "31" || day < "01") return false;
  return mmddyy.substr(4, 2) > "70";
}

int fullYear(int twoDigitYear) {
  return twoDigitYear >= 70 ? 1900 + twoDigitYear : 2000 + twoDigitYear;
}

bool isLeapYear(int year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

bool isCalendarDate(std::string_view month, std::string_view day, std::string_view year) {
  static constexpr int lengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const int m = static_cast<int>(numericValue(month));
  const int d = static_cast<int>(numericValue(day));
  const int y = fullYear(static_cast<int>(numericValue(year)));
  // Has to precede the table lookup, which indexes with m - 1.
  if (m < 1 || m > 12 || d < 1) return false;
  const int length = m == 2 && isLeapYear(y) ? 29 : lengths[m - 1];
  return d <= length;
}

std::string checkDate(std::string_view mmddyy) {
  const int month = part(mmddyy, 0), day = part(mmddyy, 2), year = part(mmddyy, 4);
  if (month < 1 || month > 12) return "Month Range Error";
  if (day < 1 || day > 31) return "Day Range Error";
  if (year < 70) return "Year Range Error";
  return {};
}

}  // namespace gl
