// The period close killed (SIGKILL) at each durable write of a year close,
// and at random moments of a long one: every file must then be exactly as
// before the run or exactly as after a full one, and a rerun must close the
// period once.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <random>

#include "tests/period-close/books.h"

namespace gl::test::pc {
namespace {

namespace fs = std::filesystem;

Company december() {
  Company company;
  company.period = "12";
  company.currentDate = "123186";
  return company;
}

using Snapshot = std::map<std::string, std::string>;

// The key file of a close confirmed with CLOSE, and the arguments of `gl
// run period-close` of the books with it.
std::vector<std::string> closeArguments(const CloseBooks& books) {
  const fs::path keyFile = books.scratch() / "close.txt";
  writeFile(keyFile, "CLOSE<Enter><Enter>");
  return {"run",    "period-close", "--home", books.home().string(), "--company", books.company(),
          "--date", "12/31/86",     "--keys", keyFile.string()};
}

// After a kill every file is as before the run or as after a full one; the
// rerun closes what is still open, and only that (a closed period waits
// for its next posting preparation). Returns true when the kill left the
// files as before.
bool expectBeforeOrAfterThenRerun(CloseBooks& books, const Snapshot& before,
                                  const Snapshot& after) {
  const Snapshot now = books.snapshot();
  EXPECT_TRUE(now == before || now == after) << "the files are neither as before nor as after";
  EXPECT_EQ(books.close("CLOSE<Enter><Enter>").status, 0) << books.screen;
  EXPECT_EQ(books.snapshot(), after) << "the rerun does not give the full result";
  return now == before;
}

TEST(PeriodCloseKillAtWrites, KilledAtEachWritePointOfTheCommit) {
  if (!hasStrace()) GTEST_SKIP() << "strace is not installed";
  CloseBooks reference(december(), "jourtran_year.csv", "charthst_year.csv");
  const auto before = reference.snapshot();
  ASSERT_EQ(reference.close("CLOSE<Enter><Enter>").status, 0) << reference.screen;
  const auto after = reference.snapshot();
  ASSERT_NE(after, before);

  int killedBefore = 0;
  for (int n = 1; n < 200; ++n) {
    SCOPED_TRACE("killed at fdatasync " + std::to_string(n));
    CloseBooks books(december(), "jourtran_year.csv", "charthst_year.csv");
    const RunResult r =
        runWithFault("fdatasync", "signal=SIGKILL", n, binary("gl"), closeArguments(books));
    if (r.status == 0) break;  // past the last write point
    if (expectBeforeOrAfterThenRerun(books, before, after)) ++killedBefore;
  }
  EXPECT_GT(killedBefore, 0) << "no kill landed before the commit";
}

// December's journal of `pairs` entries over every account of the fixture
// chart, each a line and its counter-line.
std::string longDecember(int pairs) {
  std::string csv = "journal,seq,date,reference,description,account,sub,amount\n";
  const char* accounts[] = {"1010", "4010", "6010", "2010", "6020"};
  int seq = 0;
  for (int i = 1; i <= pairs; ++i) {
    const std::string date = "8612" + std::to_string(10 + i % 21);
    const std::string cents = std::to_string(1 + i % 500) + "." + std::to_string(10 + i % 90);
    for (int side = 0; side < 2; ++side)
      csv += "GJ," + std::to_string(++seq) + "," + date + ",K" + std::to_string(i % 1000) +
             ",Line " + std::to_string(i) + "," + accounts[(i + side) % 5] + ",0000," +
             (side == 0 ? "" : "-") + cents + "\n";
  }
  return csv;
}

struct LongClose : CloseBooks {
  explicit LongClose(const std::string& journal)
      : CloseBooks(december(), "jourtran_year.csv", "charthst_year.csv") {
    importText("JOURTRAN", journal, replacing);
  }
};

// Killed at moments drawn at random (with a fixed seed, so a failure
// repeats) over the whole run of a year close of 2,000 lines: from its
// first write to the chart to its end.
TEST(PeriodCloseKill, KilledAtRandomMomentsOfALongYearClose) {
  const std::string journal = longDecember(1000);
  LongClose reference(journal);
  const auto before = reference.snapshot();
  const auto started = std::chrono::steady_clock::now();
  ASSERT_EQ(reference.close("CLOSE<Enter><Enter>").status, 0) << reference.screen;
  const auto runTime = std::chrono::duration_cast<std::chrono::microseconds>(
      std::chrono::steady_clock::now() - started);
  const auto after = reference.snapshot();
  ASSERT_NE(after, before);

  std::mt19937 random(28);
  std::uniform_int_distribution<std::int64_t> moment(0, runTime.count());
  int killedBefore = 0;
  for (int n = 0; n < 8; ++n) {
    const std::chrono::microseconds delay(n == 0 ? 0 : moment(random));
    SCOPED_TRACE("killed " + std::to_string(delay.count()) + " us into the transaction");
    LongClose books(journal);
    const KilledRun run = killWhileWriting(binary("gl"), closeArguments(books),
                                           books.companyDirectory() / "CHART-journal", delay);
    if (!run.killed) {  // the run ended before the kill
      EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << "the run failed";
      EXPECT_EQ(books.snapshot(), after);
      continue;
    }
    if (expectBeforeOrAfterThenRerun(books, before, after)) ++killedBefore;
  }
  EXPECT_GT(killedBefore, 0) << "no kill landed inside the transaction";
}

}  // namespace
}  // namespace gl::test::pc
