#include "gl/csv.h"

#include <gtest/gtest.h>

#include <sstream>

namespace gl::front {
namespace {

// Rows whose quoted fields hold commas, quotes and line breaks, written
// with csvLine and read back a few bytes at a time (so that quotes, doubled
// quotes and CRLF pairs fall on chunk boundaries) and in large chunks.
TEST(CsvReader, ReadsRowsAcrossChunksAsWritten) {
  std::vector<CsvRow> rows;
  std::vector<int> lines;
  std::string text;
  int line = 1;
  for (int i = 0; i < 3000; ++i) {
    CsvRow row = {std::to_string(i), "a, \"quoted\" " + std::to_string(i), ""};
    if (i % 3 == 0) row[2] = "two\r\nlines";
    rows.push_back(row);
    lines.push_back(line);
    line += i % 3 == 0 ? 2 : 1;
    text += csvLine(row);
    if (i % 1000 == 0) {
      text += "\r\n";  // an empty line, skipped
      ++line;
    }
  }
  ASSERT_GT(text.size(), 65536u);
  for (std::size_t chunk : {1, 2, 3, 7, 65536}) {
    SCOPED_TRACE(chunk);
    std::istringstream in(text);
    CsvReader reader(in, chunk);
    // The reader hands on every byte it reads, once.
    std::string seen;
    reader.onBytes = [&seen](std::string_view bytes) { seen += bytes; };
    std::vector<CsvRow> read;
    std::vector<int> readLines;
    CsvRow row;
    std::string error;
    while (reader.next(row, line, error)) {
      read.push_back(row);
      readLines.push_back(line);
    }
    EXPECT_TRUE(error.empty()) << error;
    EXPECT_EQ(read, rows);
    EXPECT_EQ(readLines, lines);
    EXPECT_EQ(seen, text);
  }
}

TEST(CsvReader, FaultsNameTheirLine) {
  struct Case {
    std::string text, error;
  };
  const Case cases[] = {
      {"a,b\n\"c\"d,e\n", "line 2: text after a closing quote"},
      {"a\n\nb,\"c\nd", "line 3: a quoted field is not closed"},
      {std::string(70000, 'x') + "\n\"", "line 2: a quoted field is not closed"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(parseCsv(c.text, error));
    EXPECT_EQ(error, c.error);
  }
}

}  // namespace
}  // namespace gl::front
