/*
 * Builds the layouts and codecs for schedules, portfolios, portfolio members and the two
 * consolidation work files. Each accessor keeps its layout in a function static made on the first
 * call, and the codecs hold references into those layouts, so a layout must stay the same object
 * for the whole run. The work files take their fields from the chart layout instead of listing
 * them again.
 */
#include "ledgerlib/files/schedule.h"

#include "ledgerlib/files/chart.h"
#include "ledgerlib/files/encoding.h"
#include "ledgerlib/files/layout_tables.h"

namespace gl::files {
namespace {

// Positions count from 1: the two 16-bit account numbers fill 55 to 58, the flags 59 to 61, and
// the four unused bytes end the record at 65.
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

// The key spans both codes, 6 + 6 bytes, so one company can belong to several portfolios and a
// portfolio's members stand together in key order.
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

// Length and fields come from chartLayout(), so a change to the chart record carries over to the
// work files. No keys are set here.
Layout makePortWork(std::string name) {
  Layout l;
  l.name = std::move(name);
  l.recordLength = chartLayout().recordLength;
  l.placement = Placement::work;
  l.fileCode = 1;  // in the portfolio's directory on the chart's drive
  l.fields = chartLayout().fields;
  return l;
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
// Any name other than "PORT2.TMP" gives the layout of PORT1.TMP.
const Layout& portWorkLayout(std::string_view name) {
  static const Layout port1 = makePortWork("PORT1.TMP");
  static const Layout port2 = makePortWork("PORT2.TMP");
  return name == "PORT2.TMP" ? port2 : port1;
}

// The field names are looked up when the codec is built on the first call; a name the layout lacks
// throws std::out_of_range then.
template <>
const RecordCodec<Schedule>& codecOf<Schedule>() {
  using T = Schedule;
  static const RecordCodec<T> codec(
      scheduleLayout(), {bind<&T::number>("number"), bind<&T::title>("title"),
                         bind<&T::firstAccount>("first_account"),
                         bind<&T::lastAccount>("last_account"), bind<&T::detail>("detail"),
                         bind<&T::accountTotals>("account_totals"), bind<&T::newPage>("new_page")});
  return codec;
}

template <>
const RecordCodec<Portfolio>& codecOf<Portfolio>() {
  static const RecordCodec<Portfolio> codec(
      portfolioLayout(), {bind<&Portfolio::number>("number"), bind<&Portfolio::name>("name")});
  return codec;
}

template <>
const RecordCodec<PortfolioMember>& codecOf<PortfolioMember>() {
  using T = PortfolioMember;
  static const RecordCodec<T> codec(
      portfolioMemberLayout(),
      {bind<&T::portfolio>("portfolio"), bind<&T::company>("company"), bind<&T::share>("share")});
  return codec;
}

// "P1" gives "P1" and ten blanks. A blank sorts before letters and digits, so in byte order this
// key comes ahead of the portfolio's members with a company code.
std::string portfolioMemberStartKey(std::string_view portfolio) {
  return padText(portfolio, 6) + std::string(6, ' ');
}

}  // namespace gl::files
