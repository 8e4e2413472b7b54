// The installed tree as a user gets it: cmake --install into a prefix, the
// prefix moved elsewhere, then gl run from another directory with no
// variable pointing it at the source tree. gl must find its programs in
// libexec/gl, its modules in lib/gl/modules and its demo books in share/gl/demo
// relative to itself.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/harness.h"

namespace gl::test {
namespace {

namespace fs = std::filesystem;

class InstalledTree : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new TempDir;
    const fs::path first = dir_->path() / "first";
    const RunResult r = runProcess(
        GL_CMAKE_COMMAND,
        {"--install", fs::path(GL_BIN_DIR).parent_path().string(), "--prefix", first.string()});
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    fs::rename(first, prefix());
  }
  static void TearDownTestSuite() {
    delete dir_;
    dir_ = nullptr;
  }
  static fs::path prefix() { return dir_->path() / "moved"; }
  static fs::path gl() { return prefix() / "bin" / "gl"; }
  static inline TempDir* dir_ = nullptr;
};

TEST_F(InstalledTree, HoldsGlEveryProgramTheDemoBooksAndTheDocs) {
  // bin/ holds gl alone: the programs are started by gl, not by the user.
  for (const auto& entry : fs::directory_iterator(prefix() / "bin")) {
    EXPECT_EQ(entry.path().filename(), "gl");
  }
  for (const auto& folder : fs::directory_iterator(sourceFile("programs"))) {
    if (!fs::exists(folder.path() / "main.cc")) continue;
    const fs::path program = prefix() / "libexec" / "gl" / folder.path().filename();
    EXPECT_TRUE(fs::exists(program)) << program;
  }
  EXPECT_TRUE(fs::exists(prefix() / "share" / "gl" / "demo" / "shared"));
  EXPECT_TRUE(fs::exists(prefix() / "share" / "gl" / "demo" / "ELM" / "CHART.csv"));
  EXPECT_FALSE(fs::exists(prefix() / "share" / "gl" / "demo" / "generate.py"));
  EXPECT_TRUE(fs::exists(prefix() / "share" / "doc" / "gl" / "user-guide.md"));
}

TEST_F(InstalledTree, HoldsTheManualPageManShows) {
  const fs::path page = prefix() / "share" / "man" / "man1" / "gl.1.gz";
  ASSERT_TRUE(fs::exists(page));
  const RunResult r =
      runProcess("/usr/bin/man", {"-l", page.string()}, {{"MANPAGER", "cat"}, {"MANWIDTH", "80"}});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("gl - multi-company general ledger"), std::string::npos) << r.out;
}

// Debian's copyright file in its machine-readable format, and the changelog
// gzipped with an entry for gl, where dpkg and lintian look for them.
TEST_F(InstalledTree, HoldsTheCopyrightAndTheChangelog) {
  const fs::path doc = prefix() / "share" / "doc" / "gl";
  const std::string copyright = readFile(doc / "copyright");
  EXPECT_EQ(copyright.rfind(
                "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n", 0),
            0u)
      << copyright;
  EXPECT_NE(copyright.find("\nFiles: *\nCopyright: "), std::string::npos) << copyright;
  const RunResult changelog = runProcess("/bin/gzip", {"-dc", (doc / "changelog.gz").string()});
  ASSERT_EQ(changelog.status, 0) << changelog.err;
  EXPECT_EQ(changelog.out.rfind("gl (", 0), 0u) << changelog.out;
  EXPECT_NE(changelog.out.find(") unstable; urgency=medium\n"), std::string::npos) << changelog.out;
  EXPECT_NE(changelog.out.find("\n -- "), std::string::npos) << changelog.out;
}

TEST_F(InstalledTree, MakesTheDemoHomeAndRunsAProgramFromAnyDirectory) {
  const fs::path elsewhere = dir_->path() / "elsewhere";
  fs::create_directories(elsewhere);
  const fs::path home = dir_->path() / "home";
  // An empty GL_DEMO_DIR counts as unset: the books come from the prefix.
  const RunResult made =
      runProcess(gl(), {"demo", "--home", home.string()}, {{"GL_DEMO_DIR", ""}}, elsewhere);
  ASSERT_EQ(made.status, 0) << made.err;
  EXPECT_NE(made.out.find("company ELM"), std::string::npos) << made.out;

  const fs::path keys = dir_->path() / "tb.keys";
  writeFile(keys, "April 30, 1988<Enter>N<Enter>N<Enter>N<Enter>Y<Enter>D<Enter>TB<Enter>");
  const RunResult run = runProcess(gl(),
                                   {"run", "trial-balance", "--home", home.string(), "--company",
                                    "ELM", "--date", "04/30/88", "--keys", keys.string()},
                                   {{"GL_TIME", "09:00:00"}}, elsewhere);
  ASSERT_EQ(run.status, 0) << run.err;
  const fs::path report = home / "ELM" / "TB.OUT";
  ASSERT_TRUE(fs::exists(report));
  EXPECT_NE(readFile(report).find("Elm Street Apartments"), std::string::npos);

  // The PDF writer is a module in lib/gl/modules, found from a program in
  // libexec/gl and from gl in bin.
  const RunResult pdf =
      runProcess(gl(),
                 {"run", "income-statement", "--home", home.string(), "--company", "ELM", "--date",
                  "04/30/88", "--dest", "pdf", "--file", "IS", "--type", ""},
                 {{"GL_TIME", "09:00:00"}}, elsewhere);
  ASSERT_EQ(pdf.status, 0) << pdf.err;
  EXPECT_EQ(readFile(home / "ELM" / "IS.pdf").rfind("%PDF-", 0), 0u);
  const RunResult converted = runProcess(gl(), {"pdf", report.string()}, {}, elsewhere);
  ASSERT_EQ(converted.status, 0) << converted.err;
  EXPECT_EQ(readFile(home / "ELM" / "TB.pdf").rfind("%PDF-", 0), 0u);
}

TEST_F(InstalledTree, SaysWhereItLookedWhenTheDemoBooksAreGone) {
  fs::remove_all(prefix() / "share" / "gl" / "demo");
  const RunResult r =
      runProcess(gl(), {"demo", "--home", (dir_->path() / "none").string()}, {{"GL_DEMO_DIR", ""}});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("no demo books in"), std::string::npos) << r.err;
  EXPECT_FALSE(fs::exists(dir_->path() / "none"));
}

}  // namespace
}  // namespace gl::test
