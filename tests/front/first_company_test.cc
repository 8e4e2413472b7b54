// The user guide's first company, step by step: the company's values, its
// chart and journals from CSV, a month's journal typed on the entry screen
// (lower-case codes, thousands separators), the posting preparation to a
// disk file and the trial balance to printer 1's spool file.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/books.h"
#include "tests/support/report_text.h"

namespace gl::test {
namespace {

namespace fs = std::filesystem;

constexpr const char* chart =
    "account,sub,description,type,amount1,amount2\n"
    "1010,0000,Cash in Bank,1,5000,0\n"
    "1100,0000,Rent Receivable,1,0,0\n"
    "2010,0000,Accounts Payable,4,-1200,0\n"
    "3010,0000,Owner's Capital,6,-3800,0\n"
    "3900,0000,Retained Earnings,7,0,0\n"
    "3950,0000,Current Earnings,25,100,3900\n"
    "3999,0000,End of Balance Sheet,20,0,0\n"
    "4000,0000,Total Income,8,0,0\n"
    "4010,0000,Rent Income,8,0,0\n"
    "5010,0000,Repairs,9,0,0\n"
    "5020,0000,Utilities,9,0,0\n";

constexpr const char* journals =
    "code,name\n"
    "GJ,GENERAL JOURNAL\n"
    "CR,CASH RECEIPTS\n"
    "CD,CASH DISBURSEMENTS\n";

// One entry line typed from its journal field: a field moves on by itself
// when full, Enter moves on from a shorter one.
std::string line(const std::string& journal, const std::string& day, const std::string& text,
                 const std::string& ref, const std::string& account, const std::string& debit,
                 const std::string& credit) {
  const auto field = [](const std::string& typed, std::size_t width) {
    return typed.size() >= width ? typed : typed + "<Enter>";
  };
  return field(journal, 2) + "01" + day + "91" + field(text, 20) + field(ref, 5) + account +
         "0000" + field(debit, 13) + field(credit, 13);
}

TEST(FirstCompany, FromANewCompanyToAPrintedTrialBalance) {
  Books books("ACME", "Acme Properties");
  ASSERT_EQ(books
                .gl({"company", "set", "ACME", "--current-date", "01/31/91", "--fiscal-year-end",
                     "12/31/91", "--type20-account", "3999", "--comparison-account", "4000"})
                .status,
            0);
  books.importText("CHART", chart);
  books.importText("JOURNAME", journals);

  const std::string month =
      "N<Enter>" + line("CR", "05", "January rent", "101", "1010", "2,500.00", "") +
      line("CR", "05", "January rent", "101", "4010", "", "2,500.00") +
      line("cd", "12", "Plumber", "102", "5010", "350.00", "") +
      line("cd", "12", "Plumber", "102", "1010", "", "350.00") +
      line("GJ", "20", "Electric bill", "103", "5020", "180.25", "") +
      line("GJ", "20", "Electric bill", "103", "2010", "", "180.25") + "<F10><Esc>4<Enter>N<Enter>";
  RunResult r = books.run("journal-entry", month, "01/31/91");
  ASSERT_EQ(r.status, 0) << r.err;
  const auto entries = books.exported("JOURTRAN");
  ASSERT_EQ(entries.size(), 6u);
  EXPECT_EQ(entries[2].at("journal"), "CD");
  EXPECT_EQ(entries[0].at("amount"), "2500");

  r = books.run("posting-prep", "", "01/31/91", {"--dest", "disk", "--file", "ERRORS"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(lineWords(books.report("ERRORS"), "****"), "**** Total Errors ======> 0");

  r = books.run("trial-balance", "January 31, 1991<Enter>N<Enter>N<Enter>N<Enter>Y<Enter><F10>",
                "01/31/91");
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string printed = readFile(books.home() / "spool" / "printer1.txt");
  const std::string rest = "| I | I . I . I";  // the columns left for the pencil
  EXPECT_EQ(lineWords(printed, "1010-0000"), "1010-0000 Cash in Bank I 7,150.00 I I " + rest);
  EXPECT_EQ(lineWords(printed, "2010-0000"), "2010-0000 Accounts Payable I I 1,380.25 I " + rest);
  EXPECT_EQ(lineWords(printed, "4010-0000"), "4010-0000 Rent Income I I 2,500.00 I " + rest);
  EXPECT_EQ(lineWords(printed, "5010-0000"), "5010-0000 Repairs I 350.00 I I " + rest);
}

}  // namespace
}  // namespace gl::test
