// Shared pieces of the report benchmarks: loading a bench company's data
// files through the record manager, running a program through `gl run`
// with its time and peak memory, and raw SQLite queries over a data file
// (with `mbf(x)` decoding an MBF double) to time beside it.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "ledgerlib/files/chart.h"
#include "ledgerlib/files/company.h"
#include "ledgerlib/files/encoding.h"
#include "ledgerlib/files/layout.h"
#include "platform/config.h"
#include "platform/drives.h"
#include "platform/record_store.h"
#include "platform/sqlite_store.h"
#include "tests/support/harness.h"

extern char** environ;

namespace gl::bench {

namespace fs = std::filesystem;

inline void check(bool ok, const std::string& what) {
  if (!ok) throw std::runtime_error(what);
}

inline platform::FileSpec specOf(const files::Layout& layout, bool allDuplicates) {
  platform::FileSpec fileSpec{layout.recordLength, layout.pageSize, {}};
  for (const auto& key : layout.keys) {
    platform::KeySpec k;
    for (const auto& s : key.segments) k.segments.push_back({s.position, s.length});
    k.duplicates = key.duplicates || allDuplicates;
    k.modifiable = key.modifiable;
    fileSpec.keys.push_back(k);
  }
  return fileSpec;
}

// Inserts records into one data file of a company (an empty code: a shared
// file of the home) through the record manager of the home's engine, in one
// transaction. `allDuplicates` lets every key hold duplicates (a million
// JOURTRAN lines cannot have unique four-digit sequence numbers).
class Loader {
 public:
  Loader(const fs::path& home, const std::string& company, const files::Layout& layout,
         bool allDuplicates = false) {
    const fs::path dir = home / company;
    fs::create_directories(dir);
    std::string error;
    const auto config = platform::loadConfig(home, error);
    check(config.has_value(), error);
    drives_ = platform::makeDrives({{'C', home}}, 'C');
    store_ = platform::makeRecordManager(*config, *drives_);
    check(store_ != nullptr, "no record manager for " + home.string());
    const std::string name = "C:\\" + (company.empty() ? "" : company + "\\") + layout.name;
    if (platform::onServer(*config)) {
      call(14, name, platform::encodeFileSpec(specOf(layout, allDuplicates)));
    } else {
      check(platform::createDataFile(dir / layout.name, specOf(layout, allDuplicates)) == 0,
            "create " + layout.name);
    }
    call(0, name);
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
  std::unique_ptr<platform::Drives> drives_;
  std::unique_ptr<platform::RecordManager> store_;
  std::unique_ptr<platform::PositionBlock> block_;
};

// The bench company of the chart reports: a chart of 10,000 accounts, ten
// sub-accounts (0000 to 0009) to a general account; the first 6,000
// balance-sheet accounts of types 1-7 (general accounts 1000-1599), then a
// type 20 record 1999-9999, then income accounts of types 8-10 (2000-2399)
// and the closing type 20 record 9999-9999; `more` may add records of its
// own to the chart. Current date and fiscal year end 12/31/26.
inline constexpr const char* benchCompany = "BENCH";
inline constexpr int chartAccounts = 10'000;
inline constexpr int balanceSheetAccounts = 6'000;

// General and sub-account number of account i (0 to 9,999).
inline std::string benchAccount(int i) {
  char text[16];
  const int general =
      i < balanceSheetAccounts ? 1000 + i / 10 : 2000 + (i - balanceSheetAccounts) / 10;
  std::snprintf(text, sizeof text, "%04d", general);
  return text;
}
inline std::string benchSub(int i) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d", i % 10);
  return text;
}

inline void writeBenchChart(const fs::path& home, const std::function<void(Loader&)>& more = {}) {
  Loader chart(home, benchCompany, files::chartLayout());
  if (more) more(chart);
  auto sectionEnd = [&](const char* account, const char* description) {
    files::ChartRecord r;
    r.account = account;
    r.sub = "9999";
    r.description = description;
    r.type = files::accountType::sectionEnd;
    r.indexField = files::chartIndexField(r.account, r.sub);
    chart.insert(files::encodeChart(r));
  };
  for (int i = 0; i < chartAccounts; ++i) {
    if (i == balanceSheetAccounts) sectionEnd("1999", "END OF BALANCE SHEET");
    files::ChartRecord r;
    r.account = benchAccount(i);
    r.sub = benchSub(i);
    r.description = "Account " + std::to_string(i);
    r.type = i < balanceSheetAccounts ? 1 + i % 7 : 8 + i % 3;
    r.amount[0] = (i % 2 ? -1 : 1) * (100.0 + i);
    r.amount[1] = (i % 3 ? -1 : 1) * (50.0 + i);
    r.indexField = files::chartIndexField(r.account, r.sub);
    chart.insert(files::encodeChart(r));
  }
  sectionEnd("9999", "END OF INCOME STATEMENT");
}

// The company record; `date` (MMDDYY) is its current date and fiscal year
// end.
inline void writeBenchCompany(const fs::path& home, const char* date = "123126") {
  Loader company(home, benchCompany, files::companyLayout());
  files::CompanyRecord c;
  c.name = "Benchmark Properties";
  c.period = "12";
  c.currentDate = c.fiscalYearEnd = date;
  c.option1 = c.option2 = c.option3 = c.option4 = "N";
  c.type20Account = "1999";
  c.comparisonAccount = "2000";
  c.status = '1';
  company.insert(files::encodeCompany(c));
}

// A data home made once per bench and size by `write`: in a temporary
// directory, or kept under $GL_BENCH_DATA/NAME (made there when absent, or
// when `complete` names no file in it) so that repeated runs skip the
// loading.
inline const fs::path& benchHome(const std::string& name, const fs::path& complete,
                                 const std::function<void(const fs::path&)>& write) {
  static std::map<std::string, std::unique_ptr<test::TempDir>> temporary;
  static std::map<std::string, fs::path> homes;
  auto& home = homes[name];
  if (home.empty()) {
    if (const char* keep = std::getenv("GL_BENCH_DATA")) {
      home = fs::path(keep) / name;
      if (fs::exists(home / complete)) return home;
      fs::remove_all(home);
    } else {
      home = temporary.emplace(name, std::make_unique<test::TempDir>()).first->second->path();
    }
    write(home);
  }
  return home;
}

struct ChildRun {
  double seconds = 0;
  long peakKilobytes = 0;
  int status = -1;
};

// Runs an executable with the arguments (output to /dev/null, GL_TIME
// fixed); its time and peak resident memory (the largest of it and the
// children it waited for).
inline ChildRun runExecutable(const std::string& executable, std::vector<std::string> args) {
  args.insert(args.begin(), executable);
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
  check(posix_spawn(&pid, executable.c_str(), &actions, nullptr, argv.data(), envp.data()) == 0,
        "cannot start " + executable);
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  rusage usage{};
  check(wait4(pid, &status, 0, &usage) == pid, "wait4");
  ChildRun run;
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  run.peakKilobytes = usage.ru_maxrss;
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return run;
}

// Runs `gl` with the arguments, as runExecutable.
inline ChildRun runGl(std::vector<std::string> args) {
  return runExecutable(test::binary("gl").string(), std::move(args));
}

// The times of a program and its raw side over a benchmark's iterations:
// each iteration's manual time is the program's; the counters are the mean
// seconds of both (the raw side's under `rawName`), their ratio and the
// program's peak resident memory.
class SideBySide {
 public:
  template <typename State>
  void add(State& state, const ChildRun& program, double rawSeconds) {
    state.SetIterationTime(program.seconds);
    programSeconds_ += program.seconds;
    rawSeconds_ += rawSeconds;
    peakKilobytes_ = std::max(peakKilobytes_, program.peakKilobytes);
  }
  template <typename State>
  void count(State& state, const std::string& rawName) const {
    const auto n = static_cast<double>(state.iterations());
    state.counters["program_s"] = programSeconds_ / n;
    state.counters[rawName] = rawSeconds_ / n;
    state.counters["ratio"] = programSeconds_ / rawSeconds_;
    state.counters["peak_rss_MB"] = static_cast<double>(peakKilobytes_) / 1024.0;
  }

