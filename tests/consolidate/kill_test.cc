// A consolidation killed (SIGKILL) while it builds the portfolio chart: the
// portfolio keeps its previous chart whole or has the new one whole, and
// the next run completes and leaves nothing behind.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "ledgerlib/files/chart.h"
#include "ledgerlib/files/schedule.h"
#include "tests/support/books.h"
#include "tests/support/records.h"

namespace gl::test {
namespace {

namespace fs = std::filesystem;

constexpr int accounts = 20000;

// Accounts 1 to n, type 1, amount 1 of `amount`.
std::vector<files::ChartRecord> chartOf(int n, double amount) {
  std::vector<files::ChartRecord> out;
  for (int i = 1; i <= n; ++i) {
    out.push_back(chartRecord(std::to_string(1000 + i / 10), 1, {amount, 0, 0, 0, 0}, {},
                              std::to_string(1000 + i % 10)));
  }
  return out;
}

// Whether the portfolio chart is the old one whole (3 accounts of 1.00) or
// the new one whole (every account of 2.00 + 0.5 x 4.00).
enum class Whole { oldChart, newChart, neither };
Whole portfolioChart(const Books& books) {
  const auto chart = books.read<files::ChartRecord>("CHART");
  const auto all = [&](double amount) {
    for (const auto& r : chart)
      if (r.amount[0] != amount) return false;
    return true;
  };
  if (chart.size() == 3 && all(1)) return Whole::oldChart;
  if (chart.size() == static_cast<std::size_t>(accounts) && all(4)) return Whole::newChart;
  return Whole::neither;
}

TEST(ConsolidateKill, ThePortfolioChartIsTheOldOneOrTheNewOneWhole) {
  Books books{"PF", "Pine Fund Portfolio"};
  books.importRecords("PORT", std::vector{files::Portfolio{"PF", "Pine Fund"}}, {.shared = true});
  for (const char* code : {"AAA", "BBB"})
    ASSERT_EQ(books.gl({"company", "create", code}).status, 0);
  books.importRecords(
      "PREL", std::vector<files::PortfolioMember>{{"PF", "AAA", 10000}, {"PF", "BBB", 5000}},
      {.shared = true});
  const auto load = [&](const std::string& code, int n, double amount) {
    std::vector<std::string> records;
    for (const auto& r : chartOf(n, amount)) records.push_back(files::encode(r));
    const fs::path csv = books.scratch() / (code + ".csv");
    writeFile(csv, csvOf(files::chartLayout(), records));
    ASSERT_EQ(books.gl({"import", "--company", code, "--replace", "CHART", csv.string()}).status,
              0);
  };
  // The old portfolio chart: three accounts of 1.00.
  load("AAA", 3, 1);
  const fs::path keys = books.scratch() / "keys.txt";
  writeFile(keys, "PF<Enter>D<Enter>CONS<Enter>");
  const std::vector<std::string> run = {"run",       "consolidate", "--home", books.home().string(),
                                        "--company", "PF",          "--date", "03/15/91",
                                        "--keys",    keys.string()};
  ASSERT_EQ(books.run("consolidate", "PF<Enter>D<Enter>CONS<Enter>").status, 0);
  ASSERT_EQ(portfolioChart(books), Whole::oldChart);

  // The new one: every account of 2.00 in AAA and of 4.00 in BBB (half).
  load("AAA", accounts, 2);
  load("BBB", accounts, 4);

  // Killed once the chart built aside appears, and a few moments later.
  const fs::path aside = books.companyDirectory() / "CHART.NEW";
  int killedBeforeTheSwap = 0;
  for (int delayMs : {0, 5, 20, 60}) {
    SCOPED_TRACE(delayMs);
    // What the last killed run left aside goes, so that this run's is seen
    // (the runs below replace it themselves).
    fs::remove(aside);
    fs::remove(fs::path(aside.string() + "-journal"));
    const pid_t gl = startProcess(binary("gl"), run);
    ASSERT_GT(gl, 0);
    pid_t program = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!fs::exists(aside) && std::chrono::steady_clock::now() < deadline) {
      if (!program) program = firstChildOf(gl);
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
    if (!program) program = firstChildOf(gl);
    ASSERT_GT(program, 0);
    if (fs::exists(aside)) ++killedBeforeTheSwap;
    ::kill(program, SIGKILL);
    int status = 0;
    ::waitpid(gl, &status, 0);
    const Whole now = portfolioChart(books);
    EXPECT_NE(now, Whole::neither);
    if (now == Whole::newChart) break;  // the swap was done before the kill
  }
  EXPECT_GT(killedBeforeTheSwap, 0) << "no kill came while the chart was built aside";

  // The next run completes and leaves nothing behind.
  ASSERT_EQ(books.run("consolidate", "PF<Enter>D<Enter>CONS<Enter>").status, 0);
  EXPECT_EQ(portfolioChart(books), Whole::newChart);
  for (const char* name : {"PORT1.TMP", "PORT2.TMP", "CHART.NEW"})
    EXPECT_FALSE(fs::exists(books.companyDirectory() / name)) << name;
}

}  // namespace
}  // namespace gl::test
