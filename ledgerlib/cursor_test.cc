/*
 * Walks cursors over small CHART and JOURTRAN files and disturbs them with look-ups, deletes and
 * updates on the same slot. The fixture creates both files and opens them before each test; a test
 * then inserts the records it needs, walks inside p.run and compares what was visited with the
 * expected order. Most cases rest on one mechanism: a foreign call changes the slot's call count,
 * and the cursor finds its own record again before it steps.
 */
#include "ledgerlib/cursor.h"

#include <gtest/gtest.h>

#include <vector>

#include "ledgerlib/files/chart.h"
#include "ledgerlib/files/journal.h"
#include "ledgerlib/shell.h"
#include "tests/support/records.h"
#include "tests/support/test_platform.h"

namespace gl {
namespace {

using files::ChartRecord;
using files::JournalTransaction;

constexpr int chartSlot = 1, journalSlot = 3;

ChartRecord account(std::string number) {
  return test::chartRecord(number, 1);
}

JournalTransaction transaction(int sequence, std::string account, std::string date, double amount) {
  return test::journalLine(sequence, account, date, amount);
}

// A started program with CHART and JOURTRAN of ACME open in their slots.
class CursorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::createLayoutFile(p.host.home() / "ACME" / "CHART", files::chartLayout());
    test::createLayoutFile(p.host.home() / "ACME" / "JOURTRAN", files::journalTransactionLayout());
    p.start();
    ASSERT_EQ(p.run([&] {
      // The numbers are the record length and the file code, the same values the layout overload
      // of openDataFile passes on.
      openDataFile(p.fw, chartSlot, "CHART", 87, 1);
      openDataFile(p.fw, journalSlot, "JOURTRAN", 59, 3);
    }),
              -1);
  }
  void addAccounts(std::initializer_list<const char*> numbers) {
    for (const char* n : numbers)
      test::insertRecord(p.fw, chartSlot, files::encodeChart(account(n)));
  }
  test::TestProgram p{"income-statement"};
};

TEST_F(CursorTest, LookUpsOnTheSameFileDoNotLoseTheWalksPlace) {
  // Inserted out of order, so the expected result shows that the walk follows the key and not the
  // order of insertion.
  addAccounts({"3000", "1000", "2000", "1010", "4000"});
  std::vector<std::string> walked;
  ASSERT_EQ(p.run([&] {
    // The temporary cursor lives as long as the loop. `r` refers to the one object each record is
    // decoded into, so the account is copied out before the next step overwrites it.
    for (const ChartRecord& r : scan<ChartRecord>(p.fw, chartSlot, 0)) {
      walked.push_back(r.account);
      // A subtotal's look-up of another record of the walk's own file.
      if (r.account == "1010") {
        // This moves the file's position to 4000. Without the restore, the next step would meet
        // the end of the file and miss 2000 and 3000.
        EXPECT_EQ(callRecordManager(p.fw, chartSlot, op::getEqual, "40000000"), status::ok);
      }
      if (r.account == "2000") {
        // This moves the position back to 1000; without the restore, 1010 would be visited a
        // second time.
        EXPECT_EQ(callRecordManager(p.fw, chartSlot, op::getFirst), status::ok);
      }
    }
  }),
            -1);
  EXPECT_EQ(walked, (std::vector<std::string>{"1000", "1010", "2000", "3000", "4000"}));
}

