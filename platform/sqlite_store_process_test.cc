// Transactions, crashes and several processes on the same files.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <set>
#include <thread>

#include "platform/drives.h"
#include "platform/sqlite_store.h"
#include "platform/store_test_fixture.h"
#include "tests/support/harness.h"

namespace gl::platform {
namespace {

using namespace storetest;

TEST(RecordStoreConcurrency, WaitsAreBoundedAndScansBlockNobody) {
  Home home(Engine::sqlite);
  createFiles(home, {"DATA"});
  Client a(home), b(home);
  std::unique_ptr<PositionBlock> fa, fb;
  ASSERT_EQ(a.open(fa, "DATA"), 0);
  ASSERT_EQ(b.open(fb, "DATA"), 0);
  for (int n = 0; n < 100; ++n) ASSERT_EQ(a.call(INSERT, fa, rec(key4(n))), 0);

  // A scan left in the middle does not keep the other writer out.
  ASSERT_EQ(a.call(FIRST, fa), 0);
  ASSERT_EQ(a.call(NEXT, fa), 0);
  EXPECT_EQ(b.call(INSERT, fb, rec("5000")), 0);
  EXPECT_EQ(a.call(NEXT, fa), 0);

  // Another process's insert ahead of a running scan shows up once the
  // records read ahead are older than the read-ahead time (20 ms).
  ASSERT_EQ(a.call(EQUAL, fa, std::string(12, ' '), "0010"), 0);
  ASSERT_EQ(a.call(NEXT, fa), 0);  // reads a batch ahead: 0011, 0012, ...
  ASSERT_EQ(b.call(INSERT, fb, rec("0011", "b")), 5);
  ASSERT_EQ(b.call(EQUAL, fb, std::string(12, ' '), "0012"), 0);
  ASSERT_EQ(b.call(4, fb), 0);  // delete 0012
  std::this_thread::sleep_for(std::chrono::milliseconds(60));
  ASSERT_EQ(a.call(NEXT, fa), 0);
  EXPECT_EQ(a.last.substr(0, 4), "0013") << "0012 was deleted meanwhile";

  // A transaction holding the file: the other writer gets "file in use"
  // after its wait, readers still read what was committed.
  ASSERT_EQ(a.transaction(BEGIN), 0);
  ASSERT_EQ(a.call(INSERT, fa, rec("6000")), 0);
  EXPECT_EQ(b.call(INSERT, fb, rec("7000")), 85);
  EXPECT_EQ(b.transaction(BEGIN), 85);
  EXPECT_EQ(b.call(EQUAL, fb, std::string(12, ' '), "5000"), 0);
  EXPECT_EQ(b.call(EQUAL, fb, std::string(12, ' '), "6000"), 4);
  ASSERT_EQ(a.transaction(END), 0);
  EXPECT_EQ(b.call(INSERT, fb, rec("7000")), 0);
  EXPECT_EQ(b.call(EQUAL, fb, std::string(12, ' '), "6000"), 0);
}

// Files of 200-byte records keyed by their first 8 bytes, for loads of many
// pages: record n has key n in eight digits.
const FileSpec wide{200, 1024, {KeySpec{{{1, 8}}}}};
std::string wideRecord(int n) {
  char key[16];
  std::snprintf(key, sizeof key, "%08d", n);
  std::string data(200, 'x');
  data.replace(0, 8, key);
  return data;
}

// A transaction larger than SQLite's page cache (an import of many rows)
// keeps its changes in memory until it commits: other processes go on
// reading the committed records meanwhile instead of waiting for it and
// getting 85.
TEST(RecordStoreConcurrency, ALongTransactionLeavesReadersTheCommittedRecords) {
  Home home(Engine::sqlite);
  ASSERT_EQ(createDataFile(home.path() / "BIG", wide), 0);
  Client writer(home), reader(home, 300);
  std::unique_ptr<PositionBlock> w, r;
  ASSERT_EQ(writer.open(w, "BIG"), 0);
  ASSERT_EQ(reader.open(r, "BIG"), 0);
  ASSERT_EQ(writer.call(INSERT, w, wideRecord(0)), 0);
  ASSERT_EQ(writer.transaction(BEGIN), 0);
  // 20,000 records of 200 bytes: several times the page cache.
  for (int n = 1; n <= 20000; ++n) ASSERT_EQ(writer.call(INSERT, w, wideRecord(n)), 0);
  std::string data(200, ' ');
  EXPECT_EQ(reader.call(EQUAL, r, data, "00000000"), 0);
  EXPECT_EQ(reader.call(EQUAL, r, data, "00012345"), 4);
  ASSERT_EQ(writer.transaction(END), 0);
  EXPECT_EQ(reader.call(EQUAL, r, data, "00012345"), 0);
}

// A load larger than the memory a transaction keeps writes into the file
// early and holds it to its commit (here after a few hundred records, the
// cache being made small). A reader beside it waits past its busy timeout
// while the loader is alive and writing, is told who writes the file, and
// then reads the committed records; it stops waiting when the loader is
// killed (and reads the records as they were), when the loader stops
// writing, or when the wait for a writer reaches its bound.
TEST(RecordStoreConcurrency, AReaderWaitsForALoadThatHoldsTheFileWhileItWrites) {
  using namespace std::chrono;
  enum class Then { commits, killed, stopped, bounded };
  struct Case {
    const char* name;
    Then then;
    int status;           // the reader's
    int loadedFound;      // a loaded record afterwards: 0 in, 4 not
    int leastMs, mostMs;  // how long the reader waits (its busy timeout: 300 ms)
  };
  // The loader is killed or stopped 1.3 s / 0.2 s into the reader's wait;
  // the bound is 1.2 s; it commits after 2.5 s.
  for (const Case c : {Case{"commits", Then::commits, 0, 0, 2000, 6000},
                       Case{"killed", Then::killed, 0, 4, 1200, 2000},
                       Case{"stopped", Then::stopped, 85, 4, 400, 1200},
                       Case{"bounded", Then::bounded, 85, 0, 1100, 1700}}) {
    SCOPED_TRACE(c.name);
    Home home(Engine::sqlite);
    ASSERT_EQ(createDataFile(home.path() / "BIG", wide), 0);
    {
      Client first(home);
      std::unique_ptr<PositionBlock> f;
      ASSERT_EQ(first.open(f, "BIG"), 0);
      ASSERT_EQ(first.call(INSERT, f, wideRecord(0)), 0);
    }
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    // The loader: inserts until the file grows inside its transaction (its
    // changes no longer fit in memory), says so, goes on loading for 2.5 s,
    // then commits.
    const pid_t loader = spawn([&] {
      StoreOptions options = Client::waitingFor(300);
      options.spillPages = 50;
      Client w(home, options);
      std::unique_ptr<PositionBlock> f;
      if (w.open(f, "BIG") != 0 || w.transaction(BEGIN) != 0) return 1;
      const auto committed = std::filesystem::file_size(home.path() / "BIG");
      int n = 1;
      while (std::filesystem::file_size(home.path() / "BIG") == committed) {
        if (w.call(INSERT, f, wideRecord(n++)) != 0 || n > 100000) return 2;
      }
      char ok = 'k';
      if (write(ready[1], &ok, 1) != 1) return 3;
      for (const auto until = steady_clock::now() + milliseconds(2500);
           steady_clock::now() < until;) {
        for (int i = 0; i < 50; ++i) {
          if (w.call(INSERT, f, wideRecord(n++)) != 0) return 4;
        }
        std::this_thread::sleep_for(milliseconds(5));
      }
      return w.transaction(END) == 0 ? 0 : 5;
    });
    char got = 0;
    ASSERT_EQ(read(ready[0], &got, 1), 1) << "the loader failed with " << waitFor(loader);
    close(ready[0]);
    close(ready[1]);

    StoreOptions options = Client::waitingFor(300);
    if (c.then == Then::bounded) options.writerWait = milliseconds(1200);
    std::vector<StoreWait> told;
    options.onWait = [&](const StoreWait& w) { told.push_back(w); };
    Client reader(home, options);
    std::thread meddler([&] {
      std::this_thread::sleep_for(milliseconds(c.then == Then::stopped ? 200 : 1300));
      if (c.then == Then::killed) kill(loader, SIGKILL);
      if (c.then == Then::stopped) kill(loader, SIGSTOP);
    });
    std::unique_ptr<PositionBlock> r;
    const auto start = steady_clock::now();
    const int status = reader.open(r, "BIG");
    const auto waited = duration_cast<milliseconds>(steady_clock::now() - start).count();
    meddler.join();
    EXPECT_EQ(status, c.status);
    EXPECT_GE(waited, c.leastMs) << "how long the reader waited";
    EXPECT_LT(waited, c.mostMs) << "how long the reader waited";
    if (c.then == Then::stopped) {
      kill(loader, SIGKILL);
      kill(loader, SIGCONT);
    }
    if (c.then != Then::stopped) {  // told after a second of waiting
      ASSERT_FALSE(told.empty()) << "the wait was told about";
      EXPECT_EQ(told.front().process, loader);
      EXPECT_EQ(told.front().file.filename(), "BIG");
      EXPECT_FALSE(told.front().program.empty());
      EXPECT_TRUE(told.back().over);
    }

    const int ended = waitFor(loader);
    EXPECT_EQ(ended, c.then == Then::killed || c.then == Then::stopped ? 128 + SIGKILL : 0);
    Client after(home, 2000);
    std::unique_ptr<PositionBlock> f;
    ASSERT_EQ(after.open(f, "BIG"), 0);
    std::string data(200, ' ');
    EXPECT_EQ(after.call(EQUAL, f, data, "00000000"), 0);
    EXPECT_EQ(after.call(EQUAL, f, data, "00000400"), c.loadedFound);
  }
}

// A file held by another process: an open (and any other call) waits for it
// and goes on when it comes free within the wait; only a file held longer
// than the wait answers 85.
TEST(RecordStoreConcurrency, AnOpenWaitsForABusyFile) {
  using namespace std::chrono;
  Home home(Engine::sqlite);
  createFiles(home, {"DATA"});
  // The other process holds the file exclusively (as in the middle of a
  // commit) for `holdMs`, then lets go.
  auto holdFor = [&](int holdMs, int ready) {
    return spawn([&, holdMs, ready] {
      sqlite3* db = nullptr;
      if (sqlite3_open((home.path() / "DATA").c_str(), &db) != SQLITE_OK) return 1;
      if (sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) != SQLITE_OK) return 2;
      char ok = 'k';
      if (write(ready, &ok, 1) != 1) return 3;
      std::this_thread::sleep_for(milliseconds(holdMs));
      sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
      sqlite3_close(db);
      return 0;
    });
  };
  struct Case {
    int holdMs;
    int expected;
  };
  for (const Case c : {Case{200, 0}, Case{1500, 85}}) {
    SCOPED_TRACE("held for " + std::to_string(c.holdMs) + " ms");
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t holder = holdFor(c.holdMs, ready[1]);
    char got = 0;
    ASSERT_EQ(read(ready[0], &got, 1), 1);
    Client client(home, 600);
    std::unique_ptr<PositionBlock> f;
    const auto start = steady_clock::now();
    EXPECT_EQ(client.open(f, "DATA"), c.expected);
    const auto waited = duration_cast<milliseconds>(steady_clock::now() - start).count();
    EXPECT_GE(waited, std::min(c.holdMs, 600) - 50) << "the open waited";
    EXPECT_EQ(waitFor(holder), 0);
    close(ready[0]);
    close(ready[1]);
  }
}

// Another process committing one transaction after another never shuts
// out a reader or a writer for the whole of their wait: each gets its turn.
TEST(RecordStoreConcurrency, AProcessCommittingWithoutPauseShutsNobodyOut) {
  Home home(Engine::sqlite);
  createFiles(home, {"DATA", "MORE"});
  int stop[2], ready[2];
  ASSERT_EQ(pipe(stop), 0);
  ASSERT_EQ(pipe(ready), 0);
  const pid_t busy = spawn([&] {
    close(stop[1]);
    Client c(home, 5000);
    std::unique_ptr<PositionBlock> data, more;
    if (c.open(data, "DATA") != 0 || c.open(more, "MORE") != 0) return 1;
    fcntl(stop[0], F_SETFL, O_NONBLOCK);
    char ok = 'k';
    for (int n = 0; read(stop[0], &ok, 1) != 0; ++n) {
      if (c.transaction(BEGIN) != 0) return 3;
      for (int i = 0; i < 5; ++i) {
        if (c.call(INSERT, data, rec('B' + key4(n * 5 + i).substr(1))) != 0) return 4;
        if (c.call(INSERT, more, rec('B' + key4(n * 5 + i).substr(1))) != 0) return 5;
      }
      if (c.transaction(END) != 0) return 6;
      if (n == 0 && write(ready[1], &ok, 1) != 1) return 2;
    }
    return 0;
  });
  close(stop[0]);
  char got = 0;
  ASSERT_EQ(read(ready[0], &got, 1), 1) << "the busy process failed with " << waitFor(busy);

  Client c(home, 1000);
  int refused = 0;
  for (int round = 0; round < 40; ++round) {
    std::unique_ptr<PositionBlock> f;
    const int statuses[] = {c.open(f, "DATA"),
                            c.call(FIRST, f),
                            c.call(INSERT, f, rec('A' + key4(round * 2).substr(1))),
                            c.transaction(BEGIN),
                            c.call(INSERT, f, rec('A' + key4(round * 2 + 1).substr(1))),
                            c.transaction(END)};
    for (int st : statuses) {
      EXPECT_EQ(st, 0) << "round " << round;
      refused += st != 0;
    }
    f.reset();
  }
  close(stop[1]);
  EXPECT_EQ(waitFor(busy), 0);
  EXPECT_EQ(refused, 0);
  std::unique_ptr<PositionBlock> f;
  ASSERT_EQ(c.open(f, "DATA"), 0);
  const auto keys = c.keys(f);
  EXPECT_EQ(
      std::count_if(keys.begin(), keys.end(), [](const std::string& k) { return k[0] == 'A'; }),
      80);
}

// Reads share one snapshot of the files, which is let go of soon enough
// that writers are never starved: a reader that stops between two reads
// (waiting for a key, or busy elsewhere) holds nobody up for long, and a
// reader reading without pause across two files neither shuts out nor
// deadlocks with a process committing transactions over both.
TEST(RecordStoreConcurrency, ReadSnapshotsNeverStarveWriters) {
  using namespace std::chrono;
  constexpr auto snapshotLapse = milliseconds(30);
  Home home(Engine::sqlite);
  createFiles(home, {"DATA", "MORE"});
  Client reader(home, 2000), writer(home, 2000);
  std::unique_ptr<PositionBlock> r, w;
  ASSERT_EQ(reader.open(r, "DATA"), 0);
  ASSERT_EQ(writer.open(w, "DATA"), 0);
  for (int n = 0; n < 20; ++n) ASSERT_EQ(writer.call(INSERT, w, rec(key4(n))), 0);

  // The reader stops in the middle of a scan; the writer (in the same
  // thread, so the reader makes no call meanwhile) gets in at once.
  ASSERT_EQ(reader.call(FIRST, r), 0);
  ASSERT_EQ(reader.call(NEXT, r), 0);
  auto start = steady_clock::now();
  ASSERT_EQ(writer.call(INSERT, w, rec("0500")), 0);
  ASSERT_EQ(writer.transaction(BEGIN), 0);
  ASSERT_EQ(writer.call(INSERT, w, rec("0501")), 0);
  ASSERT_EQ(writer.transaction(END), 0);
  EXPECT_LT(duration_cast<milliseconds>(steady_clock::now() - start).count(), 500);
  // The reader's next reads see them.
  EXPECT_EQ(reader.call(EQUAL, r, std::string(12, ' '), "0501"), 0);

  // A child commits over both files without pause while this process
  // reads both, record after record; every read and every commit gets in.
  // (A child forked while this process holds a read lock would inherit
  // SQLite's in-process record of it, so the reader's snapshot lapses
  // first.)
  std::this_thread::sleep_for(snapshotLapse);
  int stop[2];
  ASSERT_EQ(pipe(stop), 0);
  const pid_t busy = spawn([&] {
    close(stop[1]);
    Client c(home, 2000);
    std::unique_ptr<PositionBlock> data, more;
    if (c.open(data, "DATA") != 0 || c.open(more, "MORE") != 0) return 1;
    fcntl(stop[0], F_SETFL, O_NONBLOCK);
    char ok = 'k';
    int n = 0;
    for (; read(stop[0], &ok, 1) != 0; ++n) {
      if (c.transaction(BEGIN) != 0) return 2;
      if (c.call(INSERT, data, rec('B' + key4(n).substr(1))) != 0) return 3;
      if (c.call(INSERT, more, rec('B' + key4(n).substr(1))) != 0) return 4;
      if (c.transaction(END) != 0) return 5;
    }
    return n > 0 ? 0 : 6;
  });
  close(stop[0]);
  std::unique_ptr<PositionBlock> m;
  ASSERT_EQ(reader.open(m, "MORE"), 0);
  int refused = 0, reads = 0;
  std::size_t seenInMore = 0;
  for (start = steady_clock::now(); steady_clock::now() - start < milliseconds(800); ++reads) {
    refused += reader.call(EQUAL, r, std::string(12, ' '), "0007") != 0;
    std::vector<std::string> more = reader.keys(m);
    seenInMore = std::max(seenInMore, more.size());
  }
  close(stop[1]);
  EXPECT_EQ(waitFor(busy), 0) << "the committing process was refused";
  EXPECT_EQ(refused, 0) << "of " << reads << " reads";
  EXPECT_GT(seenInMore, 1u) << "the reader saw the commits come in";
}

}  // namespace
}  // namespace gl::platform