 private:
  double programSeconds_ = 0, rawSeconds_ = 0;
  long peakKilobytes_ = 0;
};

inline void mbfFunction(sqlite3_context* context, int, sqlite3_value** argv) {
  const auto* bytes = static_cast<const char*>(sqlite3_value_blob(argv[0]));
  const int size = sqlite3_value_bytes(argv[0]);
  sqlite3_result_double(context, decodeMbfDouble(std::string_view(bytes ? bytes : "", size)));
}

inline std::string_view blobColumn(sqlite3_stmt* s, int column) {
  const auto* bytes = static_cast<const char*>(sqlite3_column_blob(s, column));
  return {bytes ? bytes : "", static_cast<std::size_t>(sqlite3_column_bytes(s, column))};
}

// Runs one query over a data file straight in SQLite (its records are the
// BLOB column `data` of the table `records`); `bind` binds the parameters,
// `row` takes each result row. Returns the seconds it took.
template <typename Bind, typename Row>
double rawQuery(const fs::path& file, const char* sql, Bind bind, Row row) {
  const auto start = std::chrono::steady_clock::now();
  sqlite3* db = nullptr;
  check(sqlite3_open_v2(file.string().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK,
        "open " + file.string());
  std::unique_ptr<sqlite3, decltype(&sqlite3_close)> guard(db, &sqlite3_close);
  sqlite3_create_function(db, "mbf", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, &mbfFunction,
                          nullptr, nullptr);
  sqlite3_stmt* raw = nullptr;
  check(sqlite3_prepare_v2(db, sql, -1, &raw, nullptr) == SQLITE_OK, sqlite3_errmsg(db));
  std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)> statement(raw, &sqlite3_finalize);
  bind(raw);
  while (sqlite3_step(raw) == SQLITE_ROW) row(raw);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// One data file read straight in SQLite, its records in the order of one
// key from the key's index (which holds the records): key 0 of `keyLength`
// bytes from 1, or the SQL of another key's scan.
class KeyOrderScan {
 public:
  KeyOrderScan(const fs::path& file, int keyLength)
      : KeyOrderScan(file, "SELECT data FROM records INDEXED BY key0 ORDER BY substr(data, 1, " +
                               std::to_string(keyLength) + "), id") {}
  KeyOrderScan(const fs::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    check(sqlite3_open_v2(file.string().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK,
          "open " + file.string());
    db_.reset(db);
    sqlite3_stmt* raw = nullptr;
    check(sqlite3_prepare_v2(db, sql.c_str(), -1, &raw, nullptr) == SQLITE_OK, sqlite3_errmsg(db));
    statement_.reset(raw);
  }
  bool step() { return sqlite3_step(statement_.get()) == SQLITE_ROW; }
  std::string_view record() const { return column(0); }
  std::string_view column(int n) const { return blobColumn(statement_.get(), n); }

 private:
  std::unique_ptr<sqlite3, decltype(&sqlite3_close)> db_{nullptr, &sqlite3_close};
  std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)> statement_{nullptr, &sqlite3_finalize};
};

// The unposted sums of JOURTRAN per account up to a date (YYMMDD), from one
// scan in key 4 order (account, date), the order the programs read, straight
// from the key's index (which holds the records); no per-row SQL function.
struct JournalSums {
  double seconds = 0;
  std::size_t accounts = 0;
  double total = 0;
};
inline JournalSums journalSumsInKeyOrder(const fs::path& jourtran, std::string_view lastDate) {
  JournalSums sums;
  std::string account;
  sums.seconds = rawQuery(
      jourtran,
      "SELECT substr(data, 40, 8), substr(data, 9, 6), substr(data, 52, 8) "
      "FROM records ORDER BY CAST(substr(data, 40, 8) || substr(data, 9, 6) AS BLOB)",
      [](sqlite3_stmt*) {},
      [&](sqlite3_stmt* s) {
        if (blobColumn(s, 1) > lastDate) return;
        if (blobColumn(s, 0) != account) {
          account = blobColumn(s, 0);
          ++sums.accounts;
        }
        sums.total += decodeMbfDouble(blobColumn(s, 2));
      });
  return sums;
}

}  // namespace gl::bench