TEST_F(CursorTest, FromAndThroughBoundTheWalk) {
  addAccounts({"1000", "1010", "2000", "3000"});
  // `through` is compared over its own length, so "2000" still lets 20000000 in, while "1999"
  // stops the walk there. A `from` between two keys, such as "10050000", starts at the next one,
  // 1010. In the last case 2000 is read first and found past the bound, so the walk is empty.
  struct Case {
    std::string from, through;
    std::vector<std::string> expected;
  } cases[] = {
      {"", "", {"1000", "1010", "2000", "3000"}},
      {"10100000", "", {"1010", "2000", "3000"}},
      {"10050000", "2000", {"1010", "2000"}},
      {"", "1999", {"1000", "1010"}},
      {"30000001", "", {}},
      {"2000", "1999", {}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> walked;
    ASSERT_EQ(p.run([&] {
      for (const ChartRecord& r : scan<ChartRecord>(p.fw, chartSlot, 0, c.from, c.through))
        walked.push_back(r.account);
    }),
              -1);
    EXPECT_EQ(walked, c.expected) << "from \"" << c.from << "\" through \"" << c.through << "\"";
  }
}

TEST_F(CursorTest, KeepsItsPlaceAmongDuplicateKeys) {
  // Key 4 (account, date) holds three records of 1010 on one date.
  for (const auto& t : {transaction(1, "1010", "910301", 1), transaction(2, "1010", "910301", 2),
                        transaction(3, "1010", "910301", 4), transaction(4, "1010", "910302", 8),
                        transaction(5, "2000", "910301", 16)})
    test::insertRecord(p.fw, journalSlot, files::encodeJournalTransaction(t));
  std::vector<int> sequences;
  ASSERT_EQ(p.run([&] {
    // The six blanks sort before any digit, so the walk starts at the earliest date of account
    // 1010. The upper bound is a full account and date: sequence 4, dated 910302, is read and then
    // ends the walk.
    auto walk = scan<JournalTransaction>(p.fw, journalSlot, files::jourtranKey::accountDate,
                                         "1010"
                                         "0000"
                                         "      ",
                                         "1010"
                                         "0000"
                                         "910301");
    while (walk.next()) {
      sequences.push_back(walk.record().sequence);
      // Each step reads the same file by another key in between.
      EXPECT_EQ(callRecordManager(p.fw, journalSlot, op::getLast, "", 0), status::ok);
    }
    EXPECT_EQ(walk.status(), status::ok) << "ended by the bound, not the file's end";
  }),
            -1);
  EXPECT_EQ(sequences, (std::vector<int>{1, 2, 3}));
}

TEST_F(CursorTest, RecordsDeletedDuringTheWalk) {
  addAccounts({"1000", "1010", "2000", "3000", "4000"});
  std::vector<std::string> walked;
  ASSERT_EQ(p.run([&] {
    auto walk = scan<ChartRecord>(p.fw, chartSlot, 0);
    while (walk.next()) {
      walked.push_back(walk.record().account);
      // The cursor's own delete goes on from its place ...
      if (walk.record().account == "1010") {
        // erase() keeps the image and the decoded record, so the comparison with "2000" below
        // still sees 1010.
        EXPECT_EQ(walk.erase(), status::ok);
      }
      // ... and so does a walk whose record was deleted by another call.
      if (walk.record().account == "2000") {
        // After these two calls the cursor finds neither the image nor the key of 2000 and takes
        // the record after it, 3000, as its next step. One more get next would skip to 4000.
        ASSERT_EQ(callRecordManager(p.fw, chartSlot, op::getEqual, "20000000"), status::ok);
        ASSERT_EQ(callRecordManager(p.fw, chartSlot, op::erase), status::ok);
      }
    }
  }),
            -1);
  EXPECT_EQ(walked, (std::vector<std::string>{"1000", "1010", "2000", "3000", "4000"}));
  std::vector<std::string> left;
  ASSERT_EQ(p.run([&] {
    for (const ChartRecord& r : scan<ChartRecord>(p.fw, chartSlot, 0)) left.push_back(r.account);
  }),
            -1);
  EXPECT_EQ(left, (std::vector<std::string>{"1000", "3000", "4000"}));
}

TEST_F(CursorTest, SeekThenStepBackwardsAndUpdateInPlace) {
  addAccounts({"1000", "1010", "2000", "3000"});
  ASSERT_EQ(p.run([&] {
    auto walk = scan<ChartRecord>(p.fw, chartSlot, 0);
    EXPECT_FALSE(walk.seek("25000000"));
    EXPECT_EQ(walk.status(), status::keyNotFound);
    ASSERT_TRUE(walk.seek("20000000"));
    ChartRecord changed = walk.record();
    changed.amount[0] = 125.5;
    EXPECT_EQ(walk.update(files::encodeChart(changed)), status::ok);
    // update() keeps the written image and drops the decoded record, so this decodes the new
    // amount without another read of the file.
    EXPECT_DOUBLE_EQ(walk.record().amount[0], 125.5);
    // Moves the position to 3000; without the restore, previous() would give 2000 instead of 1010.
    ASSERT_EQ(callRecordManager(p.fw, chartSlot, op::getLast), status::ok);
    ASSERT_TRUE(walk.previous());
    EXPECT_EQ(walk.record().account, "1010");
    ASSERT_TRUE(walk.previous());
    EXPECT_EQ(walk.record().account, "1000");
    EXPECT_FALSE(walk.previous());
    EXPECT_FALSE(walk.onRecord());
  }),
            -1);
  ASSERT_EQ(p.run([&] {
    auto lastFirst = scan<ChartRecord>(p.fw, chartSlot, 0);
    ASSERT_TRUE(lastFirst.previous()) << "a fresh cursor steps back from the last record";
    EXPECT_EQ(lastFirst.record().account, "3000");
    // The second cursor has its own image, so the amount below comes from the file and not from
    // the first cursor.
    ASSERT_TRUE(lastFirst.seek("20000000"));
    EXPECT_DOUBLE_EQ(lastFirst.record().amount[0], 125.5);
  }),
            -1);
}

TEST_F(CursorTest, AnEmptyFileEndsAtOnce) {
  ASSERT_EQ(p.run([&] {
    // With std::string as its record type the cursor hands out the raw image and needs no codec.
    auto walk = scan<std::string>(p.fw, chartSlot, 0);
    EXPECT_FALSE(walk.next());
    EXPECT_EQ(walk.status(), status::endOfFile);
    // The first call marked the walk as ended, so this one returns without calling the record
    // manager.
    EXPECT_FALSE(walk.next());
  }),
            -1);
}

}  // namespace
}  // namespace gl
