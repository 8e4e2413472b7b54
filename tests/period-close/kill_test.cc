// The period close killed (SIGKILL) at each durable write of a year close:
// every file must then be exactly as before the run or exactly as after a
// full one, and a rerun must close the period once.
#include <gtest/gtest.h>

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

TEST(PeriodCloseKillAtWrites, KilledAtEachWritePointOfTheCommit) {
  if (!hasStrace()) GTEST_SKIP() << "strace is not installed";
  CloseBooks reference(december(), "jourtran_year.csv", "charthst_year.csv");
  const auto before = reference.snapshot();
  ASSERT_EQ(reference.close("CLOSE<Enter><Enter>").status, 0) << reference.screen;
  const auto after = reference.snapshot();
  ASSERT_NE(after, before);

  int killedBefore = 0, killedAfter = 0;
  for (int n = 1; n < 200; ++n) {
    SCOPED_TRACE("killed at fdatasync " + std::to_string(n));
    CloseBooks books(december(), "jourtran_year.csv", "charthst_year.csv");
    const fs::path keyFile = books.scratch() / "close.txt";
    writeFile(keyFile, "CLOSE<Enter><Enter>");
    const RunResult r =
        runWithFault("fdatasync", "signal=SIGKILL", n, binary("gl"),
                     {"run", "period-close", "--home", books.home().string(), "--company",
                      books.company(), "--date", "12/31/86", "--keys", keyFile.string()});
    if (r.status == 0) break;  // past the last write point
    const auto now = books.snapshot();
    EXPECT_TRUE(now == before || now == after) << "the files are neither as before nor as after";
    (now == before ? killedBefore : killedAfter) += 1;
    // A rerun closes what is still open, and only that: a closed period
    // waits for its next posting preparation.
    EXPECT_EQ(books.close("CLOSE<Enter><Enter>").status, 0) << books.screen;
    EXPECT_EQ(books.snapshot(), after) << "the rerun does not give the full result";
  }
  EXPECT_GT(killedBefore, 0) << "no kill landed before the commit";
}

}  // namespace
}  // namespace gl::test::pc
