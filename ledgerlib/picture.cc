#include "ledgerlib/picture.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <stdexcept>

namespace gl {
namespace {

struct NumberField {
  int digitPositions = 0;  // "#" and "," before the point
  int decimals = 0;
  bool point = false;
  bool commas = false;
  bool trailingSign = false;
};

// Digits of |v| rounded half away from zero to `decimals` places, taken
// from the shortest decimal text of the value (so 1.005 is 1.01, as it
// reads). Returns the integer digits and the decimal digits.
std::pair<std::string, std::string> roundedDigits(double v, int decimals) {
  char buffer[400];
  auto [end, ec] =
      std::to_chars(buffer, buffer + sizeof buffer, std::fabs(v), std::chars_format::fixed);
  std::string text = ec == std::errc() ? std::string(buffer, end) : std::string("0");
  const auto dot = text.find('.');
  std::string whole = text.substr(0, dot);
  std::string fraction = dot == std::string::npos ? "" : text.substr(dot + 1);
  const bool roundUp =
      fraction.size() > static_cast<std::size_t>(decimals) && fraction[decimals] >= '5';
  fraction.resize(static_cast<std::size_t>(decimals), '0');
  std::string digits = whole + fraction;
  if (roundUp) {
    std::size_t i = digits.size();
    while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
    if (i == 0)
      digits.insert(digits.begin(), '1');
    else
      ++digits[i - 1];
  }
  whole = digits.substr(0, digits.size() - static_cast<std::size_t>(decimals));
  fraction = digits.substr(digits.size() - static_cast<std::size_t>(decimals));
  const auto first = whole.find_first_not_of('0');
  whole = first == std::string::npos ? "" : whole.substr(first);
  return {whole, fraction};
}

std::string withCommas(const std::string& digits) {
  std::string out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

std::string formatNumber(const NumberField& f, double v) {
  auto [whole, fraction] = roundedDigits(v, f.decimals);
  // A value that rounds to zero shows no minus sign.
  const bool negative =
      v < 0 && (!whole.empty() || fraction.find_first_not_of('0') != std::string::npos);
  std::string integer = f.commas ? withCommas(whole) : whole;
  if (negative && !f.trailingSign) integer.insert(integer.begin(), '-');
  const std::string tail =
      (f.point ? "." + fraction : "") + (f.trailingSign ? (negative ? "-" : " ") : "");
  const auto needed = static_cast<int>(integer.size());
  if (needed > f.digitPositions) return "%" + integer + tail;
  // The single 0 before the point of a value below 1, when there is room.
  if (whole.empty() && needed < f.digitPositions) {
    if (!integer.empty() && integer.front() == '-')
      integer.push_back('0');
    else
      integer.assign(1, '0');
  }
  return std::string(static_cast<std::size_t>(f.digitPositions) - integer.size(), ' ') + integer +
         tail;
}

// Parses the number field starting at `at` (a "#"); advances `at`.
NumberField parseNumberField(std::string_view picture, std::size_t& at) {
  NumberField f;
  for (; at < picture.size(); ++at) {
    const char c = picture[at];
    if (c == '#') {
      if (f.point)
        ++f.decimals;
      else
        ++f.digitPositions;
    } else if (c == ',' && !f.point) {
      ++f.digitPositions;
      f.commas = true;
    } else if (c == '.' && !f.point) {
      f.point = true;
    } else {
      break;
    }
  }
  if (at < picture.size() && picture[at] == '-') {
    f.trailingSign = true;
    ++at;
  }
  return f;
}

// Width of the backslash field starting at `at`, or nothing when it is a
// lone backslash.
std::optional<std::size_t> textFieldWidth(std::string_view picture, std::size_t at) {
  std::size_t end = at + 1;
  while (end < picture.size() && picture[end] == ' ') ++end;
  if (end < picture.size() && picture[end] == '\\') return end - at + 1;
  return std::nullopt;
}

double numberValue(const PictureValue& value) {
  if (const double* d = std::get_if<double>(&value)) return *d;
  throw std::invalid_argument("picture: a number field was given a text");
}

const std::string& textValue(const PictureValue& value) {
  if (const std::string* s = std::get_if<std::string>(&value)) return *s;
  throw std::invalid_argument("picture: a text field was given a number");
}

std::string fitText(const std::string& text, std::size_t width) {
  std::string out = text.substr(0, width);
  out.resize(width, ' ');
  return out;
}

}  // namespace

std::string formatPicture(std::string_view picture, const std::vector<PictureValue>& values) {
  std::string out;
  std::size_t next = 0;  // next value
  bool anyField = false;
  do {
    for (std::size_t at = 0; at < picture.size();) {
      const char c = picture[at];
      const auto width = c == '\\' ? textFieldWidth(picture, at) : std::nullopt;
      const bool field = c == '#' || c == '!' || width;
      if (!field) {
        out += c;
        ++at;
        continue;
      }
      anyField = true;
      if (next == values.size()) return out;
      const PictureValue& value = values[next++];
      if (c == '#') {
        out += formatNumber(parseNumberField(picture, at), numberValue(value));
      } else if (c == '!') {
        const std::string& text = textValue(value);
        out += text.empty() ? ' ' : text.front();
        ++at;
      } else {
        const std::size_t w = width.value_or(0);
        out += fitText(textValue(value), w);
        at += w;
      }
    }
  } while (anyField && next < values.size());
  return out;
}

}  // namespace gl
