/*
 * Turns the typed text of a screen line into values and back. The field table gives each field its
 * width, and bufferPosition adds the widths up, so fieldText and setFieldText find a field from
 * the table alone. lineFromBuffer splits a buffer into an EntryLine, reading amounts through
 * amountNumber and amountValue; bufferFromLine goes the other way and needs the same divisor.
 * normalisedForSaving is a separate step, so a split line still holds its text as typed.
 */
#include "entry_fields.h"

#include <algorithm>
#include <cmath>

#include "ledgerlib/numbers.h"
#include "ledgerlib/shell.h"

namespace gl::journal {

// The order must match the numbers in fld, and the widths must add up to lineWidth. Changing one
// width moves every later field in the buffer. The column is that of the label: the sub-account's
// "-" stands at 46, its text starts at 47.
const std::array<EntryField, fieldCount> entryFields{{
    {"", 13, 3, 2, textField},      // journal code
    {"", 13, 6, 2, textField},      // month
    {"/", 13, 8, 2, textField},     // day
    {"/", 13, 11, 2, textField},    // year
    {"", 13, 15, 20, textField},    // description
    {"", 13, 36, 5, textField},     // reference
    {"", 13, 42, 4, textField},     // account number
    {"-", 13, 46, 4, textField},    // sub-account number
    {"", 13, 52, 13, amountField},  // debit amount
    {"", 13, 66, 13, amountField},  // credit amount
}};

// A field number outside 1-10 makes at() throw; 0 wraps round to a huge index.
const EntryField& entryField(int field) {
  return entryFields.at(static_cast<std::size_t>(field - 1));
}

// For the reference (6) the widths 2+2+2+2+20 are added to 1, which gives 29.
int bufferPosition(int field) {
  int position = 1;
  for (int f = 1; f < field; ++f) position += entryField(f).width;
  return position;
}

std::string fieldText(std::string_view buffer, int field) {
  const auto start = static_cast<std::size_t>(bufferPosition(field) - 1);
  // substr throws when it starts past the end, so the start is held to the buffer's size; a short
  // buffer then yields blanks after the resize.
  std::string text(buffer.substr(std::min(start, buffer.size()),
                                 static_cast<std::size_t>(entryField(field).width)));
  text.resize(static_cast<std::size_t>(entryField(field).width), ' ');
  return text;
}

void setFieldText(std::string& buffer, int field, std::string_view text) {
  // Brings the buffer to full width first, so that the replace below finds its position even in a
  // short or empty buffer.
  buffer.resize(lineWidth, ' ');
  const auto width = static_cast<std::size_t>(entryField(field).width);
  std::string padded(text.substr(0, width));
  padded.resize(width, ' ');
  buffer.replace(static_cast<std::size_t>(bufferPosition(field) - 1), width, padded);
}

std::string blankLine() {
  return std::string(lineWidth, ' ');
}

bool isBlankLine(std::string_view buffer) {
  return buffer.find_first_not_of(' ') == std::string_view::npos;
}

bool isEmptyLine(std::string_view buffer) {
  for (int field = 1; field <= fieldCount; ++field) {
    const std::string text = fieldText(buffer, field);
    // Zeros count as filler only in these two fields and only as exactly "0000"; a "0" typed as an
    // amount makes the line non-empty.
    const bool zeroFill =
        (field == fld::account || field == fld::subAccount) && text == std::string(4, '0');
    if (!zeroFill && !isBlankLine(text)) return false;
  }
  return true;
}

std::string shownText(std::string_view text) {
  std::string shown(text);
  // Runs from the right and stops at the first character that is not blank, so blanks between
  // words stay blanks.
  for (auto i = shown.size(); i > 0 && shown[i - 1] == ' '; --i) shown[i - 1] = '.';
  return shown;
}

std::optional<double> amountNumber(std::string_view text) {
  std::string typed;
  for (char c : text) {
    if (c != ' ') typed += c;
  }
  std::string_view rest = typed;
  std::string number;
  if (!rest.empty() && (rest.front() == '-' || rest.front() == '+')) {
    number += rest.front();
    rest.remove_prefix(1);
  }
  const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
  // Without a point this is the length of the text: the whole part takes everything, and the
  // decimals start at the end, held there because substr would throw one position further on.
  const std::size_t point = std::min(rest.find('.'), rest.size());
  std::string_view whole = rest.substr(0, point);
  std::string_view decimals = rest.substr(std::min(point + 1, rest.size()));
  if (whole.find(',') != std::string_view::npos) {
    // Groups of three after the first group of one to three digits.
    const std::size_t first = whole.find(',');
    if (first == 0 || first > 3) return std::nullopt;
    for (std::size_t at = first; at < whole.size(); at += 4) {
      if (whole[at] != ',' || at + 4 > whole.size()) return std::nullopt;
    }
  }
  for (char c : whole) {
    if (c == ',') continue;
    // Also stops the "E" of "1E5", so no exponent form gets through to numericValue.
    if (!isDigit(c)) return std::nullopt;
    number += c;
  }
  if (!std::all_of(decimals.begin(), decimals.end(), isDigit)) return std::nullopt;
  if (whole.empty() && decimals.empty()) {
    // A blank field is no amount at all; a sign or point alone is no number.
    if (rest.empty() && number.empty()) return 0.0;
    return std::nullopt;
  }
  // The point is kept even with no decimals after it: "5." is passed on as "5.", ".5" as ".5".
  if (point < rest.size()) number += '.' + std::string(decimals);
  return numericValue(number);
}

double amountValue(std::string_view text, double divisor) {
  const double value = amountNumber(text).value_or(0);
  // With divisor 100 a typed "12345" becomes 123.45, while 0.004 is under the threshold and stays
  // 0.004.
  return value > 0.005 ? value / divisor : value;
}

std::string normalisedJournalCode(std::string_view code) {
  std::string upper(code);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  // One digit is enough to treat the code as a number: "7 " becomes "07", but "GJ" keeps its
  // letters.
  const bool hasDigit =
      std::any_of(upper.begin(), upper.end(), [](char c) { return c >= '0' && c <= '9'; });
  return hasDigit ? zeroPad(upper, 2) : upper;
}

std::string incrementedReference(std::string_view source) {
  const double value = numericValue(source);
  // One more would need six digits, and the field has five.
  if (value == 99999) return std::string(source);
  // A source without a numeric value counts as 0 and gives "1"; abs keeps a minus sign out of the
  // result.
  std::string text = plainDecimal(std::abs(value + 1));
  text.resize(5, ' ');
  return text;
}

EntryLine lineFromBuffer(std::string_view buffer, double divisor) {
  return EntryLine{fieldText(buffer, fld::journal),
                   fieldText(buffer, fld::month),
                   fieldText(buffer, fld::day),
                   fieldText(buffer, fld::year),
                   fieldText(buffer, fld::description),
                   fieldText(buffer, fld::reference),
                   fieldText(buffer, fld::account),
                   fieldText(buffer, fld::subAccount),
                   amountValue(fieldText(buffer, fld::debit), divisor),
                   amountValue(fieldText(buffer, fld::credit), divisor)};
}

namespace {

// An amount as view editing shows it: as it was typed, to cents.
std::string typedAmount(double amount, double divisor) {
  // The product of two doubles can miss the typed figure by a tiny fraction, which would show up
  // as extra decimals without the rounding.
  const double typed = roundTo(amount * divisor, 100);
  return typed < 0.001 ? std::string() : plainDecimal(typed);
}

}  // namespace

std::string bufferFromLine(const EntryLine& line, double divisor) {
  std::string buffer = blankLine();
  setFieldText(buffer, fld::journal, line.journal);
  setFieldText(buffer, fld::month, line.month);
  setFieldText(buffer, fld::day, line.day);
  setFieldText(buffer, fld::year, line.year);
  setFieldText(buffer, fld::description, line.description);
  setFieldText(buffer, fld::reference, line.reference);
  setFieldText(buffer, fld::account, line.account);
  setFieldText(buffer, fld::subAccount, line.sub);
  setFieldText(buffer, fld::debit, typedAmount(line.debit, divisor));
  setFieldText(buffer, fld::credit, typedAmount(line.credit, divisor));
  return buffer;
}

// Works on its own copy, so the caller's line keeps the text as typed. Amounts, description,
// reference and account pass through unchanged.
EntryLine normalisedForSaving(EntryLine line) {
  line.journal = normalisedJournalCode(line.journal);
  line.month = zeroPad(line.month, 2);
  line.day = zeroPad(line.day, 2);
  line.year = zeroPad(line.year, 2);
  return line;
}

double hashValue(const EntryLine& line) {
  // The four sub-account digits land in the decimals, clear of the account number: 1000 and 0250
  // give 1000.025.
  return numericValue(line.account) + numericValue(line.sub) / 10000;
}

}  // namespace gl::journal
