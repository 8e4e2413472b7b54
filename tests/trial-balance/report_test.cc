// The working trial balance end to end: a fixture company loaded from CSV,
// the program run through `gl run` with its answers in a key script, and the
// whole report file (or the last screen) compared with the text the report
// layout gives, worked out by hand.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/harness.h"

namespace gl::test {
namespace {

namespace fs = std::filesystem;

// --- The expected report text, line by line (columns from 1). -------------

const std::string crlf = "\r\n";
const std::string rule(131, '-');
const std::string separator =
    "--------------------------------I------------------I------------------I"
    "--------------I--------------I--------------I--------------I";
const std::string blankRuled =
    "                                I                  I                  I"
    "              I              I              I              I";
const std::string heading1 =
    "Account #   Description         I         G/L Trial Balance           I"
    "         Adjustments         I   Adjusted Trial Balance    I";
const std::string heading2 =
    "                                I      Debit       I      Credit      I"
    "    Debit     I    Credit    I    Debit     I    Credit    I";
// Columns 71-131 of account and entry lines.
const std::string handColumns = "I          |   I          |   I          .   I          .   I";

std::string padTo(std::string text, std::size_t width) {
  text.resize(std::max(width, text.size()), ' ');
  return text;
}
std::string rightIn(const std::string& text, std::size_t width) {
  return std::string(width - text.size(), ' ') + text;
}

// An account line: number and description in columns 1-32, the debit in
// 34-50, the credit in 53-69 (texts as they print).
std::string account(const std::string& left, const std::string& debit, const std::string& credit) {
  return padTo(left, 32) + "I" + rightIn(debit, 17) + " I" + rightIn(credit, 17) + " " +
         handColumns;
}
const std::string emptyEntry = account("", "", "");

std::string totals(const std::string& debit, const std::string& credit) {
  return padTo("**Total", 32) + rightIn(debit, 17) + "  " + rightIn(credit, 17);
}
// The difference under the debit column (from 33) or the credit column (52).
std::string differenceUnderDebit(const std::string& amount) {
  return std::string(32, ' ') + rightIn(amount, 17);
}
std::string differenceUnderCredit(const std::string& amount) {
  return std::string(51, ' ') + rightIn(amount, 17);
}

std::string titleWithPage(int page) {
  return "Run Date: 12/31/26                                     Working Trial Balance" +
         std::string(47, ' ') + "Page " + rightIn(std::to_string(page), 3);
}

// The eleven heading lines of a page: company "Acme Properties" (15
// characters, centred on 132: 58 blanks) and report date line "December 31,
// 2026" (17 characters: 57 blanks).
std::vector<std::string> heading(int page) {
  return {rule,
          titleWithPage(page),
          "Time: 10:30:00",
          std::string(58, ' ') + "Acme Properties",
          " ",
          std::string(57, ' ') + "December 31, 2026",
          rule,
          heading1,
          separator,
          heading2,
          separator};
}

// Builds report text: each line ends in CR LF; "\f" entries are form feeds.
class Report {
 public:
  Report& page(int number) {
    if (number > 1) text_ += "\f";
    return lines(heading(number));
  }
  Report& line(const std::string& l) {
    text_ += l + crlf;
    return *this;
  }
  Report& lines(const std::vector<std::string>& ls) {
    for (const auto& l : ls) line(l);
    return *this;
  }
  // An account or empty entry line with the lines around it.
  Report& entry(const std::string& l, bool expanded = false) {
    if (expanded) line(blankRuled);
    line(l);
    if (expanded) line(blankRuled);
    return line(separator);
  }
  // An empty entry line: no ruled blank line above it.
  Report& emptyEntryLine(bool expanded = false) {
    line(emptyEntry);
    if (expanded) line(blankRuled);
    return line(separator);
  }
  Report& emptyEntries(bool expanded = false) {
    for (int i = 0; i < 10; ++i) emptyEntryLine(expanded);
    return *this;
  }
  Report& end() {
    lines({" ", " ", "End of Report"});
    text_ += "\f";
    return *this;
  }
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

// --- The screen. ------------------------------------------------------------

std::vector<std::string> screenRows(const std::string& screen) {
  std::vector<std::string> rows;
  for (std::size_t at = 0; at < screen.size();) {
    std::size_t end = screen.find('\n', at);
    if (end == std::string::npos) end = screen.size();
    rows.push_back(screen.substr(at, end - at));
    at = end + 1;
  }
  return rows;
}

// A report line as the 80-column screen shows it: 80 characters a row.
std::vector<std::string> onScreen(const std::string& line) {
  std::vector<std::string> rows;
  for (std::size_t at = 0; at == 0 || at < line.size(); at += 80)
    rows.push_back(padTo(line.substr(at, 80), 80));
  return rows;
}

// --- Running the program. --------------------------------------------------

// Answers of the option prompts (an empty include answer: not asked).
std::string answers(const std::string& expanded, const std::string& skeleton,
                    const std::string& printZero, const std::string& include) {
  std::string keys = "December 31, 2026<Enter>" + expanded + "<Enter>" + skeleton + "<Enter>" +
                     printZero + "<Enter>";
  if (!include.empty()) keys += include + "<Enter>";
  return keys;
}
std::string toDisk(const std::string& name) {
  return "D<Enter>" + name + "<Enter>";
}

class TrialBalance : public ::testing::Test {
 protected:
  void SetUp() override {
    home_ = dir_.path() / "home";
    ASSERT_EQ(gl({"init", "--home", home_.string()}).status, 0);
    ASSERT_EQ(gl({"company", "create", "ACME", "--home", home_.string(), "--name", "Acme"}).status,
              0);
    importFixture("NAMEGL", "NAMEGL.csv");
  }

