// Encodings of record fields: Microsoft Binary Format reals (8-byte doubles
// and 4-byte singles), the IEEE single of the portfolio share, 16-bit
// little-endian integers and blank-padded text.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace gl {

// Decodes 8 MBF bytes; never fails (any 8 bytes give some finite value).
double decodeMbfDouble(std::string_view bytes);
// Encodes a double as 8 MBF bytes; nothing when MBF cannot hold the value
// (NaN, infinity, out of range).
std::optional<std::string> encodeMbfDouble(double value);
double decodeMbfSingle(std::string_view bytes);
std::optional<std::string> encodeMbfSingle(double value);
// The 4-byte IEEE 754 single, low byte first.
double decodeIeeeSingle(std::string_view bytes);
std::string encodeIeeeSingle(float value);
// The IEEE single's bytes rearranged into MBF single bytes.
std::string ieeeSingleToMbf(std::string_view bytes);

std::int16_t decodeInt16(std::string_view bytes);
std::string encodeInt16(std::int16_t value);

// Text padded with blanks (or cut) to width.
std::string padText(std::string_view text, std::size_t width);
// Text with trailing blanks and zero bytes removed.
std::string trimRight(std::string_view text);

}  // namespace gl
