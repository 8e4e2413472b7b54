// The paged report writer: the pages of a report on the open destination
// (selectReportDestination first), each begun with the program's heading.
// It counts the lines of the page, starts a new page where the program asks
// for room, and does what every page start does: the look for Esc (abort),
// the row-25 hint, the screen pause and clear between screen pages, the form
// feed between printed pages, and the page footing before it.
//
// A program builds one writer per report run and prints only through it:
//
//   PagedReport report(fw, [&](PagedReport& r) {
//     r.line("Page" + numberText(r.pageNumber()));
//     ...
//   });
//   report.room(5);          // a new page unless 5 more lines fit
//   report.line(text);       // counted
//   report.uncounted(text);  // printed, not counted
//
// Esc at a page start (or at a `lookForEscape` between records) finishes the
// output with the abort line and throws ReportAborted; the program catches it
// where it goes back to its first prompt. Uncaught, it ends the program as a
// normal end (runProgram).
#pragma once

#include <functional>
#include <string_view>
#include <utility>

#include "ledgerlib/report.h"

namespace gl {

class Framework;

// Thrown after Esc stopped a report: the output is already finished with the
// abort line and closed.
struct ReportAborted {};

// How the pages of a report start; the default is the full-screen programs'.
struct PageStyle {
  // A pending Esc at every page start aborts the report; the pause key holds
  // the page until any key.
  bool escapeLook = true;
  // Row 25 shows the report hint from the first page on.
  bool hint = true;
  // A form feed begins every page, the first too, on every destination (the
  // screen takes it as a clear); otherwise only printed pages after the
  // first get one.
  bool formFeedEveryPage = false;
  // The program's first page, not each report's, is the first: a report
  // that follows pages an earlier one printed (one Esc stopped) begins as a
  // later page does, with the form feed or the screen's pause.
  bool firstPageOfProgram = false;
};

class PagedReport {
 public:
  using Part = std::function<void(PagedReport&)>;

  PagedReport(Framework& fw, Part heading, PageStyle style = {});
  PagedReport(const PagedReport&) = delete;
  PagedReport& operator=(const PagedReport&) = delete;

  // Printed at the end of every page but the last on a printer or disk file,
  // before its form feed (never on the screen); `footing()` prints it at the
  // end of the last page.
  void setFooting(Part footing) { footing_ = std::move(footing); }

  // A line counted on the page.
  void line(std::string_view text = {});
  // A line the page's count leaves out.
  void uncounted(std::string_view text = {});
  // Text without a line end, not counted.
  void write(std::string_view text);
  void formFeed();

  // A new page when the lines used plus `lines` would pass the page length
  // ("when the lines used plus 3 exceed the page length": room(3)); before
  // the first page, always.
  void room(int lines);
  // A new page when the lines used already exceed the page length.
  void newPageIfFull() { room(0); }
  // Ends the current page (footing, screen pause or form feed) and starts
  // the next with its heading; the first call starts the first page.
  void newPage();
  // The page footing, when there is one and the output is not the screen.
  void footing();

  // The look between records: a pending Esc aborts, the pause key holds the
  // report until any key.
  void lookForEscape();
  // Finishes the output with the abort line and throws ReportAborted.
  [[noreturn]] void abort();

  int pageNumber() const { return pageNumber_; }  // 0 before the first page
  int linesUsed() const { return linesUsed_; }
  void setLinesUsed(int lines) { linesUsed_ = lines; }
  void addLines(int lines) { linesUsed_ += lines; }
  int pageLength() const;  // the destination's lines per page
  bool onScreen() const;
  Framework& framework() { return fw_; }

 private:
  Framework& fw_;
  Part heading_;
  Part footing_;
  PageStyle style_;
  int pageNumber_ = 0;
  int linesUsed_ = 0;
};

}  // namespace gl
