// gl check on the demo books, sound, and on a copy damaged in every way it
// looks for: each damage is one finding line, and the status is 1.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/sqlite_store.h"
#include "tests/support/harness.h"

namespace gl::test {
namespace {

namespace fs = std::filesystem;

class Check : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(gl({"demo", "--home", home().string()}).status, 0); }
  fs::path home() const { return dir_.path() / "home"; }
  RunResult gl(const std::vector<std::string>& args) const {
    return runProcess(binary("gl"), args);
  }
  void import(const std::string& file, const std::string& csv, bool replace = false) {
    const fs::path path = dir_.path() / (file + ".csv");
    writeFile(path, csv);
    std::vector<std::string> args = {"import", "--home", home().string(), "--company",
                                     "ELM",    file,     path.string()};
    if (replace) args.push_back("--replace");
    ASSERT_EQ(gl(args).status, 0) << file;
  }

  TempDir dir_;
};

TEST_F(Check, TheDemoBooksAreSound) {
  const RunResult r = gl({"check", "--home", home().string()});
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(r.out, "no findings: the books are sound\n");
  EXPECT_EQ(gl({"check", "--home", home().string(), "--company", "MILL"}).status, 0);
  const RunResult none = gl({"check", "--home", home().string(), "--company", "NOPE"});
  EXPECT_EQ(none.status, 2);
  EXPECT_NE(none.err.find("there is no company NOPE"), std::string::npos) << none.err;
}

TEST_F(Check, EachDamageIsOneFinding) {
  // An entry that does not balance, on an account and journal that do not
  // exist.
  import("JOURTRAN", "journal,seq,date,account,sub,amount\nZZ,9001,880415,9999,0000,12.5\n");
  // A posted history entry without its other half.
  import("JOURHIST", "account,sub,date,journal,amount\n1010,0000,880301,GJ,-40\n");
  // The chart's balance of 1020 no longer what CHARTHST says, and the
  // balance sheet off by as much.
  import("CHART",
         "account,sub,description,type,statement_code,amount1,amount2,amount3,amount4,amount5\n"
         "1020,0000,Cash - Security Deposits,1,1,24100,0,0,0,0\n",
         true);
  // BUDGL made with another record length; SCHEDULE gone; the second half
  // of MILL's JOURNAME overwritten.
  platform::FileSpec other{100, 1024, {platform::KeySpec{{{1, 8}}}}};
  ASSERT_EQ(platform::createDataFile(home() / "ELM" / "BUDGL", other), 0);
  fs::remove(home() / "ELM" / "SCHEDULE");
  std::string bytes = readFile(home() / "MILL" / "JOURNAME");
  for (std::size_t i = bytes.size() / 2; i < bytes.size(); ++i) bytes[i] = '\x5a';
  writeFile(home() / "MILL" / "JOURNAME", bytes);

  const RunResult r = gl({"check", "--home", home().string()});
  EXPECT_EQ(r.status, 1) << r.err;
  const std::vector<std::string> expected = {
      "ELM BUDGL: record length 100, not 112",
      "ELM SCHEDULE: missing",
      "ELM JOURTRAN: journal ZZ on 04/15/88 does not balance: debits 12.50, credits 0.00, "
      "difference 12.50",
      "ELM JOURHIST: journal GJ on 03/01/88 does not balance: debits 30096.00, credits "
      "30136.00, difference -40.00",
      "ELM JOURTRAN: line 9001 (journal ZZ, 04/15/88): account 9999-0000 is not in the chart",
      "ELM JOURTRAN: line 9001 (journal ZZ, 04/15/88): journal ZZ is not in JOURNAME",
      "ELM CHART: 1020-0000: balance 24100.00, but CHARTHST holds 24000.00 for period 3",
      "ELM CHART: the balance sheet does not balance: the balance-sheet accounts add up to "
      "6268.93, the year's earnings to -6168.93",
  };
  std::string want;
  for (const auto& line : expected) want += line + "\n";
  // MILL's damaged JOURNAME: SQLite's own words, then nothing that needs it.
  ASSERT_EQ(r.out.substr(0, want.size()), want) << r.out;
  const std::string rest = r.out.substr(want.size());
  EXPECT_EQ(rest.rfind("MILL JOURNAME: damaged: ", 0), 0u) << rest;
  EXPECT_EQ(rest.find("MILL JOURTRAN"), std::string::npos) << rest;
}

}  // namespace
}  // namespace gl::test
