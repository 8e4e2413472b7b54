// The statements before and after a close, on books that balance and whose
// chart agrees with its history (fixtures/cycle; gl check finds nothing
// before or after a close): the close of November
// 1986, then of December, the last period of the fiscal year ending
// 12/31/86. Each report of the closed period after the close must read as
// the same report of the still unposted period read before it, and the
// figures are checked by hand.
//
// The books at the end of October (period 10 closed):
//   1010 Cash 6,600.00 (year 9,000.00 / -5,000.00); 2010 Payable -1,000.00;
//   3100 and 3200 retained earnings -1,500.00 and -1,000.00, shares 50/50;
//   4010 Rent -500.00 / year -5,000.00; 6010 Utilities 100.00 / 1,000.00;
//   6020 Repairs 0 / 900.00 (no line after March).
// JOURTRAN: November rent 550.00 and utility 90.00; December rent 600.00,
// utility 120.00 and 250.00 paid to the supplier; January's rent 650.00.
#include <gtest/gtest.h>

#include "tests/period-close/books.h"
#include "tests/support/report_text.h"

namespace gl::test::pc {
namespace {

Company at(const std::string& period, const std::string& currentDate) {
  Company company;
  company.period = period;
  company.currentDate = currentDate;
  return company;
}

// The SPECIAL record of four columns, each as heading, periods and source.
std::string specialCsv(const std::vector<std::string>& columns) {
  std::string header = "percent_flag", row = "N";
  for (std::size_t c = 1; c <= columns.size(); ++c) {
    const std::string n = "column" + std::to_string(c);
    header += "," + n + "_heading," + n + "_first_period," + n + "_last_period," + n + "_source";
    row += "," + columns[c - 1];
  }
  return header + "\n" + row + "\n";
}

class CycleBooks : public Books {
 public:
  explicit CycleBooks(const std::string& runDate)
      : Books("ACME", "Acme Properties"), date_(runDate) {
    setCompany(at("11", "113086"));
    for (const char* file : {"CHART", "CHARTHST", "LASTYEAR", "BUDGL", "JOURHIST", "JOURTRAN",
                             "JOURNAME", "SCHEDULE"}) {
      std::string fixture = file;
      for (char& c : fixture) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      importCsv(file, sourceFile("tests/period-close/fixtures/cycle/" + fixture + ".csv"),
                replacing);
    }
    expectSound();
  }

  // The company record as a clean posting preparation leaves it.
  void setCompany(const Company& company) {
    importText("NAMEGL", companyCsv(company), {.shared = false, .replace = true, .again = true});
  }
  void setSpecial(const std::vector<std::string>& columns) {
    importText("SPECIAL", specialCsv(columns), replacing);
  }

  void close() {
    const RunResult r =
        run("period-close", ProgramRun{"CLOSE<Enter><Enter>", date_, "10:00:00", {}});
    ASSERT_EQ(r.status, 0) << r.err << screen;
    ASSERT_NE(screenRow(screen, 13).find("Period Close Complete."), std::string::npos) << screen;
    expectSound();
  }

  // gl check: the chart agrees with its history, every period balances.
  void expectSound() const {
    const RunResult check = gl({"check", "--company", company()});
    EXPECT_EQ(check.status, 0) << check.out << check.err;
  }

  // A statement run from the menu's choices (--set NAME=VALUE each) to a
  // disk file; its text.
  std::string statement(const std::string& program, const std::vector<std::string>& options) {
    std::vector<std::string> args{"--dest", "disk", "--file", "OUT", "--set", "heading=The Period"};
    for (const std::string& o : options) args.insert(args.end(), {"--set", o});
    const RunResult r = run(program, ProgramRun{"", date_, "10:00:00", args});
    EXPECT_EQ(r.status, 0) << program << r.err << screen;
    return report("OUT");
  }
  // A dialogue program to a disk file with the answers before the
  // destination; its text.
  std::string dialogue(const std::string& program, const std::string& answers) {
    const RunResult r =
        run(program, ProgramRun{answers + "D<Enter>OUT<Enter>", date_, "10:00:00", {}});
    EXPECT_EQ(r.status, 0) << program << r.err << screen;
    return report("OUT");
  }
  std::string trialBalance(bool withUnposted) {
    return dialogue("trial-balance", std::string("The Period<Enter>N<Enter>N<Enter>N<Enter>") +
                                         (withUnposted ? "Y" : "N") + "<Enter>");
  }
  std::string ledger() { return dialogue("ytd-ledger", "A<Enter>N<Enter>The Period<Enter>"); }
  std::string schedules() { return dialogue("schedules", "N<Enter>Y<Enter>The Period<Enter>"); }
  std::string changes() { return dialogue("changes-statement", "The Period<Enter>"); }

