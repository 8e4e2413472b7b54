// The inventory adjustment killed (SIGKILL) at each durable write (fdatasync)
// of a run: the journal then holds both entries and the status is "1", or
// neither and the status is still "5".
#include <gtest/gtest.h>

#include "tests/inventory-adjust/books.h"

namespace gl::test::ia {
namespace {

TEST(InventoryAdjustKill, KilledAtEachWritePointLeavesBothEntriesOrNeither) {
  if (!hasStrace()) GTEST_SKIP() << "strace is not installed";
  int killedBefore = 0, killedAfter = 0;
  for (int n = 1; n < 100; ++n) {
    SCOPED_TRACE("killed at fdatasync " + std::to_string(n));
    AdjustBooks books;
    const std::string before = books.exportedText("JOURTRAN");
    const fs::path keyFile = books.scratch() / "compute.txt";
    writeFile(keyFile, "COMPUTE<Enter>");
    const RunResult r =
        runWithFault("fdatasync", "signal=SIGKILL", n, binary("gl"),
                     {"run", "inventory-adjust", "--home", books.home().string(), "--company",
                      "ACME", "--date", "04/30/86", "--keys", keyFile.string()});
    const std::string journal = books.exportedText("JOURTRAN");
    const std::string status = books.status();
    if (r.status == 0) {  // past the last write point
      EXPECT_EQ(journal, before + entries("IA", 11, "13500"));
      EXPECT_EQ(status, "1");
      break;
    }
    if (journal == before) {
      EXPECT_EQ(status, "5");
      ++killedBefore;
    } else {
      EXPECT_EQ(journal, before + entries("IA", 11, "13500"));
      EXPECT_EQ(status, "1");
      ++killedAfter;
    }
  }
  EXPECT_GT(killedBefore, 0) << "no kill landed before the commit";
}

}  // namespace
}  // namespace gl::test::ia
