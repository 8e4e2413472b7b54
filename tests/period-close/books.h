// The fixture company of the period close tests: small books (the test kit)
// with the chart, history files and journal of the CSV fixtures and a
// company record written from the test's values; runs of period-close by
// key script; every file it touches read back through gl export.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "tests/support/books.h"
#include "tests/support/screen_text.h"

namespace gl::test::pc {

inline constexpr Load replacing{false, true, false};

// The company record's values that the close reads.
struct Company {
  std::string status = "5";
  std::string period = "4", currentDate = "043086";  // of the fiscal year ending 12/31/86
  std::string option3 = "Y", option4 = "Y";
};

// The files the close reads or writes.
inline const std::vector<std::string> closedFiles = {"CHART",    "CHARTHST", "LASTYEAR",
                                                     "JOURHIST", "JOURTRAN", "NAMEGL"};

inline std::string companyCsv(const Company& company) {
  return "name,address,city,state,zip,period,current_date,fiscal_year_end,option1,"
         "option2,option3,option4,type20_account,comparison_account,dept_form,"
         "prior_period_journal,status\n"
         "Acme Properties,1 Main Street,Portland,ME,04101," +
         company.period + "," + company.currentDate + ",123186,Y,N," + company.option3 + "," +
         company.option4 + ",3900,4010,P,PP," + company.status + "\n";
}

class CloseBooks : public Books {
 public:
  explicit CloseBooks(const Company& company = {}, const std::string& jourtran = "jourtran.csv",
                      const std::string& charthst = "charthst.csv",
                      const std::string& chart = "chart.csv")
      : Books("ACME", "Acme Properties") {
    importText("NAMEGL", companyCsv(company), replacing);
    load("CHART", chart);
    load("CHARTHST", charthst);
    load("LASTYEAR", "lastyear.csv");
    load("JOURHIST", "jourhist.csv");
    load("JOURTRAN", jourtran);
  }

  void load(const std::string& file, const std::string& fixture) {
    importCsv(file, sourceFile("tests/period-close/fixtures/" + fixture), replacing);
  }

  // One run with the keys of a script.
  RunResult close(const std::string& keys) {
    ProgramRun how;
    how.keys = keys;
    how.date = "04/30/86";
    return run("period-close", how);
  }

  // Every file the close touches, as gl export writes it.
  std::map<std::string, std::string> snapshot() const {
    std::map<std::string, std::string> files;
    for (const std::string& f : closedFiles) files[f] = exportedText(f);
    return files;
  }

  std::string screenRow(int row) const { return test::screenRow(screen, row); }
};

}  // namespace gl::test::pc
