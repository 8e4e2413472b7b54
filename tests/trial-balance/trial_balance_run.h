// Running the working trial balance end to end: a data home with the fixture
// company ACME ("Acme Properties", current date 12/31/26), fixture files
// loaded from CSV, and the program started through `gl run` with its
// answers in a key script.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/harness.h"

namespace gl::test::tb {

namespace fs = std::filesystem;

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
                            sourceFile("tests/trial-balance/fixtures/" + fixture).string()});
    ASSERT_EQ(r.status, 0) << r.err;
  }
  // Loads the chart (and journal) of a fixture folder.
  void load(const std::string& folder, bool journal = false) {
    importFixture("CHART", folder + "/CHART.csv");
    if (journal) importFixture("JOURTRAN", folder + "/JOURTRAN.csv");
  }

  RunResult run(const std::string& keys) {
    const fs::path keyFile = dir_.path() / "keys.txt";
    writeFile(keyFile, keys);
    return runProcess(
        binary("gl"),
        {"run", "trial-balance", "--home", home_.string(), "--company", "ACME", "--date",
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

}  // namespace gl::test::tb
