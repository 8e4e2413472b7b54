#include "ledgerlib/statement_page.h"

#include <gtest/gtest.h>

#include "ledgerlib/shell.h"
#include "tests/support/test_platform.h"

namespace gl {
namespace {

using test::TestProgram;

// A statement on printer 1 (LPT1) or the screen, its heading two lines.
void open(TestProgram& p, StatementPage& page, int destination) {
  p.fw.report.compactDestination = destinationFromCode(destination);
  ASSERT_EQ(p.run([&] { selectReportDestination(p.fw); }), -1);
  page.setHeading([&] {
    page.line("Company");
    page.line("Title");
  });
  page.setFooting({"Footing 4", "Footing 5"}, page.pageLength());
}

std::string lines(int from, int to) {
  std::string out;
  for (int i = from; i <= to; ++i) out += "line " + std::to_string(i) + "\r\n";
  return out;
}

TEST(StatementPage, PrinterPagesEndWithTheFootingAtThePageLengthAndAFormFeed) {
  TestProgram p("income-statement");
  StatementPage page(p.fw);
  open(p, page, 1);
  ASSERT_EQ(page.pageLength(), 60);
  ASSERT_EQ(p.run([&] {
    page.newPage();
    for (int i = 1; i <= 58; ++i) page.line("line " + std::to_string(i));
    EXPECT_TRUE(page.full());
    page.newPage();
    page.line("line 59");
    EXPECT_EQ(page.count(), 3);
    page.footing();
    page.formFeed();
  }),
            -1);
  std::string blanks;
  for (int i = 0; i < 57; ++i) blanks += " \r\n";
  EXPECT_EQ(p.host.devices.sent["LPT1"],
            "Company\r\nTitle\r\n" + lines(1, 58) + "Footing 4\r\nFooting 5\r\n\f" +
                "Company\r\nTitle\r\nline 59\r\n" + blanks + "Footing 4\r\nFooting 5\r\n\f");
}

TEST(StatementPage, ScreenPagesHaveNoFootingAndEndWithTheClosingPrompt) {
  TestProgram p("income-statement", "x<Enter>");
  StatementPage page(p.fw);
  open(p, page, 4);
  ASSERT_EQ(page.pageLength(), 22);
  ASSERT_EQ(p.run([&] {
    page.newPage();
    for (int i = 1; i <= 20; ++i) page.line("line " + std::to_string(i));
    page.newPage();  // the screen is cleared for the next page
    page.line("last");
    page.footing();  // nothing on the screen
    page.closingPrompt();
  }),
            -1);
  EXPECT_EQ(p.row(1).substr(0, 7), "Company");
  EXPECT_EQ(p.row(3).substr(0, 4), "last");
  EXPECT_EQ(p.row(4), std::string(80, ' '));
  EXPECT_EQ(p.row(25), std::string(27, ' ') + "Press <ENTER> to continue." + std::string(27, ' '));
  EXPECT_EQ(p.video().at(25, 1).attr, 0x70);  // the whole row in reverse
  EXPECT_EQ(p.host.console.keysLeft(), 0u);   // "x" did not end the prompt, Enter did
}

TEST(StatementPage, EscAtAPageStartEndsTheReportWithTheAbortLine) {
  TestProgram p("income-statement", "<Poll>x<Poll><Esc>");
  StatementPage page(p.fw);
  open(p, page, 1);
  // The first look takes the x; the second sees Esc and ends the report.
  EXPECT_EQ(p.run([&] {
    page.newPage();
    page.line("line 1");
    EXPECT_THROW(page.checkEscape(), ReportAborted);
  }),
            -1);
  EXPECT_EQ(p.host.devices.sent["LPT1"],
            "Company\r\nTitle\r\nline 1\r\n** PRINTING ABORTED **\r\n\f");
  EXPECT_EQ(p.fw.session.byte(63), 1);
}

}  // namespace
}  // namespace gl
