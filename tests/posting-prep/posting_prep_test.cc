// The posting preparation run end to end: a fixture company is loaded with
// gl import, the program runs through gl run with a fixed time of day, and
// the whole report file and the company's processing status are compared
// with what the run must produce.
#include <gtest/gtest.h>

#include <memory>

#include "tests/support/books.h"
#include "tests/support/report_text.h"
#include "tests/support/screen_text.h"
#include "tests/support/tmux.h"

namespace gl::test {
namespace {

const std::string rule(79, '-');

// The 8 heading lines of a page of company ACME, "Acme Properties", at
// 10:20:30, after the page's form feed.
std::string heading(int page) {
  return "\f" + std::string(28, ' ') + "Journal Posting Preparation" + std::string(15, ' ') +
         "Page " + std::to_string(page) + crlf +                       //
         "10:20:30" + std::string(26, ' ') + "Client # ACME" + crlf +  //
         std::string(32, ' ') + "Acme Properties" + crlf +             //
         crlf +                                                        //
         " JOURNAL TRANSACTION ERRORS" + crlf +                        //
         rule + crlf +                                                 //
         " TRX JR   Date   Description      Ref   GL Acct #       Amount   Message" + crlf + rule +
         crlf;
}

std::string lines(const std::vector<std::string>& texts) {
  return ReportText().lines(texts).text();
}

// The two blank lines and the total line.
std::string total(int errors) {
  const std::string count = std::to_string(errors);
  return lines(
      {"", "", "     ****  Total Errors   ======>  " + std::string(4 - count.size(), ' ') + count});
}

class PostingPrep : public ::testing::Test {
 protected:
  void SetUp() override { makeHome(); }

  // New books with company ACME and its journal names.
  void makeHome() {
    books_ = std::make_unique<Books>();
    books_->timeOfDay = "10:20:30";
    load("JOURNAME", "journame.csv");
  }

  // The fixtures hold the bad dates and accounts the checks are to find:
  // loaded unchecked, as files of older books may hold them.
  void load(const std::string& file, const std::string& fixture) {
    books_->importCsv(file, sourceFile("tests/posting-prep/fixtures/" + fixture),
                      Load{.unchecked = true});
  }

  // Company record, chart and transactions of one run.
  void prepare(const std::string& namegl, const std::string& chart, const std::string& jourtran) {
    load("NAMEGL", namegl);
    load("CHART", chart);
    if (!jourtran.empty()) load("JOURTRAN", jourtran);
  }

  // A run on 05/15/86 with the menu's destination options.
  RunResult run(const std::vector<std::string>& destination, const std::string& keys = "") {
    return books_->run("posting-prep", keys, "05/15/86", destination);
  }

  // A run to the disk file PREP.OUT; its whole text.
  std::string report() {
    const RunResult r = run({"--dest", "disk", "--file", "PREP"});
    EXPECT_EQ(r.status, 0) << r.err;
    return books_->report("PREP");
  }

  // The processing status in the company record.
  std::string status() {
    const auto company = books_->exported("NAMEGL");
    return company.empty() ? "" : company[0].at("status");
  }

