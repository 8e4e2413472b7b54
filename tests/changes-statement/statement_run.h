// Running the statement of changes end to end: books (tests/support) with
// the company ACME ("Acme Properties") and its title file, a chart made of
// typed records, the program started through `gl run` with its answers in
// a key script, and the pieces of the expected report worked out by hand:
// the page headings of both parts, the amount fields, the rows and the page
// footing.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "tests/support/books.h"
#include "tests/support/records.h"
#include "tests/support/report_text.h"

namespace gl::test::changes {

inline const std::string dateAnswer = "December 31, 1987<Enter>";
inline std::string toDisk(const std::string& name) {
  return "D<Enter>" + name + "<Enter>";
}

// An amount field as printed, 17 characters: a figure in parentheses
// right-aligned, any other followed by one blank.
inline std::string amount(const std::string& shown) {
  const std::string text = !shown.empty() && shown.back() == ')' ? shown : shown + " ";
  return std::string(17 - text.size(), ' ') + text;
}
// The same field with the dollar sign in its first place.
inline std::string dollar(const std::string& shown) {
  std::string text = amount(shown);
  text[0] = '$';
  return text;
}
inline const std::string blankField(17, ' ');
inline const std::string rule17(17, '-');
inline const std::string double17(17, '=');

inline std::string padded(std::string text, std::size_t width) {
  text.resize(width, ' ');
  return text;
}

// A working capital row: a 25-character description and its fields.
inline std::string row(const std::string& description, const std::vector<std::string>& fields) {
  std::string line = padded(description, 25);
  for (const std::string& f : fields) line += " " + f;
  return line;
}
inline std::string row(const std::string& description, const std::string& a, const std::string& b,
                       const std::string& c) {
  return row(description, std::vector<std::string>{amount(a), amount(b), amount(c)});
}
inline std::string dollarRow(const std::string& description, const std::string& a,
                             const std::string& b, const std::string& c) {
  return row(description, std::vector<std::string>{dollar(a), dollar(b), dollar(c)});
}
inline const std::string sectionRule = std::string(26, ' ') + rule17 + " " + rule17 + " " + rule17;

// The company line, the date line and the title lines of the fixture's
// CNGTITL, centred on 79 columns: line 1 is blank ("Analysis of Changes in
// Working Capital", 38 characters), line 2 "Sources and Uses of Funds" (25),
// line 3 "For the Year to Date" (20), line 4 blank (" "), line 5 "Prepared
// without audit" (22).
inline const std::string companyLine = std::string(32, ' ') + "Acme Properties";
inline const std::string dateLine = std::string(31, ' ') + "December 31, 1987";
inline const std::string footingLine = std::string(28, ' ') + "Prepared without audit";

// The heading of a working capital page: 11 lines.
inline std::vector<std::string> workingCapitalHeading(int page, const std::string& section,
                                                      const std::string& date = dateLine) {
  const std::string title =
      padded(std::string(20, ' ') + "Analysis of Changes in Working Capital", 72) + "Page " +
      std::to_string(page);
  return {title,
          " ",
          companyLine,
          date,
          std::string(29, ' ') + "For the Year to Date",
          "",
          std::string(31, ' ') + "Beginning           Current          Increase",
          std::string(31, ' ') + "of Year             Period          (Decrease)",
          sectionRule,
          section,
          " "};
}

// The section total: the rule, the total line and an empty line.
inline std::vector<std::string> sectionTotal(const std::string& text, const std::string& a,
                                             const std::string& b, const std::string& c) {
  return {sectionRule, row(text, a, b, c), ""};
}

// Five lines holding one blank, the liabilities' heading and one more.
inline std::vector<std::string> liabilitiesOpening() {
  return {" ", " ", " ", " ", " ", "Current Liabilities", " "};
}

// The working capital summary: working capital at the beginning of the year
// and now, and its increase (decrease).
inline std::vector<std::string> summary(const std::string& beginning, const std::string& now,
                                        const std::string& change) {
  return {row("Working Capital", {dollar(beginning), dollar(now)}), row("", {double17, double17}),
          row("Increase (Decrease) In", {blankField, blankField, dollar(change)}),
          row("Working Capital", {blankField, blankField, double17})};
}

// The figures of the thirteen computed lines as printed, current period and
// year to date ("7,499", "(2,000)").
using FundsFigures = std::array<std::pair<std::string, std::string>, 13>;

// The sources and dispositions page: its 9 heading lines and 30 body lines.
inline std::vector<std::string> fundsPage(int page, const FundsFigures& f,
                                          const std::string& date = dateLine) {
  const auto text = [](const std::string& t) { return padded(t.substr(0, 44), 44); };
  const auto with = [&](const std::string& t, int i) {
    const auto& [c, y] = f[static_cast<std::size_t>(i - 1)];
    const bool dollars = i == 1 || i == 13;
    return text(t) + " " + (dollars ? dollar(c) : amount(c)) + " " +
           (dollars ? dollar(y) : amount(y));
  };
  const std::string underline = std::string(45, ' ') + rule17 + " " + rule17;
  return {padded(std::string(27, ' ') + "Sources and Uses of Funds", 72) + "Page " +
              std::to_string(page),
          " ",
          companyLine,
          date,
          std::string(40, ' '),
          "",
          std::string(51, ' ') + "Current           Year  To",
          std::string(51, ' ') + "Period              Date",
          underline,
          text("Sources of Working Capital"),
          "",
          text("  Operations"),
          with("        Net Income", 1),
          text("        Add: Expense Not Requiring Use of"),
          text("             Working Capital"),
          with("           Depreciation", 2),
          underline,
          with("  Working Capital Provided From Operations", 3),
          "",
          text("  Other Sources:"),
          with("        Disposition of Non-Current Assets", 4),
          with("        Increases in Equity", 5),
          with("        Increases in Non-Current Liabilities", 6),
          underline,
          with("  Working Capital Provided From Other Source", 7),
          " ",
          with("    Total Sources of Working Capital", 8),
          underline,
          "",
          text("Uses of Working Capital"),
          with("        Aquisition of Non-Current Assets", 9),
          with("        Decreases in Equity", 10),
          with("        Decreases in Non-Current Liabilities", 11),
          underline,
          with("    Total Uses of Working Capital", 12),
          underline,
          "",
          with("Increase (Decrease) in Working Capital", 13),
          std::string(45, ' ') + double17 + " " + double17};
}

// A printed page: its lines, lines holding one blank up to line 60, the
// footing line and a form feed.
inline std::string printedPage(const std::vector<std::string>& lines) {
  ReportText page;
  page.lines(lines);
  for (std::size_t n = lines.size(); n < 60; ++n) page.line(" ");
  return page.line(footingLine).formFeed().text();
}

// Every computed line 0.
inline FundsFigures noFunds() {
  FundsFigures f;
  f.fill({"0", "0"});
  return f;
}

// The company ACME with its title file, and runs of the program on it.
class Acme {
 public:
  Acme() {
    books.importText("NAMEGL",
                     "name,period,current_date,fiscal_year_end,option1,option2,option3,option4,"
                     "type20_account,comparison_account,prior_period_journal,status\n"
                     "Acme Properties,12,123187,123187,Y,N,Y,Y,3900,4010,PP,5\n");
    books.importText("CNGTITL",
                     "line1,line2,line3,line4,line5\n"
                     ",Sources and Uses of Funds,For the Year to Date,,Prepared without audit\n");
  }

  void loadChart(const std::vector<files::ChartRecord>& chart) {
    books.importRecords("CHART", chart);
  }
  RunResult run(const std::string& keys) {
    return books.run("changes-statement", keys, "12/31/87");
  }
  // A run to CHG.OUT; the whole report.
  std::string report(const std::string& keys = dateAnswer + toDisk("CHG")) {
    const RunResult r = run(keys);
    EXPECT_EQ(r.status, 0) << r.err;
    return books.report("CHG");
  }

  Books books;
};

class ChangesStatement : public ::testing::Test {
 protected:
  Acme acme_;
};

}  // namespace gl::test::changes
