// gl demo on a data home that is there, on each engine: refused unless
// forced; forced, the demo companies are made again from scratch (on a
// server their tables are dropped first, not only files on the disk), the
// shared files hold the demo's rows once, and a company of the user's own
// stays as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/demo/books.h"
#include "tests/support/harness.h"
#include "tests/support/pg_cluster.h"

namespace gl::test::demo {
namespace {

namespace fs = std::filesystem;

class DemoForced : public ::testing::TestWithParam<bool> {};

TEST_P(DemoForced, RefusesAnExistingHomeAndRebuildsItWhenForced) {
  std::vector<std::string> store;
  if (GetParam()) {
    std::string connection;
    GL_SERVER_SCHEMA_OR_SKIP(connection);
    store = {"--store", "postgresql:" + connection};
  }
  TempDir dir;
  const fs::path home = dir.path() / "home";
  std::vector<std::string> made{"--home", home.string()};
  made.insert(made.end(), store.begin(), store.end());
  ASSERT_EQ(demo(made).status, 0);
  // A change the user made, and a company of the user's own.
  const fs::path extra = dir.path() / "journal.csv";
  writeFile(extra, "code,name\nZZ,Scratch journal\n");
  ASSERT_EQ(runProcess(binary("gl"), {"import", "--home", home.string(), "--company", "ELM",
                                      "JOURNAME", extra.string()})
                .status,
            0);
  ASSERT_EQ(runProcess(binary("gl"),
                       {"company", "create", "OWN", "--home", home.string(), "--name", "Own"})
                .status,
            0);

  const RunResult refused = demo({"--home", home.string()});
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.err.find("already exists"), std::string::npos) << refused.err;
  EXPECT_EQ(exportRows(home, "ELM", "JOURNAME").size(), 6u);

  const RunResult forced = demo({"--home", home.string(), "--force"});
  ASSERT_EQ(forced.status, 0) << forced.err;
  EXPECT_EQ(exportRows(home, "ELM", "JOURNAME").size(),
            sourceRows(sourceFile("demo/ELM/JOURNAME.csv")));
  EXPECT_EQ(exportRows(home, "ELM", "JOURTRAN").size(),
            sourceRows(sourceFile("demo/ELM/JOURTRAN.csv")));
  EXPECT_EQ(exportRows(home, "OWN", "NAMEGL").at(0).at("name"), "Own");
  // The shared files hold the demo's rows once, not twice.
  EXPECT_EQ(exportRows(home, std::nullopt, "PREL").size(), 2u);
  // The home stays on its engine.
  EXPECT_EQ(fs::exists(home / "ELM" / "JOURTRAN"), !GetParam());
}

INSTANTIATE_TEST_SUITE_P(BothEngines, DemoForced, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Server" : "SQLite"; });

}  // namespace
}  // namespace gl::test::demo
