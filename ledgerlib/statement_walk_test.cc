/*
 * These tests check the statement walk and its key helpers against a small chart built afresh for
 * each walk test. The fixture creates and opens the chart file and inserts the records; the tests
 * then run walks over that slot inside the test program.
 */
#include "ledgerlib/statement_walk.h"

#include <gtest/gtest.h>

#include <vector>

#include "ledgerlib/shell.h"
#include "tests/support/records.h"
#include "tests/support/test_platform.h"

namespace gl {
namespace {

constexpr int chartSlot = 1;

class StatementWalkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The file has to exist before it is opened, and be open before records go in through its
    // slot.
    test::createLayoutFile(p.host.home() / "ACME" / "CHART", files::chartLayout());
    p.start();
    ASSERT_EQ(p.run([&] { openDataFile(p.fw, chartSlot, "CHART", 87, 1); }), -1);
    // Balance sheet, the type-20 account, the income statement (a
    // balance-sheet account in it too), and the closing type 20.
    const std::pair<const char*, int> records[] = {
        {"1000", 1},  {"1300", 21}, {"3900", 20}, {"4000", 12}, {"4010", 8},  {"4500", 3},
        {"5100", 22}, {"5120", 23}, {"6010", 9},  {"6490", 17}, {"9990", 20},
    };
    for (auto [account, type] : records)
      test::insertRecord(p.fw, chartSlot, files::encodeChart(test::chartRecord(account, type)));
  }
  test::TestProgram p{"income-statement"};
};

TEST_F(StatementWalkTest, TheRecordsAfterTheType20AccountWithoutBalanceSheetAccounts) {
  std::vector<std::string> walked;
  ASSERT_EQ(p.run([&] {
    StatementWalk walk(p.fw, chartSlot);
    ASSERT_TRUE(walk.start(accountKeyOf(3900)));
    while (const files::ChartRecord* r = walk.next()) {
      walked.push_back(r->account);
      // Look-ups in the middle: a group base, a missing record, a range.
      if (r->account == "5100") {
        // Account 1300 lies before the walk's place at 5100, so a look-up that moved the walk
        // would change the list checked at the end.
        EXPECT_EQ(walk.find("13000000")->type, 21);
        EXPECT_FALSE(walk.find("13100000"));
        auto range = walk.from("10000000");
        ASSERT_TRUE(range.next());
        EXPECT_EQ(range.record().account, "1000");
      }
    }
  }),
            -1);
  // 4500 (type 3) is passed over, while 4010 stays because type 8 is the lowest one kept. The
  // type-20 record 9990 is returned like the others and does not stop the walk.
  EXPECT_EQ(walked,
            (std::vector<std::string>{"4000", "4010", "5100", "5120", "6010", "6490", "9990"}));
}

TEST_F(StatementWalkTest, NoType20AccountAndNothingAfterIt) {
  ASSERT_EQ(p.run([&] {
    StatementWalk walk(p.fw, chartSlot);
    EXPECT_FALSE(walk.start(accountKeyOf(3800)));
    // 9990 is the last record, and next() begins after the record sought, so nothing is left to
    // return.
    ASSERT_TRUE(walk.start(accountKeyOf(9990)));
    EXPECT_EQ(walk.next(), nullptr);
    EXPECT_EQ(walk.next(), nullptr);
  }),
            -1);
  EXPECT_EQ(accountKeyOf(17), "00170000");
}

TEST(AccountKeys, FromNumbers) {
  EXPECT_EQ(accountKeyOf(3900), "39000000");
  EXPECT_EQ(accountKeyOf(17), "00170000");
  EXPECT_EQ(referencedKey(1300, 0), "13000000");
  EXPECT_EQ(referencedKey(17, 12), "00170012");
  EXPECT_EQ(referencedKey(1300.7, 0.2), "13000000");  // whole parts
}

}  // namespace
}  // namespace gl
