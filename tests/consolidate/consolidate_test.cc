// The consolidation end to end: a portfolio PF ("Pine Fund") whose member
// companies have small charts, consolidated through `gl run`; the portfolio
// chart read back with `gl export` and the exception report compared with
// what the merge rules give, worked out by hand.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "ledgerlib/files/chart.h"
#include "ledgerlib/files/schedule.h"
#include "tests/support/books.h"
#include "tests/support/locked_terminal.h"
#include "tests/support/records.h"
#include "tests/support/report_text.h"
#include "tests/support/screen_text.h"

namespace gl::test {
namespace {

namespace fs = std::filesystem;
using Amounts = std::array<double, 5>;

// A portfolio chart record as expected: account key, type, amounts.
struct Row {
  std::string key;
  int type;
  Amounts amounts;
};

const std::string consolidateToDisk = "PF<Enter>D<Enter>CONS<Enter>";

class Consolidate : public ::testing::Test {
 protected:
  void SetUp() override {
    books_.importRecords("PORT", std::vector{files::Portfolio{"PF", "Pine Fund"}},
                         {.shared = true});
  }

  // A member company with its chart.
  void company(const std::string& code, const std::vector<files::ChartRecord>& chart) {
    const RunResult made = books_.gl({"company", "create", code, "--name", "Company " + code});
    ASSERT_EQ(made.status, 0) << made.err;
    if (chart.empty()) return;
    std::vector<std::string> records;
    for (const auto& r : chart) records.push_back(files::encode(r));
    const fs::path csv = books_.scratch() / (code + "-chart.csv");
    writeFile(csv, csvOf(files::chartLayout(), records));
    const RunResult loaded = books_.gl({"import", "--company", code, "CHART", csv.string()});
    ASSERT_EQ(loaded.status, 0) << loaded.err;
  }
  void members(const std::vector<files::PortfolioMember>& relations) {
    books_.importRecords("PREL", relations, {.shared = true});
  }

  RunResult consolidate(const std::string& keys = consolidateToDisk) {
    return books_.run("consolidate", keys);
  }

  // The portfolio chart as `gl export` gives it, against the rows expected.
  void expectChart(const std::vector<Row>& expected) {
    const std::vector<CsvRecord> chart = books_.exported("CHART");
    ASSERT_EQ(chart.size(), expected.size());
    for (std::size_t i = 0; i < chart.size(); ++i) {
      const CsvRecord& r = chart[i];
      SCOPED_TRACE(expected[i].key);
      EXPECT_EQ(r.at("account") + r.at("sub"), expected[i].key);
      EXPECT_EQ(std::atoi(r.at("type").c_str()), expected[i].type);
      for (int a = 0; a < 5; ++a) {
        EXPECT_NEAR(std::stod(r.at("amount" + std::to_string(a + 1))),
                    expected[i].amounts[static_cast<std::size_t>(a)], 1e-9)
            << "amount" << a + 1;
      }
    }
  }

  // No work file or chart built aside is left in the portfolio's directory.
  void expectNothingLeft() {
    for (const char* name : {"PORT1.TMP", "PORT2.TMP", "CHART.NEW"})
      EXPECT_FALSE(fs::exists(books_.companyDirectory() / name)) << name;
  }

  static ReportText header() {
    ReportText r;
    r.line(columns({{25, "Consolidation Exception Report"}, {72, "03/15/91"}}))
        .line(std::string(34, ' ') + "Pine Fund")
        .emptyLines(2);
    return r;
  }
  static std::string added(const std::string& account, const std::string& company) {
    return "    Account # " + account + " was added to the portfolio from company " + company + ".";
  }
  static std::string notFound(const std::string& account, const std::string& company) {
    return "    Account # " + account + " was not found in company " + company +
           " chart of account.";
  }

