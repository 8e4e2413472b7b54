// Encodings of record fields: Microsoft Binary Format reals (8-byte doubles
// and 4-byte singles), the IEEE single of the portfolio share, 16-bit
// little-endian integers and blank-padded text.
//
// MBF layout (low byte first): the mantissa without its leading 1 fills every
// byte but the last, with the sign in the top bit of the byte before the
// exponent; the last byte is the exponent biased by 129, the value being
// 1.m x 2^(e - 129); exponent 0 means zero whatever the other bytes hold.
// Decoders accept any bytes (short input counts as zero bytes); the MBF
// decoders always give a finite value. Encoders refuse what MBF cannot hold.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace gl {

// Decodes 8 MBF bytes; never fails (any 8 bytes give some finite value). The
// 55-bit mantissa is rounded to the nearest double (ties to even).
double decodeMbfDouble(std::string_view bytes);
// Encodes a double as 8 MBF bytes, exactly; nothing when MBF cannot hold the
// value (NaN, infinity, magnitude above 2^127). 2^127 itself, the double the
// largest MBF double reads as, is stored as that largest value. Magnitudes
// below 2^-128, MBF's smallest, are stored as zero.
std::optional<std::string> encodeMbfDouble(double value);
// The 4-byte single: 23-bit mantissa, sign in the top bit of byte 2,
// exponent in byte 3. Encoding rounds to the nearest single (ties to even).
double decodeMbfSingle(std::string_view bytes);
std::optional<std::string> encodeMbfSingle(double value);
// The 4-byte IEEE 754 single, low byte first, as stored: infinity and NaN
// bytes decode to infinity and NaN (ieeeSingleToMbf refuses them).
double decodeIeeeSingle(std::string_view bytes);
std::string encodeIeeeSingle(float value);
// The IEEE single's bytes rearranged into MBF single bytes (exponent + 2, the
// sign moved to byte 2, the mantissa bytes in place). Zero and IEEE's tiny
// unnormalised values give MBF zero; nothing for infinity, NaN and values
// of 2^127 or more, which MBF cannot hold.
std::optional<std::string> ieeeSingleToMbf(std::string_view bytes);

std::int16_t decodeInt16(std::string_view bytes);
std::string encodeInt16(std::int16_t value);

// Text padded with blanks (or cut) to width.
std::string padText(std::string_view text, std::size_t width);
// Text with trailing blanks and zero bytes removed.
std::string trimRight(std::string_view text);

}  // namespace gl
