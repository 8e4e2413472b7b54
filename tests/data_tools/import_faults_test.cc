// gl import under faults and repeats: what it reports after a failed
// commit is what the files hold, the import log refuses the same CSV twice
// (so a retry never doubles the records), and input that is not a file is
// refused at once.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "tests/support/harness.h"

namespace gl::test {
namespace {

namespace fs = std::filesystem;

const std::string journalCsv =
    "journal,seq,date,account,sub,amount\n"
    "GJ,1,880301,1010,0000,125.5\n"
    "GJ,2,880301,4000,0000,-125.5\n";

class ImportFaults : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(runProcess(binary("gl"), {"init", "--home", blank().string()}).status, 0);
    ASSERT_EQ(
        runProcess(binary("gl"), {"company", "create", "ACME", "--home", blank().string()}).status,
        0);
    writeFile(csv(), journalCsv);
  }

  fs::path blank() const { return dir_.path() / "blank"; }
  fs::path csv() const { return dir_.path() / "journal.csv"; }

  std::vector<std::string> importArgs(const fs::path& home, const std::string& file = "JOURTRAN",
                                      const std::string& company = "ACME") const {
    return {"import", "--home", home.string(), "--company", company, file, csv().string()};
  }
  RunResult import(const fs::path& home, std::vector<std::string> extra = {}) const {
    auto args = importArgs(home);
    args.insert(args.end(), extra.begin(), extra.end());
    return runProcess(binary("gl"), args);
  }
  // The journal lines in the file: 0, or 2 when the CSV went in once.
  int journalLines(const fs::path& home) const {
    const RunResult r = runProcess(
        binary("gl"), {"export", "--home", home.string(), "--company", "ACME", "JOURTRAN"});
    EXPECT_EQ(r.status, 0) << r.err;
    return static_cast<int>(std::count(r.out.begin(), r.out.end(), '\n')) - 1;
  }

  TempDir dir_;
};

// An I/O error at each durable write of an import's commit, one at a time.
// Whatever gl import says is true of the files: written (status 0), nothing
// written (1), or unknown (3); and running the same import again then
// leaves the records in the file exactly once.
TEST_F(ImportFaults, EveryFailedCommitIsReportedAsTheFilesHoldIt) {
  if (!hasStrace()) GTEST_SKIP() << "strace is not installed";
  int writtenDespiteError = 0, notWritten = 0;
  for (int n = 1; n <= 40; ++n) {
    SCOPED_TRACE("I/O error at fdatasync " + std::to_string(n));
    const fs::path home = dir_.path() / ("home" + std::to_string(n));
    fs::copy(blank(), home, fs::copy_options::recursive);
    const RunResult run = runWithFault("fdatasync", "error=EIO", n, binary("gl"), importArgs(home));
    const int lines = journalLines(home);
    switch (run.status) {
      case 0:
        EXPECT_EQ(run.out, "2 records written to JOURTRAN\n");
        EXPECT_EQ(lines, 2);
        if (run.err.find("I/O error just after the commit") != std::string::npos)
          ++writtenDespiteError;
        break;
      case 1:
        EXPECT_NE(run.err.find("nothing was written"), std::string::npos) << run.err;
        EXPECT_EQ(lines, 0) << run.err;
        ++notWritten;
        break;
      case 3:
        EXPECT_NE(run.err.find("is not known"), std::string::npos) << run.err;
        break;
      default:
        ADD_FAILURE() << "status " << run.status << ": " << run.err;
    }
    // The user's retry.
    const RunResult again = import(home);
    if (lines == 2) {
      EXPECT_EQ(again.status, 1);
      EXPECT_NE(again.err.find("was imported into ACME\\JOURTRAN before"), std::string::npos)
          << again.err;
    } else {
      EXPECT_EQ(again.status, 0) << again.err;
    }
    EXPECT_EQ(journalLines(home), 2);
    fs::remove_all(home);
  }
  // The faults reached both sides of the commit point.
  EXPECT_GT(writtenDespiteError, 0);
  EXPECT_GT(notWritten, 0);
}

TEST_F(ImportFaults, TheSameCsvGoesIntoAFileOnceUnlessAgain) {
  const fs::path home = blank();
  ASSERT_EQ(import(home).status, 0);
  const RunResult refused = import(home, {"--replace"});
  EXPECT_EQ(refused.status, 1);
  for (const std::string& part : std::vector<std::string>{
           "this CSV was imported into ACME\\JOURTRAN before, on ", " from " + csv().string(),
           " (2 records, " + std::to_string(journalCsv.size()) + " bytes, sha256 ",
           "give --again to import it once more", "nothing was written"})
    EXPECT_NE(refused.err.find(part), std::string::npos) << part << "\n" << refused.err;
  EXPECT_EQ(journalLines(home), 2);

  // The same CSV into another file, or another CSV into this one, is no
  // repeat. (The second one clashes with the records already in.)
  ASSERT_EQ(runProcess(binary("gl"), {"company", "create", "BETA", "--home", home.string()}).status,
            0);
  EXPECT_EQ(runProcess(binary("gl"), importArgs(home, "JOURTRAN", "BETA")).status, 0);
  writeFile(csv(), journalCsv + "GJ,3,880302,1010,0000,1\n");
  const RunResult changed = import(home);
  EXPECT_NE(changed.err.find("line 2: seq 0001 is already in JOURTRAN; use --replace to overwrite"),
            std::string::npos)
      << changed.err;

  // --again loads it once more; the log keeps a record of every load.
  writeFile(csv(), journalCsv);
  EXPECT_EQ(import(home, {"--again", "--replace"}).status, 0);
  EXPECT_EQ(journalLines(home), 2);
  const RunResult log = runProcess(binary("gl"), {"export", "--home", home.string(), "IMPORTS"});
  ASSERT_EQ(log.status, 0) << log.err;
  EXPECT_EQ(std::count(log.out.begin(), log.out.end(), '\n'), 4) << log.out;
  EXPECT_NE(log.out.find("ACME\\JOURTRAN,"), std::string::npos) << log.out;
  EXPECT_NE(log.out.find("BETA\\JOURTRAN,"), std::string::npos) << log.out;
}

// A CSV that is a directory, a FIFO or a device is refused at once with its
// name (a FIFO used to block forever, a directory to end in an uncaught
// exception).
TEST_F(ImportFaults, ACsvThatIsNoFileIsRefusedAtOnce) {
  const fs::path fifo = dir_.path() / "pipe.csv";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  struct Case {
    fs::path path;
    std::string kind;
  };
  const Case cases[] = {{dir_.path(), "a directory"},
                        {fifo, "a FIFO (named pipe)"},
                        {"/dev/null", "a device"},
                        {dir_.path() / "missing.csv", "No such file or directory"}};
  for (const auto& c : cases) {
    const RunResult r = runProcess(binary("gl"), {"import", "--home", blank().string(), "--company",
                                                  "ACME", "JOURTRAN", c.path.string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("cannot read " + c.path.string()), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(c.kind), std::string::npos) << r.err;
  }
}

}  // namespace
}  // namespace gl::test
