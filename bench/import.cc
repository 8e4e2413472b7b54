// gl import of a large JOURHIST CSV (100,000 and 1,000,000 rows) beside its
// raw floor: the same records, already encoded, copied by one INSERT ...
// SELECT in one SQLite transaction into the same kind of file with the
// store's settings. Each iteration empties JOURHIST, times `gl import`
// (its peak resident memory too, which should not grow with the rows) and
// then, in the same run, the raw copy of the records it wrote. (The bench
// itself holds no records: a child started by posix_spawn is counted with
// the memory of the bench process it starts from.)
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <map>

#include "bench/bench_data.h"
#include "ledgerlib/files/journal.h"

namespace {

namespace fs = std::filesystem;
using gl::bench::check;
using gl::bench::ChildRun;

struct ImportHome {
  gl::test::TempDir dir;
  fs::path home, csv;
};

// The data home with the bench company, and a CSV of `rows` JOURHIST rows.
const ImportHome& importHome(int rows) {
  static std::map<int, std::unique_ptr<ImportHome>> homes;
  auto& made = homes[rows];
  if (made) return *made;
  made = std::make_unique<ImportHome>();
  made->home = made->dir.path() / "home";
  made->csv = made->dir.path() / "JOURHIST.csv";
  check(gl::bench::runGl({"init", "--home", made->home.string()}).status == 0, "gl init");
  check(gl::bench::runGl({"company", "create", "--home", made->home.string(), "BENCH"}).status == 0,
        "gl company create");
  std::ofstream out(made->csv, std::ios::binary);
  out << "account,sub,date,journal,description,reference,amount\n";
  char line[128];
  for (int i = 0; i < rows; ++i) {
    std::snprintf(line, sizeof line, "%04d,%04d,26%02d%02d,GJ,Line %d,R%04d,%.2f\n", 1000 + i % 900,
                  i % 7, 1 + i % 12, 1 + i % 28, i, i % 10000, (i % 2000 - 1000) / 7.0);
    out << line;
  }
  return *made;
}

gl::platform::FileSpec historySpec() {
  return gl::bench::specOf(gl::files::journalHistoryLayout(), false);
}

// Copies the records of `source` in their order into `file`, emptied, as
// the store's settings have it: one INSERT ... SELECT in one transaction
// (the fastest raw way, the floor). The seconds it took.
double rawInsert(const fs::path& file, const fs::path& source) {
  check(gl::platform::createDataFile(file, historySpec()) == 0, "create JOURHIST");
  const auto start = std::chrono::steady_clock::now();
  sqlite3* db = nullptr;
  check(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK, "open");
  std::unique_ptr<sqlite3, decltype(&sqlite3_close)> guard(db, &sqlite3_close);
  const std::string sql =
      "PRAGMA journal_mode = DELETE; PRAGMA synchronous = FULL; "
      "PRAGMA cache_spill = 4000; ATTACH '" +
      source.string() +
      "' AS source; BEGIN IMMEDIATE; "
      "INSERT INTO main.records(data) SELECT data FROM source.records "
      "ORDER BY id; COMMIT";
  check(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK, sqlite3_errmsg(db));
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The records of a data file.
long countOf(const fs::path& file) {
  long count = 0;
  gl::bench::rawQuery(
      file, "SELECT count(*) FROM records", [](sqlite3_stmt*) {},
      [&count](sqlite3_stmt* s) { count = sqlite3_column_int64(s, 0); });
  return count;
}

void BM_Import(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  const ImportHome& h = importHome(rows);
  const fs::path file = h.home / "BENCH" / "JOURHIST";
  double programSeconds = 0, rawSeconds = 0;
  long peak = 0;
  for (auto _ : state) {
    check(gl::platform::createDataFile(file, historySpec()) == 0, "empty JOURHIST");
    const ChildRun run = gl::bench::runGl({"import", "--home", h.home.string(), "--company",
                                           "BENCH", "--again", "JOURHIST", h.csv.string()});
    if (run.status != 0) {
      state.SkipWithError("gl import failed");
      return;
    }
    if (countOf(file) != rows) {
      state.SkipWithError("gl import wrote another number of records");
      return;
    }
    state.SetIterationTime(run.seconds);
    programSeconds += run.seconds;
    const fs::path written = h.dir.path() / "JOURHIST.written";
    fs::copy_file(file, written, fs::copy_options::overwrite_existing);
    rawSeconds += rawInsert(file, written);
    peak = std::max(peak, run.peakKilobytes);
  }
  const auto n = static_cast<double>(state.iterations());
  state.counters["program_s"] = programSeconds / n;
  state.counters["rows_per_s"] = rows * n / programSeconds;
  state.counters["raw_insert_s"] = rawSeconds / n;
  state.counters["ratio"] = programSeconds / rawSeconds;
  state.counters["peak_rss_MB"] = static_cast<double>(peak) / 1024.0;
}

BENCHMARK(BM_Import)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
