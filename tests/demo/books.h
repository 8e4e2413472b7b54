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

#include "tests/support/books.h"
#include "tests/support/harness.h"

namespace gl::test::demo {

using Row = CsvRecord;

// A decimal amount in cents ("-1250.5" is -125050).
inline std::int64_t cents(const std::string& amount) {
  return std::llround(std::stod(amount.empty() ? "0" : amount) * 100);
}

// The rows of a CSV text (the test kit's reading of it).
inline std::vector<Row> parseCsv(const std::string& text) {
  return csvRecords(text);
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

// `gl demo` with the arguments, on the source tree's demo folder.
inline RunResult demo(const std::vector<std::string>& args,
                      std::map<std::string, std::string> env = demoEnvironment()) {
  std::vector<std::string> all{"demo"};
  all.insert(all.end(), args.begin(), args.end());
  return runProcess(binary("gl"), all, env);
}

// Lines of a CSV file of the source tree's demo folder (header excluded).
inline std::size_t sourceRows(const std::filesystem::path& csv) {
  return parseCsv(readFile(csv)).size();
}

}  // namespace gl::test::demo
