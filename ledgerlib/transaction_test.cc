#include "ledgerlib/transaction.h"

#include <gtest/gtest.h>

#include <optional>

#include "ledgerlib/errors.h"
#include "ledgerlib/files/chart.h"
#include "ledgerlib/shell.h"
#include "platform/locks.h"
#include "tests/support/records.h"
#include "tests/support/test_platform.h"

namespace gl {
namespace {

constexpr int chartSlot = 1;

class TransactionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::createLayoutFile(p.host.home() / "ACME" / "CHART", files::chartLayout());
    p.start();
    ASSERT_EQ(p.run([&] { openDataFile(p.fw, chartSlot, "CHART", 87, 1); }), -1);
  }
  void insert(const char* account) {
    test::insertRecord(p.fw, chartSlot, files::encodeChart(test::chartRecord(account, 1)));
  }
  bool onFile(const char* account) {
    return callRecordManager(p.fw, chartSlot, op::getEqual, std::string(account) + "0000") ==
           status::ok;
  }
  test::TestProgram p{"journal-entry"};
};

TEST_F(TransactionTest, ChangesStayOnlyWhenCommitted) {
  ASSERT_EQ(p.run([&] {
    {
      Transaction t(p.fw, chartSlot);
      insert("1000");
      insert("1010");
      EXPECT_EQ(t.commit(), status::ok);
      EXPECT_FALSE(t.active());
    }
    {
      Transaction t(p.fw, chartSlot);
      insert("2000");
    }  // left without commit
    {
      Transaction t(p.fw);
      insert("3000");
      EXPECT_EQ(t.abort(), status::ok);
    }
    struct Failed {};
    try {
      Transaction t(p.fw, chartSlot);
      insert("4000");
      throw Failed{};
    } catch (const Failed&) {
    }
    EXPECT_TRUE(onFile("1000"));
    EXPECT_TRUE(onFile("1010"));
    EXPECT_FALSE(onFile("2000"));
    EXPECT_FALSE(onFile("3000"));
    EXPECT_FALSE(onFile("4000"));
    // The files take a new transaction after each of those.
    Transaction next(p.fw);
    insert("5000");
    EXPECT_EQ(next.commit(), status::ok);
  }),
            -1);
}

TEST_F(TransactionTest, AProgramEndingInsideTheTransactionLeavesNothingOfIt) {
  EXPECT_EQ(p.run([&] {
    Transaction t(p.fw, chartSlot);
    insert("1000");
    exitToMenu(p.fw);  // closes the files while the transaction is open
  }),
            exitNormal);
  ASSERT_EQ(p.run([&] { openDataFile(p.fw, chartSlot, "CHART", 87, 1); }), -1);
  ASSERT_EQ(p.run([&] { EXPECT_FALSE(onFile("1000")); }), -1);
}

TEST_F(TransactionTest, AFatalErrorScreenUndoesTheTransactionBeforeItWaits) {
  // While the error screen waits for the user, the insert must already be
  // undone: the files are not held against the other users meanwhile.
  std::optional<bool> heldWhileWaiting;
  p.host.console.type("<Enter>");
  p.host.console.beforeRead = [&](bool wait) {
    if (wait && !heldWhileWaiting) heldWhileWaiting = onFile("1000");
  };
  EXPECT_EQ(p.run([&] {
    Transaction t(p.fw, chartSlot);
    insert("1000");
    recordManagerError(p.fw, status::ioError, "CHART");
  }),
            exitAfterError);
  ASSERT_TRUE(heldWhileWaiting.has_value()) << "the error screen waited for no key";
  EXPECT_FALSE(*heldWhileWaiting);
}

TEST(BankLock, LockNameHoldsTheThreeWeightedSumsLowByteFirst) {
  EXPECT_EQ(lockNamePart(""), 0u);
  EXPECT_EQ(lockNamePart("AB"), 1u * 65 + 2u * 66);
  // C H K A C C T: 67 + 2*72 + 3*75 + 4*65 + 5*67 + 6*67 + 7*84
  EXPECT_EQ(lockNamePart("CHKACCT"), 2021u);
  // "C:\": 67 + 2*58 + 3*92 = 459 = 0x01CB; "CHKACCT" 2021 = 0x07E5; "B" 66.
  const std::array<std::uint8_t, 12> expected{0xCB, 0x01, 0, 0, 0xE5, 0x07, 0, 0, 66, 0, 0, 0};
  EXPECT_EQ(lockName("C:\\", "B"), expected);
}

TEST(BankLock, HeldForTheScopeAndRetriedOnEnterWhileRefused) {
  test::TestProgram p("journal-entry");
  p.start();
  const auto name = lockName(p.fw.homePath.substr(0, p.fw.homePath.find('\0')), "FIRST BANK");
  const std::string lockText(name.begin(), name.end());
  // Another process's lock service over the same locks.
  auto other = platform::makeFileLocks(p.host.home() / ".locks");
  ASSERT_TRUE(other->tryLock(lockText));
  // Refused twice: a key other than Enter does not retry; then the other
  // holder lets go while the program waits for Enter.
  p.host.console.type("x<Enter>");
  int reads = 0;
  p.host.console.beforeRead = [&](bool wait) {
    if (wait && ++reads == 2) other->unlock(lockText);
  };
  ASSERT_EQ(p.run([&] {
    {
      BankLock lock(p.fw, "FIRST BANK");
      EXPECT_FALSE(other->tryLock(lockText)) << "held while in scope";
    }
    EXPECT_TRUE(other->tryLock(lockText)) << "let go at the end of the scope";
  }),
            -1);
  EXPECT_EQ(p.host.console.beeps, 2);
  bool asked = false;
  for (const auto& screen : p.host.console.shown)
    asked = asked || test::rowText(screen, 24)
                             .find(
                                 "Cannot lock checking account record. Press "
                                 "<ENTER> to retry.") != std::string::npos;
  EXPECT_TRUE(asked);
  EXPECT_EQ(p.row(24), std::string(80, ' ')) << "the message goes once the lock is granted";
  EXPECT_EQ(p.host.console.keysLeft(), 0u);
}

}  // namespace
}  // namespace gl
