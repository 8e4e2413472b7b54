// The record store against plain SQLite: each operation through the record
// manager beside a raw loop of prepared statements doing the same work on
// the same file, 1,000,000 chart-sized (87-byte) records.
//
// Run: bench_recordmanager [--benchmark_filter=...]. The file is built once
// per run in a temporary directory (about a minute).
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/store_loops.h"
#include "platform/drives.h"
#include "platform/sqlite_store.h"
#include "tests/support/harness.h"

namespace {

using namespace gl::platform;

// GL_BENCH_RECORDS overrides the number of records (for quick looks).
const int recordCount =
    std::getenv("GL_BENCH_RECORDS") ? std::atoi(std::getenv("GL_BENCH_RECORDS")) : 1'000'000;
// The last key starts at byte 80 and is 8 long, so it ends at byte 87, the end of the record.
constexpr int recordLength = 87;
constexpr int insertsPerTransaction = 1000;
enum { OPEN = 0, INSERT = 2, EQUAL = 5, NEXT = 6, FIRST = 12, BEGIN = 19, END = 20 };

// The chart's keys: account (1-8), description (9-18, duplicates), and two
// unique keys at 78-85 and 80-87.
const FileSpec chartSpec{
    recordLength,
    1536,
    {KeySpec{{{1, 8}}}, KeySpec{{{9, 10}}, true, true}, KeySpec{{{78, 8}}}, KeySpec{{{80, 8}}}}};

// Zero padding to eight digits makes byte order the same as numeric order: 42 gives "00000042".
std::string account(int i) {
  char text[16];
  std::snprintf(text, sizeof text, "%08d", i);
  return text;
}

// Record i: 1000 descriptions of 1000 records each; bytes 78-87 hold the
// 7-digit i and its first three digits again, unique in both keys there.
std::string chartRecord(int i) {
  std::string r(recordLength, ' ');
  char text[16];
  r.replace(0, 8, account(i));
  std::snprintf(text, sizeof text, "DESC%04d", i % 1000);
  r.replace(8, 8, text);
  std::snprintf(text, sizeof text, "%07d", i);
  // For i = 1234567 the tail is "1234567123": bytes 78-85 hold "12345671" and bytes 80-87
  // "34567123", so all seven digits of i are in both keys. This needs i below 10,000,000; an
  // eighth digit would make the tail longer than its 10 bytes.
  std::string tail = std::string(text) + std::string(text, 3);
  r.replace(77, 10, tail);
  return r;
}

// A raw connection on the chart file, set as the store sets its files.
struct RawDb {
  explicit RawDb(const std::string& path) {
    // Without SQLITE_OPEN_CREATE the file must already be there. NOMUTEX leaves out SQLite's own
    // locking, so a connection stays on one thread at a time.
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    sqlite3_exec(db, "PRAGMA journal_mode = DELETE; PRAGMA synchronous = FULL", nullptr, nullptr,
                 nullptr);
  }
  ~RawDb() { sqlite3_close_v2(db); }
  sqlite3_stmt* prepare(const char* sql) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK) std::abort();
    return s;
  }
  sqlite3* db = nullptr;
};

