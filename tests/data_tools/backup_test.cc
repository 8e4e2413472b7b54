// gl backup and gl restore: an archive of the whole home that puts the books
// back as they were, refused whole when damaged, and consistent even when
// taken while an import is writing.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

#include "tests/support/harness.h"

extern char** environ;

namespace gl::test {
namespace {

namespace fs = std::filesystem;

class Backup : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(gl({"demo", "--home", home().string()}).status, 0); }

  fs::path home() const { return dir_.path() / "home"; }
  fs::path backups() const { return dir_.path() / "backups"; }
  RunResult gl(const std::vector<std::string>& args) const {
    return runProcess(binary("gl"), args);
  }
  std::string exported(const fs::path& home, const std::string& company, const std::string& file) {
    std::vector<std::string> args = {"export", "--home", home.string()};
    if (!company.empty()) args.insert(args.end(), {"--company", company});
    args.push_back(file);
    const RunResult r = gl(args);
    EXPECT_EQ(r.status, 0) << r.err;
    return r.out;
  }
  // The one archive in the backup directory.
  fs::path archive() const {
    std::vector<fs::path> found;
    for (const auto& e : fs::directory_iterator(backups())) found.push_back(e.path());
    EXPECT_EQ(found.size(), 1u);
    return found.empty() ? fs::path() : found.front();
  }
  void importInto(const std::string& company, const std::string& file, const std::string& csv) {
    const fs::path path = dir_.path() / "in.csv";
    writeFile(path, csv);
    ASSERT_EQ(
        gl({"import", "--home", home().string(), "--company", company, file, path.string()}).status,
        0);
  }

  TempDir dir_;
};

TEST_F(Backup, RestorePutsTheBooksBackAndKeepsTheReplacedHome) {
  const std::string chart = exported(home(), "ELM", "CHART");
  const std::string journal = exported(home(), "MILL", "JOURTRAN");
  const RunResult made = gl({"backup", "--home", home().string(), backups().string()});
  ASSERT_EQ(made.status, 0) << made.err;
  EXPECT_NE(made.out.find("gl-backup-"), std::string::npos) << made.out;
  EXPECT_NE(made.out.find(".tar: 51 data files and gl.conf"), std::string::npos) << made.out;

  // Changes after the backup: a new journal line, a file gone.
  importInto("MILL", "JOURTRAN",
             "journal,seq,date,account,sub,amount\nGJ,9000,880420,1010,0000,0\n");
  fs::remove(home() / "ELM" / "CHART");

  const RunResult restored = gl({"restore", "--home", home().string(), archive().string()});
  ASSERT_EQ(restored.status, 0) << restored.err;
  EXPECT_EQ(exported(home(), "ELM", "CHART"), chart);
  EXPECT_EQ(exported(home(), "MILL", "JOURTRAN"), journal);
  EXPECT_EQ(gl({"check", "--home", home().string()}).status, 0);
  // The home that was replaced, with the changes, is kept beside it.
  const std::string kept = "the home that was there is kept in ";
  const auto at = restored.out.find(kept);
  ASSERT_NE(at, std::string::npos) << restored.out;
  const fs::path aside =
      restored.out.substr(at + kept.size(), restored.out.find('\n', at) - at - kept.size());
  EXPECT_FALSE(fs::exists(aside / "ELM" / "CHART"));
  EXPECT_NE(exported(aside, "MILL", "JOURTRAN").find("GJ,9000,"), std::string::npos);
}

