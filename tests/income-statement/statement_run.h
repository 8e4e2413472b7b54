// Running the income statement end to end on the test kit's books: the
// fixture company ACME ("Acme Properties", period 4, current date 04/30/88,
// the type-20 account 3900, the 100 comparison account 4090), its files
// loaded from CSV, the program started through `gl run` with its options,
// and the expected report pages built line by line from hand-made texts.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/books.h"
#include "tests/support/harness.h"
#include "tests/support/report_text.h"

namespace gl::test::is {

namespace fs = std::filesystem;

inline const std::string periodLine = "For the Month Ended April 30, 1988";

// `text` at column `column` of `line` (from 1), the line padded with blanks.
inline std::string at(std::string line, int column, const std::string& text) {
  if (line.size() < static_cast<std::size_t>(column - 1)) line.resize(column - 1, ' ');
  return line + text;
}
// A text centred on a width: the whole part of half the difference in blanks.
inline std::string centre(const std::string& text, int width) {
  return blanks(static_cast<std::size_t>((width - static_cast<int>(text.size())) / 2)) + text;
}

// One amount column of a plain statement: the dollar sign (or blank), the
// amount as printed with its enclosure (" 1,000.00 ", "(50.00)"), and the
// percent in 7 characters (blanks without percent columns).
struct Col {
  std::string sign;
  std::string amount;
  std::string percent = blanks(7);
};
// A plain account or subtotal line with its current column at 28 and its
// year-to-date column at 55 (either may be absent).
inline std::string plainRow(const std::string& text, const std::optional<Col>& current,
                            const std::optional<Col>& yearToDate) {
  std::string line = ' ' + chartDescription(text);
  auto column = [](const Col& c) { return c.sign + rightAligned(c.amount, 16) + " " + c.percent; };
  if (current) line = at(line, 28, column(*current));
  if (yearToDate) line = at(line, 55, column(*yearToDate));
  return line;
}

// One line of the statement body: a title (as printed), a blank line, an
// underline ('-' or '='), or an account or subtotal line named for the
// scenario's figures (left out when the scenario has none for it).
struct Entry {
  char what;  // 'T', ' ', '-', '=', 'A'
  std::string text;
  bool dollars = false;  // the first line after a restart of the dollar signs
};

// The body of the fixture statement (CHART.csv) on a report width; the
// scenario of a test gives the figures of its lines.
inline std::vector<Entry> fixtureBody(int width) {
  return {
      {'T', centre("STATEMENT OF INCOME", width)},
      {' ', ""},
      {'T', chartDescription("Revenue")},
      {' ', ""},
      {'A', "Rent", true},
      {'A', "Fees"},
      {'A', "Fees - Annex"},
      {'A', "Dormant"},
      {'-', ""},
      {'A', "Total Revenue"},
      {' ', ""},
      {'T', chartDescription("Cost of Sales")},
      {'A', "Opening Stock"},
      {'A', "Purchases"},
      {'A', "Closing Stock"},
      {'-', ""},
      {'A', "Gross Profit"},
      {' ', ""},
      {'T', chartDescription("Expenses")},
      {'A', "Repairs"},
      {'A', "Cash Increase"},
      {'-', ""},
      {'A', "Total Expenses"},
      {' ', ""},
      {'-', ""},
      {'A', "NET INCOME", true},
      {'=', ""},
      {'A', "Cash on Hand"},
  };
}

// The heading lines of a page of ACME: company, blank, title, the square
// feet line (when given), period line, title lines 2 and 3 (the fixture's
// line 3 is "Unaudited"), blank.
inline std::vector<std::string> headingLines(int width, const std::string& title,
                                             const std::string& squareFeet = {}) {
  std::vector<std::string> lines{centre("Acme Properties", width), " ", centre(title, width)};
  if (!squareFeet.empty()) lines.push_back(centre(squareFeet, width));
  lines.push_back(centre(periodLine, width));
  lines.push_back(centre("", width));
  lines.push_back(centre("Unaudited", width));
  lines.push_back(" ");
  return lines;
}
// The footing of ACME's pages: line 4 "Prepared for the owners", line 5 blank.
inline std::vector<std::string> footingLines(int width) {
  return {centre("Prepared for the owners", width), centre("", width)};
}

class IncomeStatementRun : public ::testing::Test {
 protected:
  // Loads fixture files: file name -> fixture (under tests/income-statement/fixtures),
  // replacing what the file held.
  void load(const std::map<std::string, std::string>& files) {
    for (const auto& [file, fixture] : files)
      books_.importCsv(file, sourceFile("tests/income-statement/fixtures/" + fixture),
                       {.shared = false, .replace = true});
  }
  // The company, its titles and its chart.
  void loadCompany(const std::string& namegl = "NAMEGL.csv",
                   const std::string& chart = "CHART.csv") {
    load({{"NAMEGL", namegl}, {"INCTITL", "INCTITL.csv"}, {"CHART", chart}});
  }

  // A run on 04/30/88 with the period line, options (--set NAME=VALUE each)
  // and further arguments.
  RunResult run(const std::vector<std::string>& options, const std::vector<std::string>& extra,
                const std::string& keys = "") {
    std::vector<std::string> args{"--set", "heading=" + periodLine};
    for (const auto& o : options) {
      args.push_back("--set");
      args.push_back(o);
    }
    args.insert(args.end(), extra.begin(), extra.end());
    return books_.run("income-statement", ProgramRun{keys, "04/30/88", "10:00:00", args});
  }
  // A run to the disk file IS.OUT; its whole text.
  std::string report(const std::vector<std::string>& options) {
    std::filesystem::remove(books_.companyDirectory() / "IS.OUT");
    const RunResult r = run(options, {"--dest", "disk", "--file", "IS"});
    EXPECT_EQ(r.status, 0) << r.err;
    return books_.report("IS");
  }
  // The last screen of the last run.
  const std::string& screen() const { return books_.screen; }

  Books books_;
};

}  // namespace gl::test::is
