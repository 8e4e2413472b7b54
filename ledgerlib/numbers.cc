/*
 * Turns text into doubles by gathering the leading number for strtod, and doubles back into plain
 * decimal text through to_chars.
 */
#include "ledgerlib/numbers.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace gl {

double numericValue(std::string_view text) {
  // Gather the characters of the leading number, skipping blanks.
  std::string number;
  bool digits = false, point = false, exponent = false;
  for (char c : text) {
    if (c == ' ') continue;
    // A sign is taken only at the start or right after the exponent letter, so "5-3" ends at 5.
    if ((c == '-' || c == '+') && (number.empty() || number.back() == 'e')) {
      number += c;
    } else if (c >= '0' && c <= '9') {
      number += c;
      if (!exponent) digits = true;
    } else if (c == '.' && !point && !exponent) {
      number += c;
      point = true;
    } else if ((c == 'E' || c == 'e' || c == 'D' || c == 'd') && digits && !exponent) {
      // D exponents become e because strtod does not know them: "1D3" reads as 1000.
      number += 'e';
      exponent = true;
    } else {
      break;
    }
  }
  if (!digits) return 0.0;
  // A dangling exponent ("12E", "12E-") reads as the mantissa alone.
  while (!number.empty() && (number.back() == 'e' || number.back() == '-' || number.back() == '+'))
    number.pop_back();
  const double v = std::strtod(number.c_str(), nullptr);
  // An exponent too large for a double makes strtod return infinity, which becomes 0.
  return std::isfinite(v) ? v : 0.0;
}

std::string plainDecimal(double value) {
  if (value == 0) return "0";
  char buffer[64];
  // Below 1e15 a whole value fits long long exactly, so the cast loses nothing.
  if (std::fabs(value) < 1e15 && value == std::trunc(value)) {
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, static_cast<long long>(value));
    return std::string(buffer, end);
  }
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
  if (ec != std::errc()) return "0";
  return std::string(buffer, end);
}

}  // namespace gl
