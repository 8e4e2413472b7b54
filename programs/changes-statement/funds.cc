// The sources and dispositions of funds: the thirteen computed lines for the
// current period and the year to date, on a page of their own after the
// working capital analysis.
#include "programs/changes-statement/changes_statement.h"
#include "programs/changes-statement/report_lines.h"

namespace gl::changes {
namespace {

// Texts 1-19 of the page, left-aligned in 44 characters (text 12 loses its
// last letter there).
constexpr std::array<std::string_view, 19> texts{
    "Sources of Working Capital",
    "  Operations",
    "        Net Income",
    "        Add: Expense Not Requiring Use of",
    "             Working Capital",
    "           Depreciation",
    "  Working Capital Provided From Operations",
    "  Other Sources:",
    "        Disposition of Non-Current Assets",
    "        Increases in Equity",
    "        Increases in Non-Current Liabilities",
    "  Working Capital Provided From Other Sources",
    "    Total Sources of Working Capital",
    "Uses of Working Capital",
    "        Aquisition of Non-Current Assets",
    "        Decreases in Equity",
    "        Decreases in Non-Current Liabilities",
    "    Total Uses of Working Capital",
    "Increase (Decrease) in Working Capital",
};

constexpr int columnHeadingColumn = 52;

// The number texts of the computed lines, current period and year to date.
struct ShownLine {
  std::string currentPeriod, yearToDate;
};

class FundsPage {
 public:
  FundsPage(PagedReport& report, const std::array<FundsLine, 13>& lines) : report_(report) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
      // Net income and the increase in working capital carry dollar signs.
      const bool dollars = i == 0 || i == lines.size() - 1;
      shown_[i] = {numberText(lines[i].currentPeriod, lines[i].signFlag, dollars),
                   numberText(lines[i].yearToDate, lines[i].signFlag, dollars)};
    }
  }

  // Text n alone.
  void text(int n) { report_.line(fundsRow(textOf(n))); }
  // Text n with the figures of computed line i.
  void text(int n, int i) {
    const ShownLine& s = shown_.at(static_cast<std::size_t>(i - 1));
    report_.line(fundsRow(textOf(n), s.currentPeriod, s.yearToDate));
  }
  void underline() { report_.line(fundsRule('-')); }
  void doubleUnderline() { report_.line(fundsRule('=')); }
  void emptyLine() { report_.line(""); }
  void blankLine() { report_.line(" "); }

 private:
  static std::string_view textOf(int n) { return texts.at(static_cast<std::size_t>(n - 1)); }

  PagedReport& report_;
  std::array<ShownLine, 13> shown_;
};

}  // namespace

void printFundsHeading(ChangesStatement& cs, PagedReport& r) {
  r.line(pageTitleLine(cs.texts.fundsTitle, r.pageNumber()));
  r.line(" ");
  r.line(cs.texts.company);
  r.line(cs.dateLine);
  r.line(cs.texts.fundsLine4);
  r.line("");
  r.line(atColumn(columnHeadingColumn, "Current" + std::string(11, ' ') + "Year  To"));
  r.line(atColumn(columnHeadingColumn, "Period" + std::string(14, ' ') + "Date"));
  r.line(fundsRule('-'));
}

void printFunds(ChangesStatement& cs) {
  Framework& fw = cs.fw;
  PagedReport& report = *cs.report;
  // The message screen takes the place of a report on the screen, so its
  // last page stays in sight first.
  if (report.onScreen()) pauseBetweenScreenPages(fw);
  fw.msg.title = true;
  showMessageAt(fw, "Setting up For Sources and Dispositions", 13, 0);
  if (!report.onScreen()) pauseBetweenScreenPages(fw);
  FundsPage page(report, fundsLines(cs.typeSums));

  // The working capital page ends with its footing; this part has a page
  // of its own.
  cs.part = Part::funds;
  report.newPage();

  page.text(1);
  page.emptyLine();

  page.text(2);
  page.text(3, 1);
  page.text(4);
  page.text(5);
  page.text(6, 2);
  page.underline();

  page.text(7, 3);
  page.emptyLine();

  page.text(8);
  page.text(9, 4);
  page.text(10, 5);
  page.text(11, 6);
  page.underline();

  page.text(12, 7);
  page.blankLine();

  page.text(13, 8);
  page.underline();
  page.emptyLine();

  page.text(14);
  page.text(15, 9);
  page.text(16, 10);
  page.text(17, 11);
  page.underline();

  page.text(18, 12);
  page.underline();
  page.emptyLine();

  page.text(19, 13);
  page.doubleUnderline();
}

}  // namespace gl::changes
