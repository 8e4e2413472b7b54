// A small fixture company for the inventory adjustment: a data home made
// with `gl init`, company ACME (current date 04/30/86) with the chart,
// journal and GRSSCALC of the CSV fixtures and a company record of the
// test's status; runs of `gl run inventory-adjust` by key script; the files
// read back through `gl export`.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/harness.h"

namespace gl::test::ia {

namespace fs = std::filesystem;

inline const std::string parametersHeader =
    "range1_low,range1_high,range2_low,range2_high,inventory_account,inventory_sub,"
    "offset_account,offset_sub,percentage,journal\n";

// The company ACME (current date 04/30/86) with the fixture files.
class Books {
 public:
  explicit Books(const std::string& status = "5") {
    gl({"init", "--home", home()});
    gl({"company", "create", "ACME", "--home", home(), "--name", "Acme Stores"});
    importText("NAMEGL",
               "name,address,city,state,zip,period,current_date,fiscal_year_end,option1,option2,"
               "option3,option4,type20_account,comparison_account,dept_form,"
               "prior_period_journal,status\n"
               "Acme Stores,1 Main Street,Portland,ME,04101,4,043086,123186,Y,N,Y,Y,3900,4010,P,"
               "PP," +
                   status + "\n");
    importFixture("CHART", "chart.csv");
    importFixture("JOURTRAN", "jourtran.csv");
    importFixture("GRSSCALC", "grsscalc.csv");
  }

  std::string home() const { return dir_.path().string(); }

  void importFixture(const std::string& file, const std::string& csv) {
    gl({"import", "--home", home(), "--company", "ACME", "--replace", file,
        sourceFile("tests/inventory-adjust/fixtures/" + csv).string()});
  }
  void importText(const std::string& file, const std::string& csv) {
    const fs::path path = dir_.path() / ("fixture-" + file + ".csv");
    writeFile(path, csv);
    gl({"import", "--home", home(), "--company", "ACME", "--replace", file, path.string()});
  }
  // Empties a data file (the company's files are made empty).
  void empty(const std::string& file) {
    gl({"company", "create", "SPARE", "--home", home()});
    fs::copy_file(dir_.path() / "SPARE" / file, dir_.path() / "ACME" / file,
                  fs::copy_options::overwrite_existing);
  }

  // One run on 04/30/86; the last screen is kept in `screen`.
  RunResult run(const std::string& keys) {
    const fs::path keyFile = dir_.path() / "keys.txt";
    const fs::path screenFile = dir_.path() / "screen.txt";
    writeFile(keyFile, keys);
    fs::remove(screenFile);
    RunResult r = runProcess(
        binary("gl"), {"run", "inventory-adjust", "--home", home(), "--company", "ACME", "--date",
                       "04/30/86", "--keys", keyFile.string(), "--screen", screenFile.string()});
    screen = fs::exists(screenFile) ? readFile(screenFile) : std::string();
    return r;
  }

  // A file as `gl export` writes it, lines ended by "\n".
  std::string exported(const std::string& file) const {
    const RunResult r =
        runProcess(binary("gl"), {"export", "--home", home(), "--company", "ACME", file});
    EXPECT_EQ(r.status, 0) << "gl export " << file << ": " << r.err;
    std::string text;
    for (char c : r.out)
      if (c != '\r') text += c;
    return text;
  }
  // The processing status of the company record.
  std::string status() const {
    const std::string namegl = exported("NAMEGL");
    const std::string row = namegl.substr(namegl.find('\n') + 1);
    const std::size_t comma = row.rfind(',');
    return row.substr(comma + 1, row.find('\n') - comma - 1);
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
  void gl(const std::vector<std::string>& args) {
    const RunResult r = runProcess(binary("gl"), args);
    ASSERT_EQ(r.status, 0) << "gl " << args[0] << ": " << r.err;
  }
  TempDir dir_;
};

// A screen row holding `text` centred (from column |80 - width| / 2).
inline std::string centred(const std::string& text, int inputLength = 0) {
  const int width = static_cast<int>(text.size()) + inputLength;
  std::string line = std::string(static_cast<std::size_t>((80 - width) / 2 - 1), ' ') + text;
  if (inputLength > 0) line += "  " + std::string(static_cast<std::size_t>(inputLength), '.');
  return line;
}

// The two entries as gl export writes them: `first` to the inventory
// account 1300-0000 for `amount`, `first` + 1 to 5900-0010 for -`amount`.
inline std::string entries(const std::string& journal, int first, const std::string& amount) {
  const auto number = [](int n) {
    const std::string digits = std::to_string(n);
    return std::string(4 - digits.size(), '0') + digits;
  };
  const std::string negative = amount == "0" ? "0" : "-" + amount;
  return journal + "," + number(first) + ",860430,AUTO,INVENTORY ADJUSTMENT,1300,0000," + amount +
         "\n" + journal + "," + number(first + 1) + ",860430,AUTO,INVENTORY ADJUSTMENT,5900,0010," +
         negative + "\n";
}

}  // namespace gl::test::ia
