// The fixture company of the prior period update tests: small books (the
// test kit) with the chart, history files and journal of the CSV fixtures
// and a company record written from the test's values; runs of
// period-update on 04/30/86 by key script; every file it touches read back
// through gl export.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/support/books.h"
#include "tests/support/screen_text.h"

namespace gl::test::pu {

namespace fs = std::filesystem;

inline constexpr Load replacing{false, true, false};

// The company record's values that the update reads.
struct Company {
  std::string code = "ACME";
  std::string status = "5";
  std::string option3 = "Y", option4 = "Y";
};

// The files the update reads or writes.
inline const std::vector<std::string> updatedFiles = {"CHART",    "CHARTHST", "LASTYEAR",
                                                      "JOURHIST", "JOURTRAN", "NAMEGL"};

class UpdateBooks : public Books {
 public:
  explicit UpdateBooks(const Company& company = {}, const std::string& chart = "chart.csv",
                       const std::string& jourtran = "jourtran.csv")
      : Books(company.code, "Acme Properties") {
    // Period 4 of the fiscal year ending 12/31/86, prior-period journal PP.
    importText("NAMEGL",
               "name,address,city,state,zip,period,current_date,fiscal_year_end,option1,"
               "option2,option3,option4,type20_account,comparison_account,dept_form,"
               "prior_period_journal,status\n"
               "Acme Properties,1 Main Street,Portland,ME,04101,4,043086,123186,Y,N," +
                   company.option3 + "," + company.option4 + ",3900,4010,P,PP," + company.status +
                   "\n",
               replacing);
    load("CHART", chart);
    load("CHARTHST", "charthst.csv");
    load("LASTYEAR", "lastyear.csv");
    load("JOURHIST", "jourhist.csv");
    load("JOURTRAN", jourtran);
  }

  void load(const std::string& file, const std::string& fixture) {
    importCsv(file, sourceFile("tests/period-update/fixtures/" + fixture), replacing);
  }

  // One run with the keys of a script.
  RunResult update(const std::string& keys) {
    ProgramRun how;
    how.keys = keys;
    how.date = "04/30/86";
    return run("period-update", how);
  }

  // Every file the update touches, as gl export writes it.
  std::map<std::string, std::string> snapshot() const {
    std::map<std::string, std::string> files;
    for (const std::string& f : updatedFiles) files[f] = exportedText(f);
    return files;
  }

  std::string screenRow(int row) const { return test::screenRow(screen, row); }
};

}  // namespace gl::test::pu
