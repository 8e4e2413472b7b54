#include "ledgerlib/files/chart.h"

#include "ledgerlib/files/encoding.h"
#include "ledgerlib/files/layout_tables.h"

namespace gl::files {
namespace {

Layout makeChart() {
  using namespace table;
  Layout l;
  l.name = "CHART";
  l.recordLength = 87;
  l.pageSize = 1536;
  l.placement = Placement::company;
  l.fileCode = 1;
  l.fields = {text("account", 1, 4), text("sub", 5, 4),           text("description", 9, 25),
              number("type", 34, 2), int16("statement_code", 36), mbf("amount1", 38),
              mbf("amount2", 46),    mbf("amount3", 54),          mbf("amount4", 62),
              mbf("amount5", 70),    text("index_field", 78, 10)};
  l.keys = {key({{1, 8}}),                   // account number
            key({{9, 10}}, true, true),      // description, first 10 characters
            key({{78, 8}}),                  // four-digit departmental order
            key({{80, 8}}),                  // "DP" departmental order
            key({{5, 2}, {1, 4}, {7, 2}})};  // divisional order
  return l;
}

struct ChartFields {
  const Field &account, &sub, &description, &type, &statementCode, &index;
  std::array<const Field*, 5> amount;
};

const ChartFields& fields() {
  static const ChartFields f = [] {
    const Layout& l = chartLayout();
    return ChartFields{l.field("account"),
                       l.field("sub"),
                       l.field("description"),
                       l.field("type"),
                       l.field("statement_code"),
                       l.field("index_field"),
                       {&l.field("amount1"), &l.field("amount2"), &l.field("amount3"),
                        &l.field("amount4"), &l.field("amount5")}};
  }();
  return f;
}

}  // namespace

const Layout& chartLayout() {
  static const Layout layout = makeChart();
  return layout;
}

ChartRecord decodeChart(std::string_view record) {
  const ChartFields& f = fields();
  ChartRecord c;
  c.account = getText(f.account, record);
  c.sub = getText(f.sub, record);
  c.description = getText(f.description, record);
  c.type = fieldNumber(f.type.in(record));
  c.statementCode = getInt16(f.statementCode, record);
  for (std::size_t i = 0; i < 5; ++i) c.amount[i] = getReal(*f.amount[i], record);
  c.indexField = getText(f.index, record);
  return c;
}

std::string encodeChart(const ChartRecord& c) {
  const ChartFields& f = fields();
  std::string record = chartLayout().emptyRecord();
  putText(f.account, record, c.account);
  putText(f.sub, record, c.sub);
  putText(f.description, record, c.description);
  putText(f.type, record, numberText(f.type, c.type));
  putInt16(f.statementCode, record, c.statementCode);
  for (std::size_t i = 0; i < 5; ++i) putReal(*f.amount[i], record, c.amount[i]);
  putText(f.index, record, c.indexField);
  return record;
}

bool isBalanceSheetAccount(int type) {
  return (type >= 1 && type <= 7) || type == accountType::balanceSheetPosting;
}
bool isIncomeAccount(int type) {
  return (type >= 8 && type <= 10) || type == accountType::incomePosting;
}
bool isPostingType(int type) {
  return isBalanceSheetAccount(type) || isIncomeAccount(type);
}
bool isSectionEnd(int type) {
  return type == accountType::sectionEnd;
}
bool isFormatRecord(int type) {
  return (type >= 11 && type <= 19) || type == 23 || type == 24 || (type >= 26 && type <= 28);
}
int reportedType(int type) {
  if (type == accountType::balanceSheetPosting) return 1;
  if (type == accountType::incomePosting) return 9;
  return type;
}

std::string chartKey(std::string_view account, std::string_view sub) {
  return padText(account, 4) + padText(sub, 4);
}

std::string chartIndexField(std::string_view account, std::string_view sub) {
  const std::string s = padText(sub, 4);
  return s + padText(account, 4) + s.substr(0, 2);
}

std::string divisionStartKey(std::string_view divisionCode) {
  const std::string code = padText(divisionCode, 4);
  return code.substr(2, 2) + "000000";
}

template <>
ChartRecord decode<ChartRecord>(std::string_view record) {
  return decodeChart(record);
}

}  // namespace gl::files
