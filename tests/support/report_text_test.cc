/*
 * Pins down the exact bytes the report builders produce and the wording of a failed comparison.
 * The builders are checked against literal strings, so a change to line ends, filling or column
 * placement shows at once. The comparison test runs altered copies of one small report through
 * sameReport and looks for fragments of its message.
 */
#include "tests/support/report_text.h"

#include <gtest/gtest.h>

namespace gl::test {
namespace {

TEST(ReportText, LinesEndInCrLfAndPagesInFormFeeds) {
  ReportText r;
  r.line("a").emptyLines(2).formFeed().lines({"b", "c"}).raw("d");
  EXPECT_EQ(r.text(), "a\r\n\r\n\r\n\fb\r\nc\r\nd");
  // The third part asks for column 3 when the line is already five characters long, so it follows
  // "B" directly.
  EXPECT_EQ(columns({{1, "A"}, {5, "B"}, {3, "pushed"}}), "A   Bpushed");
  EXPECT_EQ(columns({{3, "x"}}), "  x");
}

TEST(Pages, EachPageFilledToItsFootingThenAFormFeed) {
  Pages pages(3, {"foot"});
  // The first page has one line and gets two fillers to reach 3; the second already has three and
  // gets none.
  pages.raw("SETUP").line("a").endPage().lines({"b", "c", "d"}).endPage();
  EXPECT_EQ(pages.text(), "SETUPa\r\n \r\n \r\nfoot\r\n\fb\r\nc\r\nd\r\nfoot\r\n\f");
}

TEST(SameReport, SaysWhereTheReportsDiffer) {
  ReportText expected;
  expected.line("Title").line("one").line("two").formFeed().line("Title").line("three");
  EXPECT_TRUE(sameReport(expected.text(), expected.text()));

  struct Case {
    std::string actual;
    std::vector<std::string> said;
  } cases[] = {
      // A changed line on the second page.
      {"Title\r\none\r\ntwo\r\n\fTitle\r\nthreE\r\n",
       {"at line 5 (page 2, line 2)", "first different column: 5", "  expected three|",
        "    actual threE|", "      same <FF>Title|"}},
      // A line missing at the end.
      {"Title\r\none\r\ntwo\r\n\fTitle\r\n",
       {"at line 5 (page 2, line 2)", "4 lines written, 5 expected", "    actual (no line)"}},
      // A missing form feed and a stray blank at a line end are shown.
      {"Title\r\none\r\ntwo \r\nTitle\r\nthree\r\n",
       {"at line 3 (page 1, line 3)", "    actual two |", "  expected <FF>Title|",
        "    actual Title|"}},
      // A line ended without its CR LF.
      {"Title\r\none\ntwo\r\n\fTitle\r\nthree\r\n", {"at line 2", "    actual one<0A>two|"}},
  };
  for (const Case& c : cases) {
    const auto result = sameReport(c.actual, expected.text());
    // ASSERT, since a comparison that passed has no message worth searching.
    ASSERT_FALSE(result) << c.actual;
    const std::string message = result.message();
    for (const std::string& s : c.said)
      EXPECT_NE(message.find(s), std::string::npos) << "\"" << s << "\" not in:\n" << message;
  }
}

}  // namespace
}  // namespace gl::test