  RunResult gl(const std::vector<std::string>& args) { return runProcess(binary("gl"), args); }

  void importFixture(const std::string& file, const std::string& fixture) {
    const RunResult r = gl({"import", "--home", home_.string(), "--company", "ACME", file,
                            sourceFile("tests/trial-balance/fixtures/" + fixture).string()});
    ASSERT_EQ(r.status, 0) << r.err;
  }
  // Loads the chart (and journal) of a fixture folder.
  void load(const std::string& folder, bool journal = false) {
    importFixture("CHART", folder + "/CHART.csv");
    if (journal) importFixture("JOURTRAN", folder + "/JOURTRAN.csv");
  }

  RunResult run(const std::string& keys) {
    const fs::path keyFile = dir_.path() / "keys.txt";
    writeFile(keyFile, keys);
    return runProcess(
        binary("gl"),
        {"run", "trial-balance", "--home", home_.string(), "--company", "ACME", "--date",
         "12/31/26", "--keys", keyFile.string(), "--screen", screenFile().string()},
        {{"GL_TIME", "10:30:00"}});
  }
  fs::path screenFile() const { return dir_.path() / "screen.txt"; }
  std::string diskReport(const std::string& name) const {
    return readFile(home_ / "ACME" / (name + ".OUT"));
  }

