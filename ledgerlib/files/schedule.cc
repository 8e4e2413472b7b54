#include "ledgerlib/files/schedule.h"

#include "ledgerlib/files/chart.h"
#include "ledgerlib/files/encoding.h"
#include "ledgerlib/files/layout_tables.h"

namespace gl::files {
namespace {

Layout makeSchedule() {
  using namespace table;
  Layout l;
  l.name = "SCHEDULE";
  l.recordLength = 65;
  l.fileCode = 12;
  l.fields = {text("number", 1, 4),      text("title", 5, 50),  int16("first_account", 55),
              int16("last_account", 57), text("detail", 59, 1), text("account_totals", 60, 1),
              text("new_page", 61, 1),   unused(62, 4)};
  l.keys = {key({{1, 4}})};
  return l;
}

Layout makePortfolio() {
  using namespace table;
  Layout l;
  l.name = "PORT";
  l.recordLength = 178;
  l.placement = Placement::shared;
  l.fields = {text("number", 1, 6), text("name", 7, 30), unused(37, 142)};
  l.keys = {key({{1, 6}})};
  return l;
}

Layout makeMember() {
  using namespace table;
  Layout l;
  l.name = "PREL";
  l.recordLength = 16;
  l.pageSize = 512;
  l.placement = Placement::shared;
  l.fields = {text("portfolio", 1, 6), text("company", 7, 6), ieeeSingle("share", 13)};
  l.keys = {key({{1, 12}})};
  return l;
}

Layout makePortWork(std::string name) {
  Layout l;
  l.name = std::move(name);
  l.recordLength = chartLayout().recordLength;
  l.placement = Placement::work;
  l.fileCode = 1;  // in the portfolio's directory on the chart's drive
  l.fields = chartLayout().fields;
  return l;
}

bool yes(std::string_view flag) {
  return !flag.empty() && (flag[0] == 'Y' || flag[0] == 'y');
}

}  // namespace

const Layout& scheduleLayout() {
  static const Layout layout = makeSchedule();
  return layout;
}
const Layout& portfolioLayout() {
  static const Layout layout = makePortfolio();
  return layout;
}
const Layout& portfolioMemberLayout() {
  static const Layout layout = makeMember();
  return layout;
}
const Layout& portWorkLayout(std::string_view name) {
  static const Layout port1 = makePortWork("PORT1.TMP");
  static const Layout port2 = makePortWork("PORT2.TMP");
  return name == "PORT2.TMP" ? port2 : port1;
}

Schedule decodeSchedule(std::string_view record) {
  const Layout& l = scheduleLayout();
  Schedule s;
  s.number = getText(l.field("number"), record);
  s.title = getText(l.field("title"), record);
  s.firstAccount = getInt16(l.field("first_account"), record);
  s.lastAccount = getInt16(l.field("last_account"), record);
  s.detail = yes(l.field("detail").in(record));
  s.accountTotals = yes(l.field("account_totals").in(record));
  s.newPage = yes(l.field("new_page").in(record));
  return s;
}

std::string encodeSchedule(const Schedule& s) {
  const Layout& l = scheduleLayout();
  std::string record = l.emptyRecord();
  putText(l.field("number"), record, s.number);
  putText(l.field("title"), record, s.title);
  putInt16(l.field("first_account"), record, s.firstAccount);
  putInt16(l.field("last_account"), record, s.lastAccount);
  putText(l.field("detail"), record, s.detail ? "Y" : "N");
  putText(l.field("account_totals"), record, s.accountTotals ? "Y" : "N");
  putText(l.field("new_page"), record, s.newPage ? "Y" : "N");
  return record;
}

Portfolio decodePortfolio(std::string_view record) {
  const Layout& l = portfolioLayout();
  return {getText(l.field("number"), record), getText(l.field("name"), record)};
}

std::string encodePortfolio(const Portfolio& p) {
  const Layout& l = portfolioLayout();
  std::string record = l.emptyRecord();
  putText(l.field("number"), record, p.number);
  putText(l.field("name"), record, p.name);
  return record;
}

PortfolioMember decodePortfolioMember(std::string_view record) {
  const Layout& l = portfolioMemberLayout();
  return {getText(l.field("portfolio"), record), getText(l.field("company"), record),
          static_cast<float>(getReal(l.field("share"), record))};
}

std::string encodePortfolioMember(const PortfolioMember& m) {
  const Layout& l = portfolioMemberLayout();
  std::string record = l.emptyRecord();
  putText(l.field("portfolio"), record, m.portfolio);
  putText(l.field("company"), record, m.company);
  putReal(l.field("share"), record, m.share);
  return record;
}

std::string portfolioMemberStartKey(std::string_view portfolio) {
  return padText(portfolio, 6) + std::string(6, ' ');
}

template <>
Schedule decode<Schedule>(std::string_view record) {
  return decodeSchedule(record);
}
template <>
Portfolio decode<Portfolio>(std::string_view record) {
  return decodePortfolio(record);
}
template <>
PortfolioMember decode<PortfolioMember>(std::string_view record) {
  return decodePortfolioMember(record);
}

}  // namespace gl::files
