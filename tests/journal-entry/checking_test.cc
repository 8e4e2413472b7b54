// Recording with the checking interface on: bank balances and the bank
// register, and the lock around the balance update.
#include <gtest/gtest.h>

#include "ledgerlib/files/encoding.h"
#include "platform/locks.h"
#include "tests/journal-entry/books.h"
#include "tests/journal-entry/keys.h"

namespace gl::test::je {
namespace {

// Drives scripted entry sessions against a fresh Books and compares the journal, the bank balances
// and the bank register left behind. Key strings are built with typed() and usually end in
// recordAndStop. Passing true as the second argument of enter() turns the checking interface on.
// Books keeps its data between runs, so a second enter() in a test builds on the first one's
// balances and register counters. The lock test holds a bank account's lock itself while a session
// tries to record.
const std::string recordAndStop = "<Esc>4<Enter>N<Enter>";

// Texts are written here without padding, except kind; expectRegister pads bank to 15 and
// description to 30 before comparing.
struct Register {
  std::string bank, date;
  int counter;
  double amount;
  std::string kind, description;
};

// Records are compared by position, so the order of the expected list matters. The size assertion
// comes first because the loop indexes both lists; when it fails it leaves only this helper, and
// the calling test goes on.
void expectRegister(const Books& books, const std::vector<Register>& expected) {
  const auto records = books.register_();
  ASSERT_EQ(records.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE("register record " + std::to_string(i + 1));
    const auto& r = records[i];
    const auto& e = expected[i];
    EXPECT_EQ(r.bankAccount, padText(e.bank, 15));
    EXPECT_EQ(r.date, e.date);
    EXPECT_EQ(r.counter, e.counter);
    EXPECT_DOUBLE_EQ(r.amount, e.amount);
    // The trailing blank in "DEPOSIT " counts: any other kind, "WITHDRAW" included, expects the
    // deposit flag to be false.
    EXPECT_EQ(r.deposit, e.kind == "DEPOSIT ");
    EXPECT_EQ(r.description, padText(e.description, 30));
    EXPECT_EQ(r.company, "ACME  ");
  }
}

TEST(JournalEntryChecking, LinesOnBankAccountsPostBalanceAndRegister) {
  Books books;
  books.addBankAccounts();
  const std::string keys =
      "N<Enter>" +
      typed({.day = "05", .description = "DEPOSIT RENT", .account = "1000", .debit = "10000"}) +
      typed({.day = "05", .description = "BANK FEE", .account = "1000", .credit = "4000"}) +
      typed({.day = "05", .description = "RENT", .account = "4000", .credit = "6000"}) +
      typed({.day = "06", .description = "TO SAVINGS", .account = "1010", .debit = "2500"}) +
      // 0.4 cents: not above half a cent, so a zero withdrawal.
      typed({.day = "06", .description = "ROUNDING", .account = "1010", .debit = "0.4"}) + "<F10>" +
      recordAndStop;
  const RunResult run = books.enter(keys, true);
  ASSERT_EQ(run.status, 0) << run.err;

  // All five lines reach the journal, but RENT on account 4000 belongs to no bank account, so the
  // register gets only four records.
  EXPECT_EQ(books.journal().size(), 5u);
  const auto balances = books.bankBalances();
  // Amounts are typed in cents: 10000 adds 100.00 and 4000 takes off 40.00, giving 1060.
  EXPECT_DOUBLE_EQ(balances.at(padText("FIRST NATIONAL", 15)), 1000 + 100 - 40);
  EXPECT_DOUBLE_EQ(balances.at(padText("SAVINGS BANK", 15)), 50 + 25);
  // Counters start at 0 for each bank and date, and withdrawals carry a negative amount.
  expectRegister(books, {{"FIRST NATIONAL", "91 305", 0, 100, "DEPOSIT ", "DEPOSIT RENT"},
                         {"FIRST NATIONAL", "91 305", 1, -40, "WITHDRAW", "BANK FEE"},
                         {"SAVINGS BANK", "91 306", 0, 25, "DEPOSIT ", "TO SAVINGS"},
                         {"SAVINGS BANK", "91 306", 1, 0, "WITHDRAW", "ROUNDING"}});

  // A later session on the same day takes the next counter.
  const RunResult again = books.enter(
      "N<Enter>" +
          typed({.day = "05", .description = "LATE DEPOSIT", .account = "1000", .debit = "500"}) +
          "<F10>" + recordAndStop,
      true);
  ASSERT_EQ(again.status, 0) << again.err;
  EXPECT_DOUBLE_EQ(books.bankBalances().at(padText("FIRST NATIONAL", 15)), 1065);
  const auto records = books.register_();
  ASSERT_EQ(records.size(), 5u);
  // The new record sits at index 2, after counters 0 and 1 of the same bank and date and ahead of
  // the savings bank's records.
  EXPECT_EQ(records[2].counter, 2);
  EXPECT_EQ(records[2].description, padText("LATE DEPOSIT", 30));
}

TEST(JournalEntryChecking, InterfaceOffPostsNothing) {
  Books books;
  books.addBankAccounts();
  const RunResult run = books.enter(
      "N<Enter>" + typed({.description = "DEPOSIT", .account = "1000", .debit = "10000"}) +
      "<F10>" + recordAndStop);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(books.journal().size(), 1u);
  EXPECT_TRUE(books.register_().empty());
  EXPECT_DOUBLE_EQ(books.bankBalances().at(padText("FIRST NATIONAL", 15)), 1000);
}

// The lock name of a bank account for the data home's root directory "C:".
std::string lockNameOf(const std::string& bank) {
  // Each byte is weighted by its position from 1, so order matters: "C:" gives 1*67 + 2*58 = 183,
  // while ":C" would give 192.
  auto sum = [](std::string_view text) {
    std::uint32_t s = 0;
    for (std::size_t i = 0; i < text.size(); ++i)
      s += static_cast<std::uint32_t>(i + 1) * static_cast<unsigned char>(text[i]);
    return s;
  };
  std::string name;
  // Each sum becomes four bytes, lowest first, so 183 is B7 00 00 00. The name is always 12 bytes
  // and may hold zero bytes, so it must not pass through a C string. The bank is padded because
  // its blanks count in the sum.
  for (std::uint32_t part : {sum("C:"), sum("CHKACCT"), sum(padText(bank, 15))})
    for (int b = 0; b < 4; ++b) name += static_cast<char>((part >> (8 * b)) & 0xFF);
  return name;
}

TEST(JournalEntryChecking, ALockedBankAccountWaitsForEnterAndRecordsNothingMeanwhile) {
  Books books;
  books.addBankAccounts();
  auto locks = platform::makeFileLocks(fs::path(books.home()) / ".locks");
  ASSERT_TRUE(locks->tryLock(lockNameOf("FIRST NATIONAL")));
  // Other keys than Enter only show the message again; the keys run out
  // while the program waits.
  const RunResult run = books.enter(
      "N<Enter>" + typed({.description = "DEPOSIT", .account = "1000", .debit = "10000"}) +
          "<F10><Esc>4<Enter>x<Enter>",
      true);
  // Status 3 is the result when the keys run out before the program ends.
  EXPECT_EQ(run.status, 3) << run.err;
  Screen expected;
  expected.at(1, 26, U" Enter Journal Transactions ")
      .at(2, 35, U"03/15/91")
      .centred(13, U"Recording Entry Session")
      .centred(24, U"Cannot lock checking account record. Press <ENTER> to retry.");
  EXPECT_EQ(books.screen, expected.text());
  EXPECT_TRUE(books.journal().empty());
  EXPECT_TRUE(books.register_().empty());
  EXPECT_DOUBLE_EQ(books.bankBalances().at(padText("FIRST NATIONAL", 15)), 1000);

  // Once the lock is free the same session records.
  locks->unlock(lockNameOf("FIRST NATIONAL"));
  const RunResult later = books.enter(
      "N<Enter>" + typed({.description = "DEPOSIT", .account = "1000", .debit = "10000"}) +
          "<F10>" + recordAndStop,
      true);
  ASSERT_EQ(later.status, 0) << later.err;
  // Exactly one deposit of 100.00 is added to the 1000, so the blocked run left nothing behind in
  // the balance.
  EXPECT_DOUBLE_EQ(books.bankBalances().at(padText("FIRST NATIONAL", 15)), 1100);
}

}  // namespace
}  // namespace gl::test::je