TEST_F(Backup, ADamagedOrCutArchiveChangesNothing) {
  ASSERT_EQ(gl({"backup", "--home", home().string(), backups().string()}).status, 0);
  const std::string whole = readFile(archive());
  const std::string chart = exported(home(), "ELM", "CHART");
  struct Case {
    std::string name, bytes, message;
  };
  std::string flipped = whole;
  flipped[whole.size() / 2] = static_cast<char>(flipped[whole.size() / 2] ^ 0x55);
  const Case cases[] = {
      {"cut short", whole.substr(0, whole.size() / 3), "cut short"},
      {"a byte changed", flipped, "is not as the MANIFEST says (damaged)"},
      {"not an archive", std::string(4096, 'x'), "cannot be restored"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path bad = dir_.path() / "bad.tar";
    writeFile(bad, c.bytes);
    const RunResult r = gl({"restore", "--home", home().string(), bad.string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("nothing was changed"), std::string::npos) << r.err;
    EXPECT_EQ(exported(home(), "ELM", "CHART"), chart);
  }
  // Nothing was moved aside or left half made beside the home.
  std::vector<std::string> beside;
  for (const auto& e : fs::directory_iterator(dir_.path())) beside.push_back(e.path().filename());
  std::sort(beside.begin(), beside.end());
  EXPECT_EQ(beside, (std::vector<std::string>{"backups", "bad.tar", "home"}));
}

// An archive path that is a FIFO, a directory or a device is refused at once
// with what it is (a FIFO used to block the restore forever).
TEST_F(Backup, AnArchiveThatIsNoFileIsRefusedAtOnce) {
  const fs::path fifo = dir_.path() / "pipe.tar";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string chart = exported(home(), "ELM", "CHART");
  struct Case {
    fs::path path;
    std::string kind;
  };
  const Case cases[] = {
      {fifo, "a FIFO (named pipe)"}, {dir_.path(), "a directory"}, {"/dev/zero", "a device"}};
  for (const auto& c : cases) {
    const RunResult r = gl({"restore", "--home", home().string(), c.path.string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("the archive " + c.path.string() + " cannot be restored: it is " + c.kind +
                         ", not a file; nothing was changed"),
              std::string::npos)
        << r.err;
  }
  EXPECT_EQ(exported(home(), "ELM", "CHART"), chart);
}

// A backup taken while an import writes holds all of the import or none of
// it, and its restored books are sound.
TEST_F(Backup, TakenDuringAnImportRestoresToAConsistentState) {
  // 5000 lines (four-digit entry numbers 4000 to 8999) of nothing.
  std::string csv = "journal,seq,date,account,sub,amount\n";
  for (int i = 0; i < 5000; ++i)
    csv += "GJ," + std::to_string(4000 + i) + "," + (i < 2500 ? "880421" : "880422") +
           ",1010,0000,0\n";
  const fs::path path = dir_.path() / "big.csv";
  writeFile(path, csv);
  const std::string importer = binary("gl").string();
  std::vector<std::string> args = {importer,    "import", "--home",   home().string(),
                                   "--company", "ELM",    "JOURTRAN", path.string()};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  ASSERT_EQ(posix_spawn(&pid, argv[0], &quiet, nullptr, argv.data(), environ), 0);
  posix_spawn_file_actions_destroy(&quiet);
  // Once the import's transaction is writing, take the backup.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!fs::exists(home() / "ELM" / "JOURTRAN-journal") &&
         std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  const RunResult made = gl({"backup", "--home", home().string(), backups().string()});
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_EQ(made.status, 0) << made.err;
  ASSERT_EQ(WEXITSTATUS(status), 0);

  const fs::path restored = dir_.path() / "restored";
  ASSERT_EQ(gl({"restore", "--home", restored.string(), archive().string()}).status, 0);
  const std::string journal = exported(restored, "ELM", "JOURTRAN");
  const std::string log = exported(restored, "", "IMPORTS");
  const bool importIn = journal.find("GJ,4000,880421") != std::string::npos;
  const auto lines = [](const std::string& text) {
    return std::count(text.begin(), text.end(), '\n');
  };
  const auto demoLines = lines(exported(home(), "ELM", "JOURTRAN")) - 5000;
  EXPECT_EQ(lines(journal), importIn ? demoLines + 5000 : demoLines);
  EXPECT_EQ(log.find("big.csv") != std::string::npos, importIn) << log;
  const RunResult check = gl({"check", "--home", restored.string(), "--company", "ELM"});
  // The import's zero lines leave every entry as balanced as it was.
  EXPECT_EQ(check.status, 0) << check.out;
}

}  // namespace
}  // namespace gl::test