  TempDir dir_;
  fs::path home_;
};

// The fixture company "acme": a layout record, accounts of 1,000.00, 0.004,
// -125.50 and -774.50 up to the first type 20 record, an income account of
// -400.00 and an expense account of 400.00 (year to date) up to the second,
// and one account after it. Its JOURTRAN holds +50.00 on Cash in Bank dated
// 12/15/26, +25.00 on Petty Cash dated 12/20/26, -20.00 on Rental Income
// dated 12/31/26 (the current date), 999.00 on Cash in Bank dated 01/05/27
// (after it) and one line of the account after the second section.
TEST_F(TrialBalance, AcmeReportForEachChoiceOfOptions) {
  struct Section {
    std::string debit, credit, difference;
    bool differenceUnderCredit;
  };
  struct Case {
    std::string name, keys;
    bool expanded, skeleton;
    // Cash in Bank, Petty Cash (empty: not printed) and Rental Income.
    std::string cash, pettyCash, rent;
    Section first, second;
  };
  // clang-format off
  const Case cases[] = {
      {"without zero balances", answers("N", "N", "N", "N"), false, false,
       "1,000.00", "", "400.00", {"1,000.00", "900.00", "100.00", true}, {"400.00", "400.00", "0.00", false}},
      // 0.004 prints as 0.00 in the debit column and adds nothing.
      {"with zero balances", answers("N", "N", "Y", "N"), false, false,
       "1,000.00", "0.00", "400.00", {"1,000.00", "900.00", "100.00", true}, {"400.00", "400.00", "0.00", false}},
      {"with current transactions", answers("N", "N", "N", "Y"), false, false,
       "1,050.00", "25.00", "420.00", {"1,075.00", "900.00", "175.00", true}, {"400.00", "420.00", "20.00", false}},
      {"expanded", answers("Y", "N", "N", "N"), true, false,
       "1,000.00", "", "400.00", {"1,000.00", "900.00", "100.00", true}, {"400.00", "400.00", "0.00", false}},
      // No amounts, no difference line; the current-transactions prompt is
      // not asked and they are left out: Petty Cash stays at 0.004.
      {"expanded skeleton", answers("Y", "Y", "N", ""), true, true, "", "", "", {}, {}},
  };
  // clang-format on
  load("acme", true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const RunResult r = run(c.keys + toDisk("TB"));
    ASSERT_EQ(r.status, 0) << r.err;

    const auto amount = [&](const std::string& text) { return c.skeleton ? "" : text; };
    const auto closeSection = [&](Report& report, const Section& s) {
      report.emptyEntries(c.expanded);
      if (c.skeleton) {
        report.line("**Total");
        return;
      }
      report.line(totals(s.debit, s.credit))
          .line(s.differenceUnderCredit ? differenceUnderCredit(s.difference)
                                        : differenceUnderDebit(s.difference));
    };
    Report expected;
    expected.page(1).entry(account("1010-0000 Cash in Bank", c.cash, ""), c.expanded);
    if (!c.pettyCash.empty())
      expected.entry(account("1020-0000 Petty Cash", c.pettyCash, ""), c.expanded);
    expected.entry(account("2010-0000 Accounts Payable", "", amount("125.50")), c.expanded)
        .entry(account("3010-0000 Retained Earnings", "", amount("774.50")), c.expanded);
    closeSection(expected, c.first);
    expected.page(2)
        .entry(account("4010-0000 Rental Income", "", c.rent), c.expanded)
        .entry(account("5010-0000 Repairs and Maintenanc", amount("400.00"), ""), c.expanded);
    closeSection(expected, c.second);
    expected.end();
    EXPECT_EQ(diskReport("TB"), expected.text());
  }
}

// A chart with one type 20 record: the first section closes; the income
// account after it prints on a new page without totals, then the end.
TEST_F(TrialBalance, ChartWithOneSectionEndStopsAtTheEndOfTheChart) {
  load("one-section");
  const RunResult r = run(answers("N", "N", "N", "N") + toDisk("TB"));
  ASSERT_EQ(r.status, 0) << r.err;

  Report expected;
  expected.page(1)
      .entry(account("1010-0000 Cash in Bank", "1,000.00", ""))
      .entry(account("2010-0000 Accounts Payable", "", "1,000.00"))
      .emptyEntries()
      .line(totals("1,000.00", "1,000.00"))
      .line(differenceUnderDebit("0.00"))
      .page(2)
      .entry(account("4010-0000 Rental Income", "", "300.00"))
      .end();
  EXPECT_EQ(diskReport("TB"), expected.text());
}

// Wrong answers ask again; Esc on a Y/N prompt goes back to the first
// prompt, whose new answer is the one printed.
TEST_F(TrialBalance, OptionPromptsAskAgainAndEscapeStartsOver) {
  load("one-section");
  const RunResult r =
      run("First try<Enter>x<Enter>N<Enter><Esc>" + answers("N", "N", "N", "N") + toDisk("TB"));
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string report = diskReport("TB");
  EXPECT_NE(report.find(crlf + std::string(57, ' ') + "December 31, 2026" + crlf),
            std::string::npos);
  EXPECT_EQ(report.find("First try"), std::string::npos);
}

// Enter alone on the report date prompt leaves the date line empty (centred
// on 132 columns: 66 blanks), not the Enter key's code.
TEST_F(TrialBalance, ReportDateLineLeftEmpty) {
  load("one-section");
  const RunResult r = run("<Enter>N<Enter>N<Enter>N<Enter>N<Enter>" + toDisk("TB"));
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string report = diskReport("TB");
  const std::string companyLine = std::string(58, ' ') + "Acme Properties";
  EXPECT_NE(
      report.find(crlf + companyLine + crlf + " " + crlf + std::string(66, ' ') + crlf + rule),
      std::string::npos);
}

TEST_F(TrialBalance, EscapeOnTheFirstPromptEndsTheProgram) {
  load("one-section");
  const RunResult r = run("<Esc>");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_FALSE(fs::exists(home_ / "ACME" / "TB.OUT"));
}

// Twenty-four accounts of 10.00 on 60-line printer pages: 23 fit on the
// first page (11 heading lines + 23 x 2 = 57); the 24th starts page 2.
// After the section a new page starts; the chart ends there.
Report longChartReport() {
  Report expected;
  expected.page(1);
  for (int i = 1; i <= 24; ++i) {
    if (i == 24) expected.page(2);
    expected.entry(
        account(std::to_string(1000 + i) + "-0000 Account " + std::to_string(i), "10.00", ""));
  }
  expected.emptyEntries()
      .line(totals("240.00", "0.00"))
      .line(differenceUnderCredit("240.00"))
      .page(3)
      .end();
  return expected;
}

TEST_F(TrialBalance, PrinterPagesHoldSixtyLines) {
  load("long");
  const RunResult r = run(answers("N", "N", "N", "N") + "<F10>");
  ASSERT_EQ(r.status, 0) << r.err;
  // Printer 1 spools to spool/printer1.txt in the data home by default.
  EXPECT_EQ(readFile(home_ / "spool" / "printer1.txt"), longChartReport().text());
}

// Expanded, six accounts (4 lines each) and seven empty entry lines (3 each)
// bring the count to 11 + 24 + 21 = 56, past 55: the eighth empty entry line
// starts page 2.
TEST_F(TrialBalance, PageBreaksWhenTheCountHasPassedFiftyFive) {
  load("six");
  const RunResult r = run(answers("Y", "N", "N", "N") + toDisk("TB"));
  ASSERT_EQ(r.status, 0) << r.err;

  Report expected;
  expected.page(1);
  for (int i = 1; i <= 6; ++i)
    expected.entry(
        account(std::to_string(1000 + i) + "-0000 Account " + std::to_string(i), "10.00", ""),
        true);
  for (int i = 1; i <= 10; ++i) {
    if (i == 8) expected.page(2);
    expected.emptyEntryLine(true);
  }
  expected.line(totals("60.00", "0.00")).line(differenceUnderCredit("60.00")).page(3).end();
  EXPECT_EQ(diskReport("TB"), expected.text());
}

// The keyboard is looked at before every chart record and at every page
// start: before record 1, at page 1, before records 2 to 24, at page 2.
// Keys for those looks that are not Esc are passed over.
std::string keysForLooks(int looksBeforeEsc) {
  std::string keys;
  for (int i = 0; i < looksBeforeEsc; ++i) keys += "<Poll>x";
  return keys + "<Poll><Esc>";
}

// Esc while printing aborts: the abort line and a form feed end the file,
// the session's aborted flag is set, and the program is back at its first
// prompt, where a second report runs from fresh state.
TEST_F(TrialBalance, EscapeWhilePrintingAbortsAndReturnsToTheFirstPrompt) {
  Report beforeRecord4;  // Esc at the fifth look, before record 4
  beforeRecord4.page(1)
      .entry(account("1001-0000 Account 1", "10.00", ""))
      .entry(account("1002-0000 Account 2", "10.00", ""))
      .entry(account("1003-0000 Account 3", "10.00", ""));
  Report beforePage2;  // Esc at the 26th look, the start of page 2
  beforePage2.page(1);
  for (int i = 1; i <= 23; ++i)
    beforePage2.entry(
        account(std::to_string(1000 + i) + "-0000 Account " + std::to_string(i), "10.00", ""));
  struct Case {
    std::string name;
    int looksBeforeEsc;
    Report printed;
  } cases[] = {{"at a record", 4, beforeRecord4}, {"at a page start", 25, beforePage2}};

  load("long");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const RunResult r =
        run(answers("N", "N", "N", "N") + toDisk("TB") + keysForLooks(c.looksBeforeEsc) +
            answers("N", "N", "N", "N") + toDisk("TB2"));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("the report was aborted"), std::string::npos) << r.err;
    EXPECT_EQ(diskReport("TB"), c.printed.text() + "** PRINTING ABORTED **\r\n\f");
    EXPECT_EQ(diskReport("TB2"), longChartReport().text());
  }
}

// A report that ends normally leaves the aborted flag alone.
TEST_F(TrialBalance, NormalEndDoesNotMarkTheReportAborted) {
  load("long");
  const RunResult r = run(answers("N", "N", "N", "N") + toDisk("TB"));
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err.find("aborted"), std::string::npos) << r.err;
}

