// The record store's PostgreSQL engine: each operation through the record
// manager beside a raw libpq loop doing the same work on the same table
// with the same index (prepared statements, binary results), and beside the
// same operation of the SQLite engine on the same records, in one run.
// Chart-sized (87-byte) records, 1,000,000 by default (GL_BENCH_RECORDS
// for fewer), on a throwaway cluster (tests/support/pg_cluster.h).
//
// Run: bench_pg_store [--benchmark_filter=...]. Both files are loaded once
// per run through the record manager, in transactions of 1000.
#include "platform/pg_store.h"

#include <benchmark/benchmark.h>
#include <libpq-fe.h>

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
#include "tests/support/pg_cluster.h"

namespace {

using namespace gl::platform;

// Read from the environment during static initialisation, before main, so both loads, the probes
// and the insert counters all use one record count.
const int recordCount =
    std::getenv("GL_BENCH_RECORDS") ? std::atoi(std::getenv("GL_BENCH_RECORDS")) : 1'000'000;
constexpr int recordLength = 87;
constexpr int insertsPerTransaction = 1000;
enum { OPEN = 0, INSERT = 2, EQUAL = 5, NEXT = 6, FIRST = 12, CREATE = 14, BEGIN = 19, END = 20 };

// Account (1-8) unique, description (9-18) with duplicates.
const FileSpec chartSpec{recordLength, 1536, {KeySpec{{{1, 8}}}, KeySpec{{{9, 10}}, true, true}}};

// Zero padding to eight digits fills key 0 exactly and makes byte order equal numeric order: 42
// becomes 00000042.
std::string account(int i) {
  char text[16];
  std::snprintf(text, sizeof text, "%08d", i);
  return text;
}

// Record 12345 starts with 00012345DESC0345 and is blank after that, including the last two bytes
// of the ten-byte description key. The modulo leaves 1,000 distinct descriptions, so at the
// default count each one is shared by 1,000 records.
std::string chartRecord(int i) {
  std::string r(recordLength, ' ');
  char text[16];
  r.replace(0, 8, account(i));
  std::snprintf(text, sizeof text, "DESC%04d", i % 1000);
  r.replace(8, 8, text);
  return r;
}

// One engine's home with CHART loaded.
struct Home {
  // An empty connection string selects SQLite, any other the server. Both engines then go through
  // the same create, open and insert calls, so they hold the same records.
  explicit Home(const std::string& connection) {
    drives = makeDrives({{'C', dir.path()}}, 'C');
    manager = connection.empty() ? makeSqliteRecordManager(*drives)
                                 : makePostgresRecordManager(*drives, connection);
    std::unique_ptr<PositionBlock> none;
    std::string definition = encodeFileSpec(chartSpec), key("C:CHART", 8);
    if (call(CREATE, none, definition, key) != 0) std::abort();
    auto block = open();
    // The upper bound is cut to recordCount: 2,500 records load as 1,000, 1,000 and 500.
    for (int i = 0; i < recordCount; i += insertsPerTransaction) {
      call(BEGIN, none, definition, key);
      for (int n = i; n < std::min(recordCount, i + insertsPerTransaction); ++n) {
        // A fresh string for each insert, because call takes data by non-const reference.
        std::string r = chartRecord(n);
        if (call(INSERT, block, r, key) != 0) std::abort();
      }
      if (call(END, none, definition, key) != 0) std::abort();
    }
  }
  int call(int op, std::unique_ptr<PositionBlock>& block, std::string& data, std::string& key,
           int keyNumber = 0) {
    return manager->call(op, block, data, key, keyNumber);
  }
  // Each call opens CHART anew and hands the caller its own position block.
  std::unique_ptr<PositionBlock> open() {
    std::unique_ptr<PositionBlock> block;
    std::string data(recordLength, ' '), key("C:CHART", 8);
    if (call(OPEN, block, data, key) != 0) std::abort();
    return block;
  }

  // Members are destroyed in reverse order: the manager goes before the drives it was built on,
  // and both before the temporary directory.
  gl::test::TempDir dir;
  std::unique_ptr<Drives> drives;
  std::unique_ptr<RecordManager> manager;
  // The first account number not loaded. It lives in the Home, not in a benchmark, so that inserts
  // can carry on from it without repeating a unique key when a benchmark function is called again.
  int nextInsert = recordCount;
};

struct Fixture {
  Fixture() {
    std::string reason;
    auto schema = gl::test::freshServerSchema(reason);
    if (!schema) {
      std::fprintf(stderr, "%s\n", reason.c_str());
      std::exit(2);
    }
    connection = *schema;
    server = std::make_unique<Home>(connection);
    sqlite = std::make_unique<Home>("");
    // The fixed seed gives the same probes in each run with the same record count, and the modulo
    // keeps each one an account that was loaded.
    std::mt19937 random(7);
    for (int i = 0; i < 4096; ++i)
      probes.push_back(account(static_cast<int>(random() % recordCount)));
  }
  // Built on first use and then shared. The benchmarks reach it before their timed loops, so
  // loading is not measured, and it is not repeated when the library calls a function again to
  // settle its iteration count.
  static Fixture& get() {
    static Fixture fixture;
    return fixture;
  }
  Home& home(bool onServer) { return onServer ? *server : *sqlite; }

