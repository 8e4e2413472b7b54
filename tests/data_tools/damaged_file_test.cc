// A data file SQLite finds damaged: a program reading it stops with the
// record manager's error screen naming the file and what to do, and gl
// check names the damage.
#include <gtest/gtest.h>

#include "tests/support/books.h"

namespace gl::test {
namespace {

TEST(DamagedFile, AProgramStopsNamingTheFileAndGlCheck) {
  Books books;
  books.importCsv("NAMEGL", sourceFile("tests/trial-balance/fixtures/NAMEGL.csv"));
  std::string chart = "account,sub,description,type,amount1\n";
  for (int a = 1000; a < 3000; ++a) chart += std::to_string(a) + ",0000,Account,1,1\n";
  books.importText("CHART", chart);
  // The second half of CHART's pages overwritten: index and record pages,
  // not the file's description at its start.
  const auto path = books.companyDirectory() / "CHART";
  std::string bytes = readFile(path);
  for (std::size_t i = bytes.size() / 2; i < bytes.size(); ++i) bytes[i] = '\x7f';
  writeFile(path, bytes);

  books.run("trial-balance",
            "December 31, 2026<Enter>N<Enter>N<Enter>N<Enter>N<Enter>D<Enter>TB<Enter>",
            "12/31/26");
  EXPECT_NE(books.screen.find("Btrieve Error -  30 on CHART"), std::string::npos) << books.screen;
  EXPECT_NE(books.screen.find("The file is damaged: run gl check, then restore a backup."),
            std::string::npos)
      << books.screen;
  const RunResult check = books.gl({"check", "--company", "ACME"});
  EXPECT_EQ(check.status, 1);
  EXPECT_EQ(check.out.rfind("ACME CHART: damaged: ", 0), 0u) << check.out;
}

}  // namespace
}  // namespace gl::test
