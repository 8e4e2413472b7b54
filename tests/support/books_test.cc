/*
 * Checks that chart records and CSV text put into a test's books come back as expected through the
 * typed read and, for the records, through the export too. Each test builds its own Books, imports
 * into CHART and reads the same file back.
 */
#include "tests/support/books.h"

#include <gtest/gtest.h>

#include "ledgerlib/files/chart.h"
#include "ledgerlib/files/company.h"
#include "tests/support/records.h"

namespace gl::test {
namespace {

TEST(Books, RecordsGoInAndComeBackAsTheyWereBuilt) {
  Books books;
  // Given out of key order, so the order asserted below has to come from the key: 1010 with sub
  // 0000, 1010 with sub 0001, then 2010.
  const std::vector<files::ChartRecord> chart = {
      chartRecord("2010", 4, {-125.5, 0, -125.5, 0, 0}, "Accounts Payable"),
      chartRecord("1010", 1, {1000, 300, 0, 0, 0}, "Cash, in \"Bank\""),
      chartRecord("1010", 1, {0.004, 0, 0, 0, 0}, "Petty Cash", "0001")};
  books.importRecords("CHART", chart);
  const auto back = books.read<files::ChartRecord>("CHART");
  ASSERT_EQ(back.size(), 3u);
  // Key 0 order, every field as built (texts full width).
  EXPECT_EQ(back[0].key(), "10100000");
  EXPECT_EQ(back[0].description, "Cash, in \"Bank\"          ");
  EXPECT_EQ(back[1].key(), "10100001");
  EXPECT_DOUBLE_EQ(back[1].amount[0], 0.004);
  EXPECT_EQ(back[2].key(), "20100000");
  // Exact comparison works here because -125.5 and 0 have exact binary forms; 0.004 has none and
  // is compared with a tolerance.
  EXPECT_EQ(back[2].amount, chart[0].amount);
  EXPECT_EQ(back[2].type, 4);

  const auto rows = books.exported("CHART");
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].at("description"), "Cash, in \"Bank\"");
  EXPECT_EQ(rows[2].at("amount1"), "-125.5");

  // The company record gl company create made, read back typed.
  const auto company = books.read<files::CompanyRecord>("NAMEGL");
  ASSERT_EQ(company.size(), 1u);
  EXPECT_EQ(company[0].companyName(), "Acme Properties");
  EXPECT_EQ(books.report("NONE"), "") << "no such report file";
}

TEST(Books, CsvTextAndReplacingRecords) {
  Books books("ELM", "Elm Street");
  books.importText("CHART", "account,sub,description,type,amount1\n1010,0000,Cash,1,5\n");
  // Same key as the first text, so replacing must leave one record holding 7.
  books.importText("CHART", "account,sub,description,type,amount1\n1010,0000,Cash,1,7\n",
                   {.replace = true});
  const auto back = books.read<files::ChartRecord>("CHART");
  ASSERT_EQ(back.size(), 1u);
  EXPECT_DOUBLE_EQ(back[0].amount[0], 7);
  EXPECT_EQ(books.companyDirectory().filename(), "ELM");
}

}  // namespace
}  // namespace gl::test
