// The entry screen's field table and the line values built from it.
//
// A screen line is a 67-character line buffer holding the ten fields side by
// side (journal code, month, day, year, description, reference, account,
// sub-account, debit, credit), exactly as typed. `EntryLine` is the same line
// split into its values, the form in which lines are saved to and read from
// the work file. The helpers here are pure: no screen, no files.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "ledgerlib/files/journal.h"

namespace gl::journal {

inline constexpr int fieldCount = 10;
inline constexpr int screenLines = 8;
inline constexpr int lineWidth = 67;  // the ten fields side by side
inline constexpr int textField = 3, amountField = 4;

// Field numbers, 1-10.
namespace fld {
inline constexpr int journal = 1, month = 2, day = 3, year = 4, description = 5, reference = 6,
                     account = 7, subAccount = 8, debit = 9, credit = 10;
}

struct EntryField {
  std::string_view label;
  int row = 13;  // row on screen line 1
  int column = 1;
  int width = 0;
  int type = textField;

  int inputColumn() const { return column + static_cast<int>(label.size()); }
  bool isAmount() const { return type == amountField; }
};

// The field table, fields 1-10 at indexes 0-9.
extern const std::array<EntryField, fieldCount> entryFields;

const EntryField& entryField(int field);
// Position (from 1) of a field's first character in the line buffer.
int bufferPosition(int field);
// Screen row of a screen line (1-8).
inline int screenRow(int line) {
  return entryFields[0].row + line - 1;
}

// The text of a field in a line buffer, and replacing it (padded or cut to
// the field's width).
std::string fieldText(std::string_view buffer, int field);
void setFieldText(std::string& buffer, int field, std::string_view text);
std::string blankLine();
bool isBlankLine(std::string_view buffer);
// True for a line with nothing typed into it: entirely blank, or holding
// only the zeros the account check fills into a blank account and
// sub-account as the cursor passes. Such a line is never saved.
bool isEmptyLine(std::string_view buffer);

// A field's text as the screen shows it: trailing blanks as dots.
std::string shownText(std::string_view text);

// The number an amount field's text holds: blanks anywhere are ignored; a
// sign may lead; the whole part is plain digits or groups of three
// separated by commas ("1,234.56"); a point and decimals may follow. A blank
// text is 0. Nothing when the text is no such number ("12x", "1.2.3",
// "12,34", "1E5").
std::optional<double> amountNumber(std::string_view text);

// The amount value of a field text: its number, divided by the amount
// divisor (1 or 100) when above 0.005; a text that is not a number counts
// as 0.
double amountValue(std::string_view text, double divisor);

// The journal code normalised: letters in upper case; a code holding a
// digit becomes its 2-digit numeric value.
std::string normalisedJournalCode(std::string_view code);

// The reference that the repeat-field key gives after `source` when the
// reference is incremented: its numeric value plus 1, left-aligned in five
// positions; 99999 is copied as it stands.
std::string incrementedReference(std::string_view source);

// A saved line: text fields as typed (at their widths), amounts as values.
using EntryLine = files::EntryLine;

// Splits a line buffer into its values (amounts as amount values).
EntryLine lineFromBuffer(std::string_view buffer, double divisor);
// The line buffer of a saved line as view editing loads it: amounts shown as
// typed (times the divisor, to cents), blank when below 0.001.
std::string bufferFromLine(const EntryLine& line, double divisor);
// The line as it is written to the work file: journal code normalised, the
// date parts as 2 digits.
EntryLine normalisedForSaving(EntryLine line);

// The value a line adds to the hash total: account number plus sub-account
// number / 10000.
double hashValue(const EntryLine& line);

}  // namespace gl::journal
