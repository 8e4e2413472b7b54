/*
 * Checks both conversions against exact expected values, including malformed, blank and
 * overflowing text.
 */
#include "ledgerlib/numbers.h"

#include <gtest/gtest.h>

namespace gl {
namespace {

TEST(NumericValue, LeadingNumberBlanksIgnored) {
  // "--5" gives 0 because the second minus ends the number before any digit is seen.
  const std::pair<const char*, double> cases[] = {
      {"7", 7},      {"1 ", 1}, {" 1", 1},  {"12 3", 123},  {"-7x", -7},      {"+4", 4},
      {"A12", 0},    {"", 0},   {"  ", 0},  {"3.25", 3.25}, {"-.5", -0.5},    {"1.2.3", 1.2},
      {"1E3", 1000}, {"2e", 2}, {"--5", 0}, {"0012", 12},   {"99999", 99999}, {"1e999", 0},
  };
  for (auto [text, value] : cases) EXPECT_EQ(numericValue(text), value) << '"' << text << '"';
}

TEST(PlainDecimal, WholeAndFractional) {
  EXPECT_EQ(plainDecimal(0), "0");
  // Larger than 32 bits hold, so narrowing to int would show.
  EXPECT_EQ(plainDecimal(10000000007.0), "10000000007");
  EXPECT_EQ(plainDecimal(-3), "-3");
  EXPECT_EQ(plainDecimal(0.1), "0.1");
  EXPECT_EQ(plainDecimal(10000000000.5), "10000000000.5");
}

}  // namespace
}  // namespace gl
