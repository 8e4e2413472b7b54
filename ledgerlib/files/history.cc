/*
 * Gives three files one 112-byte layout that differs in name and file code, sums a record's
 * leading periods and binds the record struct to its codec. The layouts are static locals, built
 * on the first call and kept, so the returned references stay valid.
 */
#include "ledgerlib/files/history.h"

#include <algorithm>

#include "ledgerlib/files/layout_tables.h"

namespace gl::files {
namespace {

Layout makeHistory(std::string name, int fileCode) {
  using namespace table;
  Layout l;
  l.name = std::move(name);
  l.recordLength = 112;
  l.fileCode = fileCode;
  l.fields = {digits("account", 1, 4), digits("sub", 5, 4)};
  // The figures follow the 8-character key without a gap, 8 bytes apiece: p1 starts at position 9,
  // p13 at 8 * 13 + 1 = 105, ending at 112, the record length.
  for (int p = 1; p <= 13; ++p) l.fields.push_back(mbf('p' + std::to_string(p), 8 * p + 1));
  l.keys = {key({{1, 8}})};
  return l;
}

}  // namespace

const Layout& historyLayout(std::string_view name) {
  static const Layout charthst = makeHistory("CHARTHST", 15);
  static const Layout lastyear = makeHistory("LASTYEAR", 14);
  static const Layout budgl = makeHistory("BUDGL", 2);
  if (name == "LASTYEAR") return lastyear;
  if (name == "BUDGL") return budgl;
  return charthst;
}

double HistoryRecord::yearToDate(int n) const {
  double sum = 0;
  for (int p = 0; p < std::clamp(n, 0, 13); ++p) sum += period[static_cast<std::size_t>(p)];
  return sum;
}

template <>
const RecordCodec<HistoryRecord>& codecOf<HistoryRecord>() {
  static const RecordCodec<HistoryRecord> codec(
      historyLayout("CHARTHST"),
      {bind<&HistoryRecord::account>("account"), bind<&HistoryRecord::sub>("sub"),
       bind<&HistoryRecord::period>("p")});
  return codec;
}

}  // namespace gl::files
