// The data tools on a data home whose files are on a PostgreSQL server:
// gl init --store makes the home and its shared files there, and company
// create, import, export and company list work on it as on SQLite.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "tests/support/harness.h"
#include "tests/support/pg_cluster.h"

namespace gl::test {
namespace {

namespace fs = std::filesystem;

// Each call is a process of its own, so a later command sees just what earlier ones left in the
// home directory or on the server. Unlike the fixtures in the neighbouring tests, this helper adds
// no --home: the caller passes it.
RunResult gl(const std::vector<std::string>& args) {
  return runProcess(binary("gl"), args);
}

// The steps share one home and build on each other: init makes it, company create needs it, and
// import and export need the company. A step whose failure would make the later ones meaningless
// is therefore an ASSERT.
TEST(DataToolsOnTheServer, InitCreateImportExportAndList) {
  std::string connection;
  GL_SERVER_SCHEMA_OR_SKIP(connection);
  TempDir dir;
  const std::string home = (dir.path() / "home").string();
  const std::string store = "postgresql:" + connection;
  RunResult r = gl({"init", "--home", home, "--store", store});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("created PORT"), std::string::npos) << r.out;
  EXPECT_NE(readFile(fs::path(home) / "gl.conf").find("engine = " + store), std::string::npos);
  EXPECT_FALSE(fs::exists(fs::path(home) / "PORT")) << "the files are on the server";
  // Run without --store, so the engine has to come from the gl.conf the first init wrote. As no
  // PORT file lies in the directory, "nothing to create" shows that init looked for it on the
  // server.
  r = gl({"init", "--home", home});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("nothing to create"), std::string::npos) << r.out;

  ASSERT_EQ(gl({"company", "create", "ACME", "--home", home, "--name", "Acme Properties"}).status,
            0);
  r = gl({"company", "create", "ACME", "--home", home});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("already exists"), std::string::npos) << r.err;
  r = gl({"company", "list", "--home", home});
  EXPECT_NE(r.out.find("ACME"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("Acme Properties"), std::string::npos) << r.out;

  const fs::path csv = dir.path() / "chart.csv";
  // Eleven columns: the empty fifth value leaves statement_code blank, and the comma at the end of
  // each row leaves index_field blank. The amounts have decimals, and one is negative.
  const std::string chart =
      "account,sub,description,type,statement_code,amount1,amount2,amount3,amount4,amount5,"
      "index_field\r\n"
      "1010,0000,Cash,1,,1234.56,0,0,0,0,\r\n"
      "4010,0000,Rent income,2,,-99.5,0,0,0,0,\r\n";
  writeFile(csv, chart);
  r = gl({"import", "--home", home, "--company", "ACME", "CHART", csv.string()});
  ASSERT_EQ(r.status, 0) << r.err;
  // The same command word for word, so the refusal can come only from what the first import
  // stored.
  r = gl({"import", "--home", home, "--company", "ACME", "CHART", csv.string()});
  EXPECT_NE(r.status, 0) << "the import log on the server refuses the same CSV twice";
  r = gl({"export", "--home", home, "--company", "ACME", "CHART"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("Rent income"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("1234.56"), std::string::npos) << r.out;

  // The SQLite tools that read the files themselves say what to use instead.
  r = gl({"backup", "--home", home});
  EXPECT_NE(r.status, 0);
  EXPECT_NE(r.err.find("pg_dump"), std::string::npos) << r.err;
  r = gl({"check", "--home", home});
  EXPECT_NE(r.status, 0);
  EXPECT_NE(r.err.find("PostgreSQL server"), std::string::npos) << r.err;
}

// gl copy-home takes the demo books to the server and back, every file
// record for record; it never writes into a home that is there.
TEST(DataToolsOnTheServer, CopyHomeToTheServerAndBack) {
  std::string connection;
  GL_SERVER_SCHEMA_OR_SKIP(connection);
  TempDir dir;
  // The original in SQLite, its copy on the server, and the copy of that copy in SQLite again.
  const fs::path books = dir.path() / "books", server = dir.path() / "server",
                 back = dir.path() / "back";
  RunResult r = runProcess(binary("gl"), {"demo", "--home", books.string()},
                           {{"GL_DEMO_DIR", sourceFile("demo").string()}});
  ASSERT_EQ(r.status, 0) << r.err;
  r = gl({"copy-home", "--store", "postgresql:" + connection, books.string(), server.string()});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("C:\\ELM\\JOURTRAN "), std::string::npos) << r.out;
  EXPECT_FALSE(fs::exists(server / "ELM" / "JOURTRAN")) << "on the server";
  EXPECT_TRUE(fs::is_directory(server / "ELM"));
  // No --store here, and the copy lands in plain files. The source is given by its directory
  // alone, so the connection must be found through that home.
  r = gl({"copy-home", server.string(), back.string()});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(fs::exists(back / "ELM" / "JOURTRAN"));
  // A sample from two companies, plus a shared file: an empty company means that --company is left
  // out.
  for (const auto& [company, file] : std::vector<std::pair<std::string, std::string>>{
           {"ELM", "CHART"}, {"ELM", "JOURTRAN"}, {"MILL", "CHARTHST"}, {"", "PORT"}}) {
    SCOPED_TRACE(file);
    // The empty string at index 2 is filled with each home in turn. --company goes in at index 3,
    // behind it, so args[2] stays the home: export, --home, "", --company, ELM, CHART.
    std::vector<std::string> args{"export", "--home", "", file};
    if (!company.empty()) args.insert(args.begin() + 3, {"--company", company});
    std::vector<std::string> exports;
    for (const fs::path& home : {books, server, back}) {
      args[2] = home.string();
      const RunResult e = gl(args);
      EXPECT_EQ(e.status, 0) << e.err;
      exports.push_back(e.out);
    }
    // Three exports of nothing would also be equal. The header is one line, so a count above 1
    // means at least one record was compared.
    EXPECT_GT(std::count(exports[0].begin(), exports[0].end(), '\n'), 1)
        << "records beside the header";
    EXPECT_EQ(exports[1], exports[0]);
    EXPECT_EQ(exports[2], exports[0]);
  }
  r = gl({"copy-home", books.string(), back.string()});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("not empty"), std::string::npos) << r.err;
}

// Needs no server and is never skipped: the connection strings here are refused for what they say
// or for the home they are used on.
TEST(DataToolsOnTheServer, InitRefusesAPasswordAndAnotherEngine) {
  TempDir dir;
  const std::string home = (dir.path() / "home").string();
  RunResult r = gl({"init", "--home", home, "--store", "postgresql:host=db password=secret"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("names a password"), std::string::npos) << r.err;
  // The refusal must leave no gl.conf, as the plain init below has to start from no home and
  // settle on SQLite.
  EXPECT_FALSE(fs::exists(fs::path(home) / "gl.conf"));
  r = gl({"init", "--home", home, "--store", "oracle"});
  EXPECT_NE(r.err.find("sqlite or postgresql:"), std::string::npos) << r.err;
  ASSERT_EQ(gl({"init", "--home", home}).status, 0);
  // The message expected is about the engine the home already has, not about a failed connection.
  // Naming the same engine again, as the last line does, is accepted.
  r = gl({"init", "--home", home, "--store", "postgresql:host=/nowhere"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("keeps its files in SQLite already"), std::string::npos) << r.err;
  EXPECT_EQ(gl({"init", "--home", home, "--store", "sqlite"}).status, 0);
}

}  // namespace
}  // namespace gl::test
