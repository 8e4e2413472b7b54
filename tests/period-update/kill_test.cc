// The prior period update killed (SIGKILL) at many moments of a run: every
// file must then be exactly as before the run or exactly as after a full
// one, and a rerun must give the full result, each entry posted once.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>

#include "tests/period-update/books.h"

namespace gl::test::pu {
namespace {

// A long journal of late entries: pairs of a prior-period or prior-year
// line and its counter-line, over every kind of account of the fixture
// chart, in periods 1-3 of this year and all periods of the prior year.
std::string longJournal(int pairs) {
  std::string csv = "journal,seq,date,reference,description,account,sub,amount\n";
  const char* accounts[] = {"1010", "4010", "6010", "2010"};
  int seq = 0;
  for (int i = 1; i <= pairs; ++i) {
    const bool priorYear = i % 3 == 0;
    char date[7];
    std::snprintf(date, sizeof date, "%s%02d%02d", priorYear ? "85" : "86",
                  priorYear ? 1 + i % 12 : 1 + i % 3, 1 + i % 28);
    const std::string account = accounts[i % 4];
    const std::string counter = accounts[(i + 1) % 4];
    const std::string cents = std::to_string(i / 100) + "." + std::to_string(10 + i % 90);
    for (int side = 0; side < 2; ++side) {
      csv += std::string(priorYear ? "PY," : "PP,") + std::to_string(++seq) + "," + date + ",K" +
             std::to_string(i % 1000) + ",Line " + std::to_string(i) + "," +
             (side == 0 ? account : counter) + ",0000," + (side == 0 ? "" : "-") + cents + "\n";
    }
  }
  return csv;
}

// The fixture books with `journalCsv` in place of their journal.
struct LongBooks {
  explicit LongBooks(const std::string& journalCsv) {
    books.importText("JOURTRAN", journalCsv, replacing);
  }
  UpdateBooks books;
};

// `gl run period-update` of the books with the keys of `keyFile`.
std::vector<std::string> runArguments(const UpdateBooks& books, const fs::path& keyFile) {
  return {"run",    "period-update", "--home", books.home().string(), "--company", books.company(),
          "--date", "04/30/86",      "--keys", keyFile.string()};
}

class PeriodUpdateKill : public ::testing::Test {
 protected:
  void SetUp() override {
    journal_ = longJournal(1500);
    // The result of a full run, on books of their own.
    LongBooks reference(journal_);
    before_ = reference.books.snapshot();
    ASSERT_EQ(reference.books.update("UPDATE<Enter>").status, 0) << reference.books.screen;
    after_ = reference.books.snapshot();
    ASSERT_NE(after_.at("JOURTRAN"), before_.at("JOURTRAN"));
  }

  // Every file as before the run or every file as after it; then the rerun
  // completes the update. Returns true when the kill left the files as before.
  bool expectBeforeOrAfterThenRerun(UpdateBooks& books) {
    const auto now = books.snapshot();
    const bool untouched = now == before_;
    EXPECT_TRUE(untouched || now == after_) << "the files are neither as before nor as after";
    EXPECT_EQ(books.update("UPDATE<Enter>").status, 0) << books.screen;
    EXPECT_EQ(books.snapshot(), after_) << "the rerun does not give the full result";
    return untouched;
  }

  std::string journal_;
  std::map<std::string, std::string> before_, after_;
};

// Killed at a moment of the run: some time after its transaction first wrote
// the journal file.
TEST_F(PeriodUpdateKill, KilledAnywhereInTheRunLeavesEveryFileBeforeOrAfter) {
  int killedInside = 0;
  // The whole run takes about a quarter of a second: the later kills land
  // in the commit or after it.
  for (int delayMs : {0, 2, 5, 10, 20, 40, 70, 100, 140, 180, 230, 300}) {
    SCOPED_TRACE("killed " + std::to_string(delayMs) + " ms into the transaction");
    LongBooks run(journal_);
    UpdateBooks& books = run.books;
    const fs::path keyFile = books.scratch() / "update.txt";
    writeFile(keyFile, "UPDATE<Enter>");
    const KilledRun outcome = killWhileWriting(binary("gl"), runArguments(books, keyFile),
                                               books.companyDirectory() / "JOURTRAN-journal",
                                               std::chrono::milliseconds(delayMs));
    if (!outcome.killed) {  // the run ended before the kill
      EXPECT_TRUE(WIFEXITED(outcome.status) && WEXITSTATUS(outcome.status) == 0)
          << "the run failed";
      continue;
    }
    if (expectBeforeOrAfterThenRerun(books)) ++killedInside;
  }
  EXPECT_GT(killedInside, 0) << "no kill landed inside the transaction";
}

// Killed at the n-th durable write (fdatasync) of a run on the small
// fixture books, for every n up to the end of the run: each kill lands at a
// real write point of the commit.
TEST(PeriodUpdateKillAtWrites, KilledAtEachWritePointOfTheCommit) {
  if (!hasStrace()) GTEST_SKIP() << "strace is not installed";
  UpdateBooks reference;
  const auto before = reference.snapshot();
  ASSERT_EQ(reference.update("UPDATE<Enter><Enter>").status, 0) << reference.screen;
  const auto after = reference.snapshot();

  int killedBefore = 0;
  for (int n = 1; n < 100; ++n) {
    SCOPED_TRACE("killed at fdatasync " + std::to_string(n));
    UpdateBooks books;
    const fs::path keyFile = books.scratch() / "update.txt";
    writeFile(keyFile, "UPDATE<Enter><Enter>");
    const RunResult r =
        runWithFault("fdatasync", "signal=SIGKILL", n, binary("gl"), runArguments(books, keyFile));
    if (r.status == 0) break;  // past the last write point
    const auto now = books.snapshot();
    EXPECT_TRUE(now == before || now == after) << "the files are neither as before nor as after";
    if (now == before) ++killedBefore;
    EXPECT_EQ(books.update("UPDATE<Enter><Enter>").status, 0) << books.screen;
    EXPECT_EQ(books.snapshot(), after) << "the rerun does not give the full result";
  }
  EXPECT_GT(killedBefore, 0) << "no kill landed before the commit";
}

}  // namespace
}  // namespace gl::test::pu
