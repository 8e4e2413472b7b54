/*
 * Checks that signedAmount and isDeposit take the same side of a line.
 */
#include "checking.h"

#include <gtest/gtest.h>

#include <cmath>

namespace gl::journal {
namespace {

TEST(Checking, SignedAmountKeepsTheDebitAboveHalfACent) {
  struct Case {
    double debit, credit, amount;
    bool deposit;
  };
  // With {3, 2} the debit wins and the credit is ignored; 0.004 is too small for a debit, so the
  // empty credit gives 0.
  const Case cases[] = {{5, 0, 5, true},      {0, 7, -7, false}, {3, 2, 3, true},
                        {0.004, 0, 0, false}, {0, 0, 0, false},  {0.006, 9, 0.006, true}};
  for (const Case& c : cases) {
    EntryLine line;
    line.debit = c.debit;
    line.credit = c.credit;
    EXPECT_DOUBLE_EQ(signedAmount(line), c.amount) << c.debit << " " << c.credit;
    EXPECT_EQ(isDeposit(line), c.deposit) << c.debit << " " << c.credit;
  }
}

}  // namespace
}  // namespace gl::journal
