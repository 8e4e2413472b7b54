#include "ledgerlib/files/imports.h"

#include "ledgerlib/files/layout_tables.h"
#include "ledgerlib/files/record.h"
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

// The texts through the codec; size and rows hold more digits than an int.
struct ImportTexts {
  std::string file, sha256, time, source;
};

const RecordCodec<ImportTexts>& importTexts() {
  using T = ImportTexts;
  static const RecordCodec<T> codec(importLogLayout(),
                                    {bind<&T::file>("file"), bind<&T::sha256>("sha256"),
                                     bind<&T::time>("time"), bind<&T::source>("source")});
  return codec;
}

}  // namespace

const Layout& importLogLayout() {
  static const Layout layout = makeImportLog();
  return layout;
}

ImportRecord decodeImportRecord(std::string_view record) {
  const Layout& l = importLogLayout();
  const ImportTexts texts = importTexts().decode(record);
  ImportRecord r{texts.file, texts.sha256, 0, 0, texts.time, texts.source};
  r.size = static_cast<long>(numericValue(l.field("size").in(record)));
  r.rows = static_cast<long>(numericValue(l.field("rows").in(record)));
  return r;
}

std::string encodeImportRecord(const ImportRecord& import) {
  const Layout& l = importLogLayout();
  std::string record =
      importTexts().encode(ImportTexts{import.file, import.sha256, import.time, import.source});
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
