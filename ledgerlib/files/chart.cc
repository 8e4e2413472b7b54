/*
 * Describes the CHART record as a table of fields and keys, ties that table to ChartRecord for
 * decoding and encoding, and classifies account types. The layout is built on first use and the
 * codec is built from it, so the field names in the two lists have to agree. The key functions pad
 * their parts to fixed widths, because the keys are cut from the record by position.
 */
#include "ledgerlib/files/chart.h"

#include <cmath>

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
  // Each field starts where the one before it ends: amount5 takes 70-77 and index_field 78-87,
  // which gives the record length of 87. A change of width moves everything after it, including
  // the key positions below.
  l.fields = {text("account", 1, 4), text("sub", 5, 4),           text("description", 9, 25),
              number("type", 34, 2), int16("statement_code", 36), mbf("amount1", 38),
              mbf("amount2", 46),    mbf("amount3", 54),          mbf("amount4", 62),
              mbf("amount5", 70),    text("index_field", 78, 10)};
  // Segments are position and length. In the last key, account 1010 with sub-account 0712 becomes
  // "07" + "1010" + "12".
  l.keys = {key({{1, 8}}),                   // account number
            key({{9, 10}}, true, true),      // description, first 10 characters
            key({{78, 8}}),                  // four-digit departmental order
            key({{80, 8}}),                  // "DP" departmental order
            key({{5, 2}, {1, 4}, {7, 2}})};  // divisional order
  return l;
}

}  // namespace

const Layout& chartLayout() {
  static const Layout layout = makeChart();
  return layout;
}

template <>
const RecordCodec<ChartRecord>& codecOf<ChartRecord>() {
  static const RecordCodec<ChartRecord> codec(
      chartLayout(),
      {bind<&ChartRecord::account>("account"), bind<&ChartRecord::sub>("sub"),
       bind<&ChartRecord::description>("description"), bind<&ChartRecord::type>("type"),
       bind<&ChartRecord::statementCode>("statement_code"), bind<&ChartRecord::amount>("amount"),
       bind<&ChartRecord::indexField>("index_field")});
  return codec;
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
double distributionPercentage(double stored) {
  // The nudge goes away from zero for either sign, and zero gets none. A stored 33.3333329999
  // becomes 33.3333330999 and truncates to 33.333333; without the nudge it would give 33.333332.
  const double sign = stored > 0 ? 1.0 : (stored < 0 ? -1.0 : 0.0);
  return std::trunc((stored + sign * 0.0000001) * 1e6) / 1e6;
}

std::string chartKey(std::string_view account, std::string_view sub) {
  return padText(account, 4) + padText(sub, 4);
}

std::string accountText(std::string_view key) {
  // Padding first guarantees 8 characters, so taking the second half cannot run past the end of a
  // short key.
  const std::string k = padText(key, 8);
  return k.substr(0, 4) + '-' + k.substr(4, 4);
}

std::string chartIndexField(std::string_view account, std::string_view sub) {
  // Account 1010 with sub-account 0712 gives "0712101007": key 2 reads "07121010" from its start,
  // key 3 "12101007" from its third character.
  const std::string s = padText(sub, 4);
  return s + padText(account, 4) + s.substr(0, 2);
}

std::string divisionStartKey(std::string_view divisionCode) {
  // Characters 3 and 4 of the code are the division. The zeros stand for the lowest account and
  // the lowest last two sub-account digits, so the result sorts at the front of that division's
  // numeric keys.
  const std::string code = padText(divisionCode, 4);
  return code.substr(2, 2) + "000000";
}

}  // namespace gl::files
