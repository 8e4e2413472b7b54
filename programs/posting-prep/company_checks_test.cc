/*
 * Runs checkCompany on a company and an in-memory chart that pass, then on altered ones, and
 * compares the printed lines, in order, with the three error flags. goodCompany and goodChart give
 * the starting point; a table case changes one of them through its change function and states the
 * whole expected result. TableChart stands in for the chart file and keeps one read position, so
 * the results also depend on the order in which the checks look up accounts and step back.
 */
#include "programs/posting-prep/company_checks.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace gl::postingprep {
namespace {

// A chart in key order with the position the record manager would keep.
class TableChart : public ChartAccess {
 public:
  // Stores the record under its own key, so adding an account again replaces it. The fault cases
  // rely on this: adding 2960 with 30 replaces the 40 of goodChart and brings the total from 100
  // to 90. On a type 25 record amount1 is the percentage and amount2 the number of the target
  // account.
  void add(std::string account, int type, double amount1 = 0, double amount2 = 0) {
    files::ChartRecord r;
    r.account = account;
    r.type = type;
    r.amount = {amount1, amount2, 0, 0, 0};
    records_[r.key()] = r;
  }
  // The key is the four-digit account followed by "0000", eight characters in all. Removing an
  // account that is not there does nothing.
  void remove(const std::string& account) { records_.erase(account + "0000"); }
  // A hit moves the position, a miss leaves it where it was. Looking up a target moves it too:
  // after a look-up of 2900, getPrevious gives 2100 and 2950 is passed over.
  std::optional<files::ChartRecord> getEqual(std::string_view key) override {
    auto it = records_.find(std::string(key));
    if (it == records_.end()) return std::nullopt;
    position_ = it;
    return it->second;
  }
  // Steps back before it reads, so after a look-up of 3000 it gives 2960 in goodChart. At the
  // first record it returns nothing and stays there.
  std::optional<files::ChartRecord> getPrevious() override {
    if (position_ == records_.begin()) return std::nullopt;
    --position_;
    return position_->second;
  }

