/*
 * Checks the adjustment from stored parameters to finished entries, with no files involved. Most
 * tests start from the same parameters() and change the ranges where a case needs it. The factor
 * goes through the stored single format first, so the tests meet the same rounding noise as real
 * parameters.
 */
#include "programs/inventory-adjust/adjustment.h"

#include <gtest/gtest.h>

#include "ledgerlib/files/encoding.h"

namespace gl::inventoryadjust {
namespace {

// Encodes and decodes again, which leaves the value with single precision. The result of encoding
// is dereferenced unchecked, so pass only values that the format can hold.
double asSingle(double value) {
  return decodeMbfSingle(*encodeMbfSingle(value));
}

// Sales 4000-4099, purchases 5000-5199, inventory 1300-0000 against
// 5900-0010, factor 0.7 as stored (an MBF single).
files::GrossProfitParameters parameters() {
  // inventorySub is not set; the key "13000000" expected below relies on its being 0.
  files::GrossProfitParameters p;
  p.range1Low = 4000;
  p.range1High = 4099;
  p.range2Low = 5000;
  p.range2High = 5199;
  p.inventoryAccount = 1300;
  p.offsetAccount = 5900;
  p.offsetSub = 10;
  p.percentage = asSingle(0.7);
  p.journal = "IA";
  return p;
}

TEST(AdjustmentOf, AccountsAsDigitsFactorAsItsDecimalText) {
  const Adjustment a = adjustmentOf(parameters());
  EXPECT_EQ(a.inventoryKey, "13000000");
  EXPECT_EQ(a.offsetKey, "59000010");
  EXPECT_EQ(walkStart(a), "40000000    ");
  // Proves that the stored factor really carries noise; without that, the next check would pass
  // even if nothing were cleaned up.
  EXPECT_NE(asSingle(0.7), 0.7);
  EXPECT_EQ(a.factor, 0.7);
  EXPECT_EQ(decimalFactor(asSingle(-0.62)), -0.62);
  // Seven significant digits are the most that the decimal text keeps.
  EXPECT_EQ(decimalFactor(asSingle(0.6543211)), 0.6543211);
  EXPECT_EQ(decimalFactor(0), 0);
}

// Both characters must be digits or blanks for the code to change: "5A" and "I " stay as they are,
// while two blanks become "00".
TEST(NormalisedJournal, DigitsAndBlanksBecomeTwoDigits) {
  const std::pair<const char*, const char*> cases[] = {
      {"5 ", "05"}, {" 5", "05"}, {"12", "12"}, {"  ", "00"},
      {"IN", "IN"}, {"5A", "5A"}, {"I ", "I "},
  };
  for (const auto& [stored, used] : cases) EXPECT_EQ(normalisedJournal(stored), used) << stored;
}

TEST(AddEntry, RangesAndTheEndOfTheWalk) {
  Adjustment a = adjustmentOf(parameters());
  a.range2 = {4050, 5199};  // overlaps range 1
  RangeSums sums;
  EXPECT_TRUE(addEntry(sums, a, 4000, -100));   // range 1
  EXPECT_TRUE(addEntry(sums, a, 4060, -10));    // both
  EXPECT_TRUE(addEntry(sums, a, 4100, 7));      // range 2 only
  EXPECT_TRUE(addEntry(sums, a, 5199, 3));      // the highest account
  EXPECT_FALSE(addEntry(sums, a, 5200, 1000));  // above both: the walk ends
  EXPECT_DOUBLE_EQ(sums.range1, -110);
  // Range 2 took -10, 7 and 3, which cancel out. The 1000 of account 5200 would show here if the
  // refused entry had been added.
  EXPECT_DOUBLE_EQ(sums.range2, 0);

  // A first range above the second: the walk runs to range 1's end.
  a.range1 = {6000, 6099};
  a.range2 = {5000, 5099};
  RangeSums other;
  // 5500 lies between the two ranges: it is added to neither, yet the walk must continue to reach
  // 6099.
  EXPECT_TRUE(addEntry(other, a, 5500, 1));
  EXPECT_TRUE(addEntry(other, a, 6099, 2));
  EXPECT_FALSE(addEntry(other, a, 6100, 4));
  EXPECT_DOUBLE_EQ(other.range1, 2);
  EXPECT_DOUBLE_EQ(other.range2, 0);
}

// Credits are negative, so sales raise the result: 6500 - 0.7 x -10000 = 13500. With a negative
// factor, 500 - (-0.62 x -1234.56) = 500 - 765.4272.
TEST(AdjustmentAmount, SecondSumLessFactorTimesFirstToCents) {
  EXPECT_DOUBLE_EQ(adjustmentAmount({-10000, 6500}, 0.7), 13500);
  EXPECT_DOUBLE_EQ(adjustmentAmount({-1234.56, 500}, -0.62), -265.43);  // -265.4272
  EXPECT_DOUBLE_EQ(adjustmentAmount({0.01, 0}, 0.5), -0.01);            // -0.005: away from 0
  EXPECT_DOUBLE_EQ(adjustmentAmount({}, 0.7), 0);
}

TEST(AdjustmentEntries, ThePairAndTheLastSequenceNumbers) {
  const Adjustment a = adjustmentOf(parameters());
  const auto pair = adjustmentEntries(a, 42, "860430", 13500);
  ASSERT_TRUE(pair);
  const files::JournalTransaction& i = pair->inventory;
  const files::JournalTransaction& o = pair->offset;
  EXPECT_EQ(i.sequence, 42);
  EXPECT_EQ(o.sequence, 43);
  EXPECT_EQ(i.accountKey(), "13000000");
  EXPECT_EQ(o.accountKey(), "59000010");
  EXPECT_EQ(i.amount, 13500);
  EXPECT_EQ(o.amount, -13500);
  for (const auto* e : {&i, &o}) {
    EXPECT_EQ(e->journal, "IA");
    EXPECT_EQ(e->date, "860430");
    EXPECT_EQ(e->reference, "AUTO ");
    EXPECT_EQ(e->description, "INVENTORY ADJUSTMENT");
  }
  // 9998 is the last number that leaves room for the pair, as the offset entry takes 9999. From
  // 9999 on, neither entry is made.
  EXPECT_TRUE(adjustmentEntries(a, 9998, "860430", 1));
  EXPECT_FALSE(adjustmentEntries(a, 9999, "860430", 1));
  EXPECT_FALSE(adjustmentEntries(a, 10000, "860430", 1));
}

}  // namespace
}  // namespace gl::inventoryadjust