 private:
  std::string date_;
};

// November closes: the posted statements of period 11 read the chart and
// its history as the unposted ones read the journal before.
TEST(StatementsAfterAClose, TheClosedMonthReadsAsItsUnpostedLinesDid) {
  CycleBooks books("11/30/86");
  books.setSpecial(
      {"November,11,11,C", "Year to Date,01,11,C", "Budget YTD,01,11,B", "Last Year,11,11,L"});
  const std::string income = books.statement("income-statement", {"posted=0"});
  const std::string budget = books.statement("income-statement", {"kind=3", "posted=0"});
  const std::string lastYear = books.statement("income-statement", {"kind=5", "posted=0"});
  const std::string special = books.statement("special-income", {"posted=0"});
  const std::string trial = books.trialBalance(true);
  // Income 550.00 - 90.00 in November, 5,550.00 - 1,090.00 - 900.00 in the year.
  EXPECT_EQ(lineWords(income, "NET INCOME"), "NET INCOME $ 460.00 $ 3,560.00");
  EXPECT_EQ(lineWords(trial, "**Total"), "**Total 7,060.00 3,500.00");
  books.close();

  EXPECT_TRUE(sameReport(books.statement("income-statement", {"posted=1"}), income));
  EXPECT_TRUE(sameReport(books.statement("income-statement", {"kind=3", "posted=1"}), budget));
  EXPECT_TRUE(sameReport(books.statement("income-statement", {"kind=5", "posted=1"}), lastYear));
  EXPECT_TRUE(sameReport(books.statement("special-income", {"posted=1"}), special));
  // The chart holds November now: its balances are those the journal added.
  EXPECT_TRUE(sameReport(books.trialBalance(false), trial));
  // The balance sheet of the closed period from CHARTHST is the chart's.
  const std::string balances = books.statement("balance-sheet", {"source=0", "period=11"});
  EXPECT_TRUE(sameReport(balances, books.statement("balance-sheet", {})));
  EXPECT_EQ(lineWords(balances, "Cash"), "Cash $ 7,060.00");
  EXPECT_EQ(lineWords(balances, "Earnings to A"), "Earnings to A (1,780.00)");

  // The journal history ends on the chart: Cash 2,600.00 at the start of
  // the year, 9,550.00 in and 5,090.00 out.
  const std::string ledger = books.ledger();
  EXPECT_NE(ledger.find("November Total"), std::string::npos);
  EXPECT_EQ(lineWords(ledger.substr(ledger.find("1010 0000")), "***YTD Total"),
            "***YTD Total 9,550.00 5,090.00");
  EXPECT_EQ(lineWords(books.schedules(), "1010 0000"), "1010 0000 Cash 7,060.00");
  EXPECT_EQ(lineWords(books.changes(), "Cash"), "Cash $ 2,600 $ 7,060 $ 4,460");
}

// December closes the year: the posted statements of period 12 read the
// closed year from LASTYEAR, the chart and the journal history start the
// new one.
TEST(StatementsAfterAClose, TheClosedYearReadsAsItsUnpostedLinesDid) {
  CycleBooks books("12/31/86");
  books.close();  // November
  books.setCompany(at("12", "123186"));
  books.setSpecial({"December,12,12,C", "Year to Date,01,12,C", "Budget YTD,01,12,B"});
  const std::string income = books.statement("income-statement", {"posted=0"});
  const std::string budget = books.statement("income-statement", {"kind=3", "posted=0"});
  const std::string special = books.statement("special-income", {"posted=0"});
  // Income 600.00 - 120.00 in December, 6,150.00 - 1,210.00 - 900.00 in the year.
  EXPECT_EQ(lineWords(income, "NET INCOME"), "NET INCOME $ 480.00 $ 4,040.00");
  // The balance-sheet part of the trial balance; the income accounts make
  // up the 4,040.00 between its columns.
  EXPECT_EQ(lineWords(books.trialBalance(true), "**Total"), "**Total 7,290.00 3,250.00");
  books.close();

  EXPECT_TRUE(sameReport(books.statement("income-statement", {"posted=1"}), income));
  EXPECT_TRUE(sameReport(books.statement("income-statement", {"kind=3", "posted=1"}), budget));
  // This year's columns of the closed year are last year's now.
  books.setSpecial({"December,12,12,L", "Year to Date,01,12,L", "Budget YTD,01,12,B"});
  EXPECT_TRUE(sameReport(books.statement("special-income", {"posted=1"}), special));
  // The new year's first period: January's rent, not yet posted.
  EXPECT_EQ(lineWords(books.statement("income-statement", {"posted=0"}), "NET INCOME"),
            "NET INCOME $ 650.00 $ 650.00");

  // The year's 4,040.00 of income is in the retained earnings, 2,020.00
  // each: the balance-sheet part balances alone.
  EXPECT_EQ(lineWords(books.trialBalance(false), "**Total"), "**Total 7,290.00 7,290.00");
  const std::string current = books.statement("balance-sheet", {});
  EXPECT_EQ(lineWords(current, "Retained Earnings A"), "Retained Earnings A (3,520.00)");
  EXPECT_EQ(lineWords(current, "Retained Earnings B"), "Retained Earnings B (3,020.00)");
  EXPECT_EQ(lineWords(current, "Earnings to A"), "Earnings to A 0.00");  // nothing left
  // The balance sheet at the end of the closed year, from LASTYEAR, still
  // shows the year's earnings apart.
  const std::string yearEnd = books.statement("balance-sheet", {"source=1", "period=12"});
  EXPECT_EQ(lineWords(yearEnd, "Cash"), "Cash $ 7,290.00");
  EXPECT_EQ(lineWords(yearEnd, "Retained Earnings A"), "Retained Earnings A (1,500.00)");
  EXPECT_EQ(lineWords(yearEnd, "Earnings to A"), "Earnings to A (2,020.00)");
  // The new year's ledger opens on the closed year's end.
  const std::string ledger = books.ledger();
  EXPECT_EQ(lineWords(ledger, "1010 0000"), "1010 0000 Cash 7,290.00");
  EXPECT_EQ(lineWords(ledger, "3100 0000"), "3100 0000 Retained Earnings A (3,520.00)");
  EXPECT_EQ(ledger.find("4010 0000"), std::string::npos);  // no income yet
  EXPECT_EQ(lineWords(books.changes(), "Cash"), "Cash $ 7,290 $ 7,290 $ 0");
}

// What a closed year's posted income statement cannot show it refuses to
// print: the year before the closed one, and a year whose history was not
// kept.
TEST(StatementsAfterAClose, TheClosedYearRefusesWhatItDoesNotKeep) {
  CycleBooks books("12/31/86");
  books.close();
  books.setCompany(at("12", "123186"));
  books.close();
  struct Case {
    std::vector<std::string> options;
    std::string option3;
    std::string message;
  } cases[] = {
      {{"kind=5", "posted=1"}, "Y", "Year Before the Closed Year Not Kept."},
      {{"kind=6", "posted=1"}, "Y", "Year Before the Closed Year Not Kept."},
      {{"posted=1"}, "N", "Closed Year Not Kept - Company Option 3 is Off."},
  };
  for (const Case& c : cases) {
    Company company = at("1", "013187");
    company.status = "1";
    company.option3 = c.option3;
    books.setCompany(company);
    std::vector<std::string> args{"--dest", "disk", "--file", "OUT"};
    for (const std::string& o : c.options) args.insert(args.end(), {"--set", o});
    books.run("income-statement", ProgramRun{"<Enter>", "01/31/87", "10:00:00", args});
    EXPECT_NE(books.screen.find(c.message), std::string::npos) << c.message << books.screen;
  }
}

}  // namespace
}  // namespace gl::test::pc