  std::unique_ptr<Books> books_;
};

TEST_F(PostingPrep, CleanRunGrantsPosting) {
  prepare("namegl.csv", "chart.csv", "jourtran_clean.csv");
  EXPECT_TRUE(sameReport(report(), heading(1) + total(0) + "\f"));
  EXPECT_EQ(status(), "5");
}

TEST_F(PostingPrep, EmptyJournalGrantsPostingEvenAfterCompanyErrors) {
  prepare("namegl_year_end.csv", "chart.csv", "");
  EXPECT_EQ(report(),
            heading(1) +
                lines({"Current Period #: 14", " ", "Fiscal  Date: 12/31/69 Year Range Error", "",
                       "Current Period Date is Greater Than Fiscal Year End Date", " ",
                       "1st Account Type 20 Not Found or is Not Type 20", ""}) +
                total(0) + "\f");
  EXPECT_EQ(status(), "5");
}

TEST_F(PostingPrep, CompanyErrorsArePrintedAndWithholdPosting) {
  struct Case {
    const char* namegl;
    const char* chart;
    const char* jourtran;
    std::vector<std::string> printed;
  };
  const Case cases[] = {
      // The periods are unusable: neither the unbalanced current journal nor
      // the prior-period entry is balanced.
      {"namegl_calendar.csv",
       "chart.csv",
       "jourtran_unbalanced.csv",
       {"Current Period #:  0", " ", "Current Date: 00/32/86 Month Range Error", "",
        "Option 1 Error in Company Name File", "", "Option 4 Error in Company Name File", "",
        "Income Stmt 100 Comparison Account Not Found or Invalid", ""}},
      {"namegl_year_end.csv",
       "chart.csv",
       "jourtran_pair.csv",
       {"Current Period #: 14", " ", "Fiscal  Date: 12/31/69 Year Range Error", "",
        "Current Period Date is Greater Than Fiscal Year End Date", " ",
        "1st Account Type 20 Not Found or is Not Type 20", ""}},
      {"namegl.csv",
       "chart_earnings.csv",
       "jourtran_pair.csv",
       {"Current Earnings Percentages Do Not Total 100 Percent.",
        "Current Earnings Percentage Total is  90", "",
        "Retained Earnings Referenced in Current Earnings is Not Type '7'.", "",
        "Retained Earnings Referenced in Current Earnings is Not Found.", ""}},
      {"namegl.csv",
       "chart_no_earnings.csv",
       "jourtran_pair.csv",
       {"Current Earnings Account Not Found in Equity Section of Balance Sheet.", ""}},
  };
  for (const Case& c : cases) {
    makeHome();
    prepare(c.namegl, c.chart, c.jourtran);
    EXPECT_TRUE(sameReport(report(), heading(1) + lines(c.printed) + total(0) + "\f"))
        << c.namegl << c.chart;
    EXPECT_EQ(status(), "1") << c.namegl << c.chart;
  }
}

TEST_F(PostingPrep, TransactionErrorsAreCountedAndWithholdPosting) {
  prepare("namegl.csv", "chart.csv", "jourtran_errors.csv");
  EXPECT_EQ(
      report(),
      heading(1) +
          lines(
              {"   3 XX 04/00/86 Unknown journal  R2    9999-0000         75.00 Invalid Date   ",
               "   3 XX 04/00/86 Unknown journal  R2    9999-0000         75.00 Invalid Jrnl   ",
               "   3 XX 04/00/86 Unknown journal  R2    9999-0000         75.00 Acct Not Found ",
               "   5 GJ 04/10/70 Year seventy     R3    1010-0000         10.00 Invalid Date   ",
               "   8 GJ 04/20/86 Control record   R5    1900-0000          5.00 Control Acct   "}) +
          total(5) + "\f");
  EXPECT_EQ(status(), "1");
}

TEST_F(PostingPrep, PriorPeriodAndPriorYearEntriesOutsideTheirRanges) {
  prepare("namegl.csv", "chart.csv", "jourtran_ranges.csv");
  EXPECT_EQ(
      report(),
      heading(1) +
          lines(
              {"   3 PP 04/15/86 April is current P2    1010-0000         20.00 Incorrect Date ",
               "   4 PP 12/31/85 Last year end    P3    1010-0000         20.00 Incorrect Date ",
               "   7 PY 12/31/84 Too old          Y2    5000-0000        -15.00 Incorrect Date ",
               "   8 PY 01/05/86 This year        Y3    5000-0000        -15.00 Incorrect Date "}) +
          total(4) + "\f");
  EXPECT_EQ(status(), "1");
}

TEST_F(PostingPrep, OutOfBalanceBlocks) {
  prepare("namegl.csv", "chart.csv", "jourtran_unbalanced.csv");
  EXPECT_TRUE(sameReport(
      report(), heading(1) +
                    lines({"",
                           "",
                           " PERIOD BALANCING ERRORS",
                           rule,
                           "",
                           "Prior Period No. 2   Out of Balance    Period Ending  01/31/86 ",
                           "                    Debits  =            100.00",
                           "                    Credits =              0.00",
                           "",
                           "",
                           "Prior Year No. 6   Out of Balance    Period Ending  05/31/85 ",
                           "                    Debits  =            250.00",
                           "                    Credits =            -50.00",
                           "",
                           "",
                           "Current Period Out of Balance",
                           "                    Debits  =              0.00",
                           "                    Credits =            -12.34",
                           "",
                           ""}) +
                    total(3) + "\f"));
  EXPECT_EQ(status(), "1");
}

// The heading of a screen page of company ACME at 10:20:30, as rows.
std::vector<std::string> headingRows(int page) {
  return {std::string(28, ' ') + "Journal Posting Preparation" + std::string(15, ' ') + "Page " +
              std::to_string(page),
          "10:20:30" + std::string(26, ' ') + "Client # ACME",
          std::string(32, ' ') + "Acme Properties",
          "",
          " JOURNAL TRANSACTION ERRORS",
          rule,
          " TRX JR   Date   Description      Ref   GL Acct #       Amount   Message",
          rule};
}

// The screen file while the program waits at "Press ENTER to continue.":
// the report rows from the top, the prompt on row 24, all 80 wide.
std::string waitingScreen(std::vector<std::string> rows) {
  rows.resize(23);
  rows.push_back("Press ENTER to continue.");
  rows.push_back("");
  std::string screen;
  for (std::string& row : rows) {
    row.resize(80, ' ');
    screen += row + "\n";
  }
  return screen;
}

// On the screen the report stops at "Press ENTER to continue." on row 24;
// the screen is seen as it is while the program waits there.
TEST_F(PostingPrep, ScreenDestinationWaitsForEnter) {
  prepare("namegl.csv", "chart.csv", "jourtran_errors.csv");
  const RunResult waiting = run({"--dest", "screen"});
  EXPECT_EQ(waiting.status, 3) << waiting.err;

  std::vector<std::string> rows = headingRows(1);
  rows.insert(rows.end(),
              {"   3 XX 04/00/86 Unknown journal  R2    9999-0000         75.00 Invalid Date",
               "   3 XX 04/00/86 Unknown journal  R2    9999-0000         75.00 Invalid Jrnl",
               "   3 XX 04/00/86 Unknown journal  R2    9999-0000         75.00 Acct Not Found",
               "   5 GJ 04/10/70 Year seventy     R3    1010-0000         10.00 Invalid Date",
               "   8 GJ 04/20/86 Control record   R5    1900-0000          5.00 Control Acct", "",
               "", "     ****  Total Errors   ======>     5"});
  EXPECT_EQ(books_->screen, waitingScreen(rows));
  EXPECT_EQ(status(), "1");
}

// A clean run on the screen grants posting once the last key is read, also
// when that key is Esc (the report is then marked aborted as it closes).
TEST_F(PostingPrep, ScreenDestinationGrantsPostingAfterTheLastKey) {
  prepare("namegl.csv", "chart.csv", "jourtran_clean.csv");
  const RunResult escaped = run({"--dest", "screen"}, "<Esc>");
  EXPECT_EQ(escaped.status, 0) << escaped.err;
  EXPECT_NE(escaped.err.find("the report was aborted"), std::string::npos) << escaped.err;
  EXPECT_EQ(status(), "5");
}

// On a terminal a full screen page stays until a key, and row 25 names the
// keys while it waits (20 lines on an unknown account fill more than a
// page, balanced); any key shows the next page, and the end is the report's review.
TEST_F(PostingPrep, OnATerminalAFullPageNamesTheKeys) {
  if (!Tmux::available()) GTEST_SKIP() << "tmux is not installed";
  prepare("namegl.csv", "chart.csv", "");
  std::string journal = "journal,seq,date,reference,description,account,sub,amount\n";
  for (int i = 1; i <= 20; ++i)
    journal += "GJ," + std::to_string(i) + ",860410,R1,Unknown account,9999,0000," +
               (i % 2 ? "1" : "-1") + "\n";
  books_->importText("JOURTRAN", journal, Load{.unchecked = true});
  const std::filesystem::path exitFile = books_->scratch() / "exit";
  Tmux terminal("env LANG=C.UTF-8 TERM=xterm-256color " + binary("gl").string() +
                " run posting-prep --home " + books_->home().string() +
                " --company ACME --date 05/15/86 --dest screen; echo $? > " + exitFile.string() +
                "; sleep 60");
  ASSERT_TRUE(terminal.waitFor("<ANY KEY> to continue.")) << terminal.screen();
  const std::string firstPage = terminal.screen();
  EXPECT_NE(firstPage.find("Page 1"), std::string::npos) << firstPage;
  EXPECT_EQ(screenRow(firstPage, 25),
            "  Press <ESC> to quit.    <CTRL-S> to pause.     <ANY KEY> to continue.")
      << firstPage;
  terminal.keys({"Space"});
  ASSERT_TRUE(terminal.waitFor("Total Errors")) << terminal.screen();
  terminal.keys({"Enter"});
  EXPECT_EQ(waitForExitFile(exitFile), "0\n") << terminal.screen();
}

// From the system menu: choice 2 with the report to the disk file MENU.
TEST_F(PostingPrep, RunsFromTheMenu) {
  prepare("namegl.csv", "chart.csv", "jourtran_clean.csv");
  const RunResult r =
      runProcess(binary("gl"), {"--home", books_->home().string()},
                 {{"GL_TIME", "10:20:30"}, {"GL_TYPE", "2<Enter>D<Enter>MENU<Enter>"}});
  EXPECT_EQ(r.status, 3) << r.err;  // the menu is back and the keys are used up
  EXPECT_TRUE(sameReport(books_->report("MENU"), heading(1) + total(0) + "\f"));
  EXPECT_EQ(status(), "5");
}

// Transaction lines in the unknown journal "XX", sequence 1 to `count`,
// each with one error line.
std::string unknownJournalCsv(int count) {
  std::string csv = "journal,seq,date,reference,description,account,sub,amount\n";
  for (int i = 1; i <= count; ++i)
    csv += "XX," + std::to_string(i) + ",860410,REF,Filler,1010,0000,0\n";
  return csv;
}

std::string unknownJournalLine(int seq) {
  const std::string n = std::to_string(seq);
  return std::string(4 - n.size(), ' ') + n +
         " XX 04/10/86 Filler           REF   1010-0000          0.00 Invalid Jrnl   ";
}

std::vector<std::string> unknownJournalLines(int first, int last) {
  std::vector<std::string> out;
  for (int i = first; i <= last; ++i) out.push_back(unknownJournalLine(i));
  return out;
}

// 55 error lines: the first page holds the heading and 53 of them (a line
// is printed while the lines used do not exceed 60); the rest follow the
// heading of page 2.
TEST_F(PostingPrep, PageBreakInTheErrorLines) {
  prepare("namegl.csv", "chart.csv", "");
  books_->importText("JOURTRAN", unknownJournalCsv(55));
  EXPECT_TRUE(sameReport(report(), heading(1) + lines(unknownJournalLines(1, 53)) + heading(2) +
                                       lines(unknownJournalLines(54, 55)) + total(55) + "\f"));
}

// 46 error lines leave room for the section heading and one block (the page
// then holds 64 lines); the next block needs a new page, which repeats the
// section heading.
TEST_F(PostingPrep, PageBreakInTheBalancingBlocks) {
  std::string csv = unknownJournalCsv(46);
  csv += "PY,47,850615,Y1,June 85,1010,0000,10\n";
  csv += "GJ,48,860410,R1,April,1010,0000,20\n";
  prepare("namegl.csv", "chart.csv", "");
  books_->importText("JOURTRAN", csv);
  const std::string section = lines({"", "", " PERIOD BALANCING ERRORS", rule, ""});
  EXPECT_TRUE(sameReport(
      report(),
      heading(1) + lines(unknownJournalLines(1, 46)) + section +
          lines({"Prior Year No. 6   Out of Balance    Period Ending  05/31/85 ",
                 "                    Debits  =             10.00",
                 "                    Credits =              0.00", "", ""}) +
          heading(2) + section +
          lines({"Current Period Out of Balance", "                    Debits  =             20.00",
                 "                    Credits =              0.00", "", ""}) +
          total(48) + "\f"));
}

// A screen page holds 22 lines: 15 error lines follow the heading of page
// 1; the screen is cleared for page 2, which holds the last three and the
// total.
TEST_F(PostingPrep, ScreenPagesHoldTwentyTwoLines) {
  prepare("namegl.csv", "chart.csv", "");
  books_->importText("JOURTRAN", unknownJournalCsv(18));
  const RunResult waiting = run({"--dest", "screen"});
  EXPECT_EQ(waiting.status, 3) << waiting.err;

  std::vector<std::string> rows = headingRows(2);
  for (const std::string& line : unknownJournalLines(16, 18)) rows.push_back(line);
  rows.insert(rows.end(), {"", "", "     ****  Total Errors   ======>    18"});
  EXPECT_EQ(books_->screen, waitingScreen(rows));
}

}  // namespace
}  // namespace gl::test