// On the screen a page holds 22 lines: four accounts (11 + 4 x 2 = 19) fit,
// the fifth starts page 2. The report's 131-column lines take two rows of
// the screen; the end of the report scrolls the last page up by two rows.
TEST_F(TrialBalance, ScreenPagesHoldTwentyTwoLines) {
  load("screen");
  const RunResult r = run(answers("N", "N", "N", "N") + "S<F10>");
  ASSERT_EQ(r.status, 0) << r.err;

  std::vector<std::string> page2;
  for (const auto& line : heading(2)) {
    for (const auto& row : onScreen(line)) page2.push_back(row);
  }
  for (const auto& line : {account("1005-0000 Account 5", "", "20.25"), separator}) {
    for (const auto& row : onScreen(line)) page2.push_back(row);
  }
  page2.push_back(padTo(" ", 80));
  page2.push_back(padTo(" ", 80));
  ASSERT_EQ(page2.size(), 24u);

  std::vector<std::string> expected(page2.begin() + 2, page2.end());
  expected.push_back(padTo("End of Report", 80));
  expected.push_back(std::string(80, ' '));
  expected.push_back(
      padTo("  Press <ESC> to quit.    <CTRL NUM LOCK> to pause.     <ANY KEY> to continue.", 80));
  EXPECT_EQ(screenRows(readFile(screenFile())), expected);
}

