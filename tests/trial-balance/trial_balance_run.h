// Running the working trial balance end to end: books (tests/support) with
// the fixture company ACME ("Acme Properties", current date 12/31/26),
// fixture files loaded from CSV, and the program started through `gl run`
// with its answers in a key script.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/books.h"

namespace gl::test::tb {

// Answers of the option prompts (an empty include answer: not asked).
inline std::string answers(const std::string& expanded, const std::string& skeleton,
                           const std::string& printZero, const std::string& include) {
  std::string keys = "December 31, 2026<Enter>" + expanded + "<Enter>" + skeleton + "<Enter>" +
                     printZero + "<Enter>";
  if (!include.empty()) keys += include + "<Enter>";
  return keys;
}
inline std::string toDisk(const std::string& name) {
  return "D<Enter>" + name + "<Enter>";
}

class TrialBalance : public ::testing::Test {
 protected:
  void SetUp() override { importFixture("NAMEGL", "NAMEGL.csv"); }

  void importFixture(const std::string& file, const std::string& fixture) {
    books_.importCsv(file, sourceFile("tests/trial-balance/fixtures/" + fixture));
  }
  // Loads the chart (and journal) of a fixture folder.
  void load(const std::string& folder, bool journal = false) {
    importFixture("CHART", folder + "/CHART.csv");
    if (journal) importFixture("JOURTRAN", folder + "/JOURTRAN.csv");
  }

  RunResult run(const std::string& keys) { return books_.run("trial-balance", keys, "12/31/26"); }
  // The last screen of the last run.
  const std::string& screen() const { return books_.screen; }
  std::string diskReport(const std::string& name) const { return books_.report(name); }

  Books books_{"ACME", "Acme"};
};

}  // namespace gl::test::tb
