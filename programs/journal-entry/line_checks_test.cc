#include "line_checks.h"

#include <gtest/gtest.h>

namespace gl::journal {
namespace {

TEST(LineChecks, CalendarDate) {
  struct Case {
    const char *month, *day, *year;
    bool valid;
  };
  const Case cases[] = {
      {"02", "30", "87", false}, {"02", "28", "87", true},  {"02", "29", "87", false},
      {"02", "29", "88", true},  {"02", "29", "00", true},  {"02", "29", "70", false},
      {"12", "31", "99", true},  {"04", "31", "87", false}, {"04", "30", "87", true},
      {"13", "01", "87", false}, {"00", "10", "87", false}, {"01", "00", "87", false},
      {"01", "32", "87", false}, {"07", "04", "69", true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(isCalendarDate(c.month, c.day, c.year), c.valid)
        << c.month << "/" << c.day << "/" << c.year;
}

TEST(LineChecks, TwoDigitYearsFrom1970To2069) {
  EXPECT_EQ(fullYear(70), 1970);
  EXPECT_EQ(fullYear(99), 1999);
  EXPECT_EQ(fullYear(0), 2000);
  EXPECT_EQ(fullYear(69), 2069);
  EXPECT_TRUE(isLeapYear(2000));
  EXPECT_FALSE(isLeapYear(1900));
}

}  // namespace
}  // namespace gl::journal
