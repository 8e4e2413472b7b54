/*
 * Selects the departments or divisions of one code form and walks the chart of accounts for one of
 * them, with format records merged in. loadFormatTables collects those records from the chart into
 * two lists, and a DepartmentWalk keeps its own position in each list, a chart cursor and one
 * chart record read ahead. Each call of next gives out the lowest account among these three
 * sources. The form sets the code prefix, the chart key, the start key and the digits compared,
 * and these four must agree.
 */
#include "programs/special-income/departments.h"

#include <algorithm>
#include <limits>

#include "ledgerlib/files/encoding.h"
#include "ledgerlib/files/layout.h"
#include "ledgerlib/shell.h"
#include "ledgerlib/statement_walk.h"

namespace gl::specialincome {
namespace {

// The record that ends a department's own records: the tables' format
// records up to this account number all come out before it.
constexpr int lastAccount = 9999;

// Only meant for the two-digit forms: anything but departments gets DV, so callers deal with
// fourDigit first.
std::string_view prefixOf(DepartmentForm form) {
  return form == DepartmentForm::departments ? "DP" : "DV";
}

bool fourDigits(std::string_view code) {
  return code.size() == 4 &&
         std::all_of(code.begin(), code.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string lastTwo(std::string_view code) {
  // DP07 gives 07. Padding to four characters first keeps the substr in range for a short code.
  const std::string c = padText(code, 4);
  return c.substr(2, 2);
}

// A record the tables hold.
bool tableRecord(const files::ChartRecord& r, int type20Account) {
  const int t = r.type;
  if (t <= 10 || t == files::accountType::balanceSheetPosting ||
      t == files::accountType::earningsDistribution || t >= statementType::periodChange)
    return false;
  // A carried subtotal is also judged by its amount 1: with type20Account 4000, one holding 3500
  // there is left out even when its own account is 5000.
  if (t == statementType::carriedSubtotal && r.amount[0] < type20Account) return false;
  // The account must lie after type20Account; an equal number is not taken.
  return files::fieldNumber(r.account) > type20Account;
}

}  // namespace

DepartmentForm departmentFormOf(std::string_view letter) {
  // An empty answer counts as a blank and so, like any other letter, gives the four-digit form.
  const char c = letter.empty() ? ' ' : letter[0];
  if (c == 'P' || c == 'p') return DepartmentForm::departments;
  if (c == 'V' || c == 'v') return DepartmentForm::divisions;
  return DepartmentForm::fourDigit;
}

bool codeOfForm(DepartmentForm form, std::string_view code) {
  if (form == DepartmentForm::fourDigit) return fourDigits(code);
  return code.size() == 4 && code.substr(0, 2) == prefixOf(form);
}

std::vector<files::DepartmentName> departmentsOfForm(
    DepartmentForm form, const std::vector<files::DepartmentName>& all) {
  auto from = all.begin();
  if (form != DepartmentForm::fourDigit) {
    const std::string start = std::string(prefixOf(form)) + "00";
    from = std::find_if(all.begin(), all.end(),
                        [&](const files::DepartmentName& d) { return d.code >= start; });
  }
  std::vector<files::DepartmentName> out;
  // Takes one unbroken run and stops at the first code of another form, so the list must be in
  // code order. From 0100, DP01, DP02, DV01 the departments form gives DP01 and DP02.
  for (auto it = from; it != all.end() && codeOfForm(form, it->code); ++it) out.push_back(*it);
  return out;
}

std::string_view missingDepartmentsMessage(DepartmentForm form,
                                           const std::vector<files::DepartmentName>& all) {
  if (all.empty()) return "No Records in Department Name File.";
  // An empty text means that there are departments and no message is due.
  if (!departmentsOfForm(form, all).empty()) return {};
  switch (form) {
    case DepartmentForm::departments:
      return "No 2 Digit Departmental Records in Department Name File.";
    case DepartmentForm::divisions:
      return "No 2 Digit Divisional Records in Department Name File.";
    default:
      // Only codes of the two-digit forms: no four-digit department either.
      return "No Records in Department Name File.";
  }
}

// The key must sort the chart by the digits that inDepartment compares, because the walk ends at
// the first record outside the department.
int chartKeyOf(DepartmentForm form) {
  switch (form) {
    case DepartmentForm::departments:
      return 3;
    case DepartmentForm::divisions:
      return 4;
    default:
      return 2;
  }
}

// The lowest key of the department, eight characters in each form: 0100 gives 01000000 and DP07
// gives 07000000.
std::string departmentStartKey(DepartmentForm form, std::string_view code) {
  if (form == DepartmentForm::fourDigit) return padText(code, 4) + "0000";
  return lastTwo(code) + "000000";
}

// DP07 takes sub-accounts such as 0107 and 0207, DV07 those such as 0701 and 0702; a four-digit
// code must match the whole sub-account.
bool inDepartment(DepartmentForm form, std::string_view code, std::string_view sub) {
  const std::string s = padText(sub, 4);
  switch (form) {
    case DepartmentForm::departments:
      return s.substr(2, 2) == lastTwo(code);
    case DepartmentForm::divisions:
      return s.substr(0, 2) == lastTwo(code);
    default:
      return s == padText(code, 4);
  }
}

FormatTables loadFormatTables(Framework& fw, int chartSlot, int type20Account) {
  FormatTables tables;
  for (const files::ChartRecord& r : scan<files::ChartRecord>(fw, chartSlot, 0)) {
    // Set ahead of the filters below, so a departmental record counts even when the tables do not
    // hold it.
    if (r.departmental()) tables.chartHasDepartments = true;
    const int list = r.sub == "0000" ? 0 : r.sub == "0001" ? 1 : -1;
    if (list < 0 || !tableRecord(r, type20Account)) continue;
    files::ChartRecord entry = r;
    for (int a = 0; a < 4; ++a)
      entry.amount[static_cast<std::size_t>(a)] = roundTo(r.amount[static_cast<std::size_t>(a)], 1);
    entry.amount[4] = 0;
    // Appending in the order of the scan keeps each list sorted by account, which next needs
    // because it looks only at the front entry of each.
    tables.lists[list].push_back(std::move(entry));
  }
  return tables;
}

// The start key is made from code_, since code has been moved from by then; code_ must therefore
// be declared before chart_ in the class.
DepartmentWalk::DepartmentWalk(Framework& fw, int chartSlot, const FormatTables& tables,
                               DepartmentForm form, std::string code)
    : tables_(tables),
      form_(form),
      code_(std::move(code)),
      chart_(fw, chartSlot, chartKeyOf(form), departmentStartKey(form, code_)) {}

void DepartmentWalk::readChart() {
  // Reads nothing while a record is waiting, so a call before every step loses none. Records below
  // the statement types are passed over.
  while (!pending_ && !chartEnded_) {
    if (!chart_.next() || !inDepartment(form_, code_, chart_.record().sub)) {
      // Remembered so that later calls do not read on into the next department.
      chartEnded_ = true;
      return;
    }
    if (chart_.record().type >= statementType::firstStatementType) pending_ = chart_.record();
  }
}

std::optional<files::ChartRecord> DepartmentWalk::next() {
  readChart();
  // Format records up to the waiting chart record's account come first; once the chart has ended,
  // lastAccount lets the remaining ones out.
  const int limit = pending_ ? files::fieldNumber(pending_->account) : lastAccount;
  // The first format record not after the chart's, the 0000 list first.
  int from = -1, account = std::numeric_limits<int>::max();
  for (int list = 0; list < 2; ++list) {
    const auto& entries = tables_.lists[list];
    if (nextOf_[list] >= entries.size()) continue;
    const int a = files::fieldNumber(entries[nextOf_[list]].account);
    // An equal account still goes ahead of the chart, and the strict second test lets the 0000
    // list win a tie. With 4000 in all three, the order is list 0, list 1, chart.
    if (a <= limit && a < account) {
      from = list;
      account = a;
    }
  }
  if (from >= 0) return tables_.lists[from][nextOf_[from]++];
  std::optional<files::ChartRecord> r = std::move(pending_);
  // A moved-from optional still counts as filled, so without the reset readChart would never fetch
  // the next record.
  pending_.reset();
  return r;
}

bool DepartmentWalk::tablesPending() const {
  // Looks at the lists alone; a chart record may still be waiting when this is false.
  return nextOf_[0] < tables_.lists[0].size() || nextOf_[1] < tables_.lists[1].size();
}

}  // namespace gl::specialincome
