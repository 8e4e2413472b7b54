// Record layouts as data: for every data file its fields (name, position,
// width, encoding), its keys (segments, duplicates, modifiable), record
// length, page size, where it lives (company file with its file code, shared
// file, or plain work file) and whether it is a single-record ("ONEREC")
// file. Field positions are written once, in these tables; the typed records
// of each file family (chart.h, journal.h, ...) and the generic tools (CSV
// import and export, file creation) all read them from here.
#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace gl::files {

enum class Encoding {
  text,        // blank-padded characters
  digits,      // exactly `width` decimal digits (or all blank)
  number,      // up to `width` decimal digits, stored with leading zeros
  int16,       // 2 bytes, two's complement, low byte first
  mbfDouble,   // 8-byte Microsoft Binary Format double
  mbfSingle,   // 4-byte Microsoft Binary Format single
  ieeeSingle,  // 4-byte IEEE 754 single, low byte first
  bytes,       // opaque bytes kept as they are (hexadecimal in CSV)
  unused,      // not used by the programs: blanks, never exported
};

struct Field {
  std::string name;  // lower snake case, as `gl fields` shows it
  int position = 1;  // first byte, counted from 1
  int width = 0;
  Encoding encoding = Encoding::text;
  std::string copyOf;  // repeats the value of that field; written from it
  std::string fixed;   // constant content (e.g. "ONEREC"), always written

  std::size_t offset() const { return static_cast<std::size_t>(position - 1); }
  // The field's bytes in a record (shorter when the record is short).
  std::string_view in(std::string_view record) const;
  // Fields the user sees and sets: not copies, constants or unused bytes.
  bool visible() const { return copyOf.empty() && fixed.empty() && encoding != Encoding::unused; }
};

struct KeySegment {
  int position = 1;  // from 1
  int length = 0;
};

struct Key {
  std::vector<KeySegment> segments;
  bool duplicates = false;
  bool modifiable = false;

  int length() const;
  // The key value of a record: its segments' bytes, in order.
  std::string of(std::string_view record) const;
};

enum class Placement { company, shared, work };

struct Layout {
  std::string name;  // file name as the system names it: "CHART", "TRAN.TMP"
  int recordLength = 0;
  int pageSize = 1024;
  Placement placement = Placement::company;
  int fileCode = 0;  // drive-table code of a company file; 0 for work and shared files
  bool singleRecord = false;
  std::vector<Field> fields;  // in record order, covering every byte
  std::vector<Key> keys;      // empty for work files

  // The field called `name`; throws std::out_of_range when there is none.
  const Field& field(std::string_view fieldName) const;
  const Field* findField(std::string_view fieldName) const;
  // A record with every text blank, every number zero and constants in place.
  std::string emptyRecord() const;
};

// Every layout, by file name (exact, upper case); nullptr when unknown.
const Layout* findLayout(std::string_view name);
// Record-manager files of a company, created by `gl company create`.
std::span<const Layout* const> companyFiles();
// Record-manager files in the data home shared by all companies.
std::span<const Layout* const> sharedFiles();
// Every layout, work files included.
std::span<const Layout* const> allLayouts();

// Raised when a value does not fit its field: too long, out of range, not
// representable in the field's encoding. Carries the field and the reason.
class FieldError : public std::runtime_error {
 public:
  FieldError(std::string fieldName, std::string reason);
  const std::string& fieldName() const { return field_; }
  const std::string& reason() const { return reason_; }

 private:
  std::string field_;
  std::string reason_;
};

// Typed reads of one field of a record. getText gives the bytes as stored
// (full width); getReal reads any real encoding; getInt16 the integer.
std::string getText(const Field& field, std::string_view record);
double getReal(const Field& field, std::string_view record);
std::int16_t getInt16(const Field& field, std::string_view record);

// Typed writes. putText pads with blanks and throws FieldError when the
// value is longer than the field; putReal throws when the encoding cannot
// hold the value (NaN, infinity, too large); putInt16 stores the integer.
// Copies of the field elsewhere in the record are not touched here.
void putText(const Field& field, std::string& record, std::string_view value);
void putReal(const Field& field, std::string& record, double value);
void putInt16(const Field& field, std::string& record, std::int16_t value);

// Writes every field that repeats another (`copyOf`) and every constant.
void fillDerived(const Layout& layout, std::string& record);

// A field read "as a number" (the programs' numericValue): "  " and "AB"
// are 0, " 5" and "5 " are 5, "-5" is -5.
int fieldNumber(std::string_view text);

// A value as an error message quotes it: in double quotes, control and
// non-ASCII bytes (a zero byte among them) as \xNN, cut after 40 characters
// with "...". Messages never grow with the value nor stop at a zero byte.
std::string quotedValue(std::string_view text);

// The zero-padded text of a number field (a chart type of 5 is "05");
// throws FieldError when it does not fit.
std::string numberText(const Field& field, long value);

// The field's value as plain text, as CSV export writes it: texts without
// trailing blanks and zero bytes, digits as stored, reals as the shortest
// decimal that reads back as the stored value, integers in decimal, bytes as
// hexadecimal. PC characters are left as they are.
std::string fieldToText(const Field& field, std::string_view record);
// Sets a field from such a text; an empty text stores blanks or zero.
// Throws FieldError with the reason when the text does not fit.
void fieldFromText(const Field& field, std::string& record, std::string_view text);

// The 80-byte-header file definition the record manager's create
// operation takes: record length, page size, number of keys, then 16 bytes
// per key segment (position, length, flags: 1 duplicates, 2 modifiable,
// 16 another segment of the same key follows). `keyCount` limits the keys
// (default: all).
std::string fileDefinition(const Layout& layout, int keyCount = -1);

}  // namespace gl::files
