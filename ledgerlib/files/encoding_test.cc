#include "ledgerlib/files/encoding.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

namespace gl {
namespace {

std::string hex(std::string_view bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  for (unsigned char c : bytes) {
    if (!out.empty()) out += ' ';
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

std::string fromHex(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i + 1 < text.size(); i += 3)
    out.push_back(static_cast<char>(std::stoi(std::string(text.substr(i, 2)), nullptr, 16)));
  return out;
}

struct Known {
  double value;
  const char* bytes;
};

// Worked out from the layout: exponent = 129 + binary exponent, mantissa bits
// after the leading 1 from the top of the byte before the exponent downwards.
// 1234567.89 = 1.177... x 2^20: exponent 149 (0x95), top mantissa bits 0010110.
const Known knownDoubles[] = {
    {0.0, "00 00 00 00 00 00 00 00"},        {1.0, "00 00 00 00 00 00 00 81"},
    {-1.0, "00 00 00 00 00 00 80 81"},       {0.5, "00 00 00 00 00 00 00 80"},
    {-2.375, "00 00 00 00 00 00 98 82"},     {10000.0, "00 00 00 00 00 40 1c 8e"},
    {1234567.89, "e8 51 b8 1e 3f b4 16 95"},
};

TEST(MbfDouble, KnownValuesEncodeAndDecode) {
  for (const auto& k : knownDoubles) {
    auto bytes = encodeMbfDouble(k.value);
    ASSERT_TRUE(bytes) << k.value;
    EXPECT_EQ(hex(*bytes), k.bytes) << k.value;
    EXPECT_EQ(decodeMbfDouble(fromHex(k.bytes)), k.value) << k.bytes;
  }
}

TEST(MbfDouble, NegativeZeroIsStoredAsZero) {
  EXPECT_EQ(hex(*encodeMbfDouble(-0.0)), "00 00 00 00 00 00 00 00");
}

TEST(MbfDouble, RandomValuesRoundTripExactly) {
  std::mt19937_64 rng(20240601);
  std::uniform_real_distribution<double> mantissa(1.0, 2.0);
  std::uniform_int_distribution<int> exponent(-128, 126);
  for (int i = 0; i < 20000; ++i) {
    double v = std::ldexp(mantissa(rng), exponent(rng));
    if (i % 2) v = -v;
    auto bytes = encodeMbfDouble(v);
    ASSERT_TRUE(bytes) << v;
    ASSERT_EQ(bytes->size(), 8u);
    ASSERT_EQ(decodeMbfDouble(*bytes), v) << v;
  }
  // Amounts in cents, the values the ledger stores most.
  std::uniform_int_distribution<long long> cents(-10'000'000'000LL, 10'000'000'000LL);
  for (int i = 0; i < 5000; ++i) {
    const double v = static_cast<double>(cents(rng)) / 100.0;
    ASSERT_EQ(decodeMbfDouble(*encodeMbfDouble(v)), v) << v;
  }
}

TEST(MbfDouble, RefusesWhatItCannotHold) {
  EXPECT_FALSE(encodeMbfDouble(std::numeric_limits<double>::quiet_NaN()));
  EXPECT_FALSE(encodeMbfDouble(std::numeric_limits<double>::infinity()));
  EXPECT_FALSE(encodeMbfDouble(-std::numeric_limits<double>::infinity()));
  EXPECT_FALSE(encodeMbfDouble(std::nextafter(std::ldexp(1.0, 127), 1e300)));
  EXPECT_FALSE(encodeMbfDouble(-1e300));
  // 2^127 is what the largest MBF double reads as: it is stored as that
  // value again, so the largest amount survives export and import.
  EXPECT_EQ(hex(*encodeMbfDouble(std::ldexp(1.0, 127))), "ff ff ff ff ff ff 7f ff");
  EXPECT_EQ(hex(*encodeMbfDouble(-std::ldexp(1.0, 127))), "ff ff ff ff ff ff ff ff");
  EXPECT_EQ(decodeMbfDouble(fromHex("ff ff ff ff ff ff ff ff")), -std::ldexp(1.0, 127));
  EXPECT_FALSE(encodeMbfSingle(std::ldexp(1.0, 127)));
  // The largest value it holds: exponent 255, every mantissa bit IEEE has.
  const double largest = std::ldexp(2.0 - std::ldexp(1.0, -52), 126);
  EXPECT_EQ(hex(*encodeMbfDouble(largest)), "f8 ff ff ff ff ff 7f ff");
  // The smallest: exponent 1; below it values become zero.
  EXPECT_EQ(hex(*encodeMbfDouble(std::ldexp(1.0, -128))), "00 00 00 00 00 00 00 01");
  EXPECT_EQ(hex(*encodeMbfDouble(std::ldexp(1.0, -129))), "00 00 00 00 00 00 00 00");
  EXPECT_EQ(hex(*encodeMbfDouble(1e-300)), "00 00 00 00 00 00 00 00");
}

TEST(MbfDouble, DecodesTheExtraMantissaBitsToTheNearestDouble) {
  // 1 + 2^-55 (lowest mantissa bit) is closer to 1 than to the next double.
  EXPECT_EQ(decodeMbfDouble(fromHex("01 00 00 00 00 00 00 81")), 1.0);
  // 1 + 5 x 2^-55 lies above the midpoint 1 + 4 x 2^-55: it rounds up to 1 + 2^-52.
  EXPECT_EQ(decodeMbfDouble(fromHex("05 00 00 00 00 00 00 81")), 1.0 + std::ldexp(1.0, -52));
  // Every mantissa bit set at exponent 255 rounds up to 2^127, still finite.
  EXPECT_EQ(decodeMbfDouble(fromHex("ff ff ff ff ff ff 7f ff")), std::ldexp(1.0, 127));
}

TEST(MbfDouble, AnyBytesDecodeToAFiniteValue) {
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> byte(0, 255);
  for (int i = 0; i < 20000; ++i) {
    std::string bytes(8, '\0');
    for (auto& c : bytes) c = static_cast<char>(byte(rng));
    ASSERT_TRUE(std::isfinite(decodeMbfDouble(bytes))) << hex(bytes);
    ASSERT_TRUE(std::isfinite(decodeMbfSingle(bytes.substr(0, 4)))) << hex(bytes);
  }
  // Exponent 0 is zero whatever the mantissa says; short input is zero-filled.
  EXPECT_EQ(decodeMbfDouble(fromHex("ff ff ff ff ff ff ff 00")), 0.0);
  EXPECT_EQ(decodeMbfDouble(""), 0.0);
  EXPECT_EQ(decodeMbfDouble(std::string("\x00\x00\x80", 3)), 0.0);
}

TEST(MbfSingle, KnownValuesAndLimits) {
  const Known singles[] = {
      {0.0, "00 00 00 00"}, {1.0, "00 00 00 81"},    {-1.0, "00 00 80 81"},
      {0.5, "00 00 00 80"}, {-2.375, "00 00 98 82"}, {10000.0, "00 40 1c 8e"},
  };
  for (const auto& k : singles) {
    EXPECT_EQ(hex(*encodeMbfSingle(k.value)), k.bytes) << k.value;
    EXPECT_EQ(decodeMbfSingle(fromHex(k.bytes)), k.value) << k.bytes;
  }
  // 0.1 rounds to the nearest 24-bit significand: 0x4CCCCD x 2^-27.
  EXPECT_EQ(hex(*encodeMbfSingle(0.1)), "cd cc 4c 7d");
  EXPECT_EQ(decodeMbfSingle(fromHex("cd cc 4c 7d")), static_cast<double>(0.1f));
  // 2^127 - 2^102 rounds up out of range.
  EXPECT_FALSE(encodeMbfSingle(std::ldexp(1.0, 127) - std::ldexp(1.0, 102)));
  EXPECT_FALSE(encodeMbfSingle(std::numeric_limits<double>::quiet_NaN()));
  EXPECT_EQ(decodeMbfSingle(fromHex("ff ff ff 00")), 0.0);
}

TEST(IeeeSingle, ShareBytesAndConversionToMbf) {
  // 10000.0f = 0x461C4000; -0.375f = 0xBEC00000.
  EXPECT_EQ(hex(encodeIeeeSingle(10000.0f)), "00 40 1c 46");
  EXPECT_EQ(decodeIeeeSingle(fromHex("00 40 1c 46")), 10000.0);
  EXPECT_EQ(decodeIeeeSingle(fromHex("00 40 9c 45")), 5000.0);
  struct Case {
    const char* ieee;
    std::optional<std::string> mbf;
    double value;  // what both forms decode to
  };
  const Case cases[] = {
      {"00 40 1c 46", "00 40 1c 8e", 10000.0},  // exponent 140 + 2, sign bit clear
      {"00 00 c0 be", "00 00 c0 7f", -0.375},   // the sign moves to byte 2
      {"00 00 00 00", "00 00 00 00", 0.0},
      {"01 00 00 00", "00 00 00 00", 0.0},  // unnormalised tiny value: zero
      {"00 00 80 7f", std::nullopt, 0},     // infinity
      {"00 00 c0 7f", std::nullopt, 0},     // NaN
      {"ff ff 7f 7f", std::nullopt, 0},     // largest float, beyond MBF
  };
  for (const auto& c : cases) {
    auto mbf = ieeeSingleToMbf(fromHex(c.ieee));
    ASSERT_EQ(mbf.has_value(), c.mbf.has_value()) << c.ieee;
    if (mbf) {
      EXPECT_EQ(hex(*mbf), *c.mbf) << c.ieee;
      EXPECT_EQ(decodeMbfSingle(*mbf), c.value) << c.ieee;
    }
  }
}

TEST(Int16AndText, LowByteFirstAndPadding) {
  EXPECT_EQ(hex(encodeInt16(1)), "01 00");
  EXPECT_EQ(hex(encodeInt16(300)), "2c 01");
  EXPECT_EQ(hex(encodeInt16(-2)), "fe ff");
  EXPECT_EQ(decodeInt16(fromHex("2c 01")), 300);
  EXPECT_EQ(decodeInt16(fromHex("00 80")), -32768);
  EXPECT_EQ(decodeInt16("\x05"), 5);
  EXPECT_EQ(padText("AB", 5), "AB   ");
  EXPECT_EQ(padText("ABCDEF", 4), "ABCD");
  EXPECT_EQ(padText("", 2), "  ");
  EXPECT_EQ(trimRight(std::string("ACME  \0\0", 8)), "ACME");
  EXPECT_EQ(trimRight("  A B  "), "  A B");
  EXPECT_EQ(trimRight("   "), "");
}

}  // namespace
}  // namespace gl
