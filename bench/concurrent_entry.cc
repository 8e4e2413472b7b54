// Several bookkeepers entering journal lines into one company at once, on
// SQLite and on a PostgreSQL server (this run's throwaway cluster): 1 to 8
// `gl run journal-entry` processes started together, each typing a session
// of `sessionLines` lines by key script and recording it; lines recorded per
// second of the whole run (from the first start to the last end), by the
// number of processes. The program records a session under the company's
// posting lock (one session's lines go in together), so the typing runs in
// parallel and the recording one session at a time.
//
// Beside it, the raw floor of the same engine on a fresh copy of the same
// company: as many processes each inserting as many JOURTRAN records
// straight through sqlite3 or libpq, one record per transaction (the
// program's unit of recording), all at once with no lock but the engine's.
//
// Run: bench_concurrent_entry [--benchmark_filter=...].
#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_data.h"
#include "ledgerlib/files/journal.h"
#include "tests/multiuser/sessions.h"
#include "tests/support/books.h"
#include "tests/support/pg_cluster.h"
#include "tests/support/records.h"

namespace {

namespace fs = std::filesystem;
using gl::bench::check;

constexpr int sessionLines = 200;
constexpr const char* company = "ACME";

std::string fixture(const std::string& name) {
  return gl::test::sourceFile("tests/posting-prep/fixtures/" + name).string();
}

// A data home with company ACME (chart, journal names, company record) and
// the empty files company create makes, on SQLite or on a fresh schema of the server; its
// connection string in `connection` for a server home.
fs::path newHome(const fs::path& dir, bool onServer, std::string& connection) {
  const fs::path home = dir / "home";
  std::vector<std::string> init{"init", "--home", home.string()};
  if (onServer) {
    std::string reason;
    const auto schema = gl::test::freshServerSchema(reason);
    check(schema.has_value(), reason);
    connection = *schema;
    init.insert(init.end(), {"--store", "postgresql:" + connection});
  }
  auto gl = [](std::vector<std::string> args) {
    check(gl::bench::runGl(args).status == 0, "gl " + args[0] + " " + args.back());
  };
  gl(init);
  gl({"company", "create", company, "--home", home.string(), "--name", "Acme Properties"});
  gl({"import", "--home", home.string(), "--company", company, "JOURNAME",
      fixture("journame.csv")});
  gl({"import", "--home", home.string(), "--company", company, "--replace", "NAMEGL",
      fixture("namegl.csv")});
  gl({"import", "--home", home.string(), "--company", company, "CHART", fixture("chart.csv")});
  return home;
}

std::size_t journalLines(const fs::path& home) {
  gl::test::HomeStore h = gl::test::openHomeStore(home);
  std::unique_ptr<gl::platform::PositionBlock> block;
  std::string data(static_cast<std::size_t>(gl::files::journalTransactionLayout().recordLength),
                   ' ');
  std::string key = "C:\\" + std::string(company) + "\\JOURTRAN" + std::string(1, '\0');
  if (h.store->call(0, block, data, key, 0) != 0) return 0;
  std::size_t n = 0;
  key.assign(255, ' ');
  for (int st = h.store->call(12, block, data, key, 0); st == 0;
       st = h.store->call(6, block, data, key, 0))
    ++n;
  h.store->call(1, block, data, key, 0);
  return n;
}

// Starts `processes` children running `work(p)` and waits for all; the
// seconds from the first start to the last end, and whether every one
// ended with status 0.
template <typename Work>
double allAtOnce(int processes, Work work, bool& ok) {
  const auto start = std::chrono::steady_clock::now();
  std::vector<pid_t> children;
  for (int p = 0; p < processes; ++p) {
    const pid_t child = fork();
    check(child >= 0, "fork");
    if (child == 0) _exit(work(p));
    children.push_back(child);
  }
  ok = true;
  for (pid_t child : children) {
    int status = 0;
    waitpid(child, &status, 0);
    ok = ok && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Session p's key script: bookkeeper "Pp" (from P1), amounts p dollars and
// up.
std::string sessionOf(int p) {
  std::string who = std::to_string(p + 1);
  who.insert(who.begin(), 'P');
  return gl::test::sessionKeys(who, "4000", false, sessionLines, p + 1);
}

// The program: `processes` runs of journal entry, one session each.
double programRun(const fs::path& home, const fs::path& scratch, int processes, bool& ok) {
  std::vector<fs::path> keyFiles;
  for (int p = 0; p < processes; ++p) {
    keyFiles.push_back(scratch / ("keys" + std::to_string(p) + ".txt"));
    gl::test::writeFile(keyFiles.back(), sessionOf(p));
  }
  return allAtOnce(
      processes,
      [&](int p) {
        const auto run = gl::bench::runGl(
            {"run", "journal-entry", "--home", home.string(), "--company", company, "--date",
             "04/30/86", "--keys", keyFiles[static_cast<std::size_t>(p)].string(), "--screen",
             (scratch / ("screen" + std::to_string(p) + ".txt")).string()});
        return run.status;
      },
      ok);
}

// Record i of process p: its own entry number, dated 04/10/86.
std::string rawRecord(int p, int i) {
  return gl::files::encodeJournalTransaction(gl::test::journalLine(
      p * sessionLines + i + 1, i % 2 ? "40000000" : "10100000", "860410", i % 2 ? -1.0 : 1.0));
}

int rawSqlite(const fs::path& home, int p) {
  sqlite3* db = nullptr;
  if (sqlite3_open((home / company / "JOURTRAN").c_str(), &db) != SQLITE_OK) return 1;
  sqlite3_busy_timeout(db, 60000);
  sqlite3_stmt* insert = nullptr;
  sqlite3_prepare_v2(db, "INSERT INTO records(data) VALUES(?1)", -1, &insert, nullptr);
  int failed = 0;
  for (int i = 0; i < sessionLines && !failed; ++i) {
    const std::string r = rawRecord(p, i);
    failed = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK;
    sqlite3_bind_blob(insert, 1, r.data(), static_cast<int>(r.size()), SQLITE_STATIC);
    failed = failed || sqlite3_step(insert) != SQLITE_DONE;
    sqlite3_reset(insert);
    failed = failed || sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK;
  }
  sqlite3_finalize(insert);
  sqlite3_close(db);
  return failed;
}

int rawServer(const std::string& connection, int p) {
  PGconn* c = PQconnectdb(connection.c_str());
  PGresult* r = PQexec(c, "SELECT id FROM gl_files WHERE name = 'ACME/JOURTRAN'");
  if (PQntuples(r) != 1) return 1;
  const std::string table = std::string("gl_records_") + PQgetvalue(r, 0, 0);
  PQclear(r);
  r = PQprepare(c, "insert", ("INSERT INTO " + table + "(data) VALUES($1)").c_str(), 0, nullptr);
  int failed = PQresultStatus(r) != PGRES_COMMAND_OK;
  PQclear(r);
  for (int i = 0; i < sessionLines && !failed; ++i) {
    const std::string record = rawRecord(p, i);
    const char* values[1] = {record.data()};
    const int lengths[1] = {static_cast<int>(record.size())}, binary[1] = {1};
    r = PQexecPrepared(c, "insert", 1, values, lengths, binary, 1);
    failed = PQresultStatus(r) != PGRES_COMMAND_OK;
    PQclear(r);
  }
  PQfinish(c);
  return failed;
}

void BM_ConcurrentEntry(benchmark::State& state) {
  const bool onServer = state.range(0) != 0;
  const int processes = static_cast<int>(state.range(1));
  double programSeconds = 0, rawSeconds = 0;
  for (auto _ : state) {
    gl::test::TempDir programDir, rawDir;
    std::string programConnection, rawConnection;
    const fs::path home = newHome(programDir.path(), onServer, programConnection);
    const fs::path rawHome = newHome(rawDir.path(), onServer, rawConnection);
    bool ok = false;
    const double program = programRun(home, programDir.path(), processes, ok);
    if (!ok || journalLines(home) != static_cast<std::size_t>(processes * sessionLines)) {
      state.SkipWithError("a session was not recorded whole");
      return;
    }
    const double raw = allAtOnce(
        processes,
        [&](int p) { return onServer ? rawServer(rawConnection, p) : rawSqlite(rawHome, p); }, ok);
    if (!ok || journalLines(rawHome) != static_cast<std::size_t>(processes * sessionLines)) {
      state.SkipWithError("the raw inserts failed");
      return;
    }
    state.SetIterationTime(program);
    programSeconds += program;
    rawSeconds += raw;
  }
  const double lines = static_cast<double>(processes * sessionLines) * state.iterations();
  state.counters["lines_per_s"] = lines / programSeconds;
  state.counters["raw_lines_per_s"] = lines / rawSeconds;
  state.counters["ratio_to_raw"] = programSeconds / rawSeconds;
}

// {engine (0 SQLite, 1 server), processes}.
BENCHMARK(BM_ConcurrentEntry)
    ->ArgsProduct({{0, 1}, {1, 2, 4, 8}})
    ->ArgNames({"server", "processes"})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
