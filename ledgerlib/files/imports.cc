#include "ledgerlib/files/imports.h"

#include "ledgerlib/files/layout_tables.h"
#include "ledgerlib/numbers.h"

namespace gl::files {
namespace {

Layout makeImportLog() {
  using namespace table;
  Layout l;
  l.name = "IMPORTS";
  l.recordLength = 255;
  l.placement = Placement::shared;
  l.fields = {text("file", 1, 16),   text("sha256", 17, 64),  number("size", 81, 12),
              number("rows", 93, 8), digits("time", 101, 14), text("source", 115, 141)};
  // The same content may go into the same file again (--again): duplicates.
  l.keys = {key({{1, 80}}, true)};
  return l;
}

using table::readTexts;
using table::TextMember;
using table::writeTexts;

constexpr TextMember<ImportRecord> importTexts[] = {{"file", &ImportRecord::file},
                                                    {"sha256", &ImportRecord::sha256},
                                                    {"time", &ImportRecord::time},
                                                    {"source", &ImportRecord::source}};

}  // namespace

const Layout& importLogLayout() {
  static const Layout layout = makeImportLog();
  return layout;
}

ImportRecord decodeImportRecord(std::string_view record) {
  const Layout& l = importLogLayout();
  ImportRecord r;
  readTexts(l, record, r, importTexts);
  r.size = static_cast<long>(numericValue(l.field("size").in(record)));
  r.rows = static_cast<long>(numericValue(l.field("rows").in(record)));
  return r;
}

std::string encodeImportRecord(const ImportRecord& import) {
  const Layout& l = importLogLayout();
  std::string record = l.emptyRecord();
  writeTexts(l, record, import, importTexts);
  putText(l.field("size"), record, numberText(l.field("size"), import.size));
  putText(l.field("rows"), record, numberText(l.field("rows"), import.rows));
  return record;
}

std::string importKey(std::string_view file, std::string_view sha256) {
  std::string key(file.substr(0, 16));
  key.resize(16, ' ');
  key += sha256.substr(0, 64);
  key.resize(80, ' ');
  return key;
}

}  // namespace gl::files
