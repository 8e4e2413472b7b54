// Report files in tests: the text a report program writes (lines ending in
// CR LF, pages separated by form feeds) built line by line, and the
// comparison of a whole report with the expected one that says where they
// differ, readably, instead of printing two long strings.
//
//   ReportText expected;
//   expected.formFeed().line("Page 1").lines(heading).line("").line(total);
//   EXPECT_TRUE(sameReport(books.report("TB"), expected.text()));
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace gl::test {

inline const std::string crlf = "\r\n";

class ReportText {
 public:
  ReportText& line(std::string_view text);
  ReportText& lines(const std::vector<std::string>& texts);
  // `count` empty lines.
  ReportText& emptyLines(int count);
  ReportText& formFeed();
  // Raw text as it is (a report that ends a line without CR LF).
  ReportText& raw(std::string_view text);
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

// The pages of a statement: the lines of each page, then its footing (lines
// holding one blank until the page holds `fillTo` lines, then the footing
// lines) and a form feed.
//
//   Pages expected(60, {"Prepared for the owners", ""});
//   expected.lines(heading).line(total).endPage();
class Pages {
 public:
  Pages(int fillTo, std::vector<std::string> footing)
      : fillTo_(fillTo), footing_(std::move(footing)) {}

  Pages& line(const std::string& text);
  Pages& lines(const std::vector<std::string>& texts);
  // Ends the page: its footing and a form feed.
  Pages& endPage();
  // Text before the first page (a printer's setup sequence).
  Pages& raw(std::string_view text);
  const std::string& text() const { return text_; }

 private:
  int fillTo_;
  std::vector<std::string> footing_;
  std::vector<std::string> current_;
  std::string text_;
};

// n blanks.
std::string blanks(std::size_t n);
// The text right-aligned in `width` characters (kept whole when longer).
std::string rightAligned(const std::string& text, std::size_t width);
// A chart record's description as the chart holds it and the statements
// print it: 25 characters.
std::string chartDescription(const std::string& text);

// The text placed at columns (counted from 1) of one line: each part starts
// at its column, blanks fill the gaps; a part that reaches past the next
// column pushes it on.
std::string columns(const std::vector<std::pair<int, std::string>>& parts);

// The words of the first line of a report whose words begin with those of
// `start`, joined by one blank ("Cash $ 7,060.00"); empty when no line
// does. For a figure checked without its exact columns.
std::string lineWords(std::string_view report, std::string_view start);

// Success when both texts are the same. Otherwise the first line that
// differs, with its page and line on the page, the column where it
// differs, the two lines with invisible characters shown (<FF>, <CR>, <0D>
// style codes, "|" at the end) and two lines around it, and the line counts.
::testing::AssertionResult sameReport(std::string_view actual, std::string_view expected);

}  // namespace gl::test
