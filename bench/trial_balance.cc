// The working trial balance over a large company: a chart of 10,000 accounts
// and 10,000 (the most four-digit entry numbers allow) to 1,000,000
// unposted JOURTRAN lines dated within the period, the report to a disk
// file with the current transactions included. Each iteration times the real program (started
// through `gl run`) and, in the same run, a raw SQLite query that computes the same per-account
// sums over the same JOURTRAN file. Counters: program and raw seconds, their ratio, the seconds of
// the floor (the chart in key 0 order merged with JOURTRAN in key 4 order, the orders the program
// reads, from the indexes that hold the records) and the ratio to it, the same floor writing a
// report of about the program's size and the ratio to that, and the program's peak resident
// memory, which should not grow with the number of transactions. BM_TrialBalanceOnTheServer runs
// the program on the same books on a PostgreSQL server beside it.
//
// The bench JOURTRAN lets every key hold duplicates: a million lines cannot
// have unique four-digit sequence numbers, and the program reads key 4 only.
#include <benchmark/benchmark.h>
#include <libpq-fe.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <random>

#include "bench/bench_data.h"
#include "ledgerlib/files/journal.h"
#include "tests/support/pg_cluster.h"
#include "tests/support/records.h"

namespace {

namespace fs = std::filesystem;
using gl::bench::check;
using gl::bench::ChildRun;

using gl::bench::benchAccount;
using gl::bench::benchSub;
using gl::bench::chartAccounts;
constexpr const char* companyCode = gl::bench::benchCompany;
constexpr const char* currentDateYymmdd = "261231";

void writeJournal(const fs::path& home, int transactions) {
  gl::bench::Loader journal(home, companyCode, gl::files::journalTransactionLayout(), true);
  std::mt19937 random(20261231);
  std::uniform_int_distribution<int> account(0, chartAccounts - 1), day(1, 31),
      cents(-100000, 100000);
  for (int n = 0; n < transactions; ++n) {
    const int i = account(random);
    char date[8];
    std::snprintf(date, sizeof date, "2612%02d", day(random));
    const auto t = gl::test::journalLine(n % 10'000, benchAccount(i) + benchSub(i), date,
                                         cents(random) / 100.0);
    journal.insert(gl::files::encodeJournalTransaction(t));
  }
}

// The data home with the bench company of a journal size.
const fs::path& benchHome(int transactions) {
  return gl::bench::benchHome("tb-" + std::to_string(transactions),
                              fs::path(companyCode) / "JOURTRAN",
                              [transactions](const fs::path& home) {
                                gl::bench::writeBenchChart(home);
                                gl::bench::writeBenchCompany(home);
                                writeJournal(home, transactions);
                              });
}

// Runs `gl run trial-balance` to the disk file BENCH.OUT with the current
// transactions included; the time and peak memory of the program.
ChildRun runProgram(const fs::path& home) {
  return gl::bench::runGl(
      {"run", "trial-balance", "--home", home.string(), "--company", companyCode, "--date",
       "12/31/26", "--type",
       "December 31, 2026<Enter>N<Enter>N<Enter>N<Enter>Y<Enter>D<Enter>BENCH<Enter>"});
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
  RawSums sums;
  sums.seconds = gl::bench::rawQuery(
      home / companyCode / "JOURTRAN", sql,
      [](sqlite3_stmt* raw) {
        // The records are BLOBs, so their parts compare with a BLOB.
        if (sqlite3_bind_parameter_count(raw) > 0)
          sqlite3_bind_blob(raw, 1, currentDateYymmdd, 6, SQLITE_STATIC);
      },
      [&](sqlite3_stmt* raw) { row(raw, sums); });
  return sums;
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

// The floor: what the program reads, in the order it reads it, straight
// from the indexes that hold the records. The program walks every chart
// record in key 0 order and sums each account's lines up to the current
// date along JOURTRAN's key 4 (account, date); the floor merges the same
// two scans, the chart along key 0 and JOURTRAN along key 4 once. (It once
// scanned JOURTRAN alone, leaving out the 10,000 chart records every run of
// the program reads.) With `report`, the floor also writes a line and a
// rule of 132 columns for each account to a file of the company, as the
// report does (BENCH-RAW.OUT, about the report's size).
RawSums keyOrderSums(const fs::path& home, bool report = false) {
  const auto start = std::chrono::steady_clock::now();
  gl::bench::KeyOrderScan chart(home / companyCode / "CHART", 8);
  gl::bench::KeyOrderScan journal(
      home / companyCode / "JOURTRAN",
      std::string("SELECT data FROM records INDEXED BY key4 "
                  "ORDER BY CAST(substr(data, 40, 8) || substr(data, 9, 6) AS BLOB), id"));
  std::unique_ptr<std::FILE, decltype(&std::fclose)> out(
      report ? std::fopen((home / companyCode / "BENCH-RAW.OUT").c_str(), "wb") : nullptr,
      &std::fclose);
  const std::string rule = "|" + std::string(130, '-') + "|\r\n";
  RawSums sums;
  bool line = journal.step();
  while (chart.step()) {
    const std::string_view account = chart.record().substr(0, 8);
    double balance = gl::decodeMbfDouble(chart.record().substr(37, 8));
    // A JOURTRAN record: the date at 9, the account at 40, the amount at 52.
    const auto lineAccount = [&] { return journal.record().substr(39, 8); };
    while (line && lineAccount() < account) line = journal.step();
    bool summed = false;
    for (; line && lineAccount() == account; line = journal.step()) {
      if (journal.record().substr(8, 6) > currentDateYymmdd) continue;
      const double amount = gl::decodeMbfDouble(journal.record().substr(51, 8));
      sums.total += amount;
      balance += amount;
      summed = true;
    }
    if (summed) ++sums.accounts;
    if (out) {
      const std::string_view description = chart.record().substr(8, 29);
      std::fprintf(out.get(), "| %.4s-%.4s | %-.*s |%84.2f |\r\n", account.data(),
                   account.data() + 4, static_cast<int>(description.size()), description.data(),
                   balance);
      std::fputs(rule.c_str(), out.get());
    }
  }
  out.reset();
  sums.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return sums;
}

void BM_TrialBalance(benchmark::State& state) {
  const fs::path& home = benchHome(static_cast<int>(state.range(0)));
  double programSeconds = 0, rawSeconds = 0, keyOrderSeconds = 0, withReportSeconds = 0;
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
    const RawSums withReport = keyOrderSums(home, true);
    if (grouped.accounts != keyOrder.accounts || std::fabs(grouped.total - keyOrder.total) > 0.5) {
      state.SkipWithError("the raw queries disagree");
      return;
    }
    summed = grouped.accounts;
    state.SetIterationTime(run.seconds);
    programSeconds += run.seconds;
    rawSeconds += grouped.seconds;
    keyOrderSeconds += keyOrder.seconds;
    withReportSeconds += withReport.seconds;
    peak = std::max(peak, run.peakKilobytes);
  }
  const auto n = static_cast<double>(state.iterations());
  state.counters["program_s"] = programSeconds / n;
  state.counters["raw_query_s"] = rawSeconds / n;
  state.counters["ratio"] = programSeconds / rawSeconds;
  state.counters["raw_key_order_s"] = keyOrderSeconds / n;
  state.counters["ratio_key_order"] = programSeconds / keyOrderSeconds;
  state.counters["raw_with_report_s"] = withReportSeconds / n;
  state.counters["ratio_with_report"] = programSeconds / withReportSeconds;
  state.counters["accounts_summed"] = static_cast<double>(summed);
  state.counters["peak_rss_MB"] = static_cast<double>(peak) / 1024.0;
  const fs::path report = home / companyCode / "BENCH.OUT";
  std::error_code ec;
  state.counters["report_MB"] = static_cast<double>(fs::file_size(report, ec)) / 1e6;
  state.counters["raw_report_MB"] =
      static_cast<double>(fs::file_size(home / companyCode / "BENCH-RAW.OUT", ec)) / 1e6;
}

// The floor on the server: JOURTRAN read straight with libpq in key 4 order
// (account, date) along the store's index of the key, in batches of 512 as
// the store reads ahead, the unposted sums per account up to the current
// date taken in C.
RawSums serverKeyOrderSums(const std::string& connection) {
  RawSums sums;
  const auto start = std::chrono::steady_clock::now();
  PGconn* c = PQconnectdb(connection.c_str());
  PGresult* r = PQexec(c, "SELECT id FROM gl_files WHERE name = 'BENCH/JOURTRAN'");
  check(PQntuples(r) == 1, "no BENCH/JOURTRAN on the server");
  const std::string table = std::string("gl_records_") + PQgetvalue(r, 0, 0);
  PQclear(r);
  const std::string k = "(substring(data from 40 for 8) || substring(data from 9 for 6))";
  r = PQprepare(c, "scan",
                ("SELECT id, data FROM " + table + " WHERE (" + k + ", id) > ($1, $2) ORDER BY " +
                 k + ", id LIMIT 512")
                    .c_str(),
                0, nullptr);
  check(PQresultStatus(r) == PGRES_COMMAND_OK, PQerrorMessage(c));
  PQclear(r);
  std::string key, account, id(8, '\0');
  for (bool more = true; more;) {
    const char* values[2] = {key.data(), id.data()};
    const int lengths[2] = {static_cast<int>(key.size()), 8}, binary[2] = {1, 1};
    r = PQexecPrepared(c, "scan", 2, values, lengths, binary, 1);
    check(PQresultStatus(r) == PGRES_TUPLES_OK, PQerrorMessage(c));
    const int rows = PQntuples(r);
    for (int i = 0; i < rows; ++i) {
      const std::string_view record(PQgetvalue(r, i, 1),
                                    static_cast<std::size_t>(PQgetlength(r, i, 1)));
      if (record.substr(8, 6) <= currentDateYymmdd) {
        if (record.substr(39, 8) != account) {
          account = record.substr(39, 8);
          ++sums.accounts;
        }
        sums.total += gl::decodeMbfDouble(record.substr(51, 8));
      }
      if (i == rows - 1) {
        key = std::string(record.substr(39, 8)) + std::string(record.substr(8, 6));
        id.assign(PQgetvalue(r, i, 0), 8);
      }
    }
    more = rows == 512;
    PQclear(r);
  }
  PQfinish(c);
  sums.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return sums;
}

// The same program on the same books loaded into a data home on a
// PostgreSQL server (this run's throwaway cluster), beside the program on
// the SQLite home in the same run; the two report files must be the same.
void BM_TrialBalanceOnTheServer(benchmark::State& state) {
  const int transactions = static_cast<int>(state.range(0));
  const fs::path& home = benchHome(transactions);
  std::string reason;
  const auto schema = gl::test::freshServerSchema(reason);
  if (!schema) {
    state.SkipWithError(reason.c_str());
    return;
  }
  gl::test::TempDir dir;
  const fs::path server = dir.path() / "server";
  if (gl::bench::runGl({"init", "--home", server.string(), "--store", "postgresql:" + *schema})
          .status != 0) {
    state.SkipWithError("gl init failed");
    return;
  }
  gl::bench::writeBenchChart(server);
  gl::bench::writeBenchCompany(server);
  writeJournal(server, transactions);
  // What autovacuum does on its own soon after a load: marks the pages
  // visible, so that scans read the keys' indexes alone.
  PGconn* c = PQconnectdb(schema->c_str());
  PGresult* vacuumed = PQexec(c, "VACUUM ANALYZE");
  const bool clean = PQresultStatus(vacuumed) == PGRES_COMMAND_OK;
  PQclear(vacuumed);
  PQfinish(c);
  if (!clean) {
    state.SkipWithError("VACUUM failed");
    return;
  }
  double serverSeconds = 0, sqliteSeconds = 0, rawSeconds = 0;
  long peak = 0;
  for (auto _ : state) {
    const ChildRun onServer = runProgram(server);
    const ChildRun onSqlite = runProgram(home);
    if (onServer.status != 0 || onSqlite.status != 0) {
      state.SkipWithError("trial-balance did not end normally");
      return;
    }
    if (gl::test::readFile(server / companyCode / "BENCH.OUT") !=
        gl::test::readFile(home / companyCode / "BENCH.OUT")) {
      state.SkipWithError("the reports differ");
      return;
    }
    const RawSums raw = serverKeyOrderSums(*schema);
    const RawSums local = keyOrderSums(home);
    if (raw.accounts != local.accounts || std::fabs(raw.total - local.total) > 0.5) {
      state.SkipWithError("the raw scans disagree");
      return;
    }
    state.SetIterationTime(onServer.seconds);
    serverSeconds += onServer.seconds;
    sqliteSeconds += onSqlite.seconds;
    rawSeconds += raw.seconds;
    peak = std::max(peak, onServer.peakKilobytes);
  }
  const auto n = static_cast<double>(state.iterations());
  state.counters["server_s"] = serverSeconds / n;
  state.counters["sqlite_s"] = sqliteSeconds / n;
  state.counters["ratio_to_sqlite"] = serverSeconds / sqliteSeconds;
  state.counters["raw_server_key_order_s"] = rawSeconds / n;
  state.counters["ratio_to_raw_server"] = serverSeconds / rawSeconds;
  state.counters["peak_rss_MB"] = static_cast<double>(peak) / 1024.0;
}

BENCHMARK(BM_TrialBalance)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(BM_TrialBalanceOnTheServer)
    ->Arg(10'000)
    ->Arg(1'000'000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
