// CSV as RFC 4180 has it: fields separated by commas, records by line
// breaks (CRLF written; CRLF or LF read), a field in double quotes may hold
// commas, quotes (doubled) and line breaks. Used by gl import and export.
#pragma once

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

// Splits a whole CSV text into rows. Nothing, with `error` set, when a quote
// is not closed or text follows a closing quote. A last line break is
// optional; empty lines are skipped.
std::optional<CsvRows> parseCsv(std::string_view text, std::string& error);

// One row as a CSV line with its CRLF; fields are quoted when they hold a
// comma, a quote, a line break or blanks at either end.
std::string csvLine(const CsvRow& row);

}  // namespace gl::front
