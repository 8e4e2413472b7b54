#include "ledgerlib/files/company.h"

#include "ledgerlib/files/encoding.h"
#include "ledgerlib/files/layout_tables.h"

namespace gl::files {
namespace {

Layout makeCompany() {
  using namespace table;
  Layout l;
  l.name = "NAMEGL";
  l.recordLength = 255;
  l.placement = Placement::company;
  l.fileCode = 5;
  l.singleRecord = true;
  l.fields = {onerecKey(),
              text("name", 7, 50),
              text("address", 57, 25),
              text("city", 82, 15),
              text("state", 97, 2),
              text("zip", 99, 9),
              number("period", 108, 2),
              digits("current_date", 110, 6),
              digits("fiscal_year_end", 116, 6),
              text("option1", 122, 1),
              text("option2", 123, 1),
              text("option3", 124, 1),
              text("option4", 125, 1),
              number("type20_account", 126, 4),
              number("comparison_account", 130, 4),
              text("dept_form", 134, 1),
              unused(135, 6),
              text("prior_period_journal", 141, 2),
              unused(143, 10),
              text("status", 153, 1),
              unused(154, 102)};
  l.keys = {table::key({{1, 6}})};
  return l;
}

// The fields in CompanyRecord order, with a pointer to each member.
struct Member {
  const char* name;
  std::string CompanyRecord::*member;
};
constexpr Member members[] = {
    {"name", &CompanyRecord::name},
    {"address", &CompanyRecord::address},
    {"city", &CompanyRecord::city},
    {"state", &CompanyRecord::state},
    {"zip", &CompanyRecord::zip},
    {"period", &CompanyRecord::period},
    {"current_date", &CompanyRecord::currentDate},
    {"fiscal_year_end", &CompanyRecord::fiscalYearEnd},
    {"option1", &CompanyRecord::option1},
    {"option2", &CompanyRecord::option2},
    {"option3", &CompanyRecord::option3},
    {"option4", &CompanyRecord::option4},
    {"type20_account", &CompanyRecord::type20Account},
    {"comparison_account", &CompanyRecord::comparisonAccount},
    {"dept_form", &CompanyRecord::deptForm},
    {"prior_period_journal", &CompanyRecord::priorPeriodJournal},
};

}  // namespace

const Layout& companyLayout() {
  static const Layout layout = makeCompany();
  return layout;
}

std::string CompanyRecord::companyName() const {
  return trimRight(name);
}

bool CompanyRecord::option(int n) const {
  const std::string* options[] = {&option1, &option2, &option3, &option4};
  if (n < 1 || n > 4) return false;
  const std::string& o = *options[n - 1];
  return !o.empty() && (o[0] == 'Y' || o[0] == 'y');
}

CompanyRecord decodeCompany(std::string_view record) {
  const Layout& l = companyLayout();
  CompanyRecord c;
  for (const auto& m : members) c.*m.member = getText(l.field(m.name), record);
  c.status = getText(l.field("status"), record)[0];
  return c;
}

std::string encodeCompany(const CompanyRecord& c) {
  const Layout& l = companyLayout();
  std::string record = l.emptyRecord();
  for (const auto& m : members) putText(l.field(m.name), record, c.*m.member);
  putText(l.field("status"), record, std::string(1, c.status));
  return record;
}

int companyStatusPosition() {
  return companyLayout().field("status").position;
}

template <>
CompanyRecord decode<CompanyRecord>(std::string_view record) {
  return decodeCompany(record);
}

}  // namespace gl::files
