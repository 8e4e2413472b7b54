// CSV as RFC 4180 has it: fields separated by commas, records by line
// breaks (CRLF written; CRLF or LF read), a field in double quotes may hold
// commas, quotes (doubled) and line breaks. Used by gl import and export.
#pragma once

#include <cstddef>
#include <functional>
#include <istream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gl::front {

using CsvRow = std::vector<std::string>;

struct CsvRows {
  std::vector<CsvRow> rows;
  std::vector<int> lines;  // line of the file on which each row starts (from 1)
};

// Reads CSV row by row from a stream, a chunk at a time, so that a large
// file is never held whole.
class CsvReader {
 public:
  // `chunk`: the bytes read at a time.
  explicit CsvReader(std::istream& in, std::size_t chunk = 65536) : in_(in), chunk_(chunk) {}
  // The next row and the line of the file it starts on (from 1): true.
  // False at the end, or on a fault with `error` set (a quote not closed,
  // text after a closing quote). Empty lines are skipped.
  bool next(CsvRow& row, int& line, std::string& error);

  // Given every chunk of bytes as it is read (for a digest of the file).
  std::function<void(std::string_view)> onBytes;

 private:
  bool fill();
  int get() {
    return at_ < buffer_.size() || fill() ? static_cast<unsigned char>(buffer_[at_++]) : -1;
  }
  int peek() {
    return at_ < buffer_.size() || fill() ? static_cast<unsigned char>(buffer_[at_]) : -1;
  }

  std::istream& in_;
  std::size_t chunk_;
  std::string buffer_;
  std::size_t at_ = 0;
  int line_ = 1;
};

// Splits a whole CSV text into rows. Nothing, with `error` set, when a quote
// is not closed or text follows a closing quote. A last line break is
// optional; empty lines are skipped.
std::optional<CsvRows> parseCsv(std::string_view text, std::string& error);

// One row as a CSV line with its CRLF; fields are quoted when they hold a
// comma, a quote, a line break or blanks at either end.
std::string csvLine(const CsvRow& row);

}  // namespace gl::front
