// A small fixture company for the prior period update: a data home made
// with `gl init`, the company's chart, history files and journal imported
// from the CSV fixtures and a company record written from the test's
// values; runs of `gl run period-update` by key script; the files read back
// through `gl export`.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/support/harness.h"

namespace gl::test::pu {

namespace fs = std::filesystem;

// The company record's values that the update reads.
struct Company {
  std::string code = "ACME";
  std::string status = "5";
  std::string option3 = "Y", option4 = "Y";
  std::string period = "4";
  std::string fiscalYearEnd = "123186";
  std::string priorPeriodJournal = "PP";
};

// The files the update reads or writes.
inline const std::vector<std::string> updatedFiles = {"CHART",    "CHARTHST", "LASTYEAR",
                                                      "JOURHIST", "JOURTRAN", "NAMEGL"};

class Books {
 public:
  explicit Books(Company company = {}, const std::string& chart = "chart.csv",
                 const std::string& jourtran = "jourtran.csv")
      : company_(std::move(company)) {
    gl({"init", "--home", home()});
    gl({"company", "create", company_.code, "--home", home(), "--name", "Acme Properties"});
    importText("NAMEGL", companyCsv(), true);
    importFixture("CHART", chart);
    importFixture("CHARTHST", "charthst.csv");
    importFixture("LASTYEAR", "lastyear.csv");
    importFixture("JOURHIST", "jourhist.csv");
    importFixture("JOURTRAN", jourtran);
  }

  std::string home() const { return dir_.path().string(); }
  const Company& company() const { return company_; }

  void importFixture(const std::string& file, const std::string& csv, bool replace = true) {
    importPath(file, sourceFile("tests/period-update/fixtures/" + csv).string(), replace);
  }
  void importText(const std::string& file, const std::string& csv, bool replace = true) {
    const fs::path path = dir_.path() / ("fixture-" + file + ".csv");
    writeFile(path, csv);
    importPath(file, path.string(), replace);
  }

  // One run on 04/30/86 with the keys of a script; the last screen is kept
  // in `screen`.
  RunResult run(const std::string& keys) {
    const fs::path keyFile = dir_.path() / "keys.txt";
    const fs::path screenFile = dir_.path() / "screen.txt";
    writeFile(keyFile, keys);
    fs::remove(screenFile);
    RunResult r = runProcess(binary("gl"), {"run", "period-update", "--home", home(), "--company",
                                            company_.code, "--date", "04/30/86", "--keys",
                                            keyFile.string(), "--screen", screenFile.string()});
    screen = fs::exists(screenFile) ? readFile(screenFile) : std::string();
    return r;
  }

  // A file of the company as `gl export` writes it (CSV with its header),
  // lines ended by "\n".
  std::string exported(const std::string& file) const {
    const RunResult r =
        runProcess(binary("gl"), {"export", "--home", home(), "--company", company_.code, file});
    EXPECT_EQ(r.status, 0) << "gl export " << file << ": " << r.err;
    std::string text;
    for (char c : r.out)
      if (c != '\r') text += c;
    return text;
  }
  // Every file the update touches.
  std::map<std::string, std::string> snapshot() const {
    std::map<std::string, std::string> files;
    for (const std::string& f : updatedFiles) files[f] = exported(f);
    return files;
  }

  // Row `row` (1-25) of the last screen, without trailing blanks.
  std::string screenRow(int row) const {
    std::size_t at = 0;
    for (int r = 1; r < row && at != std::string::npos; ++r) {
      at = screen.find('\n', at);
      if (at != std::string::npos) ++at;
    }
    if (at == std::string::npos) return {};
    std::string line = screen.substr(at, screen.find('\n', at) - at);
    return line.substr(0, line.find_last_not_of(' ') + 1);
  }

  std::string screen;

 private:
  std::string companyCsv() const {
    const Company& c = company_;
    return "name,address,city,state,zip,period,current_date,fiscal_year_end,option1,option2,"
           "option3,option4,type20_account,comparison_account,dept_form,prior_period_journal,"
           "status\n"
           "Acme Properties,1 Main Street,Portland,ME,04101," +
           c.period + ",043086," + c.fiscalYearEnd + ",Y,N," + c.option3 + "," + c.option4 +
           ",3900,4010,P," + c.priorPeriodJournal + "," + c.status + "\n";
  }
  void importPath(const std::string& file, const std::string& csv, bool replace) {
    std::vector<std::string> args{"import", "--home", home(), "--company", company_.code};
    if (replace) args.push_back("--replace");
    args.insert(args.end(), {file, csv});
    gl(args);
  }
  void gl(const std::vector<std::string>& args) {
    const RunResult r = runProcess(binary("gl"), args);
    ASSERT_EQ(r.status, 0) << "gl " << args[0] << ": " << r.err;
  }

  Company company_;
  TempDir dir_;
};

// A screen row holding `text` centred as the programs centre it (from
// column |80 - width| / 2, counted from 1), with its answer field's dots.
inline std::string centred(const std::string& text, int inputLength = 0) {
  const int width = static_cast<int>(text.size()) + inputLength;
  std::string line = std::string(static_cast<std::size_t>((80 - width) / 2 - 1), ' ') + text;
  if (inputLength > 0) line += "  " + std::string(static_cast<std::size_t>(inputLength), '.');
  return line;
}

}  // namespace gl::test::pu
