/*
 * Defines the single NAMEGL record, binds its fields to CompanyRecord and interprets a few of the
 * stored values. The status byte can be reached in two ways: as a member after decoding, or by its
 * position in the raw record, which lets a program change it without rebuilding the other fields.
 */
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
  // The unused stretches are listed too, so that the table accounts for all 255 positions: the
  // last one starts at 154 and runs 102 bytes.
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
  // The range check has to come before the lookup, which uses n - 1 as an index. A number outside
  // 1-4 reads as an option that is off.
  if (n < 1 || n > 4) return false;
  const std::string& o = *options[n - 1];
  // Just the first character counts. The empty test protects o[0] and makes the options of a newly
  // constructed record read as off.
  return !o.empty() && (o[0] == 'Y' || o[0] == 'y');
}

template <>
const RecordCodec<CompanyRecord>& codecOf<CompanyRecord>() {
  using T = CompanyRecord;
  static const RecordCodec<T> codec(
      companyLayout(),
      {bind<&T::name>("name"), bind<&T::address>("address"), bind<&T::city>("city"),
       bind<&T::state>("state"), bind<&T::zip>("zip"), bind<&T::period>("period"),
       bind<&T::currentDate>("current_date"), bind<&T::fiscalYearEnd>("fiscal_year_end"),
       bind<&T::option1>("option1"), bind<&T::option2>("option2"), bind<&T::option3>("option3"),
       bind<&T::option4>("option4"), bind<&T::type20Account>("type20_account"),
       bind<&T::comparisonAccount>("comparison_account"), bind<&T::deptForm>("dept_form"),
       bind<&T::priorPeriodJournal>("prior_period_journal"), bind<&T::status>("status")});
  return codec;
}

int companyStatusPosition() {
  // Taken from the layout, so it follows the field if the table changes. It counts from 1:
  // position 153 is index 152 in a record string.
  return companyLayout().field("status").position;
}

}  // namespace gl::files
