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
  for (int p = 1; p <= 13; ++p) l.fields.push_back(mbf("p" + std::to_string(p), 8 * p + 1));
  l.keys = {key({{1, 8}})};
  return l;
}

const Field& periodField(int p) {
  return historyLayout("CHARTHST").fields[static_cast<std::size_t>(p + 1)];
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

HistoryRecord decodeHistory(std::string_view record) {
  const Layout& l = historyLayout("CHARTHST");
  HistoryRecord h;
  h.account = getText(l.field("account"), record);
  h.sub = getText(l.field("sub"), record);
  for (int p = 1; p <= 13; ++p)
    h.period[static_cast<std::size_t>(p - 1)] = getReal(periodField(p), record);
  return h;
}

std::string encodeHistory(const HistoryRecord& h) {
  const Layout& l = historyLayout("CHARTHST");
  std::string record = l.emptyRecord();
  putText(l.field("account"), record, h.account);
  putText(l.field("sub"), record, h.sub);
  for (int p = 1; p <= 13; ++p)
    putReal(periodField(p), record, h.period[static_cast<std::size_t>(p - 1)]);
  return record;
}

template <>
HistoryRecord decode<HistoryRecord>(std::string_view record) {
  return decodeHistory(record);
}

}  // namespace gl::files
