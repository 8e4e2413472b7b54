// The CSV reader on any bytes: it never crashes, and rows it accepts written
// out by csvLine and read again come back the same.
#include <cstddef>
#include <cstdint>
#include <string>

#include "gl/csv.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::string error;
  const auto parsed = gl::front::parseCsv(text, error);
  if (!parsed) return 0;
  std::string written;
  for (const auto& row : parsed->rows) {
    // A row of one empty field is an empty line, which the reader skips.
    if (row.size() == 1 && row[0].empty()) return 0;
    written += gl::front::csvLine(row);
  }
  const auto again = gl::front::parseCsv(written, error);
  if (!again || again->rows != parsed->rows) __builtin_trap();
  return 0;
}
