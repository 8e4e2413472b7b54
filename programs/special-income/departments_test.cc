/*
 * Checks how departments are named, selected and walked, first on plain code lists and then
 * against a small chart file. The fixture writes the same chart into slot 1 before each of its
 * tests, mixing records that must come out with near misses that must not. The format tables are
 * loaded from that chart first, and the walk then merges them with the department's own records.
 * Records are compared by key, the account number followed by the sub-account, as in 40100110.
 */
#include "programs/special-income/departments.h"

#include <gtest/gtest.h>

#include "ledgerlib/shell.h"
#include "tests/support/records.h"
#include "tests/support/test_platform.h"

namespace gl::specialincome {
namespace {

std::vector<files::DepartmentName> names(std::initializer_list<const char*> codes) {
  std::vector<files::DepartmentName> out;
  for (const char* c : codes) out.push_back({c, std::string("Name ") + c});
  return out;
}

std::vector<std::string> codesOf(const std::vector<files::DepartmentName>& departments) {
  std::vector<std::string> out;
  for (const auto& d : departments) out.push_back(d.code);
  return out;
}

TEST(DepartmentForms, LettersCodesAndKeys) {
  EXPECT_EQ(departmentFormOf("P"), DepartmentForm::departments);
  EXPECT_EQ(departmentFormOf("p"), DepartmentForm::departments);
  EXPECT_EQ(departmentFormOf("v"), DepartmentForm::divisions);
  EXPECT_EQ(departmentFormOf("D"), DepartmentForm::fourDigit);
  EXPECT_EQ(departmentFormOf(""), DepartmentForm::fourDigit);

  // Each row pairs a sub-account that matches with one that does not. For DV01 the rejected 1001
  // ends in 01, so comparing the wrong two characters would show; for DP10, 0210 matches by its
  // last two characters although it starts with 02.
  const struct {
    DepartmentForm form;
    const char* code;
    int key;
    const char* start;
    const char* in;   // a sub-account of the department
    const char* out;  // one of another
  } cases[] = {
      {DepartmentForm::fourDigit, "0110", 2, "01100000", "0110", "0120"},
      {DepartmentForm::departments, "DP10", 3, "10000000", "0210", "0120"},
      {DepartmentForm::divisions, "DV01", 4, "01000000", "0120", "1001"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(chartKeyOf(c.form), c.key);
    EXPECT_EQ(departmentStartKey(c.form, c.code), c.start);
    EXPECT_TRUE(inDepartment(c.form, c.code, c.in));
    EXPECT_FALSE(inDepartment(c.form, c.code, c.out));
    EXPECT_TRUE(codeOfForm(c.form, c.code));
  }
  EXPECT_FALSE(codeOfForm(DepartmentForm::fourDigit, "DP10"));
  EXPECT_FALSE(codeOfForm(DepartmentForm::fourDigit, "01A0"));
  EXPECT_FALSE(codeOfForm(DepartmentForm::departments, "DV10"));
}

TEST(DepartmentForms, TheDepartmentsOfAFormAndWhyThereAreNone) {
  const auto all = names({"0110", "0120", "DP10", "DP20", "DV01"});
  EXPECT_EQ(codesOf(departmentsOfForm(DepartmentForm::fourDigit, all)),
            (std::vector<std::string>{"0110", "0120"}));
  EXPECT_EQ(codesOf(departmentsOfForm(DepartmentForm::departments, all)),
            (std::vector<std::string>{"DP10", "DP20"}));
  EXPECT_EQ(codesOf(departmentsOfForm(DepartmentForm::divisions, all)),
            (std::vector<std::string>{"DV01"}));
  for (auto form :
       {DepartmentForm::fourDigit, DepartmentForm::departments, DepartmentForm::divisions})
    EXPECT_EQ(missingDepartmentsMessage(form, all), "");

  EXPECT_EQ(missingDepartmentsMessage(DepartmentForm::departments, {}),
            "No Records in Department Name File.");
  EXPECT_EQ(missingDepartmentsMessage(DepartmentForm::departments, names({"0100", "DV01"})),
            "No 2 Digit Departmental Records in Department Name File.");
  EXPECT_EQ(missingDepartmentsMessage(DepartmentForm::divisions, names({"0100", "DP01"})),
            "No 2 Digit Divisional Records in Department Name File.");
  // The four-digit form reads from the first record, so a leading DP01 ends its list at once, and
  // the message is the same as for an empty file.
  EXPECT_EQ(missingDepartmentsMessage(DepartmentForm::fourDigit, names({"DP01"})),
            "No Records in Department Name File.");
}

constexpr int chartSlot = 1;

class DepartmentWalkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::createLayoutFile(p.host.home() / "ACME" / "CHART", files::chartLayout());
    p.start();
    ASSERT_EQ(p.run([&] { openDataFile(p.fw, chartSlot, files::chartLayout()); }), -1);
    // The rows sit on both sides of the format-record rules around account 3900: 1300 lies before
    // it, 4500 has a type of 10 or below, and 5000 is a type 24 whose A1 of 1000 is below 3900.
    // Account 4010 has a 0001 format record beside three ordinary accounts, which tests the order
    // for equal numbers.
    const struct {
      const char* account;
      const char* sub;
      int type;
      double a1;
    } records[] = {
        {"1010", "0110", 1, 0},      // a balance-sheet account of the department
        {"1300", "0000", 21, 0},     // before the type-20 account
        {"3900", "0000", 20, 0},     // the type-20 account
        {"3950", "0001", 12, 0},     // printed by the departments only
        {"4000", "0000", 12, 0},     // a title
        {"4010", "0001", 12, 0},     // same number as the accounts after it
        {"4010", "0110", 8, 0},      // the departments' accounts
        {"4010", "0120", 8, 0},      //
        {"4010", "0210", 8, 0},      //
        {"4490", "0000", 17, 0},     // a subtotal
        {"4490", "0001", 18, 0},     // after the 0000 record of the same number
        {"4500", "0000", 9, 0},      // an account of no department
        {"5000", "0000", 24, 1000},  // a balance-sheet range subtotal
        {"5900", "0000", 25, 0},     // an earnings distribution
        {"6010", "0110", 9, 0},      //
        {"6020", "0000", 27, 0},     // a balance-sheet change line
        {"9990", "0000", 20, 0},     // the end
    };
    // A3 is 2.6 in every record so that the table test can see it rounded to 3.
    for (const auto& r : records)
      test::insertRecord(
          p.fw, chartSlot,
          files::encodeChart(test::chartRecord(r.account, r.type, {r.a1, 0, 2.6}, {}, r.sub)));
  }
  test::TestProgram p{"special-income"};
};

// From sub-account 0000 just 4000, 4490 and 9990 remain: 1300 and 3900 do not come after 3900,
// 4500 is an account, and 5000, 5900 and 6020 drop out as types 24, 25 and 27. The closing 9990 is
// of type 20 itself and still belongs to the list.
TEST_F(DepartmentWalkTest, FormatTablesHoldTheFormatRecordsAfterTheType20Account) {
  FormatTables tables;
  ASSERT_EQ(p.run([&] { tables = loadFormatTables(p.fw, chartSlot, 3900); }), -1);
  EXPECT_TRUE(tables.chartHasDepartments);
  std::vector<std::string> zero, one;
  for (const auto& r : tables.lists[0]) zero.push_back(r.key());
  for (const auto& r : tables.lists[1]) one.push_back(r.key());
  EXPECT_EQ(zero, (std::vector<std::string>{"40000000", "44900000", "99900000"}));
  EXPECT_EQ(one, (std::vector<std::string>{"39500001", "40100001", "44900001"}));
  EXPECT_EQ(tables.lists[0][0].amount[2], 3);  // amounts as whole numbers
}

TEST_F(DepartmentWalkTest, EachFormWalksItsDepartmentWithTheFormatRecordsInPlace) {
  // For 0110, 3950-0001 precedes 4000-0000 because the lower account number wins across the two
  // lists; the 0000 list goes first on a tie, as at 4490. Record 4010-0001 comes before 4010-0110
  // since an equal number is not above it. Account 1010-0110 belongs to the department but has
  // type 1, below 8, so it is not expected.
  const struct {
    DepartmentForm form;
    const char* code;
    std::vector<std::string> walked;
  } cases[] = {
      {DepartmentForm::fourDigit,
       "0110",
       {"39500001", "40000000", "40100001", "40100110", "44900000", "44900001", "60100110",
        "99900000"}},
      {DepartmentForm::departments,
       "DP10",
       {"39500001", "40000000", "40100001", "40100110", "40100210", "44900000", "44900001",
        "60100110", "99900000"}},
      {DepartmentForm::divisions,
       "DV01",
       {"39500001", "40000000", "40100001", "40100110", "40100120", "44900000", "44900001",
        "60100110", "99900000"}},
      // A department without accounts still has its format records.
      {DepartmentForm::fourDigit,
       "0300",
       {"39500001", "40000000", "40100001", "44900000", "44900001", "99900000"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    std::vector<std::string> walked;
    ASSERT_EQ(p.run([&] {
      // The walk keeps a reference to the tables, so they are declared first and outlive it.
      const FormatTables tables = loadFormatTables(p.fw, chartSlot, 3900);
      DepartmentWalk walk(p.fw, chartSlot, tables, c.form, c.code);
      while (auto r = walk.next()) {
        walked.push_back(r->key());
        // In each case 9990-0000 is the last format record, so the tables stay pending after every
        // other record, even the department's last account 6010-0110.
        EXPECT_EQ(walk.tablesPending(), r->key() != "99900000");
      }
      EXPECT_FALSE(walk.next());
    }),
              -1);
    EXPECT_EQ(walked, c.walked);
  }
}

// This test builds its own chart because the fixture's records carry other sub-accounts and would
// set chartHasDepartments.
TEST(FormatTables, AChartWithoutDepartments) {
  test::TestProgram p{"special-income"};
  test::createLayoutFile(p.host.home() / "ACME" / "CHART", files::chartLayout());
  p.start();
  FormatTables tables;
  ASSERT_EQ(p.run([&] {
    openDataFile(p.fw, chartSlot, files::chartLayout());
    for (const char* account : {"3900", "4000", "9990"})
      test::insertRecord(
          p.fw, chartSlot,
          files::encodeChart(test::chartRecord(account, account[0] == '4' ? 12 : 20)));
    tables = loadFormatTables(p.fw, chartSlot, 3900);
  }),
            -1);
  EXPECT_FALSE(tables.chartHasDepartments);
  // 4000 and 9990 are counted; 3900 is the type-20 account itself and not after it.
  EXPECT_EQ(tables.lists[0].size(), 2u);
}

}  // namespace
}  // namespace gl::specialincome
