// Reading the demo data home back for the tests: `gl export` of a file as
// rows of named values, and amounts in whole cents so that sums are exact.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/harness.h"

namespace gl::test::demo {

using Row = std::map<std::string, std::string>;

// A decimal amount in cents ("-1250.5" is -125050).
inline std::int64_t cents(const std::string& amount) {
  return std::llround(std::stod(amount.empty() ? "0" : amount) * 100);
}

// The rows of a CSV text (RFC 4180; the first row names the columns).
inline std::vector<Row> parseCsv(const std::string& text) {
  std::vector<std::vector<std::string>> records;
  std::vector<std::string> record;
  std::string value;
  bool quoted = false, any = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
        value += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        value += c;
      }
    } else if (c == '"') {
      quoted = any = true;
    } else if (c == ',') {
      record.push_back(value);
      value.clear();
      any = true;
    } else if (c == '\n' || c == '\r') {
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      if (any || !value.empty()) {
        record.push_back(value);
        records.push_back(record);
      }
      record.clear();
      value.clear();
      any = false;
    } else {
      value += c;
      any = true;
    }
  }
  if (any || !value.empty()) {
    record.push_back(value);
    records.push_back(record);
  }
  std::vector<Row> rows;
  if (records.empty()) return rows;
  const auto& names = records.front();
  for (std::size_t r = 1; r < records.size(); ++r) {
    Row row;
    for (std::size_t f = 0; f < names.size() && f < records[r].size(); ++f) {
      row[names[f]] = records[r][f];
    }
    rows.push_back(row);
  }
  return rows;
}

// Every record of a file as `gl export` writes it; fails the test when the
// export fails.
inline std::vector<Row> exportRows(const std::filesystem::path& home,
                                   const std::optional<std::string>& company,
                                   const std::string& file) {
  std::vector<std::string> args{"export", "--home", home.string()};
  if (company) {
    args.push_back("--company");
    args.push_back(*company);
  }
  args.push_back(file);
  const RunResult r = runProcess(binary("gl"), args);
  EXPECT_EQ(r.status, 0) << "gl export " << file << ": " << r.err;
  return parseCsv(r.out);
}

// The environment that makes `gl demo` read the source tree's demo folder.
inline std::map<std::string, std::string> demoEnvironment() {
  return {{"GL_DEMO_DIR", sourceFile("demo").string()}};
}

}  // namespace gl::test::demo
