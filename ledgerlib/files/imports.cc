/*
 * Lays out the CSV load log, binds its record struct to the codec and builds the search key for a
 * file and hash. The layout's key covers the first two fields, and importKey has to produce the
 * same 80 bytes.
 */
#include "ledgerlib/files/imports.h"

#include "ledgerlib/files/layout_tables.h"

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

}  // namespace

const Layout& importLogLayout() {
  static const Layout layout = makeImportLog();
  return layout;
}

template <>
const RecordCodec<ImportRecord>& codecOf<ImportRecord>() {
  using T = ImportRecord;
  static const RecordCodec<T> codec(
      importLogLayout(),
      {bind<&T::file>("file"), bind<&T::sha256>("sha256"), bind<&T::size>("size"),
       bind<&T::rows>("rows"), bind<&T::time>("time"), bind<&T::source>("source")});
  return codec;
}

std::string importKey(std::string_view file, std::string_view sha256) {
  // Both parts are cut or padded to their field widths, so the hash starts at position 17 whatever
  // the name's length: "PORT" gets 12 blanks after it.
  std::string key(file.substr(0, 16));
  key.resize(16, ' ');
  key += sha256.substr(0, 64);
  key.resize(80, ' ');
  return key;
}

}  // namespace gl::files
