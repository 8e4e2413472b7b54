// The fixture company of the inventory adjustment tests: small books (the
// test kit) of company ACME (current date 04/30/86) with the chart, journal
// and GRSSCALC of the CSV fixtures and a company record of the test's
// status; runs of inventory-adjust by key script.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/books.h"
#include "tests/support/screen_text.h"

namespace gl::test::ia {

namespace fs = std::filesystem;

inline const std::string parametersHeader =
    "range1_low,range1_high,range2_low,range2_high,inventory_account,inventory_sub,"
    "offset_account,offset_sub,percentage,journal\n";

inline constexpr Load replacing{false, true, true};

// Which fixture files the books get besides the company record and chart.
struct Fixtures {
  bool journal = true;
  bool parameters = true;
};

class AdjustBooks : public Books {
 public:
  explicit AdjustBooks(const std::string& status = "5", Fixtures with = {})
      : Books("ACME", "Acme Stores") {
    importText("NAMEGL",
               "name,address,city,state,zip,period,current_date,fiscal_year_end,option1,option2,"
               "option3,option4,type20_account,comparison_account,dept_form,"
               "prior_period_journal,status\n"
               "Acme Stores,1 Main Street,Portland,ME,04101,4,043086,123186,Y,N,Y,Y,3900,4010,P,"
               "PP," +
                   status + "\n",
               replacing);
    load("CHART", "chart.csv");
    if (with.journal) load("JOURTRAN", "jourtran.csv");
    if (with.parameters) load("GRSSCALC", "grsscalc.csv");
  }

  void load(const std::string& file, const std::string& fixture) {
    importCsv(file, sourceFile("tests/inventory-adjust/fixtures/" + fixture), replacing);
  }

  // One run on 04/30/86 with the keys of a script.
  RunResult adjust(const std::string& keys) {
    ProgramRun how;
    how.keys = keys;
    how.date = "04/30/86";
    return run("inventory-adjust", how);
  }

  // The processing status of the company record.
  std::string status() const { return exported("NAMEGL").at(0).at("status"); }

  std::string screenRow(int row) const { return test::screenRow(screen, row); }
};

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
