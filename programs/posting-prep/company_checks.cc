/*
 * Checks a company's calendar, options and key accounts, then the shares by which current earnings
 * are distributed. Findings are gathered as report lines and flags, so one run can report several
 * errors. Order matters at the end: looking up the first type 20 account sets the place in the
 * chart from which checkEarnings walks backward, so no other lookup may come between them.
 */
#include "programs/posting-prep/company_checks.h"

#include <cmath>

#include "ledgerlib/dates.h"
#include "ledgerlib/numbers.h"
#include "ledgerlib/picture.h"
#include "ledgerlib/shell.h"
#include "programs/posting-prep/report_lines.h"

namespace gl::postingprep {
namespace {

constexpr std::string_view datePicture = R"(\\/\\/\\ )";
// The backward scan for the distribution stays in the equity accounts and
// the control records among them.
constexpr int lowestScannedType = 5;

std::string dateWithMessage(std::string_view label, std::string_view mmddyy,
                            std::string_view message) {
  std::string date(mmddyy.substr(0, 6));
  // Padding a short date with blanks keeps the substr calls below within the string.
  date.resize(6, ' ');
  return std::string(label) +
         formatPicture(datePicture, {date.substr(0, 2), date.substr(2, 2), date.substr(4, 2)}) +
         std::string(message);
}

// A blank or longer value fails too, as the whole string must be one of these letters.
bool optionLetter(std::string_view option) {
  return option == "Y" || option == "y" || option == "N" || option == "n";
}

std::string accountKey(std::string_view fourDigits) {
  return std::string(fourDigits) + "0000";
}

// The calendar and the options: period number, dates, option letters.
void checkCalendarAndOptions(const files::CompanyRecord& company, CompanyCheckResult& r) {
  const auto fail = [&r](std::initializer_list<std::string> lines) {
    r.companyError = true;
    r.lines.insert(r.lines.end(), lines);
  };
  const double period = numericValue(company.period);
  // Thirteen is accepted here, although the prior period update caps its period at 12.
  if (period < 1 || period > 13) {
    fail({"Current Period #: " + formatPicture("##", {period}), " "});
    r.periodsUnusable = true;
  }
  if (const std::string message = checkDate(company.currentDate); !message.empty())
    fail({dateWithMessage("Current Date: ", company.currentDate, message), ""});
  if (const std::string message = checkDate(company.fiscalYearEnd); !message.empty()) {
    fail({dateWithMessage("Fiscal  Date: ", company.fiscalYearEnd, message), ""});
    r.periodsUnusable = true;
  }
  // The stored dates begin with the month, so as plain strings 013187 would sort before 123186.
  // Equal dates pass: the last period may end with the year.
  if (toSortableDate(company.currentDate) > toSortableDate(company.fiscalYearEnd))
    fail({"Current Period Date is Greater Than Fiscal Year End Date", " "});
  const std::string* options[] = {&company.option1, &company.option2, &company.option3,
                                  &company.option4};
  for (int n = 1; n <= 4; ++n)
    if (!optionLetter(*options[n - 1]))
      fail({"Option " + std::to_string(n) + " Error in Company Name File", ""});
}

// The distribution of the current earnings and its targets.
void checkEarnings(ChartAccess& chart, CompanyCheckResult& r) {
  const auto fail = [&r](std::initializer_list<std::string> lines) {
    r.earningsError = true;
    r.lines.insert(r.lines.end(), lines);
  };
  // Ends at the start of the chart or at the first record whose type is below 5, so the shares are
  // collected in reverse chart order.
  for (auto record = chart.getPrevious(); record && record->type >= lowestScannedType;
       record = chart.getPrevious()) {
    // Amount 1 of such a record holds the percentage and amount 2 the target account number. The
    // number is stored as a real, so it is rounded rather than cut off.
    if (record->type == files::accountType::earningsDistribution)
      r.distribution.push_back(
          {files::distributionPercentage(record->amount[0]), std::lround(record->amount[1])});
  }
  // Without this return, an empty list would also be reported as a total of 0 percent.
  if (r.distribution.empty()) {
    fail({"Current Earnings Account Not Found in Equity Section of Balance Sheet.", ""});
    return;
  }
  double sum = 0;
  for (const EarningsShare& share : r.distribution) sum += share.percentage;
  // The tolerance absorbs binary rounding but stays below one unit of the sixth decimal: three
  // shares of 33.333333 total 99.999999, off by 0.000001, and are reported.
  if (std::fabs(sum - 100) > 0.0000009) {
    // Every share has at most six decimals, and so has their true sum.
    const double shown = std::round(sum * 1e6) / 1e6;
    fail({"Current Earnings Percentages Do Not Total 100 Percent.",
          "Current Earnings Percentage Total is " + numberText(shown), ""});
  }
  for (const EarningsShare& share : r.distribution) {
    // Target 950 is looked up as "09500000".
    const auto target = chart.getEqual(accountKey(zeroPad(std::to_string(share.target), 4)));
    if (!target)
      fail({"Retained Earnings Referenced in Current Earnings is Not Found.", ""});
    else if (target->type != files::accountType::retainedEarnings)
      fail({"Retained Earnings Referenced in Current Earnings is Not Type '7'.", ""});
  }
}

}  // namespace

CompanyCheckResult checkCompany(const files::CompanyRecord& company, ChartAccess& chart) {
  CompanyCheckResult r;
  checkCalendarAndOptions(company, r);

  const std::string comparison = zeroPad(company.comparisonAccount, 4);
  const std::string firstType20 = zeroPad(company.type20Account, 4);
  // Padding to four digits makes string order match numeric order: "0950" sorts before "4000",
  // while "950" would not.
  if (!chart.getEqual(accountKey(comparison)) || comparison < firstType20) {
    r.companyError = true;
    r.lines.insert(r.lines.end(), {"Income Stmt 100 Comparison Account Not Found or Invalid", ""});
  }
  const auto type20 = chart.getEqual(accountKey(firstType20));
  if (!type20 || !type20->sectionEnd()) {
    r.companyError = true;
    r.lines.insert(r.lines.end(), {"1st Account Type 20 Not Found or is Not Type 20", ""});
    // Without a valid type 20 record the backward walk has no starting point, so the earnings stay
    // unchecked.
    return r;
  }
  checkEarnings(chart, r);
  return r;
}

}  // namespace gl::postingprep
