#include "ledgerlib/files/encoding.h"

#include <bit>
#include <cmath>

namespace gl {
namespace {

// Byte i of the input, or 0 past its end.
std::uint8_t byteAt(std::string_view bytes, std::size_t i) {
  return i < bytes.size() ? static_cast<std::uint8_t>(bytes[i]) : 0;
}

// Little-endian unsigned value of bytes [0, count).
std::uint64_t littleEndian(std::string_view bytes, std::size_t count) {
  std::uint64_t v = 0;
  for (std::size_t i = count; i-- > 0;) v = (v << 8) | byteAt(bytes, i);
  return v;
}

std::string littleEndianBytes(std::uint64_t v, std::size_t count) {
  std::string out(count, '\0');
  for (std::size_t i = 0; i < count; ++i) {
    out[i] = static_cast<char>(v & 0xFF);
    v >>= 8;
  }
  return out;
}

// Rounds `significand` right by `shift` bits, ties to even.
std::uint64_t roundShift(std::uint64_t significand, int shift) {
  if (shift <= 0) return significand;
  const std::uint64_t kept = significand >> shift;
  const std::uint64_t rest = significand & ((std::uint64_t{1} << shift) - 1);
  const std::uint64_t half = std::uint64_t{1} << (shift - 1);
  if (rest > half || (rest == half && (kept & 1))) return kept + 1;
  return kept;
}

// Common encoder: `mantissaBits` bits after the leading 1, the exponent in
// the byte after them, `totalBytes` in all.
std::optional<std::string> encodeMbf(double value, int mantissaBits, std::size_t totalBytes) {
  if (!std::isfinite(value)) return std::nullopt;
  if (value == 0) return std::string(totalBytes, '\0');
  const bool negative = std::signbit(value);
  int exp2 = 0;
  // |value| = fraction x 2^exp2 with fraction in [0.5, 1).
  const double fraction = std::frexp(std::fabs(value), &exp2);
  // 53-bit integer significand with its leading 1 at bit 52.
  auto significand = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
  int exponent = exp2 - 1 + 129;  // of 1.m x 2^(exp2 - 1)
  if (mantissaBits >= 52) {
    significand <<= (mantissaBits - 52);
  } else {
    significand = roundShift(significand, 52 - mantissaBits);
    if (significand >> (mantissaBits + 1)) {  // rounding carried into a new bit
      significand >>= 1;
      ++exponent;
    }
  }
  // The largest MBF double, 2^127 less a little, reads as the double 2^127:
  // that double is stored as it, so the largest amount survives a round trip.
  if (exponent == 256 && mantissaBits > 52 && fraction == 0.5) {
    exponent = 255;
    significand = (std::uint64_t{1} << (mantissaBits + 1)) - 1;
  }
  if (exponent > 255) return std::nullopt;
  if (exponent < 1) return std::string(totalBytes, '\0');
  std::uint64_t bits = significand & ((std::uint64_t{1} << mantissaBits) - 1);
  if (negative) bits |= std::uint64_t{1} << mantissaBits;
  std::string out = littleEndianBytes(bits, totalBytes - 1);
  out.push_back(static_cast<char>(exponent));
  return out;
}

double decodeMbf(std::string_view bytes, int mantissaBits, std::size_t totalBytes) {
  const int exponent = byteAt(bytes, totalBytes - 1);
  if (exponent == 0) return 0.0;
  const std::uint64_t raw = littleEndian(bytes, totalBytes - 1);
  const bool negative = (raw >> mantissaBits) & 1;
  std::uint64_t significand =
      (raw & ((std::uint64_t{1} << mantissaBits) - 1)) | (std::uint64_t{1} << mantissaBits);
  int scale = exponent - 129 - mantissaBits;
  if (mantissaBits > 52) {
    significand = roundShift(significand, mantissaBits - 52);
    scale += mantissaBits - 52;
  }
  // Exact: at most 54 significant bits after a carry, which is 2^53 itself.
  const double magnitude = std::ldexp(static_cast<double>(significand), scale);
  return negative ? -magnitude : magnitude;
}

}  // namespace

double decodeMbfDouble(std::string_view bytes) {
  return decodeMbf(bytes, 55, 8);
}
std::optional<std::string> encodeMbfDouble(double value) {
  return encodeMbf(value, 55, 8);
}
double decodeMbfSingle(std::string_view bytes) {
  return decodeMbf(bytes, 23, 4);
}
std::optional<std::string> encodeMbfSingle(double value) {
  return encodeMbf(value, 23, 4);
}

double decodeIeeeSingle(std::string_view bytes) {
  return std::bit_cast<float>(static_cast<std::uint32_t>(littleEndian(bytes, 4)));
}

std::string encodeIeeeSingle(float value) {
  return littleEndianBytes(std::bit_cast<std::uint32_t>(value), 4);
}

std::optional<std::string> ieeeSingleToMbf(std::string_view bytes) {
  const std::uint8_t b2 = byteAt(bytes, 2), b3 = byteAt(bytes, 3);
  const int ieeeExponent = ((b3 & 0x7F) << 1) | (b2 >> 7);
  if (ieeeExponent == 0) return std::string(4, '\0');
  if (ieeeExponent + 2 > 255) return std::nullopt;
  std::string out(4, '\0');
  out[0] = static_cast<char>(byteAt(bytes, 0));
  out[1] = static_cast<char>(byteAt(bytes, 1));
  out[2] = static_cast<char>((b3 & 0x80) | (b2 & 0x7F));
  out[3] = static_cast<char>(ieeeExponent + 2);
  return out;
}

std::int16_t decodeInt16(std::string_view bytes) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(littleEndian(bytes, 2)));
}

std::string encodeInt16(std::int16_t value) {
  return littleEndianBytes(static_cast<std::uint16_t>(value), 2);
}

std::string padText(std::string_view text, std::size_t width) {
  std::string out(text.substr(0, width));
  out.resize(width, ' ');
  return out;
}

std::string trimRight(std::string_view text) {
  std::size_t end = text.size();
  while (end > 0 && (text[end - 1] == ' ' || text[end - 1] == '\0')) --end;
  return std::string(text.substr(0, end));
}

}  // namespace gl
