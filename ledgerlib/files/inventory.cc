#include "ledgerlib/files/inventory.h"

#include "ledgerlib/files/layout_tables.h"

namespace gl::files {
namespace {

Layout makeGrossProfit() {
  using namespace table;
  Layout l;
  l.name = "GRSSCALC";
  l.recordLength = 255;
  l.fileCode = 10;
  l.singleRecord = true;
  l.fields = {onerecKey(),
              int16("range1_low", 7),
              int16("range1_high", 9),
              int16("range2_low", 11),
              int16("range2_high", 13),
              int16("inventory_account", 15),
              int16("inventory_sub", 17),
              int16("offset_account", 19),
              int16("offset_sub", 21),
              mbfSingle("percentage", 23),
              text("journal", 27, 2),
              unused(29, 227)};
  l.keys = {key({{1, 6}})};
  return l;
}

struct Member {
  const char* name;
  std::int16_t GrossProfitParameters::*member;
};
constexpr Member members[] = {
    {"range1_low", &GrossProfitParameters::range1Low},
    {"range1_high", &GrossProfitParameters::range1High},
    {"range2_low", &GrossProfitParameters::range2Low},
    {"range2_high", &GrossProfitParameters::range2High},
    {"inventory_account", &GrossProfitParameters::inventoryAccount},
    {"inventory_sub", &GrossProfitParameters::inventorySub},
    {"offset_account", &GrossProfitParameters::offsetAccount},
    {"offset_sub", &GrossProfitParameters::offsetSub},
};

}  // namespace

const Layout& grossProfitLayout() {
  static const Layout layout = makeGrossProfit();
  return layout;
}

GrossProfitParameters decodeGrossProfit(std::string_view record) {
  const Layout& l = grossProfitLayout();
  GrossProfitParameters p;
  for (const auto& m : members) p.*m.member = getInt16(l.field(m.name), record);
  p.percentage = getReal(l.field("percentage"), record);
  p.journal = getText(l.field("journal"), record);
  return p;
}

std::string encodeGrossProfit(const GrossProfitParameters& p) {
  const Layout& l = grossProfitLayout();
  std::string record = l.emptyRecord();
  for (const auto& m : members) putInt16(l.field(m.name), record, p.*m.member);
  putReal(l.field("percentage"), record, p.percentage);
  putText(l.field("journal"), record, p.journal);
  return record;
}

template <>
GrossProfitParameters decode<GrossProfitParameters>(std::string_view record) {
  return decodeGrossProfit(record);
}

}  // namespace gl::files
