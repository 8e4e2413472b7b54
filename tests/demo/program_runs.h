// The demo tour's program runs: each case runs programs over a fresh demo
// data home headless, as docs/demo.md runs them, each report to a disk file
// NAME.OUT in the company's directory, and checks the home afterwards. The
// answers follow each program's own dialogue. Run on SQLite by
// programs_test.cc, and on both engines, report for report, by
// programs_server_test.cc.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/demo/books.h"
#include "tests/support/harness.h"
#include "tests/support/report_text.h"

namespace gl::test::demo {

namespace fs = std::filesystem;

namespace fs = std::filesystem;

inline const std::string runDate = "04/30/88";
inline const std::string dateLine = "April 30, 1988<Enter>";
inline std::string toDisk(const std::string& name) {
  return "D<Enter>" + name + "<Enter>";
}

struct Step {
  std::string program;
  std::string company;
  std::vector<std::string> options;  // --dest disk --file NAME for the compact-screen programs
  std::string keys;
  std::string report;  // NAME of NAME.OUT; empty when the program prints none
};

struct Case {
  std::string name;
  std::vector<Step> runs;  // the last is the program under test; earlier ones prepare
  // Checks of the data home after the runs.
  std::function<void(const fs::path& home)> check = [](const fs::path&) {};
};

// Test output names a case instead of dumping its bytes.
inline void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

inline Step postingPrep(const std::string& company) {
  return {"posting-prep", company, {"--dest", "disk", "--file", "PREP"}, "", "PREP"};
}

inline std::string status(const fs::path& home, const std::string& company) {
  return exportRows(home, company, "NAMEGL").at(0).at("status");
}

// The lines of a report file, without their line ends.
inline std::vector<std::string> reportLines(const fs::path& report) {
  std::vector<std::string> lines;
  std::istringstream text(readFile(report));
  for (std::string line; std::getline(text, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// The amount a report line ends with, in cents: "(1,234.56)" is -123456.
inline std::int64_t printedCents(std::string text) {
  const bool negative = text.find('(') != std::string::npos;
  std::string digits;
  for (const char c : text)
    if (std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == '-') digits += c;
  const std::int64_t value = cents(digits);
  return negative ? -value : value;
}

// How often a JOURTRAN line of the demo is in the journal history.
inline std::ptrdiff_t timesInHistory(const std::vector<Row>& history, const Row& line) {
  return std::count_if(history.begin(), history.end(), [&](const Row& h) {
    return h.at("account") == line.at("account") && h.at("sub") == line.at("sub") &&
           h.at("date") == line.at("date") && h.at("journal") == line.at("journal") &&
           cents(h.at("amount")) == cents(line.at("amount"));
  });
}

inline std::int64_t journalTotal(const std::vector<Row>& lines) {
  std::int64_t sum = 0;
  for (const auto& l : lines) sum += cents(l.at("amount"));
  return sum;
}

inline const std::string entryLines =
    "N<Enter>"  // do not increment the reference
    "GJ043088Office supplies<Enter>OS1<Enter>6100000045.50<Enter><Enter>"
    "GJ043088Office supplies<Enter>OS1<Enter>10100000<Enter>45.50<Enter>"
    "<F10><Esc>4<Enter>N<Enter>";  // session menu: record, then stop

// The income statement of Elm Street to INC.OUT with the options given; its
// NET INCOME line must read `figures` after the description (trailing
// blanks aside).
inline Case incomeStatement(const std::string& name, const std::vector<std::string>& options,
                            const std::string& figures) {
  std::vector<std::string> args{"--dest", "disk", "--file", "INC"};
  args.insert(args.end(), options.begin(), options.end());
  return {name, {{"income-statement", "ELM", args, "", "INC"}}, [figures](const fs::path& home) {
            const std::vector<std::string> lines = reportLines(home / "ELM" / "INC.OUT");
            const std::string description = " NET INCOME" + std::string(15, ' ');
            const auto at = std::find_if(lines.begin(), lines.end(), [&](const std::string& l) {
              return l.rfind(description, 0) == 0;
            });
            ASSERT_NE(at, lines.end());
            std::string shown = at->substr(description.size());
            shown.erase(shown.find_last_not_of(' ') + 1);
            EXPECT_EQ(shown, figures);
          }};
}

// The special income statement of a company to SPECINC.OUT with the options
// given: for each statement (one, or one per department), in page order, a
// text of its heading (the company's name, or the department's) and its NET
// INCOME figures after the description (trailing blanks aside).
inline Case specialIncome(const std::string& name, const std::string& company,
                          const std::vector<std::string>& options,
                          const std::vector<std::pair<std::string, std::string>>& statements) {
  std::vector<std::string> args{"--dest", "disk", "--file", "SPECINC"};
  args.insert(args.end(), options.begin(), options.end());
  return {name,
          {{"special-income", company, args, "", "SPECINC"}},
          [company, statements](const fs::path& home) {
            const std::vector<std::string> lines = reportLines(home / company / "SPECINC.OUT");
            const std::string description = " NET INCOME" + std::string(15, ' ');
            auto at = lines.begin();
            for (const auto& statement : statements) {
              const std::string& title = statement.first;
              const std::string& figures = statement.second;
              SCOPED_TRACE(title);
              at = std::find_if(at, lines.end(), [&](const std::string& l) {
                return l.find(title) != std::string::npos;
              });
              ASSERT_NE(at, lines.end());
              at = std::find_if(at, lines.end(),
                                [&](const std::string& l) { return l.rfind(description, 0) == 0; });
              ASSERT_NE(at, lines.end());
              std::string shown = at->substr(description.size());
              shown.erase(shown.find_last_not_of(' ') + 1);
              EXPECT_EQ(shown, figures);
            }
          }};
}

inline std::vector<Case> cases() {
  return {
      {"JournalEntryRecordsABalancedSession",
       {{"journal-entry", "ELM", {}, entryLines, ""}},
       [](const fs::path& home) {
         const auto lines = exportRows(home, "ELM", "JOURTRAN");
         ASSERT_EQ(lines.size(),
                   parseCsv(readFile(sourceFile("demo/ELM/JOURTRAN.csv"))).size() + 2);
         EXPECT_EQ(lines.back().at("description"), "Office supplies");
         EXPECT_EQ(journalTotal(lines), 0);
       }},
      {"PostingPrepFindsNoErrorsInElm",
       {postingPrep("ELM")},
       [](const fs::path& home) {
         EXPECT_NE(readFile(home / "ELM" / "PREP.OUT").find("Total Errors   ======>     0"),
                   std::string::npos);
         EXPECT_EQ(status(home, "ELM"), "5");
       }},
      {"PostingPrepFindsNoErrorsInMillbrook",
       {postingPrep("MILL")},
       [](const fs::path& home) {
         EXPECT_NE(readFile(home / "MILL" / "PREP.OUT").find("Total Errors   ======>     0"),
                   std::string::npos);
         EXPECT_EQ(status(home, "MILL"), "5");
       }},
      {"InventoryAdjustAddsItsPairAfterPostingPrep",
       {postingPrep("MILL"), {"inventory-adjust", "MILL", {}, "COMPUTE<Enter>", ""}},
       [](const fs::path& home) {
         const auto lines = exportRows(home, "MILL", "JOURTRAN");
         ASSERT_GE(lines.size(), 2u);
         const Row& stock = lines[lines.size() - 2];
         const Row& offset = lines.back();
         EXPECT_EQ(stock.at("reference"), "AUTO");
         EXPECT_EQ(stock.at("account"), "1300");
         EXPECT_EQ(offset.at("account"), "5100");
         EXPECT_EQ(cents(stock.at("amount")), -cents(offset.at("amount")));
         EXPECT_EQ(status(home, "MILL"), "1");
       }},
      {"PeriodUpdatePostsTheLateEntries",
       {postingPrep("ELM"), {"period-update", "ELM", {}, "UPDATE<Enter>", ""}},
       [](const fs::path& home) {
         for (const auto& l : exportRows(home, "ELM", "JOURTRAN")) {
           EXPECT_NE(l.at("journal"), "PP");
           EXPECT_NE(l.at("journal"), "PY");
         }
         // Every late line of the demo journal is in the journal history.
         const auto history = exportRows(home, "ELM", "JOURHIST");
         int late = 0;
         for (const auto& l : parseCsv(readFile(sourceFile("demo/ELM/JOURTRAN.csv")))) {
           if (l.at("journal") != "PP" && l.at("journal") != "PY") continue;
           ++late;
           EXPECT_EQ(timesInHistory(history, l), 1) << l.at("description");
         }
         EXPECT_EQ(late, 8);
         // The PY expenses, 520.00 interest and 310.00 taxes, lower the prior
         // year's earnings by 830.00: 70 % debited to 3100, 30 % to 3110. The
         // March water bill (period 3 = cp - 1) joins the period and the year.
         std::map<std::string, std::int64_t> balance;
         for (const auto& a : exportRows(home, "ELM", "CHART"))
           balance[a.at("account") + "-" + a.at("sub")] = cents(a.at("amount1"));
         EXPECT_EQ(balance.at("3100-0000"), -20622665 + 58100);
         EXPECT_EQ(balance.at("3110-0000"), -8838285 + 24900);
         EXPECT_EQ(balance.at("6010-0110"), 231305 + 41275);
       }},
      {"TrialBalanceTotalsTheDemoBooks",
       {{"trial-balance",
         "ELM",
         {},
         dateLine + "N<Enter>N<Enter>N<Enter>Y<Enter>" + toDisk("TB"),
         "TB"}},
       [](const fs::path& home) {
         // Elm Street's March balances (CHART) with every JOURTRAN line up
         // to 04/30/88 (April's, the PP and the PY lines; not May's rent):
         // balance sheet 1,822,977.08 Dr, 1,812,519.74 Cr; income accounts
         // 117,213.12 Dr, 127,670.46 Cr. The sections differ by the same
         // 10,457.34, the earnings so far: under the credit column (from
         // column 52) in the first, under the debit column (from 33) in the
         // second.
         const std::vector<std::string> lines = reportLines(home / "ELM" / "TB.OUT");
         const std::vector<std::pair<std::string, std::string>> sections = {
             {"**Total" + std::string(25, ' ') + "     1,822,977.08       1,812,519.74",
              std::string(51, ' ') + "        10,457.34"},
             {"**Total" + std::string(25, ' ') + "       117,213.12         127,670.46",
              std::string(32, ' ') + "        10,457.34"},
         };
         for (const auto& [total, difference] : sections) {
           auto at = std::find(lines.begin(), lines.end(), total);
           ASSERT_NE(at, lines.end()) << total;
           ASSERT_NE(at + 1, lines.end());
           EXPECT_EQ(at[1], difference);
         }
       }},
      {"YearToDateLedgerEndsOnTheChartBalances",
       {{"ytd-ledger", "ELM", {}, "A<Enter>N<Enter>" + dateLine + toDisk("YTD"), "YTD"}},
       [](const fs::path& home) {
         // JOURHIST holds every posted line of 1988, each balance-sheet
         // account opening with its beginning-balance record; CHART holds
         // the end of March. So every account's year-to-date balance is its
         // CHART balance (amount 1), or for an income account its year to
         // date (amount 2), and the beginning and ending balances and the
         // transactions each add up to zero.
         std::map<std::string, std::int64_t> chart;
         for (const Row& r : exportRows(home, "ELM", "CHART")) {
           const int type = std::stoi(r.at("type"));
           const bool income = (type >= 8 && type <= 10) || type == 22;
           chart[r.at("account") + "-" + r.at("sub")] = cents(r.at(income ? "amount2" : "amount1"));
         }
         const std::vector<std::string> lines = reportLines(home / "ELM" / "YTD.OUT");
         std::string account;
         std::size_t accounts = 0;
         for (std::size_t i = 0; i + 2 < lines.size(); ++i) {
           const std::string& l = lines[i];
           if (l.size() > 12 && std::isdigit(static_cast<unsigned char>(l[0])) && l[4] == ' ' &&
               l.substr(9, 3) == "   ")
             account = l.substr(0, 4) + "-" + l.substr(5, 4);
           if (l.find("***YTD Total") == std::string::npos) continue;
           ASSERT_TRUE(chart.count(account)) << account;
           EXPECT_EQ(printedCents(lines[i + 2]), chart.at(account)) << account;
           ++accounts;
         }
         EXPECT_GE(accounts, 40u);
         std::size_t differences = 0;
         for (const std::string& l : lines) {
           const auto arrow = l.find("Difference        -->");
           if (arrow == std::string::npos) continue;
           EXPECT_EQ(printedCents(l.substr(arrow + 21)), 0) << l;
           ++differences;
         }
         EXPECT_EQ(differences, 3u);
       }},
      // Elm Street's NET INCOME for the year to date is the trial balance's
      // earnings so far (10,457.34) with the unposted lines, the balance
      // sheet's current earnings (6,168.93) without them; April's is the
      // unposted lines' alone.
      incomeStatement("IncomeStatement", {"--set", "percent=y"},
                      " $       4,288.41     13.5  $      10,457.34      8.5"),
      incomeStatement("IncomeStatementPosted", {"--set", "posted=1"},
                      " $       2,380.99           $       6,168.93"),
      incomeStatement("IncomeStatementWide", {"--set", "kind=2"},
                      " $       4,288.41           $      10,457.34"),
      // Budget and last year in whole units: comparison, actual, variance
      // and its percent, for April and for the year to date.
      incomeStatement("IncomeStatementAgainstTheBudget", {"--set", "kind=3"},
                      "      $ 4,540        $ 4,288          $(252)   (5.6)      $ 11,560  "
                      "     $ 10,457        $(1,103)   (9.5)"),
      incomeStatement("IncomeStatementBudgetUnlabelled", {"--set", "kind=4"},
                      "      $ 4,540        $ 4,288          $(252)   (5.6)      $ 11,560  "
                      "     $ 10,457        $(1,103)   (9.5)"),
      incomeStatement("IncomeStatementAgainstLastYear", {"--set", "kind=5"},
                      "      $ 3,438        $ 4,288          $ 850    24.7        $ 7,718  "
                      "     $ 10,457        $ 2,739    35.5"),
      incomeStatement("IncomeStatementLastYearUnlabelled", {"--set", "kind=6"},
                      "      $ 3,438        $ 4,288          $ 850    24.7        $ 7,718  "
                      "     $ 10,457        $ 2,739    35.5"),
      // Millbrook's SPECIAL: Year to Date, Budget YTD and Last Year YTD, each
      // with its percent of Total Revenue. The year to date is the income
      // statement's (9,689.63 with every unposted line) without the PY
      // lines, which count in last year's periods: 1,450.00 of revenue less
      // 275.00 of utilities.
      specialIncome(
          "SpecialIncomeStatement", "MILL", {},
          {{"Millbrook Shopping Centre",
            " $       8,514.63      6.4 $      10,550.00      7.8 $       6,473.33      5.1"}}),
      // Elm Street's departments in the two-digit form (DP10, DP20): each
      // tower's own rent, vacancy, utilities and repairs, with the format
      // records every department prints, one page each.
      specialIncome("SpecialIncomeByDepartment", "ELM", {"--set", "departmental=y"},
                    {{"North Tower",
                      " $      12,318.98  $      45,616.68  $      47,600.00  "
                      "$      44,443.15  $     144,300.00"},
                     {"South Tower",
                      " $      12,768.39  $      44,988.00  $      45,170.00  "
                      "$      42,143.36  $     137,390.00"}}),
      // Millbrook's departments in the four-digit form (0100, 0200).
      specialIncome(
          "SpecialIncomeByFourDigitDepartment", "MILL", {"--set", "departmental=y"},
          {{"Retail Shops",
            " $      72,353.10     97.7 $      72,950.00     97.3 $      68,732.29     97.2"},
           {"Restaurants",
            " $      33,201.69     92.2 $      35,130.00     94.4 $      33,016.12     94.1"}}),
      {"PeriodCloseClosesApril",
       {postingPrep("ELM"),
        {"period-update", "ELM", {}, "UPDATE<Enter><Enter>", ""},
        {"income-statement", "ELM", {"--dest", "disk", "--file", "APRIL"}, "", "APRIL"},
        {"period-close", "ELM", {}, "CLOSE<Enter><Enter>", ""},
        {"income-statement",
         "ELM",
         {"--dest", "disk", "--file", "INC", "--set", "posted=1"},
         "",
         "INC"}},
       [](const fs::path& home) {
         // Elm Street's April, closed: period 5 ends 05/31/88 and waits for
         // its posting preparation; only the May rent is left in the journal.
         const Row company = exportRows(home, "ELM", "NAMEGL").at(0);
         EXPECT_EQ(company.at("period"), "05");
         EXPECT_EQ(company.at("current_date"), "053188");
         EXPECT_EQ(company.at("status"), "1");
         const auto left = exportRows(home, "ELM", "JOURTRAN");
         ASSERT_EQ(left.size(), 2u);
         for (const Row& l : left) EXPECT_EQ(l.at("date"), "880502");
         // Every April line of the demo journal is in the journal history.
         const auto history = exportRows(home, "ELM", "JOURHIST");
         int april = 0;
         for (const auto& l : parseCsv(readFile(sourceFile("demo/ELM/JOURTRAN.csv")))) {
           if (l.at("journal") == "PP" || l.at("journal") == "PY" || l.at("date") > "880430")
             continue;
           ++april;
           EXPECT_EQ(timesInHistory(history, l), 1) << l.at("description");
         }
         EXPECT_EQ(april, 51);
         // The posted statement of April reads the chart as the unposted one
         // read the journal after the prior period update: April's own
         // 5,531.16, and the year's 11,287.34 (10,457.34 with the prior
         // year's 830.00 of expense gone to last year).
         const std::string closed = readFile(home / "ELM" / "INC.OUT");
         EXPECT_TRUE(sameReport(closed, readFile(home / "ELM" / "APRIL.OUT")));
         EXPECT_EQ(lineWords(closed, "NET INCOME"), "NET INCOME $ 5,531.16 $ 11,287.34");
         // CHARTHST holds April: a balance-sheet account's balance, an
         // income account's April amount and, with January to March, its
         // year to date.
         std::map<std::string, Row> history4;
         for (const Row& h : exportRows(home, "ELM", "CHARTHST"))
           history4[h.at("account") + "-" + h.at("sub")] = h;
         int accounts = 0;
         for (const Row& a : exportRows(home, "ELM", "CHART")) {
           const int type = std::stoi(a.at("type"));
           const bool income = (type >= 8 && type <= 10) || type == 22;
           if (!income && !((type >= 1 && type <= 7) || type == 21)) continue;
           const std::string key = a.at("account") + "-" + a.at("sub");
           ASSERT_EQ(history4.count(key), 1u) << key;
           const Row& h = history4.at(key);
           EXPECT_EQ(cents(h.at("p4")), cents(a.at("amount1"))) << key;
           if (income) {
             EXPECT_EQ(
                 cents(h.at("p1")) + cents(h.at("p2")) + cents(h.at("p3")) + cents(h.at("p4")),
                 cents(a.at("amount2")))
                 << key;
           }
           ++accounts;
         }
         EXPECT_GE(accounts, 40);
       }},
      {"BalanceSheetBalances",
       {{"balance-sheet", "ELM", {"--dest", "disk", "--file", "BAL"}, "", "BAL"}},
       [](const fs::path& home) {
         // Elm Street's current balances (CHART): the current earnings of
         // 6,168.93 shared 70/30 close the equity, so both totals are the
         // assets, 1,412,758.14, in the third column.
         const std::vector<std::string> lines = reportLines(home / "ELM" / "BAL.OUT");
         // The line of a description, from the description on.
         const auto lineOf = [&](const std::string& description) {
           const auto at = std::find_if(lines.begin(), lines.end(), [&](const std::string& l) {
             return l.rfind("  " + description, 0) == 0;
           });
           return at == lines.end() ? std::string("(missing)") : at->substr(2);
         };
         const auto column = [](const std::string& description, int start,
                                const std::string& amount) {
           return description +
                  std::string(static_cast<std::size_t>(start - 3) - description.size(), ' ') +
                  amount;
         };
         EXPECT_EQ(lineOf("TOTAL ASSETS"), column("TOTAL ASSETS", 63, "$   1,412,758.14 "));
         EXPECT_EQ(lineOf("TOTAL LIAB. & EQUITY"),
                   column("TOTAL LIAB. & EQUITY", 63, "$   1,412,758.14 "));
         EXPECT_EQ(lineOf("Current Earnings - Oper."),
                   column("Current Earnings - Oper.", 28, "        4,318.25 "));
         EXPECT_EQ(lineOf("Current Earnings-Reserve"),
                   column("Current Earnings-Reserve", 28, "        1,850.68 "));
       }},
      {"ChangesStatement",
       {{"changes-statement", "MILL", {}, dateLine + toDisk("CHG"), "CHG"}},
       [](const fs::path& home) {
         // Millbrook's posted books (through March): the parking lot
         // resurfaced in March for 48,500.00, paid by a mortgage advance
         // of 40,000.00, the partners' contribution of 15,000.00 and a
         // strip of land sold at its book value of 12,000.00, so that the
         // period and the year show every kind of source and use. The
         // year's increase in working capital from the sources and uses,
         // 23,052, is the analysis' 23,053 but for the rounding of its
         // lines.
         const std::vector<std::string> lines = reportLines(home / "MILL" / "CHG.OUT");
         // The figures of the line that begins with `text`, blanks closed up.
         const auto figures = [&](const std::string& text) {
           const auto at = std::find_if(lines.begin(), lines.end(), [&](const std::string& l) {
             return l.rfind(text, 0) == 0;
           });
           if (at == lines.end()) return std::string("(missing)");
           std::string shown;
           for (const char c : at->substr(text.size()))
             if (c != ' ' || (!shown.empty() && shown.back() != ' ')) shown += c;
           if (!shown.empty() && shown.back() == ' ') shown.pop_back();
           return shown;
         };
         EXPECT_EQ(figures("Increase (Decrease) In"), "$ 23,053");
         EXPECT_EQ(figures("        Disposition of Non-Current Assets"), "12,000 12,000");
         EXPECT_EQ(figures("        Increases in Equity"), "15,000 15,000");
         EXPECT_EQ(figures("        Increases in Non-Current Liabilities"), "40,000 40,000");
         EXPECT_EQ(figures("        Aquisition of Non-Current Assets"), "48,500 48,500");
         EXPECT_EQ(figures("        Decreases in Equity"), "10,000 10,000");
         EXPECT_EQ(figures("Increase (Decrease) in Working Capital"), "$ 15,595 $ 23,052");
       }},
      {"SchedulesAddUpToTheStatements",
       {{"schedules", "ELM", {}, "N<Enter>Y<Enter>" + dateLine + toDisk("SCHED"), "SCHED"}},
       [](const fs::path& home) {
         // Elm Street's schedules from its current CHART: cash and
         // receivables; property and equipment in the asset layout (the
         // balance sheet's property less the land: 1,140,040.40 net);
         // revenue, the cost of vending sales, the operating expenses and
         // financing, which leave the posted net income of April (2,380.99)
         // and of the year (6,168.93). Beginning Stock shows the vending
         // stock (1,482.74) as it was at the start of April and of the year.
         const std::vector<std::string> lines = reportLines(home / "ELM" / "SCHED.OUT");
         const auto words = [](const std::string& line) {
           std::istringstream in(line);
           std::string joined;
           for (std::string w; in >> w;) joined += (joined.empty() ? "" : " ") + w;
           return joined;
         };
         std::vector<std::string> totals;
         bool beginningStock = false;
         for (const std::string& l : lines) {
           const std::string w = words(l);
           if (w.rfind("Total ", 0) == 0 || w.rfind("TOTAL ", 0) == 0) totals.push_back(w);
           if (w == "5100 0000 Beginning Stock 1,469.41 1,541.14") beginningStock = true;
         }
         EXPECT_EQ(totals, (std::vector<std::string>{
                               "Total $ 91,235.00",
                               "TOTAL $ 1,546,000.00 $ 405,959.60 $ 1,140,040.40",
                               "Total $ 30,144.59- $ 90,909.39-",
                               "Total $ 451.65 $ 1,459.38",
                               "Total $ 15,543.43 $ 47,909.00",
                               "Total $ 11,768.52 $ 35,372.08",
                           }));
         EXPECT_TRUE(beginningStock);
         EXPECT_NE(std::find_if(lines.begin(), lines.end(),
                                [&](const std::string& l) {
                                  return words(l) == "6010 - Account Total $ 4,475.48 $ 13,396.07";
                                }),
                   lines.end());
       }},
      {"ConsolidateBuildsThePortfolioChart",
       {{"consolidate", "PHP", {}, "PHP<Enter>" + toDisk("CONS"), "CONS"},
        {"trial-balance",
         "PHP",
         {},
         dateLine + "N<Enter>N<Enter>N<Enter>Y<Enter>" + toDisk("TB"),
         "TB"},
        {"income-statement", "PHP", {"--dest", "disk", "--file", "INC"}, "", "INC"},
        {"balance-sheet", "PHP", {"--dest", "disk", "--file", "BAL"}, "", "BAL"}},
       [](const fs::path& home) {
         EXPECT_GE(exportRows(home, "PHP", "CHART").size(), 90u);
         // The portfolio's statements run on the consolidated chart: its
         // balance sheet holds Elm Street's assets, 1,412,758.14, and 60 %
         // of Millbrook's, 1,583,353.24, and balances.
         const std::vector<std::string> lines = reportLines(home / "PHP" / "BAL.OUT");
         for (const std::string total : {"TOTAL ASSETS", "TOTAL LIAB. & EQUITY"}) {
           const std::string expected =
               "  " + total + std::string(60 - total.size(), ' ') + "$   2,362,770.08 ";
           EXPECT_NE(std::find(lines.begin(), lines.end(), expected), lines.end()) << expected;
         }
       }},
  };
}

// Whether every program of the case is built (programs not built yet are
// skipped).
inline std::optional<std::string> missingProgram(const Case& c) {
  for (const Step& run : c.runs) {
    if (!fs::exists(binary(run.program))) return run.program;
  }
  return std::nullopt;
}

// Makes the demo home `home` (`demoOptions` added to gl demo's) and runs the
// case's programs over it, each to the end with status 0 and its report,
// which names the company, written.
inline void runCase(const Case& c, const fs::path& dir, const fs::path& home,
                    const std::vector<std::string>& demoOptions = {}) {
  std::vector<std::string> demoArgs{"demo", "--home", home.string()};
  demoArgs.insert(demoArgs.end(), demoOptions.begin(), demoOptions.end());
  const RunResult made = runProcess(binary("gl"), demoArgs, demoEnvironment());
  ASSERT_EQ(made.status, 0) << made.err;
  for (const Step& run : c.runs) {
    SCOPED_TRACE(run.program);
    const fs::path keys = dir / (run.program + ".keys");
    writeFile(keys, run.keys);
    std::vector<std::string> args{"run",       run.program, "--home", home.string(), "--company",
                                  run.company, "--date",    runDate,  "--keys",      keys.string()};
    args.insert(args.end(), run.options.begin(), run.options.end());
    const RunResult r = runProcess(binary("gl"), args, {{"GL_TIME", "09:00:00"}});
    ASSERT_EQ(r.status, 0) << r.err;
    if (!run.report.empty()) {
      const fs::path report = home / run.company / (run.report + ".OUT");
      ASSERT_TRUE(fs::exists(report)) << report;
      // Every report heading names the company.
      const std::string name = exportRows(home, run.company, "NAMEGL").at(0).at("name");
      EXPECT_NE(readFile(report).find(name), std::string::npos) << name;
    }
  }
  c.check(home);
}

}  // namespace gl::test::demo
