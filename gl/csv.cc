#include "gl/csv.h"

namespace gl::front {

std::optional<CsvRows> parseCsv(std::string_view text, std::string& error) {
  CsvRows out;
  CsvRow row;
  std::string field;
  bool inQuotes = false, quoted = false, rowHasContent = false;
  int line = 1, rowLine = 1;
  auto endField = [&] {
    row.push_back(std::move(field));
    field.clear();
    quoted = false;
  };
  auto endRow = [&] {
    endField();
    if (rowHasContent || row.size() > 1 || !row[0].empty()) {
      out.rows.push_back(std::move(row));
      out.lines.push_back(rowLine);
    }
    row.clear();
    rowHasContent = false;
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inQuotes) {
      if (c == '"') {
        if (i + 1 < text.size() && text[i + 1] == '"') {
          field += '"';
          ++i;
        } else {
          inQuotes = false;
        }
      } else {
        if (c == '\n') ++line;
        field += c;
      }
      continue;
    }
    if (c == ',') {
      endField();
    } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      continue;  // the LF ends the row
    } else if (c == '\n') {
      endRow();
      rowLine = ++line;
    } else if (c == '"' && field.empty() && !quoted) {
      inQuotes = quoted = rowHasContent = true;
    } else if (quoted) {
      error = "line " + std::to_string(line) + ": text after a closing quote";
      return std::nullopt;
    } else {
      field += c;
    }
  }
  if (inQuotes) {
    error = "line " + std::to_string(rowLine) + ": a quoted field is not closed";
    return std::nullopt;
  }
  if (!field.empty() || !row.empty() || rowHasContent) endRow();
  return out;
}

std::string csvLine(const CsvRow& row) {
  std::string line;
  for (std::size_t i = 0; i < row.size(); ++i) {
    if (i > 0) line += ',';
    const std::string& f = row[i];
    const bool quote = f.find_first_of(",\"\r\n") != std::string::npos ||
                       (!f.empty() && (f.front() == ' ' || f.back() == ' '));
    if (!quote) {
      line += f;
      continue;
    }
    line += '"';
    for (char c : f) {
      if (c == '"') line += '"';
      line += c;
    }
    line += '"';
  }
  return line + "\r\n";
}

}  // namespace gl::front
