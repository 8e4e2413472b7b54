// IMPORTS, the data home's log of CSV loads: one record for every import
// that gl import committed, written in the same transaction as the records
// it loaded, so the log holds exactly what went in. The data tools keep it;
// no program opens it.
#pragma once

#include <string>
#include <string_view>

#include "ledgerlib/files/layout.h"
#include "ledgerlib/files/record.h"

namespace gl::files {

const Layout& importLogLayout();

struct ImportRecord {
  std::string file;    // 16: "ACME\JOURTRAN", or "PORT" for a shared file
  std::string sha256;  // 64 hexadecimal digits of the CSV's bytes
  long size = 0;       // of the CSV, in bytes
  long rows = 0;       // records written
  std::string time;    // YYYYMMDDHHMMSS, local time of the import
  std::string source;  // 141: the CSV's path as given, cut at the end
};

template <>
const RecordCodec<ImportRecord>& codecOf<ImportRecord>();
inline ImportRecord decodeImportRecord(std::string_view record) {
  return decode<ImportRecord>(record);
}
// Throws FieldError when a value does not fit (the source is cut to fit
// before, by the caller).
inline std::string encodeImportRecord(const ImportRecord& import) {
  return encode(import);
}
// Key 0 of the log: the file and the CSV's hash.
std::string importKey(std::string_view file, std::string_view sha256);

}  // namespace gl::files
