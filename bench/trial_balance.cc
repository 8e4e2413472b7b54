// The working trial balance over a large company: a chart of 10,000 accounts
// and up to 1,000,000 unposted JOURTRAN lines dated within the period, the
// report to a disk file with the current transactions included. Each
// iteration times the real program (started through `gl run`) and, in the
// same run, a raw SQLite query that computes the same per-account sums over
// the same JOURTRAN file. Counters: program and raw seconds, their ratio,
// the seconds of a raw scan in key 4 order (the order the program reads),
// and the program's peak resident memory, which should not grow with the
// number of transactions.
//
// The bench JOURTRAN lets every key hold duplicates: a million lines cannot
// have unique four-digit sequence numbers, and the program reads key 4 only.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "ledgerlib/files/chart.h"
#include "ledgerlib/files/company.h"
#include "ledgerlib/files/encoding.h"
#include "ledgerlib/files/journal.h"
#include "platform/drives.h"
#include "platform/sqlite_store.h"
#include "tests/support/harness.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using gl::files::Layout;

constexpr int chartAccounts = 10'000;
constexpr int balanceSheetAccounts = 6'000;
constexpr const char* companyCode = "BENCH";
constexpr const char* currentDateMmddyy = "123126";
constexpr const char* currentDateYymmdd = "261231";

void check(bool ok, const std::string& what) {
  if (!ok) throw std::runtime_error(what);
}

gl::platform::FileSpec specOf(const Layout& layout, bool allDuplicates) {
  gl::platform::FileSpec fileSpec{layout.recordLength, layout.pageSize, {}};
  for (const auto& key : layout.keys) {
    gl::platform::KeySpec k;
    for (const auto& s : key.segments) k.segments.push_back({s.position, s.length});
    k.duplicates = key.duplicates || allDuplicates;
    k.modifiable = key.modifiable;
    fileSpec.keys.push_back(k);
  }
  return fileSpec;
}

// Inserts records into one data file through the record manager, in one
// transaction.
class Loader {
 public:
  Loader(const fs::path& home, const Layout& layout, bool allDuplicates) {
    const fs::path dir = home / companyCode;
    fs::create_directories(dir);
    check(gl::platform::createDataFile(dir / layout.name, specOf(layout, allDuplicates)) == 0,
          "create " + layout.name);
    drives_ = gl::platform::makeDrives({{'C', home}}, 'C');
    store_ = gl::platform::makeSqliteRecordManager(*drives_);
    call(0, "C:\\" + std::string(companyCode) + "\\" + layout.name);
    call(19, "");
  }
  ~Loader() {
    call(20, "");
    call(1, "");
  }
  void insert(std::string record) { call(2, "", std::move(record)); }

 private:
  void call(int operation, std::string key, std::string data = std::string(255, ' ')) {
    const int status = store_->call(operation, block_, data, key, 0);
    check(status == 0, "record manager status " + std::to_string(status));
  }
  std::unique_ptr<gl::platform::Drives> drives_;
  std::unique_ptr<gl::platform::RecordManager> store_;
  std::unique_ptr<gl::platform::PositionBlock> block_;
};

std::string accountOf(int i) {
  char text[16];
  const int general =
      i < balanceSheetAccounts ? 1000 + i / 10 : 2000 + (i - balanceSheetAccounts) / 10;
  std::snprintf(text, sizeof text, "%04d", general);
  return text;
}
std::string subOf(int i) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d", i % 10);
  return text;
}

void writeChart(const fs::path& home) {
  Loader chart(home, gl::files::chartLayout(), false);
  auto sectionEnd = [&](const char* account, const char* description) {
    gl::files::ChartRecord r;
    r.account = account;
    r.sub = "9999";
    r.description = description;
    r.type = 20;
    r.indexField = gl::files::chartIndexField(r.account, r.sub);
    chart.insert(gl::files::encodeChart(r));
  };
  for (int i = 0; i < chartAccounts; ++i) {
    if (i == balanceSheetAccounts) sectionEnd("1999", "END OF BALANCE SHEET");
    gl::files::ChartRecord r;
    r.account = accountOf(i);
    r.sub = subOf(i);
    r.description = "Account " + std::to_string(i);
    r.type = i < balanceSheetAccounts ? 1 + i % 7 : 8 + i % 3;
    r.amount[0] = (i % 2 ? -1 : 1) * (100.0 + i);
    r.amount[1] = (i % 3 ? -1 : 1) * (50.0 + i);
    r.indexField = gl::files::chartIndexField(r.account, r.sub);
    chart.insert(gl::files::encodeChart(r));
  }
  sectionEnd("9999", "END OF INCOME STATEMENT");
}

