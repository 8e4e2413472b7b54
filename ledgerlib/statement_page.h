// The page of the financial statements (the income statements and the
// balance sheet), on the paged report writer: a line counter against the
// destination's lines per page, the page heading the program prints through
// its callback, the page footing that fills the page with lines holding one
// blank and ends it with the footing lines, the Esc look at each heading and
// before each statement record, and the closing prompt of a report on the
// screen. The statements have no row-25 hint while they print.
//
// Between pages: on the screen the page stays in sight a moment and the
// screen is cleared; on a printer or in a disk file the footing comes first,
// then a form feed. Esc finishes the output with the abort line and throws
// ReportAborted, which ends the program as a normal end.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "ledgerlib/paged_report.h"

namespace gl {

class Framework;

class StatementPage {
 public:
  explicit StatementPage(Framework& fw);
  StatementPage(const StatementPage&) = delete;
  StatementPage& operator=(const StatementPage&) = delete;

  // The heading of every page, printed with line() after the page is
  // started (the count is 0 when it is called).
  void setHeading(std::function<void()> heading) { heading_ = std::move(heading); }
  // The footing: lines holding one blank until the count reaches `fillTo`,
  // then `lines` (printer and disk file only).
  void setFooting(std::vector<std::string> lines, int fillTo);

  // Lines per page of the destination: 60 on a printer and in a disk file,
  // 22 on the screen.
  int pageLength() const;
  bool onScreen() const;
  // Lines printed on the current page.
  int count() const { return report_.linesUsed(); }
  // The count has reached the page length.
  bool full() const { return count() >= pageLength(); }

  // One line of the report, counted on the page.
  void line(std::string_view text);
  // Lines the page counts without printing them (blank lines that count
  // before the test for a full page, which then ends the page instead).
  void addToCount(int lines) { report_.addLines(lines); }
  // A new page: the Esc look, then (first page) a cleared screen, or (later
  // pages) the pause and a cleared screen, or the footing and a form feed;
  // then the heading.
  void newPage();
  // The footing of the current page (nothing on the screen).
  void footing();
  void formFeed();
  // Esc pressed (the pause key holds the report first): the report is closed
  // with the abort line (ReportAborted).
  void checkEscape();
  // The end of a report on the screen: row 25 cleared in reverse video and
  // "Press <ENTER> to continue." at column 28 until Enter is pressed.
  void closingPrompt();

 private:
  Framework& fw_;
  PagedReport report_;
  std::function<void()> heading_;
  std::vector<std::string> footingLines_;
  int fillTo_ = 0;
};

}  // namespace gl
