/*
 * Turns CSV bytes into rows and rows into CSV text. The reader takes its bytes through get and
 * peek, which call fill when the buffer runs out, so a row, or a quote and the character after it,
 * may span two chunks. parseCsv runs the same reader over a text in memory, and csvLine writes the
 * quoting that next undoes.
 */
#include "gl/csv.h"

#include <sstream>

namespace gl::front {

bool CsvReader::fill() {
  // A short read puts the stream in its fail state, so the following call stops here and a
  // finished reader goes on answering -1.
  if (!in_) return false;
  buffer_.resize(chunk_);
  in_.read(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
  buffer_.resize(static_cast<std::size_t>(in_.gcount()));
  at_ = 0;
  if (buffer_.empty()) return false;
  if (onBytes) onBytes(buffer_);
  return true;
}

bool CsvReader::next(CsvRow& row, int& line, std::string& error) {
  for (;;) {
    row.clear();
    std::string field;
    bool inQuotes = false, quoted = false, rowHasContent = false, any = false;
    const int rowLine = line_;
    for (int c; (c = get()) >= 0;) {
      any = true;
      if (inQuotes) {
        if (c != '"') {
          if (c == '\n') ++line_;
          field += static_cast<char>(c);
        } else if (peek() == '"') {
          field += '"';
          get();
        } else {
          inQuotes = false;
        }
        continue;
      }
      if (c == ',') {
        row.push_back(std::move(field));
        field.clear();
        quoted = false;
      } else if (c == '\r' && peek() == '\n') {
        continue;  // the LF ends the row
      } else if (c == '\n') {
        ++line_;
        break;
      } else if (c == '"' && field.empty() && !quoted) {
        // A quote opens a quoted field only as its first character; in ab"c it is plain text.
        // quoted stays set after the closing quote, so the same field cannot be opened twice.
        inQuotes = quoted = rowHasContent = true;
      } else if (quoted) {
        error = "line " + std::to_string(line_) + ": text after a closing quote";
        return false;
      } else {
        field += static_cast<char>(c);
      }
    }
    if (inQuotes) {
      error = "line " + std::to_string(rowLine) + ": a quoted field is not closed";
      return false;
    }
    if (!any) return false;
    row.push_back(std::move(field));
    // An empty line is skipped.
    if (rowHasContent || row.size() > 1 || !row[0].empty()) {
      line = rowLine;
      return true;
    }
  }
}

std::optional<CsvRows> parseCsv(std::string_view text, std::string& error) {
  std::istringstream in{std::string(text)};
  CsvReader reader(in);
  CsvRows out;
  CsvRow row;
  int line = 0;
  // next leaves error alone at a normal end, so an old message would look like a fault.
  error.clear();
  while (reader.next(row, line, error)) {
    out.rows.push_back(std::move(row));
    out.lines.push_back(line);
  }
  if (!error.empty()) return std::nullopt;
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