// An empty chart: the message screen, repeated until Enter, then the menu.
TEST_F(TrialBalance, EmptyChartShowsItsMessage) {
  const std::string keys = answers("N", "N", "N", "N") + toDisk("TB") + "x<Enter>";
  RunResult r = run(keys);
  EXPECT_EQ(r.status, 3) << r.err;  // still waiting for Enter
  const std::string screen = readFile(screenFile());
  const std::vector<std::string> rows = screenRows(screen);
  ASSERT_EQ(rows.size(), 25u);
  // Title (23 characters) from column 28, run date from column 35.
  EXPECT_EQ(rows[0], padTo(std::string(27, ' ') + " Working Trial Balance ", 80));
  EXPECT_EQ(rows[1], padTo(std::string(34, ' ') + "12/31/26", 80));
  // 21 characters centred from column 29; the prompt with its field of one
  // (31 + 1 characters) from column 24, two blanks, the dot.
  EXPECT_EQ(rows[12], padTo(std::string(28, ' ') + "No Accounts in Chart.", 80));
  EXPECT_EQ(rows[14], padTo(std::string(23, ' ') + "Press <ENTER> to Return to Menu  .", 80));

  r = run(keys + "<Enter>");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(diskReport("TB"), "");
}

}  // namespace
}  // namespace gl::test
