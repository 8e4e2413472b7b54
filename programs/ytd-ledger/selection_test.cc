/*
 * Checks the type mapping, the zero-balance test, the verdict on an account and the reading of
 * journal records. Chart records come from one helper, and lambdas that count their calls take the
 * place of the journal lookup. The tests can therefore see the verdict and also whether the lookup
 * was made, which judgeAccount has to avoid when an earlier test settles the matter.
 */
#include "programs/ytd-ledger/selection.h"

#include <gtest/gtest.h>

namespace gl::ytdledger {
namespace {

// Sets the two key parts, the type and both amounts the zero test chooses between: amount[0] is
// the balance, amount[1] the year to date.
files::ChartRecord account(std::string general, std::string sub, int type, double amount1,
                           double amount2) {
  files::ChartRecord r;
  r.account = std::move(general);
  r.sub = std::move(sub);
  r.type = type;
  r.amount[0] = amount1;
  r.amount[1] = amount2;
  return r;
}

TEST(AccountTypes, PostingAccountsCountAsTheirReportedType) {
  // 21, 22 and 7 change and the others pass through. 11 and 20 must stay above 10, because
  // judgeAccount rejects them by that limit.
  const std::pair<int, int> cases[] = {{21, 1}, {22, 9},  {7, 6}, {1, 1},   {6, 6},
                                       {8, 8},  {10, 10}, {0, 0}, {11, 11}, {20, 20}};
  for (const auto& [stored, mapped] : cases) EXPECT_EQ(mappedType(stored), mapped) << stored;
}

TEST(ZeroTest, IncomeTypesLookAtTheYearToDateOthersAtTheBalance) {
  // The two amounts differ, so the result shows which one was read.
  for (int type : {8, 9, 10, 22})
    EXPECT_EQ(zeroTestAmount(account("4010", "0000", type, 1, 2)), 2) << type;
  for (int type : {0, 1, 5, 6, 7, 21})
    EXPECT_EQ(zeroTestAmount(account("1010", "0000", type, 1, 2)), 1) << type;

  // 0.0099 * 100 is 0.99 and is cut to 0, while 0.01 gives 1; the sign makes no difference.
  EXPECT_TRUE(underOneCent(0));
  EXPECT_TRUE(underOneCent(0.0099));
  EXPECT_TRUE(underOneCent(-0.0099));
  EXPECT_FALSE(underOneCent(0.01));
  EXPECT_FALSE(underOneCent(-0.01));
}

TEST(Selection, RangeTypeAndZeroBalanceRules) {
  // The TO keys play no part in these verdicts, as judgeAccount compares with fromKey alone.
  Selection range{"20000000", "29999999", 'N'};
  Selection all{" ", "99999999", 'N'};
  Selection withZero{" ", "99999999", 'Y'};
  struct Case {
    const char* name;
    files::ChartRecord account;
    const Selection* selection;
    bool hasJournal;
    Verdict verdict;
  } cases[] = {
      {"before FROM", account("1999", "9999", 1, 5, 0), &range, true, Verdict::beforeFrom},
      {"first of FROM", account("2000", "0000", 1, 5, 0), &range, false, Verdict::print},
      {"every key is at least one blank", account("0000", "0000", 1, 5, 0), &all, false,
       Verdict::print},
      {"layout record", account("1000", "0000", 11, 0, 0), &all, true, Verdict::notAnAccount},
      {"section end", account("3900", "0000", 20, 0, 0), &withZero, true, Verdict::notAnAccount},
      {"type 22 prints as 9", account("5100", "0000", 22, 0, 7), &all, false, Verdict::print},
      {"blank type is type 0", account("1001", "0000", 0, 3, 0), &all, false, Verdict::print},
      {"zero without activity", account("1030", "0000", 1, 0.004, 9), &all, false,
       Verdict::zeroWithoutActivity},
      {"zero with activity", account("1030", "0000", 1, 0.004, 9), &all, true, Verdict::print},
      {"zero asked for", account("1030", "0000", 1, 0, 0), &withZero, false, Verdict::print},
      {"income account: year to date counts", account("4010", "0000", 8, 500, 0), &all, false,
       Verdict::zeroWithoutActivity},
      {"income account with a year to date", account("4010", "0000", 8, 0, -0.01), &all, false,
       Verdict::print},
  };
  for (const Case& c : cases) {
    // Starts at 0 for each case, so the limit of one lookup below applies to a single verdict.
    int asked = 0;
    const Verdict v = judgeAccount(c.account, *c.selection, [&] {
      ++asked;
      return c.hasJournal;
    });
    EXPECT_EQ(v, c.verdict) << c.name;
    EXPECT_LE(asked, 1) << c.name;
  }
}

// The journal history is looked at only for an account that would print
// but for its zero balance.
TEST(Selection, JournalAskedOnlyForTheZeroTest) {
  int asked = 0;
  const auto hasJournal = [&] {
    ++asked;
    return false;
  };
  // These three calls stop before the lookup: the first on its balance of 100, the second on type
  // 11, the third on the answer 'Y'.
  judgeAccount(account("1010", "0000", 1, 100, 0), Selection{}, hasJournal);
  judgeAccount(account("1000", "0000", 11, 0, 0), Selection{}, hasJournal);
  judgeAccount(account("1010", "0000", 1, 0, 0), Selection{" ", "99999999", 'Y'}, hasJournal);
  EXPECT_EQ(asked, 0);
  // A zero balance with the default 'N' passes the earlier tests and leaves the decision to the
  // lookup.
  judgeAccount(account("1010", "0000", 1, 0, 0), Selection{}, hasJournal);
  EXPECT_EQ(asked, 1);
}

TEST(JournalRecords, BeginningBalanceReferencesAndMonths) {
  files::JournalHistory r;
  // The text must match in full, with its case and blanks: "BEG" without its two blanks does not
  // count.
  const std::pair<const char*, bool> references[] = {
      {"BEG  ", true},  {"Begin", true},  {"BEG", false},  {"beg  ", false},
      {" BEG ", false}, {"BEGIN", false}, {"BEGx ", false}};
  for (const auto& [reference, beginning] : references) {
    r.reference = reference;
    EXPECT_EQ(isBeginningBalance(r), beginning) << '"' << reference << '"';
  }
  EXPECT_EQ(monthOf("880131"), "01");
  // Four characters are enough, and 13 comes back as it stands, with no check of the month's
  // range.
  EXPECT_EQ(monthOf("8813"), "13");
  EXPECT_EQ(monthOf("88"), "");
}

}  // namespace
}  // namespace gl::ytdledger