  Books books_{"PF", "Pine Fund Portfolio"};
};

// The first member (the whole share): a layout record, balance-sheet
// accounts (one of 12.125), a section end with amounts, an income account,
// a layout record of type 15 and an expense account after the second
// member's last account.
std::vector<files::ChartRecord> firstChart() {
  return {chartRecord("1000", 11, {1, 0, 0, 0, 0}, "ASSETS"),
          chartRecord("1010", 1, {100, 40, -20, 10, -5}, "Cash"),
          chartRecord("1020", 2, {12.125, -12.125, 0, 0, 0}, "Receivables"),
          chartRecord("2000", 20, {9, 9, 9, 9, 9}, "End of balance sheet"),
          chartRecord("4010", 8, {-50, -150, 7, 8, 9}, "Rent"),
          chartRecord("5010", 15, {12.125, -12.125, 0, 0, 0}, "Subtotal"),
          chartRecord("6010", 9, {20, 80, 0, 0, 0}, "Repairs")};
}
// The second member (half): 1020 and 6010 missing, 1030 new.
std::vector<files::ChartRecord> secondChart() {
  return {chartRecord("1000", 11, {2, 0, 0, 0, 0}, "ASSETS"),
          chartRecord("1010", 1, {60, 20, -10, 4, -2}, "Cash"),
          chartRecord("1030", 3, {30, 10, 0, 0, 0}, "Building"),
          chartRecord("2000", 20, {5, 5, 5, 5, 5}, "End of balance sheet"),
          chartRecord("4010", 8, {-30, -90, 1, 2, 3}, "Rent"),
          chartRecord("5010", 15, {1, 2, 3, 4, 5}, "Subtotal")};
}

// The portfolio chart of the two members, the second with half its amounts.
std::vector<Row> twoCompanyChart() {
  return {{"10000000", 11, {2, 0, 0, 0, 0}},         {"10100000", 1, {130, 50, -25, 12, -6}},
          {"10200000", 2, {12.13, -12.13, 0, 0, 0}}, {"10300000", 3, {15, 5, 0, 0, 0}},
          {"20000000", 20, {0, 0, 0, 0, 0}},         {"40100000", 8, {-65, -195, 1, 2, 3}},
          {"50100000", 15, {1, 2, 3, 4, 5}},         {"60100000", 9, {20, 80, 0, 0, 0}}};
}

// Two members: amounts of types 1-7 weighted and summed, of types 8-10
// weighted in 1-2 and the last company's in 3-5, layout records the last
// company's, the section end's zero; an account missing in the second (also
// after its last account) keeps its amounts, one new in it enters with its
// weighted amounts; accounts are rounded to cents in the chart, layout
// records are not.
TEST_F(Consolidate, TwoCompaniesWithDifferentShares) {
  company("AAA", firstChart());
  company("BBB", secondChart());
  members({{"PF", "AAA", 10000}, {"PF", "BBB", 5000}});
  const RunResult r = consolidate();
  ASSERT_EQ(r.status, 0) << r.err;
  expectChart(twoCompanyChart());
  ReportText expected = header();
  for (const std::string& line :
       {notFound("1020-0000", "BBB"), added("1030-0000", "BBB"), notFound("6010-0000", "BBB")})
    expected.line(line).emptyLines(1);
  EXPECT_TRUE(sameReport(books_.report("CONS"), expected.text()));
  expectNothingLeft();
}

// Three members and an empty chart between the first two: the empty one is
// passed over without a line, the next is compared with the portfolio as it
// stood; a quarter share weights the third, whose missing accounts are all
// named.
TEST_F(Consolidate, ThreeCompaniesAndAnEmptyChartPassedOver) {
  company("AAA", firstChart());
  company("ABB", {});
  company("BBB", secondChart());
  company("CCC", {chartRecord("1010", 1, {40, 0, 0, 0, 0}, "Cash"),
                  chartRecord("7000", 10, {8, 16, 1, 1, 1}, "Taxes")});
  members({{"PF", "AAA", 10000}, {"PF", "ABB", 10000}, {"PF", "BBB", 5000}, {"PF", "CCC", 2500}});
  const RunResult r = consolidate();
  ASSERT_EQ(r.status, 0) << r.err;
  expectChart({{"10000000", 11, {2, 0, 0, 0, 0}},
               {"10100000", 1, {140, 50, -25, 12, -6}},
               {"10200000", 2, {12.13, -12.13, 0, 0, 0}},
               {"10300000", 3, {15, 5, 0, 0, 0}},
               {"20000000", 20, {0, 0, 0, 0, 0}},
               {"40100000", 8, {-65, -195, 1, 2, 3}},
               {"50100000", 15, {1, 2, 3, 4, 5}},
               {"60100000", 9, {20, 80, 0, 0, 0}},
               {"70000000", 10, {2, 4, 1, 1, 1}}});
  ReportText expected = header();
  for (const std::string& line :
       {notFound("1020-0000", "BBB"), added("1030-0000", "BBB"), notFound("6010-0000", "BBB"),
        notFound("1000-0000", "CCC"), notFound("1020-0000", "CCC"), notFound("1030-0000", "CCC"),
        notFound("2000-0000", "CCC"), notFound("4010-0000", "CCC"), notFound("5010-0000", "CCC"),
        notFound("6010-0000", "CCC"), added("7000-0000", "CCC")})
    expected.line(line).emptyLines(1);
  EXPECT_TRUE(sameReport(books_.report("CONS"), expected.text()));
  expectNothingLeft();
}

// The same accounts in both members: no exception, the no-differences line
// and a form feed; amounts weighted by 4 decimals (a third of 10.00 is
// 3.3333, twice that 6.6666, in the chart 6.67).
TEST_F(Consolidate, SameAccountsInEveryCompanyFindNoDifferences) {
  const std::vector<files::ChartRecord> chart = {
      chartRecord("1010", 1, {10, 0, 0, 0, 0}, "Cash"),
      chartRecord("4010", 22, {10, 10, 10, 0, 0}, "Rent")};
  company("AAA", chart);
  company("BBB", chart);
  members({{"PF", "AAA", 3333.3333f}, {"PF", "BBB", 3333.3333f}});
  const RunResult r = consolidate();
  ASSERT_EQ(r.status, 0) << r.err;
  expectChart({{"10100000", 1, {6.67, 0, 0, 0, 0}}, {"40100000", 22, {6.67, 6.67, 10, 0, 0}}});
  ReportText expected = header();
  expected.line("     No differences found between the chart of accounts consolidated.").formFeed();
  EXPECT_TRUE(sameReport(books_.report("CONS"), expected.text()));
}

// A share outside 0-10000 weights nothing: the company is named in the
// report and passed over; the first company counted still prints no line.
TEST_F(Consolidate, ShareOutOfRangeIsReportedAndTheCompanyPassedOver) {
  company("AAA", {chartRecord("1010", 1, {10, 0, 0, 0, 0}, "Cash")});
  company("BBB", {chartRecord("1020", 1, {99, 0, 0, 0, 0}, "Petty cash")});
  members({{"PF", "AAA", 12000}, {"PF", "BBB", 10000}});
  const RunResult r = consolidate();
  ASSERT_EQ(r.status, 0) << r.err;
  expectChart({{"10200000", 1, {99, 0, 0, 0, 0}}});
  ReportText expected = header();
  expected
      .line("    Company AAA has a share of 12000.00, not between 0 and 10000: it was passed over.")
      .emptyLines(1);
  EXPECT_TRUE(sameReport(books_.report("CONS"), expected.text()));
}

// Twenty-nine exceptions: twenty-eight fill the first page (lines 5 to 60),
// the twenty-ninth starts the next with a form feed and the header.
TEST_F(Consolidate, ExceptionsFillThePage) {
  std::vector<files::ChartRecord> first{chartRecord("1000", 1, {1, 0, 0, 0, 0})};
  std::vector<files::ChartRecord> second{chartRecord("1000", 1, {1, 0, 0, 0, 0})};
  for (int i = 1; i <= 29; ++i) second.push_back(chartRecord(std::to_string(1000 + i), 1));
  company("AAA", first);
  company("BBB", second);
  members({{"PF", "AAA", 10000}, {"PF", "BBB", 10000}});
  ASSERT_EQ(consolidate().status, 0);
  ReportText expected = header();
  for (int i = 1; i <= 29; ++i) {
    if (i == 29) expected.formFeed().raw(header().text());
    expected.line(added(std::to_string(1000 + i) + "-0000", "BBB")).emptyLines(1);
  }
  EXPECT_TRUE(sameReport(books_.report("CONS"), expected.text()));
}

// A second run replaces the chart of the first whole: an account that only
// a member now passed over had is gone from the portfolio.
TEST_F(Consolidate, ARerunReplacesThePreviousConsolidation) {
  company("AAA", firstChart());
  company("AAB", {chartRecord("9990", 9, {5, 5, 0, 0, 0}, "Other")});
  company("BBB", secondChart());
  members({{"PF", "AAA", 10000}, {"PF", "AAB", 10000}});
  ASSERT_EQ(consolidate().status, 0);
  ASSERT_EQ(books_.exported("CHART").size(), firstChart().size() + 1);

  books_.importRecords("PREL", std::vector<files::PortfolioMember>{{"PF", "AAB", 20000}},
                       {.shared = true, .replace = true});
  members({{"PF", "BBB", 5000}});
  ASSERT_EQ(consolidate().status, 0);
  expectChart(twoCompanyChart());
  expectNothingLeft();
}

// An unknown portfolio: the message, Enter asks again; a portfolio without
// member companies: its message, Esc returns to the menu. Nothing is written.
TEST_F(Consolidate, UnknownPortfolioAndPortfolioWithoutRelations) {
  books_.importRecords("PORT", std::vector{files::Portfolio{"PG", "Empty Fund"}}, {.shared = true});
  company("AAA", firstChart());
  members({{"PF", "AAA", 10000}});
  RunResult r = consolidate("XX<Enter>");
  EXPECT_EQ(r.status, 3);  // waits for Enter or Esc when the keys run out
  const std::vector<std::string> unknown = screenRows(books_.screen);
  EXPECT_NE(unknown.at(15).find("Portfolio does not exist in Portfolio Names."), std::string::npos);
  EXPECT_NE(unknown.at(19).find("<Esc> to return to menu."), std::string::npos);

  r = consolidate("XX<Enter>x<Enter>PG<Enter>");
  EXPECT_EQ(r.status, 3);
  const std::vector<std::string> none = screenRows(books_.screen);
  EXPECT_NE(none.at(12).find("No properties found in portfolio"), std::string::npos);
  EXPECT_NE(none.at(18).find("<Esc> to return to menu"), std::string::npos);

  r = consolidate("PG<Enter><Esc>");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(books_.exported("CHART").empty());
  EXPECT_EQ(books_.report("CONS"), "");
  expectNothingLeft();
}

// Esc in the destination dialog ends the run after the work files were
// opened: they are deleted and the chart is untouched.
// On a terminal, after waiting for another program's hold on the
// portfolio: the destination dialog comes, and then the progress of the
// run replaces it; while the new portfolio chart is created (its first
// write held up) that screen is in sight, and "Consolidation Complete"
// before the program ends.
TEST_F(Consolidate, OnATerminalTheProgressIsSeen) {
  if (!LockedTerminalRun::available()) GTEST_SKIP() << "tmux or strace is not installed";
  company("AAA", firstChart());
  company("BBB", secondChart());
  members({{"PF", "AAA", 10000}, {"PF", "BBB", 5000}});
  LockedTerminalRun run(books_, "consolidate", "03/15/91", "CHART.NEW");
  ASSERT_FALSE(run.answerThenLetGo("Enter Portfolio Number.", "PF", "Report Destination").empty());
  Tmux& terminal = run.terminal();
  terminal.keys({"F10"});
  ASSERT_TRUE(terminal.waitFor("Creating Portfolio Chart of Account")) << terminal.screen();
  const std::string shown = terminal.screen();
  EXPECT_EQ(screenRow(shown, 13), centredRow("Creating Portfolio Chart of Account")) << shown;
  EXPECT_EQ(screenRow(shown, 15), "") << shown;
  EXPECT_EQ(screenRow(shown, 18), "") << shown;

  ASSERT_TRUE(terminal.waitFor("Consolidation Complete")) << terminal.screen();
  EXPECT_EQ(run.exitStatus(), "0\n") << terminal.screen();
  expectChart(twoCompanyChart());
}

TEST_F(Consolidate, EscInTheDestinationDialogLeavesNoWorkFiles) {
  company("AAA", firstChart());
  members({{"PF", "AAA", 10000}});
  const RunResult r = consolidate("PF<Enter><Esc>");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(books_.exported("CHART").empty());
  expectNothingLeft();
}

}  // namespace
}  // namespace gl::test
