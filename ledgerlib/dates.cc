#include "ledgerlib/dates.h"

#include "ledgerlib/numbers.h"

namespace gl {
namespace {

// Last two digits of value + 100, the way every date part is written.
std::string twoDigits(int value) {
  const std::string text = std::to_string(value + 100);
  return text.substr(text.size() - 2);
}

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
    if (d == monthLength(m)) d = monthLength(m == 1 ? 12 : m - 1);
    if (--m <= 0) {
      m = 12;
      y = y == 0 ? 99 : y - 1;
    }
    if (monthLength(m) < d) d = monthLength(m);
  }
  return ends;
}

std::string toSortableDate(std::string_view mmddyy) {
  std::string date(mmddyy.substr(0, 6));
  date.resize(6, ' ');
  return date.substr(4, 2) + date.substr(0, 2) + date.substr(2, 2);
}

std::string checkDate(std::string_view mmddyy) {
  const int month = part(mmddyy, 0), day = part(mmddyy, 2), year = part(mmddyy, 4);
  if (month < 1 || month > 12) return "Month Range Error";
  if (day < 1 || day > 31) return "Day Range Error";
  if (year < 70) return "Year Range Error";
  return {};
}

}  // namespace gl
