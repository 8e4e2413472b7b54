/*
 * Reads and writes the fields of fixed-length records as their layout describes them. Typed
 * getters and putters work on raw bytes; fieldToText and fieldFromText convert any encoding to and
 * from plain text on top of the same helpers. The writers here end in place, which puts a field's
 * bytes at its offset, and bad values are reported as FieldError before the record is touched.
 * Copies and constants are not refreshed by a put: fillDerived has to run after the fields they
 * depend on are set.
 */
#include "ledgerlib/files/layout.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "ledgerlib/files/encoding.h"
#include "ledgerlib/numbers.h"

namespace gl::files {

// A record that ends early gives a shorter view, or an empty one, rather than an exception;
// callers must not count on getting the full width.
std::string_view Field::in(std::string_view record) const {
  if (offset() >= record.size()) return {};
  return record.substr(offset(), static_cast<std::size_t>(width));
}

int Key::length() const {
  int total = 0;
  for (const auto& s : segments) total += s.length;
  return total;
}

// Joins the segments in key order, not record order. JOURTRAN's key 4 gives the eight characters
// from 40, then the six from 9.
std::string Key::of(std::string_view record) const {
  std::string value;
  for (const auto& s : segments) {
    const auto from = static_cast<std::size_t>(s.position - 1);
    std::string part(from < record.size() ? record.substr(from, s.length) : std::string_view{});
    // A segment cut off by a short record is filled with blanks, so the result has the length that
    // length() reports.
    part.resize(static_cast<std::size_t>(s.length), ' ');
    value += part;
  }
  return value;
}

const Field* Layout::findField(std::string_view fieldName) const {
  for (const auto& f : fields)
    if (f.name == fieldName) return &f;
  return nullptr;
}

// For names the code itself relies on; use findField where a name may be absent.
const Field& Layout::field(std::string_view fieldName) const {
  if (const Field* f = findField(fieldName)) return *f;
  throw std::out_of_range(name + " has no field " + std::string(fieldName));
}

// The base class is initialised first, so the message is put together before the two strings are
// moved into the members.
FieldError::FieldError(std::string fieldName, std::string reason)
    : std::runtime_error(fieldName + ": " + reason),
      field_(std::move(fieldName)),
      reason_(std::move(reason)) {}

namespace {

// These fields start out as zero bytes in an empty record; the other encodings start out blank.
bool isNumeric(Encoding e) {
  return e == Encoding::int16 || e == Encoding::mbfDouble || e == Encoding::mbfSingle ||
         e == Encoding::ieeeSingle || e == Encoding::bytes;
}

// The bytes must be exactly as wide as the field: a shorter or longer run would make replace
// change the record's length and shift the fields behind it.
void place(const Field& field, std::string& record, std::string_view bytes) {
  const auto end = field.offset() + static_cast<std::size_t>(field.width);
  // A record still too short grows with blanks up to the field's end; an amount at 52 in an empty
  // string makes it 59 long.
  if (record.size() < end) record.resize(end, ' ');
  record.replace(field.offset(), static_cast<std::size_t>(field.width), bytes);
}

std::string_view trimBlanks(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

// True for an empty text as well, so the callers deal with that case first.
bool allDigits(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Writes the fewest digits that read back as the same T, without an exponent: 0.00001 stays
// "0.00001" instead of "1e-05". The type matters, as a float needs fewer digits than the same
// value held in a double.
template <typename T>
std::string shortestFixed(T value) {
  char buffer[400];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
  if (ec != std::errc{}) return std::to_string(value);
  return std::string(buffer, end);
}

// A decimal number's text without a leading "+" (one sign at most: "+-5" is
// no number).
std::string_view withoutPlus(std::string_view text) {
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) return {};
  }
  return text;
}

// Whether a decimal text too far from 1 for a double is too small rather
// than too large: its first significant digit lies below the units.
bool belowUnits(std::string_view digits) {
  if (!digits.empty() && digits.front() == '-') digits.remove_prefix(1);
  const auto e = digits.find_first_of("eE");
  long exponent = 0;
  if (e != std::string_view::npos) {
    std::string_view power = withoutPlus(digits.substr(e + 1));
    auto [end, ec] = std::from_chars(power.data(), power.data() + power.size(), exponent);
    // The exponent does not even fit a long, so its sign decides: minus means too small.
    if (ec == std::errc::result_out_of_range) return !power.empty() && power.front() == '-';
    digits = digits.substr(0, e);
  }
  const auto point = std::min(digits.find('.'), digits.size());
  const auto first = digits.find_first_of("123456789");
  if (first == std::string_view::npos) return true;
  // Counts the digits from the first significant one to the decimal point, zero or negative when
  // it lies behind the point: "12" gives 2, "0.5" gives 0, "0.05" gives -1. Adding the exponent
  // moves the point, so "12e-400" comes to -398 and is too small, "0.001e400" to 398 and is too
  // large.
  const long units =
      first < point ? static_cast<long>(point - first) : -static_cast<long>(first - point) + 1;
  return units + exponent <= 0;
}

// Blank text counts as zero. "1e-400" also becomes 0, while "1e400" is refused.
double parseReal(const Field& field, std::string_view text) {
  text = trimBlanks(text);
  if (text.empty()) return 0.0;
  const std::string_view digits = withoutPlus(text);
  double value = 0;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // from_chars stops at the first character it cannot use, so "12abc" would pass as 12 without
  // this test.
  const bool whole = !digits.empty() && end == digits.data() + digits.size();
  // Too small for a double is far below the smallest amount a record holds.
  if (ec == std::errc::result_out_of_range && whole && belowUnits(digits)) return 0.0;
  // from_chars also accepts "inf" and "nan"; the isfinite test turns them away.
  if (ec != std::errc{} || !whole || !std::isfinite(value))
    throw FieldError(field.name, "not a number: " + quotedValue(text));
  return value;
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

// Numeric fields need zero bytes, since blanks would read as a value: two blanks in an int16 are
// 0x2020, or 8224.
std::string Layout::emptyRecord() const {
  std::string record(static_cast<std::size_t>(recordLength), ' ');
  for (const auto& f : fields)
    if (isNumeric(f.encoding))
      place(f, record, std::string(static_cast<std::size_t>(f.width), '\0'));
  // Comes last because a copy takes over the bytes its source holds at that moment.
  fillDerived(*this, record);
  return record;
}

std::string getText(const Field& field, std::string_view record) {
  std::string value(field.in(record));
  value.resize(static_cast<std::size_t>(field.width), ' ');
  return value;
}

double getReal(const Field& field, std::string_view record) {
  const auto bytes = field.in(record);
  switch (field.encoding) {
    case Encoding::mbfDouble:
      return decodeMbfDouble(bytes);
    case Encoding::mbfSingle:
      return decodeMbfSingle(bytes);
    case Encoding::ieeeSingle:
      return decodeIeeeSingle(bytes);
    case Encoding::int16:
      return decodeInt16(bytes);
    // A wrong encoding is a mistake in the calling code, not in the data, hence logic_error and
    // not FieldError.
    default:
      throw std::logic_error(field.name + " is not a real field");
  }
}

std::int16_t getInt16(const Field& field, std::string_view record) {
  return decodeInt16(field.in(record));
}

// Too long a text is refused, not cut. The encoding is not looked at, which lets
// historyFromTransaction move an amount's raw bytes through here.
void putText(const Field& field, std::string& record, std::string_view value) {
  if (value.size() > static_cast<std::size_t>(field.width))
    throw FieldError(field.name, "longer than " + std::to_string(field.width) + " characters");
  place(field, record, padText(value, static_cast<std::size_t>(field.width)));
}

void putReal(const Field& field, std::string& record, double value) {
  std::optional<std::string> bytes;
  switch (field.encoding) {
    case Encoding::mbfDouble:
      bytes = encodeMbfDouble(value);
      break;
    case Encoding::mbfSingle:
      bytes = encodeMbfSingle(value);
      break;
    case Encoding::ieeeSingle:
      // The bound is the largest finite float; a larger double must not reach the cast, whose
      // result would be undefined.
      if (std::isfinite(value) && std::fabs(value) <= 3.4028234663852886e38)
        bytes = encodeIeeeSingle(static_cast<float>(value));
      break;
    default:
      throw std::logic_error(field.name + " is not a real field");
  }
  // An empty result means the encoder could not hold the value; the record is still unchanged
  // here.
  if (!bytes) throw FieldError(field.name, "cannot be stored: out of range");
  place(field, record, *bytes);
}

void putInt16(const Field& field, std::string& record, std::int16_t value) {
  place(field, record, encodeInt16(value));
}

// Works through the fields in layout order, so a copy of a constant field must be listed after
// that field. A copyOf naming no field throws out_of_range.
void fillDerived(const Layout& layout, std::string& record) {
  for (const auto& f : layout.fields) {
    if (!f.fixed.empty()) place(f, record, f.fixed);
    if (!f.copyOf.empty()) place(f, record, layout.field(f.copyOf).in(record));
  }
}

int fieldNumber(std::string_view text) {
  return static_cast<int>(numericValue(text));
}

// Makes a value fit for an error message: the first 40 bytes at most, with "..." if more follow,
// and bytes outside printable ASCII as hexadecimal, a tab as \x09.
std::string quotedValue(std::string_view text) {
  constexpr std::size_t most = 40;
  std::string out = "\"";
  for (std::size_t i = 0; i < text.size() && i < most; ++i) {
    // Unsigned, because a negative char would index outside the hex table.
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x20 || c >= 0x7f) {
      static const char hex[] = "0123456789ABCDEF";
      out += "\\x";
      out += hex[c >> 4];
      out += hex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + (text.size() > most ? "...\"" : "\"");
}

// The width test also keeps the count of leading zeros below from going negative.
std::string numberText(const Field& field, long value) {
  const std::string digits = std::to_string(value);
  if (value < 0 || digits.size() > static_cast<std::size_t>(field.width))
    throw FieldError(field.name, "not a number of at most " + std::to_string(field.width) +
                                     " digits: " + digits);
  return std::string(static_cast<std::size_t>(field.width) - digits.size(), '0') + digits;
}

// Text loses its blanks on the right, while leading ones count as content; digits and numbers are
// trimmed on both sides, so a blank field gives an empty string.
std::string fieldToText(const Field& field, std::string_view record) {
  const auto bytes = field.in(record);
  switch (field.encoding) {
    case Encoding::text:
      return trimRight(bytes);
    case Encoding::digits:
    case Encoding::number:
      return std::string(trimBlanks(bytes));
    case Encoding::int16:
      return std::to_string(decodeInt16(bytes));
    case Encoding::mbfDouble:
      return shortestFixed(decodeMbfDouble(bytes));
    case Encoding::mbfSingle:
      // Back to float first: a stored 0.1 then prints as "0.1", where the double would print as
      // "0.10000000149011612".
      return shortestFixed(static_cast<float>(decodeMbfSingle(bytes)));
    case Encoding::ieeeSingle:
      return shortestFixed(static_cast<float>(decodeIeeeSingle(bytes)));
    case Encoding::bytes: {
      static constexpr char hex[] = "0123456789abcdef";
      std::string out;
      for (unsigned char c : bytes) {
        out += hex[c >> 4];
        out += hex[c & 15];
      }
      return out;
    }
    case Encoding::unused:
      return {};
  }
  return {};
}

// The counterpart of fieldToText. Empty text gives blanks in digits and number fields, zero in
// int16 and real fields and zero bytes in bytes fields.
void fieldFromText(const Field& field, std::string& record, std::string_view text) {
  const auto width = static_cast<std::size_t>(field.width);
  switch (field.encoding) {
    case Encoding::text:
      putText(field, record, text);
      return;
    case Encoding::digits: {
      const auto value = trimBlanks(text);
      if (value.empty()) return place(field, record, std::string(width, ' '));
      // A digits field must be filled completely: at width 4 "0042" passes and "42" does not. A
      // number field, below, takes "42" and stores "0042".
      if (!allDigits(value) || value.size() != width)
        throw FieldError(field.name,
                         "not " + std::to_string(width) + " digits: " + quotedValue(text));
      return place(field, record, value);
    }
    case Encoding::number: {
      const auto value = trimBlanks(text);
      if (value.empty()) return place(field, record, std::string(width, ' '));
      if (!allDigits(value) || value.size() > width)
        throw FieldError(field.name, "not a number of at most " + std::to_string(width) +
                                         " digits: " + quotedValue(text));
      return place(field, record, std::string(width - value.size(), '0') + std::string(value));
    }
    case Encoding::int16: {
      const auto trimmed = trimBlanks(text);
      if (trimmed.empty()) return putInt16(field, record, 0);
      // from_chars knows no leading plus, so "+5" has to lose it first.
      const auto value = withoutPlus(trimmed);
      long n = 0;
      auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
      if (ec != std::errc{} || end != value.data() + value.size())
        throw FieldError(field.name, "not a whole number: " + quotedValue(text));
      // Parsed as a long so that 40000 can be refused here instead of wrapping round in the cast.
      if (n < -32768 || n > 32767)
        throw FieldError(field.name, "out of range -32768 to 32767: " + quotedValue(text));
      return putInt16(field, record, static_cast<std::int16_t>(n));
    }
    case Encoding::mbfDouble:
    case Encoding::mbfSingle:
    case Encoding::ieeeSingle:
      return putReal(field, record, parseReal(field, text));
    case Encoding::bytes: {
      const auto value = trimBlanks(text);
      if (value.size() % 2 != 0 || value.size() > 2 * width)
        throw FieldError(field.name,
                         "not at most " + std::to_string(width) + " bytes of hexadecimal");
      // Input shorter than the field leaves zero bytes at the end: "0a" at width 3 is stored as 0a
      // 00 00.
      std::string out(width, '\0');
      for (std::size_t i = 0; i < value.size(); i += 2) {
        const int hi = hexDigit(value[i]), lo = hexDigit(value[i + 1]);
        if (hi < 0 || lo < 0) throw FieldError(field.name, "not hexadecimal");
        out[i / 2] = static_cast<char>(hi * 16 + lo);
      }
      return place(field, record, out);
    }
    // Nothing is written, so the bytes already in the record stay.
    case Encoding::unused:
      return;
  }
}

// Builds a 16-byte header followed by 16 bytes for each key segment. JOURTRAN, with five keys and
// six segments, takes 16 + 6 * 16 = 112 bytes. A negative keyCount means all keys, a smaller one
// the first so many, and one too large is capped.
std::string fileDefinition(const Layout& layout, int keyCount) {
  const int keys = keyCount < 0 ? static_cast<int>(layout.keys.size())
                                : std::min(keyCount, static_cast<int>(layout.keys.size()));
  std::string fileSpec;
  // Two bytes, low byte first: 255 becomes FF 00. Higher bits are dropped, so values must fit 16
  // bits.
  auto word = [&fileSpec](int v) {
    fileSpec.push_back(static_cast<char>(v & 0xFF));
    fileSpec.push_back(static_cast<char>((v >> 8) & 0xFF));
  };
  word(layout.recordLength);
  word(layout.pageSize);
  // This counts keys, not segments; a key of two segments adds one here but two entries below.
  word(keys);
  fileSpec.append(10, '\0');
  for (int k = 0; k < keys; ++k) {
    const Key& key = layout.keys[static_cast<std::size_t>(k)];
    for (std::size_t s = 0; s < key.segments.size(); ++s) {
      int flags = (key.duplicates ? 1 : 0) | (key.modifiable ? 2 : 0);
      // 16 says that another segment of the same key follows, so the last segment goes without it.
      // A two-segment key with duplicates, not modifiable, gets 17 and then 1.
      if (s + 1 < key.segments.size()) flags |= 16;
      word(key.segments[s].position);
      word(key.segments[s].length);
      word(flags);
      fileSpec.append(10, '\0');
    }
  }
  return fileSpec;
}

}  // namespace gl::files
