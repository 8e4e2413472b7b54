// The departmental statement: one complete statement per department of
// DEPTNAME, in the two-digit departmental form "P" (the sub-account's last
// two characters) and the divisional form "V" (its first two), and the
// messages that stop a departmental run.
//
// The chart (CHART_dept.csv): Rent - Common (sub-account 0000, in no
// department), Rent - North 0110, Rent - South 0120, Rent - Annex North
// 0210; Repairs - North 0110 and Repairs - Annex 0210; the format records
// (sub-account 0000) that every department prints; a centred title with
// sub-account 0001 (the departmental statement's only) and a left title
// with 0002 (never printed here). SPECIAL: April (period 4) and Year
// (1-4), each with its percent of Total Revenue, a subtotal: its base is
// the department's own revenue.
#include <gtest/gtest.h>

#include "tests/special-income/special_run.h"
#include "tests/support/screen_text.h"

namespace gl::test::si {
namespace {

// 26 + 2 x (19 + 8): 80 columns, wide print.
std::vector<std::string> heading(const std::string& departmentLine) {
  return {blanks(33) + "Acme Properties",
          departmentLine,
          blanks(29) + "Statement of Operations",
          blanks(23) + periodLine,
          blanks(41),
          blanks(36) + "Unaudited",
          " ",
          headingRow({blanks(6) + "April", blanks(6) + "Year"}, true)};
}
std::vector<std::string> footing() {
  return {blanks(29) + "Prepared for the owners", blanks(41)};
}

// One department's page: its revenue and expense lines, and the totals.
struct Department {
  std::string name;  // centred on the report width
  std::vector<std::string> revenue, expenses;
  std::string totalRevenue, totalExpenses, netIncome;
};

std::string expectedReport(const std::vector<Department>& departments) {
  Pages pages(61, footing());
  pages.raw("<W>");
  for (const Department& d : departments) {
    pages.lines(heading(d.name))
        .line(blanks(29) + "DEPARTMENTAL STATEMENT")
        .line(" ")
        .line(chartDescription("Revenue"))
        .lines(d.revenue)
        .line(underline('-', 2, true))
        .line(d.totalRevenue)
        .line(" ")
        .line(chartDescription("Expenses"))
        .lines(d.expenses)
        .line(underline('-', 2, true))
        .line(d.totalExpenses)
        .line(" ")
        .line(d.netIncome)
        .endPage();
  }
  return pages.text();
}

class DepartmentalRun : public SpecialIncomeRun {
 protected:
  void loadDepartments(const std::string& form) {
    company("4,043088,123188,Y,N,N,N,3900,4090," + form + ",PP,1");
    load({{"INCTITL", "INCTITL.csv"},
          {"CHART", "CHART_dept.csv"},
          {"CHARTHST", "CHARTHST_dept.csv"},
          {"DEPTNAME", "DEPTNAME.csv"},
          {"SPECIAL", "SPECIAL_dept.csv"}});
    markSetupSequences();
  }
};

TEST_F(DepartmentalRun, TwoDigitDepartmentsByTheLastTwoCharacters) {
  loadDepartments("P");
  // DP10: sub-accounts 0110 and 0210; DP20: 0120.
  const std::vector<Department> expected = {
      {blanks(35) + "North Side",
       {row("Rent - North", {{" 100.00 ", "71.4"}, {" 400.00 ", "71.4"}}, true),
        row("Rent - Annex North", {{" 40.00 ", "28.6"}, {" 160.00 ", "28.6"}})},
       {row("Repairs - North", {{" 30.00 ", " 21.4"}, {" 120.00 ", " 21.4"}}),
        row("Repairs - Annex", {{" 5.00 ", " 3.6"}, {" 20.00 ", " 3.6"}})},
       row("Total Revenue", {{" 140.00 ", "100.0"}, {" 560.00 ", "100.0"}}),
       row("Total Expenses", {{" 35.00 ", " 25.0"}, {" 140.00 ", " 25.0"}}),
       row("NET INCOME", {{" 105.00 ", "75.0"}, {" 420.00 ", "75.0"}}, true)},
      {blanks(35) + "South Side",
       {row("Rent - South", {{" 200.00 ", "100.0"}, {" 800.00 ", "100.0"}}, true)},
       {},
       row("Total Revenue", {{" 200.00 ", "100.0"}, {" 800.00 ", "100.0"}}),
       row("Total Expenses", {{" 0.00 ", " 0.0"}, {" 0.00 ", " 0.0"}}),
       row("NET INCOME", {{" 200.00 ", "100.0"}, {" 800.00 ", "100.0"}}, true)},
  };
  EXPECT_TRUE(sameReport(report({"departmental=y"}), expectedReport(expected)));
}

TEST_F(DepartmentalRun, DivisionsByTheFirstTwoCharacters) {
  loadDepartments("v");
  // DV01: sub-accounts 0110 and 0120; DV02: 0210.
  const std::vector<Department> expected = {
      {blanks(37) + "Towers",
       {row("Rent - North", {{" 100.00 ", "33.3"}, {" 400.00 ", "33.3"}}, true),
        row("Rent - South", {{" 200.00 ", "66.7"}, {" 800.00 ", "66.7"}})},
       {row("Repairs - North", {{" 30.00 ", " 10.0"}, {" 120.00 ", " 10.0"}})},
       row("Total Revenue", {{" 300.00 ", "100.0"}, {" 1,200.00 ", "100.0"}}),
       row("Total Expenses", {{" 30.00 ", " 10.0"}, {" 120.00 ", " 10.0"}}),
       row("NET INCOME", {{" 270.00 ", "90.0"}, {" 1,080.00 ", "90.0"}}, true)},
      {blanks(33) + "Annex Division",
       {row("Rent - Annex North", {{" 40.00 ", "100.0"}, {" 160.00 ", "100.0"}}, true)},
       {row("Repairs - Annex", {{" 5.00 ", " 12.5"}, {" 20.00 ", " 12.5"}})},
       row("Total Revenue", {{" 40.00 ", "100.0"}, {" 160.00 ", "100.0"}}),
       row("Total Expenses", {{" 5.00 ", " 12.5"}, {" 20.00 ", " 12.5"}}),
       row("NET INCOME", {{" 35.00 ", "87.5"}, {" 140.00 ", "87.5"}}, true)},
  };
  EXPECT_TRUE(sameReport(report({"departmental=y"}), expectedReport(expected)));
}

// Rows 23 and 25 of the compact error box: the company label and the
// message, each centred.
std::vector<std::string> errorBox(const std::string& message) {
  const std::vector<std::string> rows =
      screenRows(Screen()
                     .centred(23, U"Property/Company ACME")
                     .centred(25, std::u32string(message.begin(), message.end()))
                     .text());
  return {rows[22], rows[24]};
}

TEST(SpecialIncomeErrors, MessagesThatEndTheRunInTheErrorBox) {
  const struct {
    const char* name;
    std::string company;      // the NAMEGL row after the name
    std::string departments;  // DEPTNAME rows
    const char* chart;
    const char* special;
    bool departmental;
    std::string message;
  } cases[] = {
      {"an empty DEPTNAME", "4,043088,123188,Y,N,N,N,3900,4090,D,PP,1", "", "CHART_dept.csv",
       "SPECIAL_dept.csv", true, "No Records in Department Name File."},
      {"no DP records for form P", "4,043088,123188,Y,N,N,N,3900,4090,P,PP,1",
       "0110,North\nDV01,Towers\n", "CHART_dept.csv", "SPECIAL_dept.csv", true,
       "No 2 Digit Departmental Records in Department Name File."},
      {"no DV records for form V", "4,043088,123188,Y,N,N,N,3900,4090,V,PP,1",
       "0110,North\nDP10,North Side\n", "CHART_dept.csv", "SPECIAL_dept.csv", true,
       "No 2 Digit Divisional Records in Department Name File."},
      {"a chart without departments", "4,043088,123188,Y,N,N,N,3900,4090,D,PP,1", "0110,North\n",
       "CHART_short.csv", "SPECIAL_dept.csv", true, "No Departments in Chart of Accounts."},
      {"no type-20 account", "4,043088,123188,Y,N,N,N,3800,4090,D,PP,1", "", "CHART.csv",
       "SPECIAL.csv", false, "Type 20 Account Not Found."},
      {"no 100 comparison account", "4,043088,123188,Y,N,N,N,3900,4095,D,PP,1", "", "CHART.csv",
       "SPECIAL.csv", false, "100 Comparison Account Not Found."},
      {"a title as the 100 comparison account", "4,043088,123188,Y,N,N,N,3900,4000,D,PP,1", "",
       "CHART.csv", "SPECIAL.csv", false, "100 Comparison Account is Invalid Type."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SpecialBooks books;
    books.company(c.company);
    books.load({{"INCTITL", "INCTITL.csv"}, {"CHART", c.chart}, {"SPECIAL", c.special}});
    if (!c.departments.empty()) books.books_.importText("DEPTNAME", "code,name\n" + c.departments);
    // Esc closes the box as any key does.
    const RunResult r = books.run({c.departmental ? "departmental=y" : "departmental=n"},
                                  {"--dest", "disk", "--file", "SI"}, "<Esc>");
    EXPECT_EQ(r.status, 1) << r.err;
    const std::vector<std::string> shown = screenRows(books.screen());
    ASSERT_EQ(shown.size(), 25u);
    EXPECT_EQ((std::vector<std::string>{shown[22], shown[24]}), errorBox(c.message));
    EXPECT_EQ(books.books_.report("SI"), "");
  }
}

}  // namespace
}  // namespace gl::test::si
