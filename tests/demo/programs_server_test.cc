// The demo tour on a data home whose files are on a PostgreSQL server: every
// built program runs over it as over the SQLite home, and writes the same
// report files, byte for byte.
#include <gtest/gtest.h>

#include "tests/demo/program_runs.h"
#include "tests/support/pg_cluster.h"

namespace gl::test::demo {
namespace {

class DemoProgramsOnTheServer : public ::testing::TestWithParam<Case> {};

// The report files of a home's companies, by path below the home.
std::map<std::string, std::string> reports(const fs::path& home) {
  std::map<std::string, std::string> found;
  for (const auto& entry : fs::recursive_directory_iterator(home)) {
    if (entry.path().extension() == ".OUT") {
      found[entry.path().lexically_relative(home).string()] = readFile(entry.path());
    }
  }
  return found;
}

TEST_P(DemoProgramsOnTheServer, GiveTheSameReportsAsOnSQLite) {
  const Case& c = GetParam();
  if (const auto missing = missingProgram(c)) GTEST_SKIP() << *missing << " is not built";
  std::string connection;
  GL_SERVER_SCHEMA_OR_SKIP(connection);
  TempDir dir;
  {
    SCOPED_TRACE("SQLite");
    runCase(c, dir.path(), dir.path() / "sqlite");
  }
  {
    SCOPED_TRACE("PostgreSQL");
    runCase(c, dir.path(), dir.path() / "server", {"--store", "postgresql:" + connection});
  }
  const auto onSqlite = reports(dir.path() / "sqlite");
  if (!c.runs.back().report.empty()) {
    EXPECT_FALSE(onSqlite.empty());
  }
  EXPECT_EQ(reports(dir.path() / "server"), onSqlite);
  // The server home's data files are on the server, not on the disk.
  EXPECT_FALSE(fs::exists(dir.path() / "server" / "ELM" / "CHART"));
}

INSTANTIATE_TEST_SUITE_P(EveryProgram, DemoProgramsOnTheServer, ::testing::ValuesIn(cases()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace gl::test::demo
