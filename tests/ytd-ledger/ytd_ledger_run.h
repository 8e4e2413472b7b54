// Running the year-to-date ledger end to end: the test kit's books with the
// fixture company ACME ("Acme Properties"), its chart and journal history
// loaded from CSV, and the program started through `gl run` (run date
// 12/31/26, time 10:30:00) with its answers in a key script.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/books.h"
#include "tests/support/harness.h"

namespace gl::test::ytd {

namespace fs = std::filesystem;

// The answers for all accounts, the zero-balance answer and the date line.
inline std::string allAccounts(const std::string& zero,
                               const std::string& dateLine = "December 31, 2026") {
  return "A<Enter>" + zero + "<Enter>" + dateLine + "<Enter>";
}
// The answers for a range of accounts.
inline std::string accountRange(const std::string& from, const std::string& to,
                                const std::string& zero,
                                const std::string& dateLine = "December 31, 2026") {
  return "R<Enter>" + from + "<Enter>" + to + "<Enter>" + zero + "<Enter>" + dateLine + "<Enter>";
}
inline std::string toDisk(const std::string& name) {
  return "D<Enter>" + name + "<Enter>";
}

class YtdLedger : public ::testing::Test {
 protected:
  void SetUp() override { books_.importCsv("NAMEGL", fixture("NAMEGL.csv")); }

  static fs::path fixture(const std::string& name) {
    return sourceFile("tests/ytd-ledger/fixtures/" + name);
  }
  // Loads the chart and journal history of a fixture folder.
  void load(const std::string& folder) {
    books_.importCsv("CHART", fixture(folder + "/CHART.csv"));
    books_.importCsv("JOURHIST", fixture(folder + "/JOURHIST.csv"));
  }

  RunResult run(const std::string& keys) {
    ProgramRun r;
    r.keys = keys;
    r.date = "12/31/26";
    return books_.run("ytd-ledger", r);
  }
  // The last screen of the last run.
  const std::string& screen() const { return books_.screen; }
  std::string diskReport(const std::string& name) const { return books_.report(name); }

  Books books_;
};

}  // namespace gl::test::ytd
