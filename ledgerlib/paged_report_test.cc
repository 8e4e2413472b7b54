#include "ledgerlib/paged_report.h"

#include <gtest/gtest.h>

#include "ledgerlib/shell.h"
#include "tests/support/test_platform.h"

namespace gl {
namespace {

using test::TestProgram;

std::string padded(std::string text) {
  text.resize(80, ' ');
  return text;
}

// A heading of two counted lines naming the page.
PagedReport::Part twoLineHeading() {
  return [](PagedReport& r) {
    r.line("Page " + std::to_string(r.pageNumber()));
    r.line("----");
  };
}

TEST(PagedReport, PrintedPagesCountLinesAndStartWhereRoomRunsOut) {
  // The dialog's F10 prints on printer 1 (LPT1), 60 lines to the page.
  TestProgram p("trial-balance", "<F10>");
  p.run([&] { selectReportDestination(p.fw); });
  PagedReport report(p.fw, twoLineHeading());
  report.setFooting([](PagedReport& r) { r.uncounted("foot " + std::to_string(r.pageNumber())); });
  EXPECT_EQ(report.pageNumber(), 0);
  report.room(5);  // before the first page: always a page
  EXPECT_EQ(report.pageNumber(), 1);
  EXPECT_EQ(report.linesUsed(), 2);
  for (int i = 0; i < 53; ++i) report.line("x");
  report.uncounted("not counted");
  EXPECT_EQ(report.linesUsed(), 55);
  report.room(5);  // 55 + 5 fits in 60
  EXPECT_EQ(report.pageNumber(), 1);
  report.line("y");
  report.room(5);  // 56 + 5 does not
  EXPECT_EQ(report.pageNumber(), 2);
  EXPECT_EQ(report.linesUsed(), 2);
  report.setLinesUsed(60);
  report.newPageIfFull();  // 60 is not past the page
  EXPECT_EQ(report.pageNumber(), 2);
  report.addLines(1);
  report.newPageIfFull();
  EXPECT_EQ(report.pageNumber(), 3);
  report.footing();

  std::string expected = "Page 1\r\n----\r\n";
  for (int i = 0; i < 53; ++i) expected += "x\r\n";
  expected += "not counted\r\ny\r\nfoot 1\r\n\fPage 2\r\n----\r\nfoot 2\r\n\fPage 3\r\n----\r\n";
  expected += "foot 3\r\n";
  EXPECT_EQ(p.host.devices.sent["LPT1"], expected);
  // The hint is on row 25 from the first page on.
  EXPECT_EQ(p.row(25), std::string(reportHint) + "  ");
}

TEST(PagedReport, EscAtAPageStartOrBetweenRecordsAbortsTheReport) {
  for (const bool atPageStart : {true, false}) {
    SCOPED_TRACE(atPageStart);
    TestProgram p("trial-balance", "<F10><Poll>a<Poll><Esc>");
    p.run([&] { selectReportDestination(p.fw); });
    PagedReport report(p.fw, twoLineHeading());
    report.newPage();  // the look finds "a": no abort, the key is dropped
    report.line("first");
    bool aborted = false;
    try {
      if (atPageStart)
        report.newPage();
      else
        report.lookForEscape();
    } catch (const ReportAborted&) {
      aborted = true;
    }
    EXPECT_TRUE(aborted);
    EXPECT_EQ(report.pageNumber(), 1);
    EXPECT_EQ(p.host.devices.sent["LPT1"],
              "Page 1\r\n----\r\nfirst\r\n** PRINTING ABORTED **\r\n\f");
    EXPECT_EQ(p.fw.session.byte(63), 1);
    EXPECT_EQ(p.fw.report.outputKind, OutputKind::none);
  }
}

TEST(PagedReport, CompactPagesBeginWithAFormFeedAndReadNoKey) {
  TestProgram p("posting-prep", "<Poll><Esc>");
  p.fw.report.compactDestination = Destination::printer1;
  p.run([&] { selectReportDestination(p.fw); });
  PagedReport report(p.fw, twoLineHeading(),
                     {.escapeLook = false, .hint = false, .formFeedEveryPage = true});
  report.newPage();
  report.line("a");
  report.newPage();
  EXPECT_EQ(p.host.devices.sent["LPT1"], "\fPage 1\r\n----\r\na\r\n\fPage 2\r\n----\r\n");
  EXPECT_EQ(p.host.console.keysLeft(), 1u);  // the Esc is still waiting
  EXPECT_EQ(p.row(25).find("Press <ESC>"), std::string::npos);
}

// A second report of the same program (after Esc stopped the first) starts
// with a form feed when the program's first page is the first, otherwise as
// the first page of all.
TEST(PagedReport, ReportAfterAnEarlierOneBeginsAsALaterPage) {
  for (const bool ofProgram : {true, false}) {
    SCOPED_TRACE(ofProgram);
    TestProgram p("schedules", "<F10><F10>");
    const PageStyle style{.escapeLook = true,
                          .hint = true,
                          .formFeedEveryPage = false,
                          .firstPageOfProgram = ofProgram};
    p.run([&] { selectReportDestination(p.fw); });
    PagedReport first(p.fw, twoLineHeading(), style);
    first.room(0);  // nothing printed before: no form feed either way
    first.line("a");
    p.run([&] { selectReportDestination(p.fw); });
    PagedReport second(p.fw, twoLineHeading(), style);
    second.room(0);
    EXPECT_EQ(second.pageNumber(), 1);
    EXPECT_EQ(p.host.devices.sent["LPT1"], std::string("Page 1\r\n----\r\na\r\n") +
                                               (ofProgram ? "\f" : "") + "Page 1\r\n----\r\n");
  }
}

TEST(PagedReport, ScreenPagesAreClearedAndHaveNoFooting) {
  TestProgram p("trial-balance", "S<F10>");
  p.run([&] { selectReportDestination(p.fw); });
  PagedReport report(p.fw, twoLineHeading());
  report.setFooting([](PagedReport& r) { r.uncounted("foot"); });
  EXPECT_TRUE(report.onScreen());
  EXPECT_EQ(report.pageLength(), 22);
  report.newPage();
  for (int i = 0; i < 20; ++i) report.line("line " + std::to_string(i));
  report.room(1);  // 22 + 1 passes the screen's 22 lines
  EXPECT_EQ(report.pageNumber(), 2);
  EXPECT_EQ(p.row(1).substr(0, 6), "Page 2");
  EXPECT_EQ(p.row(2).substr(0, 4), "----");
  EXPECT_EQ(p.row(3), std::string(80, ' '));  // no footing, nothing of page 1
  EXPECT_EQ(p.row(25), std::string(reportHint) + "  ");
  EXPECT_TRUE(p.host.devices.opened.empty());
}

// Where a person reads the screen, each full page stays until a key (any
// key goes on, Esc aborts), the hint names the terminal's pause key, a line
// wider than the screen keeps its row, and the whole report is offered for
// reading again at its end. Headless, nothing waits and nothing is kept.
TEST(PagedReport, AReaderHoldsEachScreenPageAndReadsTheReportAgain) {
  const std::string wide = std::string(85, 'w') + "END";
  struct Case {
    std::string_view name;
    bool reader;
    std::string_view keys;  // after the dialog's
    std::size_t keysLeft;
    bool aborted;
  } cases[] = {
      {"a key goes on", true, "x", 0, false},
      {"Esc aborts", true, "<Esc>", 0, true},
      {"headless", false, "x", 1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TestProgram p("trial-balance", "S<F10>" + std::string(c.keys));
    p.host.console.reader = c.reader;
    p.run([&] { selectReportDestination(p.fw); });
    PagedReport report(p.fw, twoLineHeading());
    report.newPage();
    for (int i = 0; i < 19; ++i) report.line("line " + std::to_string(i));
    report.line(wide);
    std::string shownAtWait;
    p.host.console.beforeRead = [&](bool wait) {
      if (wait) shownAtWait = test::rowText(p.host.console.shown.back(), 22);
    };
    bool aborted = false;
    try {
      report.room(1);
      report.line("after");
      finishReport(p.fw);
    } catch (const ReportAborted&) {
      aborted = true;
    }
    EXPECT_EQ(aborted, c.aborted);
    EXPECT_EQ(p.host.console.keysLeft(), c.keysLeft);
    const std::string cut = wide.substr(0, 79) + "\u2192";
    // The page was in sight at the wait, its wide line cut on row 22.
    if (c.reader) {
      EXPECT_EQ(shownAtWait, cut);
    }
    if (c.aborted) {
      EXPECT_TRUE(p.host.console.reviewed.empty());
      EXPECT_EQ(p.fw.session.byte(63), 1);
      continue;
    }
    EXPECT_EQ(p.row(25),
              c.reader ? padded(reportHintFor("CTRL-S")) : std::string(reportHint) + "  ");
    EXPECT_EQ(p.row(1).substr(0, 6), "Page 2");
    EXPECT_EQ(p.row(3).substr(0, 5), "after");
    if (!c.reader) {
      EXPECT_TRUE(p.host.console.reviewed.empty());
      continue;
    }
    ASSERT_EQ(p.host.console.reviewed.size(), 1u);
    std::vector<std::string> lines{"Page 1", "----"};
    for (int i = 0; i < 19; ++i) lines.push_back("line " + std::to_string(i));
    lines.insert(lines.end(), {wide, "Page 2", "----", "after"});
    EXPECT_EQ(p.host.console.reviewed[0], lines);
  }
}

// A look for a key between records shows nothing: the screen goes to the
// console at the waits.
TEST(PagedReport, LooksForAKeyDoNotShowTheScreen) {
  TestProgram p("trial-balance", "S<F10>");
  p.run([&] { selectReportDestination(p.fw); });
  PagedReport report(p.fw, twoLineHeading());
  report.newPage();
  const std::size_t shown = p.host.console.shown.size();
  for (int i = 0; i < 10; ++i) {
    report.line("line");
    report.lookForEscape();
  }
  EXPECT_EQ(p.host.console.shown.size(), shown);
}

}  // namespace
}  // namespace gl
