// The departmental statement's walk: the department forms (four-digit
// sub-accounts, two-digit departments "DP", two-digit divisions "DV"), the
// departments of a form in DEPTNAME, the format tables (the chart's format
// records with sub-accounts 0000 and 0001, shared by every department), and
// the walk of one department: the chart by the form's key from the
// department's start key, its own records, with the format records of the
// tables put in front of the first record they do not come after.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ledgerlib/cursor.h"
#include "ledgerlib/files/chart.h"
#include "ledgerlib/files/statement.h"

namespace gl {
class Framework;
}

namespace gl::specialincome {

// How a company's departments are named (the company record's department
// form letter: "P" or "p" two-digit departments, "V" or "v" divisions, any
// other four-digit departments).
enum class DepartmentForm { fourDigit, departments, divisions };
DepartmentForm departmentFormOf(std::string_view letter);

// Whether a DEPTNAME code is one of the form's: four digits, or "DP" or
// "DV" and two characters.
bool codeOfForm(DepartmentForm form, std::string_view code);
// The departments of the form in DEPTNAME's key order: from the first
// record (four-digit form) or the first "DP" or "DV" record, up to the
// first code of another form. Empty when there is none.
std::vector<files::DepartmentName> departmentsOfForm(DepartmentForm form,
                                                     const std::vector<files::DepartmentName>& all);
// Why a departmental statement cannot start: no DEPTNAME record at all, or
// none of the form. Empty when it can.
std::string_view missingDepartmentsMessage(DepartmentForm form,
                                           const std::vector<files::DepartmentName>& all);

// The chart key a form walks (2, 3 or 4) and where a department starts on
// it: the code and "0000", or the code's last two characters and "000000".
int chartKeyOf(DepartmentForm form);
std::string departmentStartKey(DepartmentForm form, std::string_view code);
// A sub-account belongs to the department: all four characters against the
// code's (four-digit), its last two against the code's last two ("DP"), its
// first two against the code's last two ("DV").
bool inDepartment(DepartmentForm form, std::string_view code, std::string_view sub);

// The format records every department prints: those after the type-20
// account with sub-account 0000 (first list) and 0001 (second list), in
// account order, their amounts A1 to A4 as whole numbers. Accounts (types 10
// and below), group bases (21), earnings distributions (25), the types
// from 27 on, and balance-sheet range subtotals (24 below the type-20
// account) are not among them.
struct FormatTables {
  std::vector<files::ChartRecord> lists[2];
  // Whether the chart holds any record with a sub-account other than 0000.
  bool chartHasDepartments = false;
};
FormatTables loadFormatTables(Framework& fw, int chartSlot, int type20Account);

// The statement records of one department, in account order: its chart
// records of types 8 and above by the form's key, each preceded by the
// format records of the tables whose account numbers are not above its own
// (the 0000 list first for equal numbers). When the department's records
// end (the end of the chart, or a record of another department) every
// format record left comes out.
class DepartmentWalk {
 public:
  DepartmentWalk(Framework& fw, int chartSlot, const FormatTables& tables, DepartmentForm form,
                 std::string code);

  // The next statement record; nothing once the department and the tables
  // are done.
  std::optional<files::ChartRecord> next();
  // Format records of the tables are still to come.
  bool tablesPending() const;

 private:
  void readChart();

  const FormatTables& tables_;
  DepartmentForm form_;
  std::string code_;
  Cursor<files::ChartRecord> chart_;
  std::optional<files::ChartRecord> pending_;  // the chart record read, not yet given
  bool chartEnded_ = false;                    // the department's chart records are done
  std::size_t nextOf_[2] = {0, 0};
};

}  // namespace gl::specialincome