void writeCompany(const fs::path& home) {
  Loader company(home, gl::files::companyLayout(), false);
  gl::files::CompanyRecord c;
  c.name = "Benchmark Properties";
  c.period = "12";
  c.currentDate = currentDateMmddyy;
  c.fiscalYearEnd = currentDateMmddyy;
  c.option1 = c.option2 = c.option3 = c.option4 = "N";
  c.type20Account = "1999";
  c.comparisonAccount = "2000";
  c.status = '1';
  company.insert(gl::files::encodeCompany(c));
}

void writeJournal(const fs::path& home, int transactions) {
  Loader journal(home, gl::files::journalTransactionLayout(), true);
  std::mt19937 random(20261231);
  std::uniform_int_distribution<int> account(0, chartAccounts - 1), day(1, 31),
      cents(-100000, 100000);
  for (int n = 0; n < transactions; ++n) {
    const int i = account(random);
    gl::files::JournalTransaction t;
    t.journal = "GJ";
    t.sequence = n % 10'000;
    char date[8];
    std::snprintf(date, sizeof date, "2612%02d", day(random));
    t.date = date;
    t.reference = "B";
    t.description = "Bench line";
    t.account = accountOf(i);
    t.sub = subOf(i);
    t.amount = cents(random) / 100.0;
    journal.insert(gl::files::encodeJournalTransaction(t));
  }
}

// A data home with the bench company, made once per transaction count: in a
// temporary directory, or kept under $GL_BENCH_DATA (made there when absent)
// so that repeated runs skip the loading.
const fs::path& benchHome(int transactions) {
  static std::map<int, std::unique_ptr<gl::test::TempDir>> temporary;
  static std::map<int, fs::path> homes;
  auto& home = homes[transactions];
  if (home.empty()) {
    if (const char* keep = std::getenv("GL_BENCH_DATA")) {
      home = fs::path(keep) / ("tb-" + std::to_string(transactions));
      if (fs::exists(home / companyCode / "JOURTRAN")) return home;
      fs::remove_all(home);
    } else {
      home = temporary.emplace(transactions, std::make_unique<gl::test::TempDir>())
                 .first->second->path();
    }
    writeChart(home);
    writeCompany(home);
    writeJournal(home, transactions);
  }
  return home;
}

struct ChildRun {
  double seconds = 0;
  long peakKilobytes = 0;
  int status = -1;
};

// Runs `gl run trial-balance` to the disk file BENCH.OUT with the current
// transactions included; the time and peak memory of the program.
ChildRun runProgram(const fs::path& home) {
  const std::string gl = gl::test::binary("gl").string();
  std::vector<std::string> args = {
      gl,
      "run",
      "trial-balance",
      "--home",
      home.string(),
      "--company",
      companyCode,
      "--date",
      "12/31/26",
      "--type",
      "December 31, 2026<Enter>N<Enter>N<Enter>N<Enter>Y<Enter>D<Enter>BENCH<Enter>"};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> envStrings = {"GL_TIME=10:30:00"};
  for (char** e = environ; *e != nullptr; ++e) envStrings.emplace_back(*e);
  std::vector<char*> envp;
  for (auto& e : envStrings) envp.push_back(e.data());
  envp.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  check(posix_spawn(&pid, gl.c_str(), &actions, nullptr, argv.data(), envp.data()) == 0,
        "cannot start gl");
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  rusage usage{};
  check(wait4(pid, &status, 0, &usage) == pid, "wait4");
  ChildRun run;
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  run.peakKilobytes = usage.ru_maxrss;  // the largest of gl and the program it waited for
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return run;
}

void mbfFunction(sqlite3_context* context, int, sqlite3_value** argv) {
  const auto* bytes = static_cast<const char*>(sqlite3_value_blob(argv[0]));
  const int size = sqlite3_value_bytes(argv[0]);
  sqlite3_result_double(context, gl::decodeMbfDouble(std::string_view(bytes ? bytes : "", size)));
}

struct RawSums {
  double seconds = 0;
  std::size_t accounts = 0;
  double total = 0;
};

