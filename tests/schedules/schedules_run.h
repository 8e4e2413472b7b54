// Running the subsidiary schedules end to end: the test kit's books with the
// fixture company ACME ("Acme Properties"), the fixture chart (or records of
// a test's own), the schedule definitions a test writes, and the program
// started through `gl run` (run date 12/31/26) with its answers in a key
// script.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/books.h"
#include "tests/support/harness.h"

namespace gl::test::sched {

namespace fs = std::filesystem;

// The answers of the dialogue: zero balances, account numbers, date line.
inline std::string answers(const std::string& zero, const std::string& numbers,
                           const std::string& dateLine = "December 31, 2026") {
  return zero + "<Enter>" + numbers + "<Enter>" + dateLine + "<Enter>";
}
inline std::string toDisk(const std::string& name) {
  return "D<Enter>" + name + "<Enter>";
}

// A schedule definition: number, title, range, and the detail, account-total
// and new-page flags.
struct Definition {
  Definition(std::string number, std::string title, int first, int last, std::string detail = "N",
             std::string accountTotals = "N", std::string newPage = "N")
      : number(std::move(number)),
        title(std::move(title)),
        first(first),
        last(last),
        detail(std::move(detail)),
        accountTotals(std::move(accountTotals)),
        newPage(std::move(newPage)) {}
  std::string number, title;
  int first, last;
  std::string detail, accountTotals, newPage;
};

class Schedules : public ::testing::Test {
 protected:
  void SetUp() override { books_.importCsv("NAMEGL", fixture("NAMEGL.csv")); }

  static fs::path fixture(const std::string& name) {
    return sourceFile("tests/schedules/fixtures/" + name);
  }
  void loadChart() { books_.importCsv("CHART", fixture("CHART.csv")); }
  // Writes the schedule definitions (replacing those of the same numbers).
  void define(const std::vector<Definition>& definitions) {
    std::string csv = "number,title,first_account,last_account,detail,account_totals,new_page\n";
    for (const Definition& d : definitions)
      csv += d.number + "," + d.title + "," + std::to_string(d.first) + "," +
             std::to_string(d.last) + "," + d.detail + "," + d.accountTotals + "," + d.newPage +
             "\n";
    books_.importText("SCHEDULE", csv, Load{.shared = false, .replace = true});
  }

  RunResult run(const std::string& keys) { return books_.run("schedules", keys, "12/31/26"); }
  // The last screen of the last run.
  const std::string& screen() const { return books_.screen; }
  std::string diskReport(const std::string& name) const { return books_.report(name); }

  Books books_;
};

}  // namespace gl::test::sched
