// Running the year-to-date ledger end to end: a data home with the fixture
// company ACME ("Acme Properties"), its chart and journal history loaded
// from CSV, and the program started through `gl run` (run date 12/31/26,
// time 10:30:00) with its answers in a key script.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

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
  void SetUp() override {
    home_ = dir_.path() / "home";
    ASSERT_EQ(gl({"init", "--home", home_.string()}).status, 0);
    ASSERT_EQ(gl({"company", "create", "ACME", "--home", home_.string(), "--name", "Acme"}).status,
              0);
    importFixture("NAMEGL", "NAMEGL.csv");
  }

  RunResult gl(const std::vector<std::string>& args) { return runProcess(binary("gl"), args); }

  void importFixture(const std::string& file, const std::string& fixture) {
    const RunResult r = gl({"import", "--home", home_.string(), "--company", "ACME", file,
                            sourceFile("tests/ytd-ledger/fixtures/" + fixture).string()});
    ASSERT_EQ(r.status, 0) << r.err;
  }
  // Loads the chart and journal history of a fixture folder.
  void load(const std::string& folder) {
    importFixture("CHART", folder + "/CHART.csv");
    importFixture("JOURHIST", folder + "/JOURHIST.csv");
  }

  RunResult run(const std::string& keys) {
    const fs::path keyFile = dir_.path() / "keys.txt";
    writeFile(keyFile, keys);
    return runProcess(binary("gl"),
                      {"run", "ytd-ledger", "--home", home_.string(), "--company", "ACME", "--date",
                       "12/31/26", "--keys", keyFile.string(), "--screen", screenFile().string()},
                      {{"GL_TIME", "10:30:00"}});
  }
  fs::path screenFile() const { return dir_.path() / "screen.txt"; }
  std::string diskReport(const std::string& name) const {
    return readFile(home_ / "ACME" / (name + ".OUT"));
  }

  TempDir dir_;
  fs::path home_;
};

}  // namespace gl::test::ytd
