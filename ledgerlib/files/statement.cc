/*
 * Defines the title, special statement and department name layouts, and reads and writes their
 * records. Titles and department names go through binding tables. SPECIAL is handled by hand,
 * because its twelve columns repeat a group of fields and a stored record may be in one of two
 * layouts. decodeSpecial therefore passes the record through convertEarlierSpecial, which asks
 * isEarlierSpecialLayout, before it reads any column; encodeSpecial writes the current layout.
 */
#include "ledgerlib/files/statement.h"

#include <cstdlib>

#include "ledgerlib/files/encoding.h"
#include "ledgerlib/files/layout_tables.h"

namespace gl::files {
namespace {

constexpr int dataStart = 7;  // data position 1 is record position 7
// Twelve columns of 20 characters follow the percent flag, filling data positions 2 to 241.
constexpr int columnCount = 12;

Layout makeTitles(std::string name, int fileCode) {
  using namespace table;
  Layout l;
  l.name = std::move(name);
  l.recordLength = 255;
  l.fileCode = fileCode;
  l.singleRecord = true;
  l.fields = {onerecKey()};
  // The lines start at record positions 7, 52, 97, 142 and 187; the last ends at 231, just before
  // the unused bytes.
  for (int n = 1; n <= 5; ++n)
    l.fields.push_back(text("line" + std::to_string(n), 7 + 45 * (n - 1), 45));
  l.fields.push_back(unused(232, 24));
  l.keys = {key({{1, 6}})};
  return l;
}

// Record position of data position d.
int at(int d) {
  // The key "ONEREC" takes the first six positions, so data position 2 is record position 8.
  return d + dataStart - 1;
}

Layout makeSpecial() {
  using namespace table;
  Layout l;
  l.name = "SPECIAL";
  l.recordLength = 255;
  l.fileCode = 16;
  l.singleRecord = true;
  l.fields = {onerecKey(), text("percent_flag", at(1), 1)};
  // Column c starts at data position 20c - 18 with 15 characters of heading, two of each period
  // and one of source. Column 1 takes 2 to 21 and column 2 starts at 22.
  for (int c = 1; c <= columnCount; ++c) {
    const std::string p = "column" + std::to_string(c) + "_";
    l.fields.push_back(text(p + "heading", at(20 * c - 18), 15));
    l.fields.push_back(text(p + "first_period", at(20 * c - 3), 2));
    l.fields.push_back(text(p + "last_period", at(20 * c - 1), 2));
    l.fields.push_back(text(p + "source", at(20 * c + 1), 1));
  }
  l.fields.push_back(unused(at(242), 8));
  l.keys = {key({{1, 6}})};
  return l;
}

Layout makeDepartmentName() {
  using namespace table;
  Layout l;
  l.name = "DEPTNAME";
  l.recordLength = 29;
  l.pageSize = 512;
  l.fileCode = 6;
  l.fields = {text("code", 1, 4), text("name", 5, 25)};
  l.keys = {key({{1, 4}})};
  return l;
}

// The reference points into the static layout and stays valid after the call. The names must match
// those that makeSpecial builds, such as "column3_heading".
const Field& columnField(int c, std::string_view part) {
  return specialLayout().field("column" + std::to_string(c) + "_" + std::string(part));
}

// Empty text counts as blank, but a zero byte does not.
bool blank(std::string_view text) {
  return text.find_first_not_of(' ') == std::string_view::npos;
}

bool knownSource(char c) {
  return c == 'C' || c == 'c' || c == 'L' || c == 'l' || c == 'B' || c == 'b';
}

// Data bytes d..d+width-1 of a record (1-based data positions).
std::string dataBytes(std::string_view record, int d, int width) {
  std::string out;
  const auto from = static_cast<std::size_t>(at(d) - 1);
  // substr throws when it starts beyond the end, so a short record is tested first; what is
  // missing is filled with blanks below.
  if (from < record.size()) out = std::string(record.substr(from, static_cast<std::size_t>(width)));
  out.resize(static_cast<std::size_t>(width), ' ');
  return out;
}

}  // namespace

// The three layouts differ in name and file code, not in their fields.
const Layout& titleLayout(std::string_view name) {
  static const Layout inctitl = makeTitles("INCTITL", 8);
  static const Layout baltitl = makeTitles("BALTITL", 7);
  static const Layout cngtitl = makeTitles("CNGTITL", 9);
  if (name == "BALTITL") return baltitl;
  if (name == "CNGTITL") return cngtitl;
  return inctitl;
}

const Layout& specialLayout() {
  static const Layout layout = makeSpecial();
  return layout;
}

const Layout& departmentNameLayout() {
  static const Layout layout = makeDepartmentName();
  return layout;
}

// A line number outside 1 to 5 gives an empty string.
std::string TitleRecord::trimmed(int n) const {
  if (n < 1 || n > 5) return {};
  return trimRight(line[static_cast<std::size_t>(n - 1)]);
}

// The array binding finds line1 to line5 by number. Built on INCTITL's layout, the codec also
// reads the other two title files, whose positions are the same.
template <>
const RecordCodec<TitleRecord>& codecOf<TitleRecord>() {
  static const RecordCodec<TitleRecord> codec(titleLayout("INCTITL"),
                                              {bind<&TitleRecord::line>("line")});
  return codec;
}

std::string encodeTitles(std::string_view fileName, const TitleRecord& titles) {
  // The three title files differ in name only: their records are the same.
  std::string record = titleLayout(fileName).emptyRecord();
  // encodeInto keeps the empty record made from the named file's layout; encode would start from
  // INCTITL's.
  codecOf<TitleRecord>().encodeInto(record, titles);
  return record;
}

// Column 1 decides for the whole record. In the earlier layout a 16-character heading pushes the
// periods one place right, so the last digit of the second period falls where the source is now:
// "ABCDEFGHIJKLMNOP0103" shows '3' as its source and fails the check.
bool isEarlierSpecialLayout(std::string_view record) {
  if (blank(getText(columnField(1, "heading"), record))) return false;
  const int first = fieldNumber(columnField(1, "first_period").in(record));
  const int last = fieldNumber(columnField(1, "last_period").in(record));
  const char source = getText(columnField(1, "source"), record)[0];
  const bool passes = first >= 1 && first <= 13 && last >= 1 && last <= 13 && knownSource(source);
  return !passes;
}

std::string convertEarlierSpecial(std::string_view record) {
  if (!isEarlierSpecialLayout(record)) return std::string(record);
  const Layout& l = specialLayout();
  std::string out = l.emptyRecord();
  putText(l.field("percent_flag"), out, dataBytes(record, 1, 1));
  // k counts from 0 for the old positions, and k + 1 names the new column. For k = 1 the periods
  // move from data positions 38 and 40 to 37 and 39, while the heading stays at 22.
  for (int k = 0; k < columnCount; ++k) {
    // Takes 15 of the 16 old heading characters; the last one, at 20k + 17, has no place in the
    // current layout.
    const std::string heading = dataBytes(record, 20 * k + 2, 15);
    putText(columnField(k + 1, "heading"), out, heading);
    putText(columnField(k + 1, "first_period"), out, dataBytes(record, 20 * k + 18, 2));
    putText(columnField(k + 1, "last_period"), out, dataBytes(record, 20 * k + 20, 2));
    putText(columnField(k + 1, "source"), out, blank(heading) ? " " : "C");
  }
  return out;
}

SpecialDefinition decodeSpecial(std::string_view stored) {
  // Must come before any field is read, since the field positions below are those of the current
  // layout.
  const std::string record = convertEarlierSpecial(stored);
  SpecialDefinition d;
  const char flag = getText(specialLayout().field("percent_flag"), record)[0];
  d.percentColumns = flag == 'Y' || flag == 'y';
  for (int c = 1; c <= columnCount; ++c) {
    SpecialColumn column;
    column.heading = getText(columnField(c, "heading"), record);
    // Columns after a gap are dropped, even when they are filled in.
    if (blank(column.heading)) break;
    auto period = [&](std::string_view part) {
      // "-5" in the two characters reads as 5, and "99" becomes 13.
      const int p = std::abs(fieldNumber(columnField(c, part).in(record)));
      return p > 13 ? 13 : p;
    };
    column.firstPeriod = period("first_period");
    column.lastPeriod = period("last_period");
    const char s = getText(columnField(c, "source"), record)[0];
    column.source = (s == 'L' || s == 'l') ? 'L' : (s == 'B' || s == 'b') ? 'B' : 'C';
    d.columns.push_back(column);
  }
  return d;
}

std::string encodeSpecial(const SpecialDefinition& d) {
  const Layout& l = specialLayout();
  if (d.columns.size() > columnCount) throw FieldError("columns", "more than 12 columns");
  std::string record = l.emptyRecord();
  putText(l.field("percent_flag"), record, d.percentColumns ? "Y" : "N");
  // Columns beyond those given keep the empty record's blanks, and the first blank heading is
  // where decodeSpecial stops. A blank heading among the given columns would hide those after it
  // on reading.
  for (std::size_t i = 0; i < d.columns.size(); ++i) {
    const int c = static_cast<int>(i) + 1;
    const SpecialColumn& column = d.columns[i];
    putText(columnField(c, "heading"), record, column.heading);
    // numberText fills the two-character field with leading zeros, so period 3 is stored as "03".
    putText(columnField(c, "first_period"), record,
            numberText(columnField(c, "first_period"), column.firstPeriod));
    putText(columnField(c, "last_period"), record,
            numberText(columnField(c, "last_period"), column.lastPeriod));
    putText(columnField(c, "source"), record, std::string(1, column.source));
  }
  return record;
}

template <>
const RecordCodec<DepartmentName>& codecOf<DepartmentName>() {
  static const RecordCodec<DepartmentName> codec(
      departmentNameLayout(),
      {bind<&DepartmentName::code>("code"), bind<&DepartmentName::name>("name")});
  return codec;
}

}  // namespace gl::files
