/*
 * Checks the statement records, and also the history, portfolio, schedule and gross profit
 * records, against exact stored bytes. The SPECIAL tests build their input with put, which works
 * in data positions, and specialRecord, which adds the key in front; the other tests encode a
 * struct and look at offsets in the result. Most then decode the bytes again to check the way
 * back. Byte strings that contain zeros are given an explicit length, as a plain literal would end
 * at the first zero.
 */
#include "ledgerlib/files/statement.h"

#include <gtest/gtest.h>

#include "ledgerlib/files/history.h"
#include "ledgerlib/files/inventory.h"
#include "ledgerlib/files/schedule.h"

namespace gl::files {
namespace {

// A SPECIAL record from its 249 data characters (data position 1 first).
std::string specialRecord(std::string data) {
  // 249 data characters and the six of "ONEREC" make the 255 bytes of the record.
  data.resize(249, ' ');
  return "ONEREC" + data;
}

// Data characters d..d+text.size()-1 set to text.
void put(std::string& data, int d, std::string_view text) {
  // Filling with blanks first lets a piece go at any position, since replace throws when it starts
  // beyond the end of the string.
  if (data.size() < 249) data.resize(249, ' ');
  data.replace(static_cast<std::size_t>(d - 1), text.size(), text);
}

TEST(SpecialDefinition, ColumnsEndAtTheFirstBlankHeading) {
  std::string data;
  put(data, 1, "y");
  put(data, 2, "Current Month  0101C");
  put(data, 22, "Budget         9999b");
  // Blank heading but valid periods and source: the heading alone must end the list.
  put(data, 42, std::string(15, ' ') + "0101C");  // column 3 blank
  // Column 4 is complete and must still be left out, because it comes after the gap.
  put(data, 62, "Ignored        0101L");
  const SpecialDefinition d = decodeSpecial(specialRecord(data));
  EXPECT_TRUE(d.percentColumns);
  ASSERT_EQ(d.columns.size(), 2u);
  EXPECT_EQ(d.columns[0].heading, "Current Month  ");
  EXPECT_EQ(d.columns[0].firstPeriod, 1);
  EXPECT_EQ(d.columns[0].source, 'C');
  EXPECT_EQ(d.columns[1].firstPeriod, 13);  // "99" is lowered to 13
  EXPECT_EQ(d.columns[1].source, 'B');
}

TEST(SpecialDefinition, PeriodsAndSourcesAsRead) {
  struct Case {
    const char* first;
    const char* last;
    char source;
    int firstPeriod, lastPeriod;
    char read;
  };
  const Case cases[] = {
      {"-5", "13", 'L', 5, 13, 'L'},  // column 2 only: column 1 must pass the check
      {"14", "07", 'x', 13, 7, 'C'},
      {" 3", "3 ", 'c', 3, 3, 'C'},
  };
  for (const auto& c : cases) {
    std::string data;
    // Valid periods and source in column 1 keep the record from being taken for the earlier
    // layout, so the odd values in column 2 reach the decoder unmoved.
    put(data, 2, "First          0102C");
    put(data, 22, std::string("Second         ") + c.first + c.last + c.source);
    const SpecialDefinition d = decodeSpecial(specialRecord(data));
    ASSERT_EQ(d.columns.size(), 2u) << c.first;
    EXPECT_EQ(d.columns[1].firstPeriod, c.firstPeriod) << c.first;
    EXPECT_EQ(d.columns[1].lastPeriod, c.lastPeriod) << c.last;
    EXPECT_EQ(d.columns[1].source, c.read) << c.source;
  }
}

TEST(SpecialDefinition, EarlierLayoutIsConvertedInMemory) {
  std::string old;
  put(old, 1, "Y");
  // Read by the current positions, the first period would be "P0", the second "10" and the source
  // '3', which marks the record as earlier.
  put(old, 2, "ABCDEFGHIJKLMNOP0103");  // 16-character heading, periods 01 03
  // The 'Z' is the 16th heading character and must disappear, not slip into the period.
  put(old, 22, "Second column  Z0406");
  const std::string stored = specialRecord(old);
  ASSERT_TRUE(isEarlierSpecialLayout(stored));

  std::string expected;
  put(expected, 1, "Y");
  // The heading has lost its 'P', the periods have moved one place left, and a "C" fills the place
  // gained.
  put(expected, 2, "ABCDEFGHIJKLMNO0103C");
  put(expected, 22, "Second column  0406C");
  EXPECT_EQ(convertEarlierSpecial(stored), specialRecord(expected));

  const SpecialDefinition d = decodeSpecial(stored);
  ASSERT_EQ(d.columns.size(), 2u);
  EXPECT_EQ(d.columns[0].heading, "ABCDEFGHIJKLMNO");
  EXPECT_EQ(d.columns[1].firstPeriod, 4);
  EXPECT_EQ(d.columns[1].lastPeriod, 6);
  // A current-layout record and a record with a blank first heading stay.
  EXPECT_FALSE(isEarlierSpecialLayout(specialRecord(expected)));
  // With nothing but the percent flag set, the blank first heading settles the answer before the
  // periods are looked at.
  EXPECT_FALSE(isEarlierSpecialLayout(specialRecord("N")));
}

TEST(SpecialDefinition, EncodeWritesTheCurrentLayout) {
  SpecialDefinition d;
  d.percentColumns = true;
  d.columns = {{"Actual", 1, 3, 'C'}, {"Last year", 4, 12, 'L'}};
  std::string expected;
  put(expected, 1, "Y");
  // "Actual" is padded to 15 characters, and periods 1 and 3 become "01" and "03".
  put(expected, 2, "Actual         0103C");
  put(expected, 22, "Last year      0412L");
  EXPECT_EQ(encodeSpecial(d), specialRecord(expected));
}

TEST(TitleRecord, LinesTrimmedOfTrailingBlanksAndZeroBytes) {
  TitleRecord t;
  t.line[0] = std::string(45, 'T');
  t.line[1] = "  Inner  blanks";
  const std::string r = encodeTitles("BALTITL", t);
  ASSERT_EQ(r.size(), 255u);
  EXPECT_EQ(r.substr(0, 6), "ONEREC");
  EXPECT_EQ(r.substr(51, 15), "  Inner  blanks");
  std::string zeros = r;
  zeros.replace(96, 45, std::string("Third") + std::string(40, '\0'));
  const TitleRecord back = decodeTitles(zeros);
  EXPECT_EQ(back.trimmed(1), std::string(45, 'T'));
  // Leading and inner blanks stay; trimming works from the right end.
  EXPECT_EQ(back.trimmed(2), "  Inner  blanks");
  EXPECT_EQ(back.trimmed(3), "Third");
  EXPECT_EQ(back.trimmed(5), "");
  EXPECT_EQ(titleLayout("BALTITL").fileCode, 7);
  EXPECT_EQ(titleLayout("CNGTITL").fileCode, 9);
}

TEST(HistoryRecord, ThirteenPeriodsAfterTheKey) {
  HistoryRecord h;
  h.account = "4010";
  h.period[0] = 1.0;
  h.period[1] = 2.0;
  h.period[2] = 0.5;
  h.period[12] = -1.0;
  const std::string r = encodeHistory(h);
  // An 8-byte key and 13 periods of 8 bytes: 8 + 104 = 112.
  ASSERT_EQ(r.size(), 112u);
  EXPECT_EQ(r.substr(0, 8), "40100000");
  // 1.0 has its exponent, 0x81, in the last byte. The -1.0 of period 13 differs by the sign bit,
  // 0x80, in the byte before.
  EXPECT_EQ(r.substr(8, 8), std::string("\0\0\0\0\0\0\0\x81", 8));
  EXPECT_EQ(r.substr(104, 8), std::string("\0\0\0\0\0\0\x80\x81", 8));
  const HistoryRecord back = decodeHistory(r);
  EXPECT_EQ(back.period, h.period);
  // 1 + 2 + 0.5 = 3.5 for three periods; the -1 in period 13 brings the full year to 2.5.
  EXPECT_DOUBLE_EQ(back.yearToDate(3), 3.5);
  EXPECT_DOUBLE_EQ(back.yearToDate(13), 2.5);
  EXPECT_EQ(historyLayout("BUDGL").fileCode, 2);
  EXPECT_EQ(historyLayout("LASTYEAR").fileCode, 14);
  EXPECT_EQ(historyLayout("CHARTHST").fileCode, 15);
}

TEST(PortfolioRecords, ShareIsAnIeeeSingle) {
  const std::string r = encodePortfolioMember({"P1", "ACME", 10000.0f});
  // 10000 = 1.220703125 x 2^13: IEEE bits 0x461C4000.
  EXPECT_EQ(r, std::string("P1    ACME  \x00\x40\x1c\x46", 16));
  EXPECT_EQ(decodePortfolioMember(r).share, 10000.0f);
  // The key is the first 12 bytes, both codes padded to six, without the share.
  EXPECT_EQ(portfolioMemberLayout().keys[0].of(r), "P1    ACME  ");
  EXPECT_EQ(portfolioMemberStartKey("P1"), "P1          ");
  const std::string port = encodePortfolio({"P1", "Downtown holdings"});
  ASSERT_EQ(port.size(), 178u);
  EXPECT_EQ(decodePortfolio(port).name, "Downtown holdings" + std::string(13, ' '));
}

TEST(ScheduleRecord, RangeAsIntegersAndFlags) {
  Schedule s;
  s.number = "0001";
  s.title = "Fixed assets";
  s.firstAccount = 1000;
  s.lastAccount = 1999;
  s.detail = true;
  const std::string r = encodeSchedule(s);
  ASSERT_EQ(r.size(), 65u);
  // 1000 is 0x03E8 and 1999 is 0x07CF, both stored low byte first; the flags detail, accountTotals
  // and newPage follow as Y, N, N.
  EXPECT_EQ(r.substr(54, 7), std::string("\xe8\x03\xcf\x07YNN", 7));
  // encode writes a capital "Y", so the lower-case form has to be put in by hand.
  std::string lower = r;
  lower[58] = 'y';
  EXPECT_TRUE(decodeSchedule(lower).detail);
  EXPECT_EQ(decodeSchedule(r).lastAccount, 1999);
}

TEST(GrossProfitRecord, PositionsOfTheParameters) {
  GrossProfitParameters p;
  p.range1Low = 4000;
  p.range1High = 4999;
  p.inventoryAccount = 1300;
  p.offsetSub = 1;
  p.percentage = 0.75;
  p.journal = "IN";
  const std::string r = encodeGrossProfit(p);
  ASSERT_EQ(r.size(), 255u);
  EXPECT_EQ(r.substr(0, 6), "ONEREC");
  // 4000 is 0x0FA0 and 4999 is 0x1387, low byte first; 1300 below is 0x0514.
  EXPECT_EQ(r.substr(6, 4), "\xa0\x0f\x87\x13");
  EXPECT_EQ(r.substr(14, 2), "\x14\x05");
  EXPECT_EQ(r.substr(20, 2), std::string("\x01\0", 2));
  // 0.75 = 1.5 x 2^-1: exponent 128, mantissa 0x400000.
  EXPECT_EQ(r.substr(22, 4), std::string("\0\0\x40\x80", 4));
  EXPECT_EQ(r.substr(26, 2), "IN");
  const GrossProfitParameters back = decodeGrossProfit(r);
  EXPECT_EQ(back.range1High, 4999);
  // 0.75 is exact in the four stored bytes, so plain equality holds.
  EXPECT_EQ(back.percentage, 0.75);
}

}  // namespace
}  // namespace gl::files
