#include "ledgerlib/picture.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <optional>
#include <stdexcept>

namespace gl {
namespace {

using picture_detail::NumberField;

// The digits of |v| rounded half away from zero to `decimals` places, taken
// from the shortest decimal text of the value (so 1.005 is 1.01, as it
// reads): the integer digits without leading zeros (none below 1), then
// exactly `decimals` decimal digits. Built in one string, which for the
// amounts of a ledger stays within the string's own buffer.
class RoundedDigits {
 public:
  RoundedDigits(double v, int decimals) {
    if (!fromScaled(v, decimals)) fromShortestText(v, decimals);
    wholeEnd_ = digits_.size() - static_cast<std::size_t>(decimals);
    wholeBegin_ = std::min(digits_.find_first_not_of('0'), wholeEnd_);
  }
  std::string_view whole() const {
    return std::string_view(digits_).substr(wholeBegin_, wholeEnd_ - wholeBegin_);
  }
  std::string_view fraction() const { return std::string_view(digits_).substr(wholeEnd_); }

 private:
  // The short way for a value that reads as a number of at most `decimals`
  // places (an amount in cents): |v| times 10^decimals is a whole number n
  // that divided back gives |v| exactly. Below 10^14 no other number of
  // that many places lies as near to |v|, so the shortest text reads n
  // (with fewer places at most), and n's digits are the ones wanted, with
  // nothing to round.
  bool fromScaled(double v, int decimals) {
    static constexpr std::array<double, 5> scales = {1, 10, 100, 1000, 10000};
    if (decimals < 0 || decimals >= static_cast<int>(scales.size())) return false;
    const double scale = scales[static_cast<std::size_t>(decimals)];
    const double magnitude = std::fabs(v);
    const double scaled = std::round(magnitude * scale);
    if (!(scaled < 1e14) || scaled / scale != magnitude) return false;  // NaN fails too
    char buffer[24];
    const auto end =
        std::to_chars(buffer, buffer + sizeof buffer, static_cast<long long>(scaled)).ptr;
    const auto length = static_cast<std::size_t>(end - buffer);
    // At least one integer digit, "0" below 1, as the shortest text has.
    const auto width = static_cast<std::size_t>(decimals) + 1;
    if (length < width) digits_.append(width - length, '0');
    digits_.append(buffer, length);
    return true;
  }

  void fromShortestText(double v, int decimals) {
    char buffer[400];
    const auto [end, ec] =
        std::to_chars(buffer, buffer + sizeof buffer, std::fabs(v), std::chars_format::fixed);
    const std::string_view text =
        ec == std::errc() ? std::string_view(buffer, static_cast<std::size_t>(end - buffer)) : "0";
    const auto dot = text.find('.');
    const std::string_view whole = text.substr(0, dot);
    const std::string_view fraction = dot == std::string_view::npos ? "" : text.substr(dot + 1);
    const auto places = static_cast<std::size_t>(decimals);
    const bool roundUp = fraction.size() > places && fraction[places] >= '5';
    digits_.reserve(whole.size() + places + 1);
    digits_.append(whole);
    digits_.append(fraction.substr(0, places));
    digits_.append(places - std::min(places, fraction.size()), '0');
    if (roundUp) {
      std::size_t i = digits_.size();
      while (i > 0 && digits_[i - 1] == '9') digits_[--i] = '0';
      if (i == 0)
        digits_.insert(digits_.begin(), '1');
      else
        ++digits_[i - 1];
    }
  }