  std::string connection;
  std::unique_ptr<Home> server, sqlite;
  std::vector<std::string> probes;
};

// A raw session on the server, the file's table found in the catalogue.
struct Raw {
  // Going through Fixture::get makes sure CHART exists before the catalogue is asked for it. A
  // failed connection or query also yields zero tuples, so the one check below covers those cases
  // too.
  Raw() {
    c = PQconnectdb(Fixture::get().connection.c_str());
    PGresult* r = PQexec(c, "SELECT id FROM gl_files WHERE name = 'CHART'");
    if (PQntuples(r) != 1) std::abort();
    table = std::string("gl_records_") + PQgetvalue(r, 0, 0);
    PQclear(r);
  }
  ~Raw() { PQfinish(c); }
  // No parameter types are given, so the server infers them from the SQL, and the binary values
  // passed to run must have the matching layout.
  void prepare(const char* name, const std::string& sql) {
    PGresult* r = PQprepare(c, name, sql.c_str(), 0, nullptr);
    if (PQresultStatus(r) != PGRES_COMMAND_OK) std::abort();
    PQclear(r);
  }
  // Takes at most three parameters, the size of the format array. Binary values need explicit
  // lengths, and the caller must PQclear the result.
  PGresult* run(const char* name, int n, const char* const* values, const int* lengths) {
    static const int binary[3] = {1, 1, 1};
    return PQexecPrepared(c, name, n, values, lengths, binary, 1);
  }
  PGconn* c = nullptr;
  std::string table;
};

// PostgreSQL's binary integers are in network byte order. The loop fills from the last byte
// backwards: 258 becomes six zero bytes, then 1 and 2.
std::string bigEndian(std::int64_t v) {
  std::string out(8, '\0');
  for (int i = 7; i >= 0; --i, v >>= 8) out[static_cast<std::size_t>(i)] = static_cast<char>(v);
  return out;
}

void storeGetNext(benchmark::State& state, bool onServer, int keyNumber) {
  gl::bench::storeGetNextLoop(state, Fixture::get().home(onServer), recordLength, keyNumber);
}

// The same scan in raw batches of 512 along the key's index, each record
// copied out as the store copies it.
void rawGetNext(benchmark::State& state, const std::string& key) {
  Raw raw;
  // Comparing the pair of key and id resumes exactly after the last row read. With the key alone,
  // a description shared by 1,000 records would lose the 488 left over after a batch of 512.
  raw.prepare("scan", "SELECT id, data, " + key + " FROM " + raw.table + " WHERE (" + key +
                          ", id) > ($1, $2) ORDER BY " + key + ", id LIMIT 512");
  // The scan starts from a single zero byte and id 0, which sort below the loaded keys, as those
  // begin with a digit or a D.
  std::string data(recordLength, ' '), after(1, '\0'), id = bigEndian(0);
  PGresult* batch = nullptr;
  int row = 0, rows = 0;
  for (auto _ : state) {
    // Also true on the first pass, when both counts are 0 and there is no batch to resume from.
    if (row == rows) {
      if (batch) {
        // The position must be copied out before PQclear frees the row. The id is already in
        // binary form and goes back unchanged.
        after.assign(PQgetvalue(batch, rows - 1, 2), PQgetlength(batch, rows - 1, 2));
        id.assign(PQgetvalue(batch, rows - 1, 0), 8);
        PQclear(batch);
      }
      const char* values[2] = {after.data(), id.data()};
      const int lengths[2] = {static_cast<int>(after.size()), 8};
      batch = raw.run("scan", 2, values, lengths);
      rows = PQntuples(batch);
      row = 0;
      // Only an empty batch marks the end, not a short one: 1,000,000 records end with a batch of
      // 64 and then one empty query. That iteration copies no record, and the next one queries
      // from the start.
      if (rows == 0) {  // the end: from the start again
        after.assign(1, '\0');
        id = bigEndian(0);
        PQclear(batch);
        batch = nullptr;
        continue;
      }
    }
    data.replace(0, recordLength, PQgetvalue(batch, row, 1), recordLength);
    ++row;
    benchmark::DoNotOptimize(data.data());
  }
  if (batch) PQclear(batch);
}

void BM_ServerStoreGetNextKey0(benchmark::State& state) {
  storeGetNext(state, true, 0);
}
void BM_ServerRawGetNextKey0(benchmark::State& state) {
  // This text lands in the select list, the comparison and the ordering. PostgreSQL uses an
  // expression index only if the query's expression matches the indexed one, so it cannot be
  // reworded freely.
  rawGetNext(state, "(substring(data from 1 for 8))");
}
void BM_SqliteStoreGetNextKey0(benchmark::State& state) {
  storeGetNext(state, false, 0);
}
void BM_ServerStoreGetNextDuplicateKey(benchmark::State& state) {
  storeGetNext(state, true, 1);
}
void BM_ServerRawGetNextDuplicateKey(benchmark::State& state) {
  rawGetNext(state, "(substring(data from 9 for 10))");
}
void BM_SqliteStoreGetNextDuplicateKey(benchmark::State& state) {
  storeGetNext(state, false, 1);
}

void storeGetEqual(benchmark::State& state, bool onServer) {
  auto& f = Fixture::get();
  gl::bench::storeGetEqualLoop(state, f.home(onServer), recordLength, f.probes);
}
void BM_ServerStoreGetEqual(benchmark::State& state) {
  storeGetEqual(state, true);
}
void BM_SqliteStoreGetEqual(benchmark::State& state) {
  storeGetEqual(state, false);
}
void BM_ServerRawGetEqual(benchmark::State& state) {
  auto& f = Fixture::get();
  Raw raw;
  const std::string k = "(substring(data from 1 for 8))";
  raw.prepare("equal", "SELECT id, data FROM " + raw.table + " WHERE " + k + " = $1 ORDER BY " + k +
                           ", id LIMIT 1");
  std::string data(recordLength, ' ');
  std::size_t n = 0;
  for (auto _ : state) {
    const std::string& key = f.probes[n++ % f.probes.size()];
    const char* values[1] = {key.data()};
    const int lengths[1] = {8};
    PGresult* r = raw.run("equal", 1, values, lengths);
    // The probes are loaded accounts and key 0 is unique, so any count but one means the query
    // failed.
    if (PQntuples(r) != 1) std::abort();
    data.replace(0, recordLength, PQgetvalue(r, 0, 1), recordLength);
    PQclear(r);
    benchmark::DoNotOptimize(data.data());
  }
}

void storeInsert(benchmark::State& state, bool onServer) {
  auto& h = Fixture::get().home(onServer);
  gl::bench::storeInsertLoop(state, h, h.nextInsert, insertsPerTransaction, chartRecord);
}
void BM_ServerStoreInsertInTransaction(benchmark::State& state) {
  storeInsert(state, true);
}
void BM_SqliteStoreInsertInTransaction(benchmark::State& state) {
  storeInsert(state, false);
}
void BM_ServerRawInsertInTransaction(benchmark::State& state) {
  // Shares the server Home's counter, since the raw inserts go into the same table as the store's.
  auto& h = Fixture::get().home(true);
  Raw raw;
  // A duplicate key would return no row instead of an error, and the tuple count check in the loop
  // turns that into an abort.
  raw.prepare("insert",
              "INSERT INTO " + raw.table + "(data) VALUES($1) ON CONFLICT DO NOTHING RETURNING id");
  int inTransaction = 0;
  PQclear(PQexec(raw.c, "BEGIN"));
  for (auto _ : state) {
    const std::string r = chartRecord(h.nextInsert++);
    const char* values[1] = {r.data()};
    const int lengths[1] = {recordLength};
    PGresult* result = raw.run("insert", 1, values, lengths);
    if (PQntuples(result) != 1) std::abort();
    PQclear(result);
    if (++inTransaction == insertsPerTransaction) {
      // Sent as one string to save a round trip. The commit falls inside the timed loop, so its
      // cost is spread over 1,000 inserts.
      PQclear(PQexec(raw.c, "COMMIT; BEGIN"));
      inTransaction = 0;
    }
  }
  // Commits what the last full group left: after 2,500 iterations, 500 records.
  PQclear(PQexec(raw.c, "COMMIT"));
}

// By default benchmarks run in registration order, so the scans and lookups come before the
// inserts that enlarge the tables.
BENCHMARK(BM_ServerStoreGetNextKey0);
BENCHMARK(BM_ServerRawGetNextKey0);
BENCHMARK(BM_SqliteStoreGetNextKey0);
BENCHMARK(BM_ServerStoreGetNextDuplicateKey);
BENCHMARK(BM_ServerRawGetNextDuplicateKey);
BENCHMARK(BM_SqliteStoreGetNextDuplicateKey);
BENCHMARK(BM_ServerStoreGetEqual);
BENCHMARK(BM_ServerRawGetEqual);
BENCHMARK(BM_SqliteStoreGetEqual);
BENCHMARK(BM_ServerStoreInsertInTransaction);
BENCHMARK(BM_ServerRawInsertInTransaction);
BENCHMARK(BM_SqliteStoreInsertInTransaction);

}  // namespace

BENCHMARK_MAIN();