// Runs one query over JOURTRAN straight in SQLite; `row` takes each result
// row and counts the accounts summed.
template <typename Row>
RawSums rawQuery(const fs::path& home, const char* sql, Row row) {
  const auto start = std::chrono::steady_clock::now();
  sqlite3* db = nullptr;
  const std::string path = (home / companyCode / "JOURTRAN").string();
  check(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK,
        "open JOURTRAN");
  std::unique_ptr<sqlite3, decltype(&sqlite3_close)> guard(db, &sqlite3_close);
  sqlite3_create_function(db, "mbf", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, &mbfFunction,
                          nullptr, nullptr);
  sqlite3_stmt* raw = nullptr;
  check(sqlite3_prepare_v2(db, sql, -1, &raw, nullptr) == SQLITE_OK, sqlite3_errmsg(db));
  std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)> statement(raw, &sqlite3_finalize);
  // The records are BLOBs, so their parts compare with a BLOB.
  if (sqlite3_bind_parameter_count(raw) > 0)
    sqlite3_bind_blob(raw, 1, currentDateYymmdd, 6, SQLITE_STATIC);
  RawSums sums;
  while (sqlite3_step(raw) == SQLITE_ROW) row(raw, sums);
  sums.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return sums;
}

std::string_view blobColumn(sqlite3_stmt* s, int column) {
  const auto* bytes = static_cast<const char*>(sqlite3_column_blob(s, column));
  return {bytes ? bytes : "", static_cast<std::size_t>(sqlite3_column_bytes(s, column))};
}

// The reference: the per-account sums up to the current date as one
// grouped query.
RawSums groupedSums(const fs::path& home) {
  return rawQuery(home,
                  "SELECT substr(data, 40, 8), sum(mbf(substr(data, 52, 8))) "
                  "FROM records WHERE substr(data, 9, 6) <= ?1 GROUP BY substr(data, 40, 8)",
                  [](sqlite3_stmt* s, RawSums& sums) {
                    ++sums.accounts;
                    sums.total += sqlite3_column_double(s, 1);
                  });
}

// For comparison: the same sums from one scan in key 4 order (account, date),
// the order the program reads, straight from the key's index (which holds
// the records).
RawSums keyOrderSums(const fs::path& home) {
  std::string account;
  return rawQuery(home,
                  "SELECT substr(data, 40, 8), substr(data, 9, 6), substr(data, 52, 8) "
                  "FROM records ORDER BY CAST(substr(data, 40, 8) || substr(data, 9, 6) AS BLOB)",
                  [&account](sqlite3_stmt* s, RawSums& sums) {
                    if (blobColumn(s, 1) > currentDateYymmdd) return;
                    if (blobColumn(s, 0) != account) {
                      account = blobColumn(s, 0);
                      ++sums.accounts;
                    }
                    sums.total += gl::decodeMbfDouble(blobColumn(s, 2));
                  });
}

void BM_TrialBalance(benchmark::State& state) {
  const fs::path& home = benchHome(static_cast<int>(state.range(0)));
  double programSeconds = 0, rawSeconds = 0, keyOrderSeconds = 0;
  long peak = 0;
  std::size_t summed = 0;
  for (auto _ : state) {
    const ChildRun run = runProgram(home);
    if (run.status != 0) {
      state.SkipWithError("trial-balance did not end normally");
      return;
    }
    const RawSums grouped = groupedSums(home);
    const RawSums keyOrder = keyOrderSums(home);
    if (grouped.accounts != keyOrder.accounts || std::fabs(grouped.total - keyOrder.total) > 0.5) {
      state.SkipWithError("the raw queries disagree");
      return;
    }
    summed = grouped.accounts;
    state.SetIterationTime(run.seconds);
    programSeconds += run.seconds;
    rawSeconds += grouped.seconds;
    keyOrderSeconds += keyOrder.seconds;
    peak = std::max(peak, run.peakKilobytes);
  }
  const auto n = static_cast<double>(state.iterations());
  state.counters["program_s"] = programSeconds / n;
  state.counters["raw_query_s"] = rawSeconds / n;
  state.counters["ratio"] = programSeconds / rawSeconds;
  state.counters["raw_key_order_s"] = keyOrderSeconds / n;
  state.counters["accounts_summed"] = static_cast<double>(summed);
  state.counters["peak_rss_MB"] = static_cast<double>(peak) / 1024.0;
  const fs::path report = home / companyCode / "BENCH.OUT";
  std::error_code ec;
  state.counters["report_MB"] = static_cast<double>(fs::file_size(report, ec)) / 1e6;
}

BENCHMARK(BM_TrialBalance)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