  std::string digits_;
  std::size_t wholeBegin_ = 0, wholeEnd_ = 0;
};

// Appends the value laid out in the number field: right-aligned in its
// positions, "%" and the whole number in front when it does not fit.
void appendNumber(std::string& out, const NumberField& f, double v) {
  const RoundedDigits digits(v, f.decimals);
  const std::string_view whole = digits.whole();
  const std::string_view fraction = digits.fraction();
  // A value that rounds to zero shows no minus sign.
  const bool negative =
      v < 0 && (!whole.empty() || fraction.find_first_not_of('0') != std::string_view::npos);
  const bool leadingMinus = negative && !f.trailingSign;
  const std::size_t commas = f.commas && !whole.empty() ? (whole.size() - 1) / 3 : 0;
  const std::size_t needed = (leadingMinus ? 1 : 0) + whole.size() + commas;
  const auto positions = static_cast<std::size_t>(f.digitPositions);
  const auto appendInteger = [&] {
    if (leadingMinus) out += '-';
    for (std::size_t i = 0; i < whole.size(); ++i) {
      if (f.commas && i > 0 && (whole.size() - i) % 3 == 0) out += ',';
      out += whole[i];
    }
  };
  const auto appendTail = [&] {
    if (f.point) {
      out += '.';
      out += fraction;
    }
    if (f.trailingSign) out += negative ? '-' : ' ';
  };
  if (needed > positions) {
    out += '%';
    appendInteger();
    appendTail();
    return;
  }
  // The single 0 before the point of a value below 1, when there is room.
  const bool zeroBeforePoint = whole.empty() && needed < positions;
  out.append(positions - needed - (zeroBeforePoint ? 1 : 0), ' ');
  appendInteger();
  if (zeroBeforePoint) out += '0';
  appendTail();
}

bool mayBeginField(char c) {
  return c == '#' || c == '!' || c == '\\';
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

std::string_view textValue(const PictureValue& value) {
  if (const std::string* s = std::get_if<std::string>(&value)) return *s;
  if (const std::string_view* v = std::get_if<std::string_view>(&value)) return *v;
  throw std::invalid_argument("picture: a text field was given a number");
}

// Appends the text cut or filled with blanks to the field's width.
void appendText(std::string& out, std::string_view text, std::size_t width) {
  const std::string_view shown = text.substr(0, width);
  out += shown;
  out.append(width - shown.size(), ' ');
}

}  // namespace

// The piece of `picture` that starts at `at`: the characters up to the next
// that may begin a field as they stand, a lone backslash, or a field;
// advances `at` past it.
Picture::Piece Picture::nextPiece(std::string_view picture, std::size_t& at) {
  Piece p;
  p.from = at;
  std::size_t special = at;
  while (special < picture.size() && !mayBeginField(picture[special])) ++special;
  if (special > at) {
    p.length = special - at;
    at = special;
    return p;
  }
  const char c = picture[at];
  if (c == '#') {
    p.kind = Piece::number;
    p.numberField = parseNumberField(picture, at);
  } else if (c == '!') {
    p.kind = Piece::firstCharacter;
    ++at;
  } else if (const auto width = textFieldWidth(picture, at)) {
    p.kind = Piece::text;
    p.length = *width;
    at += *width;
  } else {
    p.length = 1;  // a lone backslash
    ++at;
  }
  return p;
}

// Fills the fields of the pieces that `eachPiece` hands to its function in
// picture order (stopping when it returns false) from left to right.
template <typename EachPiece>
void Picture::fill(std::string& out, std::string_view picture, EachPiece eachPiece,
                   std::span<const PictureValue> values) {
  std::size_t next = 0;  // next value
  bool anyField = false;
  bool outOfValues = false;
  do {
    eachPiece([&](const Piece& p) {
      if (p.kind == Piece::literal) {
        out.append(picture.substr(p.from, p.length));
        return true;
      }
      anyField = true;
      if (next == values.size()) {
        outOfValues = true;
        return false;
      }
      const PictureValue& value = values[next++];
      if (p.kind == Piece::number) {
        appendNumber(out, p.numberField, numberValue(value));
      } else if (p.kind == Piece::firstCharacter) {
        const std::string_view text = textValue(value);
        out += text.empty() ? ' ' : text.front();
      } else {
        appendText(out, textValue(value), p.length);
      }
      return true;
    });
  } while (!outOfValues && anyField && next < values.size());
}

Picture::Picture(std::string_view picture) : text_(picture) {
  for (std::size_t at = 0; at < text_.size();) pieces_.push_back(nextPiece(text_, at));
}

void Picture::append(std::string& out, std::span<const PictureValue> values) const {
  fill(
      out, text_,
      [&](const auto& take) {
        for (const Piece& p : pieces_)
          if (!take(p)) return;
      },
      values);
}

std::string formatPicture(std::string_view picture, std::span<const PictureValue> values) {
  std::string out;
  out.reserve(picture.size());
  appendPicture(out, picture, values);
  return out;
}

void appendPicture(std::string& out, std::string_view picture,
                   std::span<const PictureValue> values) {
  // Taken apart as it is used, with nothing kept.
  Picture::fill(
      out, picture,
      [&](const auto& take) {
        for (std::size_t at = 0; at < picture.size();)
          if (!take(Picture::nextPiece(picture, at))) return;
      },
      values);
}

}  // namespace gl
