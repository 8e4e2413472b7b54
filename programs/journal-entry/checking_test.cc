#include "checking.h"

#include <gtest/gtest.h>

#include <cmath>

namespace gl::journal {
namespace {

TEST(Checking, LockNamePartsAreWeightedSums) {
  EXPECT_EQ(lockNamePart(""), 0u);
  EXPECT_EQ(lockNamePart("AB"), 1u * 65 + 2u * 66);
  // C H K A C C T: 67 + 2*72 + 3*75 + 4*65 + 5*67 + 6*67 + 7*84
  EXPECT_EQ(lockNamePart("CHKACCT"), 2021u);
}

TEST(Checking, LockNameHoldsTheThreeSumsLowByteFirst) {
  const auto name = lockName("C:\\", "B");
  // "C:\": 67 + 2*58 + 3*92 = 459 = 0x01CB; "CHKACCT" 2021 = 0x07E5; "B" 66.
  const std::array<std::uint8_t, 12> expected{0xCB, 0x01, 0, 0, 0xE5, 0x07, 0, 0, 66, 0, 0, 0};
  EXPECT_EQ(name, expected);
}

TEST(Checking, SignedAmountKeepsTheDebitAboveHalfACent) {
  struct Case {
    double debit, credit, amount;
    bool deposit;
  };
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
