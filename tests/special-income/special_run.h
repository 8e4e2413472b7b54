// Running the special income statement end to end on the test kit's books:
// the fixture company ACME ("Acme Properties", period 4, current date
// 04/30/88, year end 12/31/88, the type-20 account 3900, the 100 comparison
// account 4090, prior-period journal PP), its files loaded from the CSV
// fixtures of tests/special-income/fixtures, the program started through
// `gl run` with its options, and the expected pages built from texts
// worked out by hand.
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

namespace gl::test::si {

namespace fs = std::filesystem;

inline const std::string periodLine = "For the Month Ended April 30, 1988";

// One column of a line as printed: the amount with its enclosure
// (" 1,120.00 ", "(50.00)") and, with percent columns, the percent text
// ("100.0", " 12.3", "(5.0)").
struct Col {
  std::string amount;
  std::optional<std::string> percent = std::nullopt;
};
// An account or subtotal line: the description from column 2, then for each
// column a blank, the dollar sign (or blank), the amount in 16 and, with a
// percent, a blank and the percent in 7.
inline std::string row(const std::string& text, const std::vector<Col>& columns,
                       bool dollars = false) {
  std::string line = ' ' + chartDescription(text);
  for (const Col& c : columns) {
    line += ' ';
    line += dollars ? '$' : ' ';
    line += rightAligned(c.amount, 16);
    if (c.percent) line += ' ' + rightAligned(*c.percent, 7);
  }
  return line;
}
// The column-heading line from column 27: each heading as centred (its
// blanks in front written out) padded to 19, then "PERCENT" with percents.
inline std::string headingRow(const std::vector<std::string>& headings, bool percent) {
  std::string line = blanks(26);
  for (const std::string& h : headings)
    line += h + blanks(19 - h.size()) + (percent ? "PERCENT" : "");
  return line;
}
// An underline of `columns` columns from column 27.
inline std::string underline(char stroke, int columns, bool percent) {
  std::string line = blanks(26);
  for (int c = 0; c < columns; ++c) {
    line += ' ' + std::string(17, stroke);
    if (percent) line += ' ' + std::string(7, stroke);
  }
  return line;
}

// The fixture company's books and its runs.
class SpecialBooks {
 public:
  // Loads fixture files: file name -> fixture, replacing what the file held.
  void load(const std::map<std::string, std::string>& files) {
    for (const auto& [file, fixture] : files)
      books_.importCsv(file, sourceFile("tests/special-income/fixtures/" + fixture),
                       {.shared = false, .replace = true});
  }
  // The company, its titles, its chart with its history, budget, last year
  // and journal, and the four-column SPECIAL.
  void loadCompany() {
    load({{"NAMEGL", "NAMEGL.csv"},
          {"INCTITL", "INCTITL.csv"},
          {"CHART", "CHART.csv"},
          {"CHARTHST", "CHARTHST.csv"},
          {"LASTYEAR", "LASTYEAR.csv"},
          {"BUDGL", "BUDGL.csv"},
          {"JOURTRAN", "JOURTRAN.csv"},
          {"SPECIAL", "SPECIAL.csv"}});
  }
  // The company record with other values: the CSV row after the name.
  void company(const std::string& values) {
    books_.importText("NAMEGL",
                      "name,period,current_date,fiscal_year_end,option1,option2,option3,option4,"
                      "type20_account,comparison_account,dept_form,prior_period_journal,status\n"
                      "Acme Properties," +
                          values + "\n",
                      {.shared = false, .replace = true});
  }
  // Printer 3, whose setup sequences a disk file is written with, sends
  // "<N>" before a report of ordinary width and "<W>" before a wide one.
  void markSetupSequences() {
    const fs::path conf = books_.home() / "gl.conf";
    std::string text = readFile(conf);
    const std::string section = "[printer 3]\ntype = 0\nsetup-normal = \nsetup-wide = \n";
    const auto at = text.find(section);
    ASSERT_NE(at, std::string::npos) << text;
    text.replace(at, section.size(),
                 "[printer 3]\ntype = 0\nsetup-normal = <N>\nsetup-wide = <W>\n");
    writeFile(conf, text);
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
    return books_.run("special-income", ProgramRun{keys, "04/30/88", "10:00:00", args});
  }
  // A run to the disk file SI.OUT; its whole text.
  std::string report(const std::vector<std::string>& options) {
    std::filesystem::remove(books_.companyDirectory() / "SI.OUT");
    const RunResult r = run(options, {"--dest", "disk", "--file", "SI"});
    EXPECT_EQ(r.status, 0) << r.err;
    return books_.report("SI");
  }
  const std::string& screen() const { return books_.screen; }

  Books books_;
};

class SpecialIncomeRun : public ::testing::Test, public SpecialBooks {};

}  // namespace gl::test::si
