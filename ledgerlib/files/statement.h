// The statement layout files: the title files INCTITL, BALTITL and CNGTITL
// (five 45-character lines in a single "ONEREC" record), SPECIAL (the column
// definitions of the special income statement, with the conversion of its
// earlier layout) and DEPTNAME (department and division names, 29 bytes).
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "ledgerlib/files/layout.h"
#include "ledgerlib/files/record.h"

namespace gl::files {

// "INCTITL", "BALTITL" or "CNGTITL"; any other name gives INCTITL's.
const Layout& titleLayout(std::string_view name);
const Layout& specialLayout();         // SPECIAL
const Layout& departmentNameLayout();  // DEPTNAME

struct TitleRecord {
  std::array<std::string, 5> line;  // as stored, 45 characters each

  // Line n (1-5) without trailing blanks and zero bytes.
  std::string trimmed(int n) const;
};

template <>
const RecordCodec<TitleRecord>& codecOf<TitleRecord>();
inline TitleRecord decodeTitles(std::string_view record) {
  return decode<TitleRecord>(record);
}
// Throws FieldError when a line is longer than 45 characters.
std::string encodeTitles(std::string_view fileName, const TitleRecord& titles);

struct SpecialColumn {
  std::string heading;  // 15 characters as stored
  int firstPeriod = 1;  // 1-13
  int lastPeriod = 1;   // 1-13
  char source = 'C';    // 'C' this year, 'L' last year, 'B' budget
};

struct SpecialDefinition {
  bool percentColumns = false;
  std::vector<SpecialColumn> columns;  // those in use, at most 12
};

// A record whose first heading is not blank and whose first column does not
// pass the check (both periods 1-13, source C, L or B in either case) is in
// the earlier layout without source letters.
bool isEarlierSpecialLayout(std::string_view record);
// The earlier-layout record moved into the current layout: the percent flag
// kept, each column's heading and periods in their new places, source "C"
// for every column with a heading, every other position blank. A record in
// the current layout is returned as it is.
std::string convertEarlierSpecial(std::string_view record);
// The columns of a record (converted first when in the earlier layout):
// those before the first blank heading; periods read as the absolute value
// of their digits and lowered to 13; an unknown source counts as 'C'.
SpecialDefinition decodeSpecial(std::string_view record);
// The current-layout record of a definition (at most 12 columns; periods
// written as two digits). Throws FieldError when something does not fit.
std::string encodeSpecial(const SpecialDefinition& definition);

struct DepartmentName {
  std::string code;  // 4: "0100", "DP07" or "DV03"
  std::string name;  // 25
};

template <>
const RecordCodec<DepartmentName>& codecOf<DepartmentName>();
inline DepartmentName decodeDepartmentName(std::string_view record) {
  return decode<DepartmentName>(record);
}
inline std::string encodeDepartmentName(const DepartmentName& department) {
  return encode(department);
}

}  // namespace gl::files