// Builds the chart file with a raw bulk load, then sets up the record manager on the same
// directory. The benchmarks share this one object and its file.
struct Fixture {
  Fixture() {
    path = (dir.path() / "CHART").string();
    if (createDataFile(path, chartSpec) != 0) std::abort();
    RawDb raw(path);
    // One transaction around the whole load; otherwise each insert would commit, and sync, by
    // itself.
    sqlite3_exec(raw.db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = raw.prepare("INSERT INTO records(data) VALUES(?1)");
    for (int i = 0; i < recordCount; ++i) {
      std::string r = chartRecord(i);
      // The binding outlives r, which goes at the end of each pass, so SQLite takes its own copy.
      sqlite3_bind_blob(insert, 1, r.data(), recordLength, SQLITE_TRANSIENT);
      if (sqlite3_step(insert) != SQLITE_DONE) std::abort();
      // SQLite refuses new bindings on a stepped statement until it is reset.
      sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_exec(raw.db, "COMMIT", nullptr, nullptr, nullptr);
    drives = makeDrives({{'C', dir.path()}}, 'C');
    manager = makeSqliteRecordManager(*drives);
    // The fixed seed gives the same probes in each run with the same record count. The remainder
    // keeps them within 0 to recordCount - 1, the records loaded above, so a lookup finds its
    // record.
    std::mt19937 random(7);
    for (int i = 0; i < 4096; ++i)
      probes.push_back(account(static_cast<int>(random() % recordCount)));
  }
  // The first benchmark to call this pays for the build, before its timed loop starts.
  static Fixture& get() {
    static Fixture fixture;
    return fixture;
  }
  int call(int op, std::unique_ptr<PositionBlock>& block, std::string& data, std::string& key,
           int keyNumber = 0) {
    return manager->call(op, block, data, key, keyNumber);
  }
  std::unique_ptr<PositionBlock> open() {
    std::unique_ptr<PositionBlock> block;
    // Length 8 takes in the terminating zero byte after the seven characters of the name.
    std::string data(recordLength, ' '), key("C:CHART", 8);
    if (call(OPEN, block, data, key) != 0) std::abort();
    return block;
  }

  // Members are destroyed in reverse order: the manager goes before the drives it was made from,
  // and the directory goes last.
  gl::test::TempDir dir;
  std::string path;
  std::unique_ptr<Drives> drives;
  std::unique_ptr<RecordManager> manager;
  std::vector<std::string> probes;
  // Both insert benchmarks advance this one counter, so neither repeats a unique key. With
  // 1,000,000 records loaded, the first insert is record 1,000,000.
  int nextInsert = recordCount;
};

void storeGetNext(benchmark::State& state, int keyNumber) {
  gl::bench::storeGetNextLoop(state, Fixture::get(), recordLength, keyNumber);
}

// The query must return the record as its second column, the one read below.
void rawGetNext(benchmark::State& state, const char* sql) {
  auto& f = Fixture::get();
  RawDb raw(f.path);
  sqlite3_stmt* scan = raw.prepare(sql);
  std::string data(recordLength, ' ');
  for (auto _ : state) {
    // At the end of the scan, reset and step start again at the first row. With 1,000,000 records,
    // the key 0 run of 2,000,000 iterations wraps once.
    if (sqlite3_step(scan) != SQLITE_ROW) {
      sqlite3_reset(scan);
      sqlite3_step(scan);
    }
    // The column's memory is valid only until the next step, so the record is copied out.
    data.replace(0, recordLength, static_cast<const char*>(sqlite3_column_blob(scan, 1)),
                 static_cast<std::size_t>(sqlite3_column_bytes(scan, 1)));
    benchmark::DoNotOptimize(data.data());
  }
  sqlite3_finalize(scan);
}

void BM_StoreGetNextKey0(benchmark::State& state) {
  storeGetNext(state, 0);
}
void BM_RawGetNextKey0(benchmark::State& state) {
  rawGetNext(state, "SELECT id, data FROM records ORDER BY substr(data, 1, 8), id");
}
void BM_StoreGetNextDuplicateKey(benchmark::State& state) {
  storeGetNext(state, 1);
}
void BM_RawGetNextDuplicateKey(benchmark::State& state) {
  // Many records share a description, so id settles the order among them.
  rawGetNext(state, "SELECT id, data FROM records ORDER BY substr(data, 9, 10), id");
}

void BM_StoreGetEqual(benchmark::State& state) {
  auto& f = Fixture::get();
  gl::bench::storeGetEqualLoop(state, f, recordLength, f.probes);
}

void BM_RawGetEqual(benchmark::State& state) {
  auto& f = Fixture::get();
  RawDb raw(f.path);
  sqlite3_stmt* equal =
      raw.prepare("SELECT id, data FROM records WHERE substr(data, 1, 8) = ?1 ORDER BY id LIMIT 1");
  std::string data(recordLength, ' ');
  std::size_t n = 0;
  // All in one read transaction, as the store's reads share one snapshot.
  sqlite3_exec(raw.db, "BEGIN", nullptr, nullptr, nullptr);
  for (auto _ : state) {
    // The probes are reused in a circle: 300,000 iterations go round the 4,096 about 73 times.
    const std::string& key = f.probes[n++ % f.probes.size()];
    // Bound as a BLOB because the records are BLOBs; in SQLite a TEXT value never equals a BLOB.
    sqlite3_bind_blob(equal, 1, key.data(), 8, SQLITE_TRANSIENT);
    if (sqlite3_step(equal) != SQLITE_ROW) std::abort();
    data.replace(0, recordLength, static_cast<const char*>(sqlite3_column_blob(equal, 1)),
                 recordLength);
    // Only after the copy, since the reset invalidates the column's memory.
    sqlite3_reset(equal);
    benchmark::DoNotOptimize(data.data());
  }
  sqlite3_finalize(equal);
  sqlite3_exec(raw.db, "COMMIT", nullptr, nullptr, nullptr);
}

void BM_StoreInsertInTransaction(benchmark::State& state) {
  auto& f = Fixture::get();
  gl::bench::storeInsertLoop(state, f, f.nextInsert, insertsPerTransaction, chartRecord);
}

void BM_RawInsertInTransaction(benchmark::State& state) {
  auto& f = Fixture::get();
  RawDb raw(f.path);
  sqlite3_stmt* insert = raw.prepare("INSERT INTO records(data) VALUES(?1)");
  int inTransaction = 0;
  // IMMEDIATE takes the write lock at once instead of at the first insert.
  sqlite3_exec(raw.db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  for (auto _ : state) {
    std::string r = chartRecord(f.nextInsert++);
    sqlite3_bind_blob(insert, 1, r.data(), recordLength, SQLITE_TRANSIENT);
    if (sqlite3_step(insert) != SQLITE_DONE) std::abort();
    sqlite3_reset(insert);
    // The commit falls inside the timed loop, so its cost is spread over the inserts: 50,000
    // iterations make 50 commits here.
    if (++inTransaction == insertsPerTransaction) {
      sqlite3_exec(raw.db, "COMMIT; BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
      inTransaction = 0;
    }
  }
  sqlite3_exec(raw.db, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_finalize(insert);
}

// The scans and lookups are registered before the inserts, so in the default order they run before
// the file grows.
BENCHMARK(BM_StoreGetNextKey0)->Iterations(2'000'000);
BENCHMARK(BM_RawGetNextKey0)->Iterations(2'000'000);
BENCHMARK(BM_StoreGetNextDuplicateKey)->Iterations(1'000'000);
BENCHMARK(BM_RawGetNextDuplicateKey)->Iterations(1'000'000);
BENCHMARK(BM_StoreGetEqual)->Iterations(300'000);
BENCHMARK(BM_RawGetEqual)->Iterations(300'000);
BENCHMARK(BM_StoreInsertInTransaction)->Iterations(50'000);
BENCHMARK(BM_RawInsertInTransaction)->Iterations(50'000);

}  // namespace

BENCHMARK_MAIN();