 private:
  std::map<std::string, files::ChartRecord> records_;
  std::map<std::string, files::ChartRecord>::iterator position_ = records_.end();
};

// A company and chart that pass every check: period 4 of the year ending
// 12/31/86, type-20 account 3000, comparison account 4000, the current
// earnings split 60/40 onto retained earnings 2900.
files::CompanyRecord goodCompany() {
  files::CompanyRecord c;
  c.period = "04";
  // Both dates are MMDDYY but must be compared year first: 010187 is later than 123186 although
  // its text sorts lower.
  c.currentDate = "043086";
  c.fiscalYearEnd = "123186";
  // The four options together show that Y and N pass in upper and lower case.
  c.option1 = 'Y';
  c.option2 = 'n';
  c.option3 = 'N';
  c.option4 = 'y';
  c.type20Account = "3000";
  c.comparisonAccount = "4000";
  c.priorPeriodJournal = "PP";
  return c;
}

// Stepping back from 3000 meets the two type 25 records, 2960 and then 2950, before 2900 and the
// liability account 2100.
TableChart goodChart() {
  TableChart chart;
  chart.add("1010", 1);
  chart.add("2100", 4);
  chart.add("2900", 7);
  chart.add("2950", 25, 60, 2900);
  chart.add("2960", 25, 40, 2900);
  chart.add("3000", 20);
  chart.add("4000", 8);
  return chart;
}

// Filled by position, so the three flags of a case read company, earnings, periods. Empty braces
// expect no lines and no error.
struct Expected {
  std::vector<std::string> lines;
  bool companyError = false;
  bool earningsError = false;
  bool periodsUnusable = false;
};

// EXPECT instead of ASSERT lets a failing case report its lines and flags together, and the text
// in what tells which case of a loop failed.
void expectResult(const CompanyCheckResult& r, const Expected& e, const std::string& what) {
  EXPECT_EQ(r.lines, e.lines) << what;
  EXPECT_EQ(r.companyError, e.companyError) << what;
  EXPECT_EQ(r.earningsError, e.earningsError) << what;
  EXPECT_EQ(r.periodsUnusable, e.periodsUnusable) << what;
}

TEST(CompanyChecks, AGoodCompanyPrintsNothing) {
  TableChart chart = goodChart();
  const CompanyCheckResult r = checkCompany(goodCompany(), chart);
  expectResult(r, {}, "good company");
  // ASSERT ends the test on a wrong size, because the subscripts below would read outside the
  // vector.
  ASSERT_EQ(r.distribution.size(), 2u);
  EXPECT_EQ(r.distribution[0].percentage, 40);  // read backwards from 3000
  EXPECT_EQ(r.distribution[1].target, 2900);
}

TEST(CompanyChecks, CompanyRecordFaults) {
  struct Case {
    const char* what;
    std::function<void(files::CompanyRecord&)> change;
    Expected expected;
  };
  // A bad period number or fiscal year makes the periods unusable; a bad current date does not.
  // The two type-20 cases expect a single message and no earnings error, as the walk back has no
  // valid record to start from.
  const Case cases[] = {
      {"period 0",
       [](auto& c) { c.period = "00"; },
       {{"Current Period #:  0", " "}, true, false, true}},
      {"period 14",
       [](auto& c) { c.period = "14"; },
       {{"Current Period #: 14", " "}, true, false, true}},
      {"period 13", [](auto& c) { c.period = "13"; }, {}},
      {"current day 32",
       [](auto& c) { c.currentDate = "013286"; },
       {{"Current Date: 01/32/86 Day Range Error", ""}, true, false, false}},
      {"current month 00",
       [](auto& c) { c.currentDate = "001586"; },
       {{"Current Date: 00/15/86 Month Range Error", ""}, true, false, false}},
      {"fiscal year 69, so the current date is later",
       [](auto& c) { c.fiscalYearEnd = "123169"; },
       {{"Fiscal  Date: 12/31/69 Year Range Error", "",
         "Current Period Date is Greater Than Fiscal Year End Date", " "},
        true,
        false,
        true}},
      {"current date after the year end",
       [](auto& c) { c.currentDate = "010187"; },
       {{"Current Period Date is Greater Than Fiscal Year End Date", " "}, true, false, false}},
      {"options 1 and 3",
       [](auto& c) {
         // Two faults at once: both messages are expected, in option order, so the first one must
         // not end the checks.
         c.option1 = ' ';
         c.option3 = 'X';
       },
       {{"Option 1 Error in Company Name File", "", "Option 3 Error in Company Name File", ""},
        true,
        false,
        false}},
      {"comparison account below the type-20 account",
       [](auto& c) { c.comparisonAccount = "1010"; },
       {{"Income Stmt 100 Comparison Account Not Found or Invalid", ""}, true, false, false}},
      {"comparison account missing",
       [](auto& c) { c.comparisonAccount = "4500"; },
       {{"Income Stmt 100 Comparison Account Not Found or Invalid", ""}, true, false, false}},
      {"type-20 account of another type ends the checks",
       [](auto& c) { c.type20Account = "4000"; },
       {{"1st Account Type 20 Not Found or is Not Type 20", ""}, true, false, false}},
      {"type-20 account missing",
       [](auto& c) { c.type20Account = "3100"; },
       {{"1st Account Type 20 Not Found or is Not Type 20", ""}, true, false, false}},
  };
  // The company and chart are built anew for each case, because change edits the company and the
  // checks move the chart's position.
  for (const Case& c : cases) {
    files::CompanyRecord company = goodCompany();
    c.change(company);
    TableChart chart = goodChart();
    expectResult(checkCompany(company, chart), c.expected, c.what);
  }
}

TEST(CompanyChecks, EarningsDistributionFaults) {
  struct Case {
    const char* what;
    std::function<void(TableChart&)> change;
    Expected expected;
  };
  const Case cases[] = {
      {"no distribution record",
       [](TableChart& t) {
         // With both records gone, stepping back from 3000 meets 2900 and 2100 and no type 25
         // record.
         t.remove("2950");
         t.remove("2960");
       },
       {{"Current Earnings Account Not Found in Equity Section of Balance Sheet.", ""},
        false,
        true,
        false}},
      {"distribution behind a liability account is not reached",
       [](TableChart& t) {
         // 2050 sorts below 2100, so the walk ends at the liability account first and the 100
         // percent stored here does not count.
         t.remove("2950");
         t.remove("2960");
         t.add("2050", 25, 100, 2900);
       },
       {{"Current Earnings Account Not Found in Equity Section of Balance Sheet.", ""},
        false,
        true,
        false}},
      {"percentages total 90",
       [](TableChart& t) { t.add("2960", 25, 30, 2900); },
       {{"Current Earnings Percentages Do Not Total 100 Percent.",
         "Current Earnings Percentage Total is  90", ""},
        false,
        true,
        false}},
      {"thirds total 100 after the six-decimal adjustment",
       [](TableChart& t) {
         // The three decimals add up to exactly 100, but their binary sum may be off by a tiny
         // amount that the check has to absorb.
         t.add("2950", 25, 33.333333, 2900);
         t.add("2960", 25, 33.333333, 2900);
         t.add("2970", 25, 33.333334, 2900);
       },
       {}},
      {"target missing and target not retained earnings",
       [](TableChart& t) {
         // 2800 is not in the chart and 2100 is type 4. Messages follow the reading order, 2960
         // before 2950, so the type error comes first.
         t.add("2950", 25, 60, 2800);
         t.add("2960", 25, 40, 2100);
       },
       {{"Retained Earnings Referenced in Current Earnings is Not Type '7'.", "",
         "Retained Earnings Referenced in Current Earnings is Not Found.", ""},
        false,
        true,
        false}},
  };
  for (const Case& c : cases) {
    TableChart chart = goodChart();
    c.change(chart);
    expectResult(checkCompany(goodCompany(), chart), c.expected, c.what);
  }
}

}  // namespace
}  // namespace gl::postingprep
