// Import validation on any CSV for any file (the first byte picks the
// layout): rows are refused with a message or become records of the file's
// length; no exception escapes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "gl/data_files.h"
#include "ledgerlib/files/layout.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const auto layouts = gl::files::allLayouts();
  const gl::files::Layout& layout = *layouts[data[0] % layouts.size()];
  const std::string csv(reinterpret_cast<const char*>(data + 1), size - 1);
  std::string error;
  const auto rows = gl::front::readImportRows(layout.name, csv, error);
  if (!rows) {
    if (error.empty()) __builtin_trap();
    return 0;
  }
  for (const auto& record : rows->records)
    if (record.size() != static_cast<std::size_t>(layout.recordLength)) __builtin_trap();
  return 0;
}
