// The MBF and IEEE decoders on any bytes: every MBF value decodes to a
// finite double that encodes back to a value decoding the same; an IEEE
// single rearranged into MBF keeps its value.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "ledgerlib/files/encoding.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), std::min<std::size_t>(size, 8));
  const double value = gl::decodeMbfDouble(bytes);
  if (!std::isfinite(value)) __builtin_trap();
  const auto again = gl::encodeMbfDouble(value);
  if (!again || gl::decodeMbfDouble(*again) != value) __builtin_trap();

  const std::string four = bytes.substr(0, 4);
  const double single = gl::decodeMbfSingle(four);
  if (!std::isfinite(single)) __builtin_trap();
  const auto singleAgain = gl::encodeMbfSingle(single);
  if (!singleAgain || gl::decodeMbfSingle(*singleAgain) != single) __builtin_trap();

  const double ieee = gl::decodeIeeeSingle(four);
  if (const auto mbf = gl::ieeeSingleToMbf(four)) {
    const double moved = gl::decodeMbfSingle(*mbf);
    // Normal IEEE values keep their value; IEEE's tiny ones become zero.
    const bool normal = std::fpclassify(static_cast<float>(ieee)) == FP_NORMAL;
    if (normal ? moved != ieee : moved != 0) __builtin_trap();
  }
  return 0;
}
