/*
 * Describes the single parameter record of the gross-profit adjustment and ties its fields to the
 * struct's members. The layout is built once, on first use, and the codec is built on top of it.
 */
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
  // The eight int16 fields take two bytes apiece, positions 7 to 22; the single takes 23 to 26,
  // the journal code 27 and 28. The unused tail brings the total to 28 + 227 = 255.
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

}  // namespace

const Layout& grossProfitLayout() {
  static const Layout layout = makeGrossProfit();
  return layout;
}

template <>
const RecordCodec<GrossProfitParameters>& codecOf<GrossProfitParameters>() {
  using T = GrossProfitParameters;
  // The key and the unused tail have no member in the struct, so decoding does not hand them out.
  static const RecordCodec<T> codec(
      grossProfitLayout(),
      {bind<&T::range1Low>("range1_low"), bind<&T::range1High>("range1_high"),
       bind<&T::range2Low>("range2_low"), bind<&T::range2High>("range2_high"),
       bind<&T::inventoryAccount>("inventory_account"), bind<&T::inventorySub>("inventory_sub"),
       bind<&T::offsetAccount>("offset_account"), bind<&T::offsetSub>("offset_sub"),
       bind<&T::percentage>("percentage"), bind<&T::journal>("journal")});
  return codec;
}

}  // namespace gl::files
