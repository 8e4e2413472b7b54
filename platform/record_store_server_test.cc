// The record store's behaviour on both engines, from one set of cases: the
// statuses of every operation, positions and key orders, transactions,
// kills and several processes. The server engine runs on a throwaway
// cluster of this executable (tests/support/pg_cluster.h).
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <random>
#include <thread>

#include "platform/store_test_fixture.h"

namespace gl::platform {
namespace {

using namespace storetest;

TEST_P(RecordStoreEngines, StatusOfEachOperation) {
  struct Case {
    const char* what;
    std::function<int(Filled&)> run;
    int expected;
  };
  const std::vector<Case> cases = {
      {"open a data file",
       [](Filled& s) {
         std::unique_ptr<PositionBlock> b;
         return s.open(b);
       },
       0},
      {"open a missing file",
       [](Filled& s) {
         std::unique_ptr<PositionBlock> b;
         return s.open(b, "NONE");
       },
       12},
      {"open a name climbing out of the drive",
       [](Filled& s) {
         std::unique_ptr<PositionBlock> b;
         return s.open(b, "..\\DATA");
       },
       11},
      {"close an open file", [](Filled& s) { return s.call(CLOSE, s.file, s.data); }, 0},
      {"close a block never opened",
       [](Filled& s) {
         std::unique_ptr<PositionBlock> b;
         return s.call(CLOSE, b, s.data);
       },
       3},
      {"get first on a closed file",
       [](Filled& s) {
         s.call(CLOSE, s.file, s.data);
         return s.call(FIRST, s.file, s.data);
       },
       3},
      {"insert a new record", [](Filled& s) { return s.insert(s.file, rec("DDDD", "x3", "r4")); },
       0},
      {"insert a taken unique key 0",
       [](Filled& s) { return s.insert(s.file, rec("BBBB", "x9", "r9")); }, 5},
      {"insert a taken segmented key 2",
       [](Filled& s) { return s.insert(s.file, rec("AAZZ", "x9", "r3")); }, 5},
      {"insert a duplicate of a duplicates key",
       [](Filled& s) { return s.insert(s.file, rec("EEEE", "x1", "r5")); }, 0},
      {"insert from a short buffer", [](Filled& s) { return s.insert(s.file, "short"); }, 22},
      {"insert along a key that does not exist",
       [](Filled& s) {
         std::string r = rec("EEEE", "x1", "r5");
         return s.call(INSERT, s.file, r, {}, 3);
       },
       6},
      {"update without a current record",
       [](Filled& s) {
         std::unique_ptr<PositionBlock> b;
         s.open(b);
         std::string r = rec("AAAA", "y1", "r3");
         return s.call(UPDATE, b, r);
       },
       8},
      {"update a non-modifiable key",
       [](Filled& s) {
         s.call(EQUAL, s.file, s.data, "AAAA");
         std::string r = rec("AAAB", "x1", "r3");
         return s.call(UPDATE, s.file, r);
       },
       10},
      {"update a modifiable key",
       [](Filled& s) {
         s.call(EQUAL, s.file, s.data, "AAAA");
         std::string r = rec("AAAA", "y1", "r3");
         return s.call(UPDATE, s.file, r);
       },
       0},
      {"update onto a taken unique key",
       [](Filled& s) {
         if (s.insert(s.file, rec("BBZZ", "x1", "r5")) != 0) return -1;  // key 2 "r5BB"
         s.call(EQUAL, s.file, s.data, "BBBB");
         std::string r = rec("BBBB", "x2", "r5");
         return s.call(UPDATE, s.file, r);
       },
       5},
      {"delete without a current record",
       [](Filled& s) {
         std::unique_ptr<PositionBlock> b;
         s.open(b);
         return s.call(DELETE, b, s.data);
       },
       8},
      {"delete twice",
       [](Filled& s) {
         s.call(EQUAL, s.file, s.data, "BBBB");
         s.call(DELETE, s.file, s.data);
         return s.call(DELETE, s.file, s.data);
       },
       8},
      {"get equal on a present key",
       [](Filled& s) { return s.call(EQUAL, s.file, s.data, "CCCC"); }, 0},
      {"get equal on a missing key",
       [](Filled& s) { return s.call(EQUAL, s.file, s.data, "CCCD"); }, 4},
      {"get equal along a key that does not exist",
       [](Filled& s) { return s.call(EQUAL, s.file, s.data, "AAAA", 7); }, 6},
      {"get next without a position",
       [](Filled& s) {
         std::unique_ptr<PositionBlock> b;
         s.open(b);
         return s.call(NEXT, b, s.data);
       },
       8},
      {"get previous without a position",
       [](Filled& s) {
         std::unique_ptr<PositionBlock> b;
         s.open(b);
         return s.call(PREVIOUS, b, s.data);
       },
       8},
      {"get next past the last record",
       [](Filled& s) {
         s.call(LAST, s.file, s.data);
         return s.call(NEXT, s.file, s.data);
       },
       9},
      {"get previous before the first record",
       [](Filled& s) {
         s.call(FIRST, s.file, s.data);
         return s.call(PREVIOUS, s.file, s.data);
       },
       9},
      {"get greater or equal past every key",
       [](Filled& s) { return s.call(GE, s.file, s.data, "ZZZZ"); }, 9},
      {"get first of an empty file",
       [](Filled& s) {
         s.create("EMPTY");
         std::unique_ptr<PositionBlock> b;
         s.open(b, "EMPTY");
         return s.call(FIRST, b, s.data);
       },
       9},
      {"get last of an empty file",
       [](Filled& s) {
         s.create("EMPTY");
         std::unique_ptr<PositionBlock> b;
         s.open(b, "EMPTY");
         return s.call(LAST, b, s.data);
       },
       9},
      {"get into a buffer shorter than the record",
       [](Filled& s) {
         std::string small(5, ' ');
         return s.call(FIRST, s.file, small);
       },
       22},
      {"create with a bad file definition",
       [](Filled& s) {
         std::string bytes(16, '\0');
         std::unique_ptr<PositionBlock> none;
         return s.call(CREATE, none, bytes, std::string("C:BAD\0", 6));
       },
       26},
      {"create a file this process has open", [](Filled& s) { return s.create("DATA"); }, 85},
      {"create in a missing directory", [](Filled& s) { return s.create("C:\\NODIR\\X"); }, 12},
      {"create with an unsafe name", [](Filled& s) { return s.create("C:\\A/B"); }, 11},
      {"end without begin",
       [](Filled& s) {
         std::unique_ptr<PositionBlock> none;
         return s.call(END, none, s.data);
       },
       39},
      {"abort without begin",
       [](Filled& s) {
         std::unique_ptr<PositionBlock> none;
         return s.call(ABORT, none, s.data);
       },
       39},
      {"begin twice",
       [](Filled& s) {
         std::unique_ptr<PositionBlock> none;
         s.call(BEGIN, none, s.data);
         return s.call(BEGIN, none, s.data);
       },
       37},
      {"an unknown operation", [](Filled& s) { return s.call(static_cast<Op>(8), s.file, s.data); },
       1},
      {"set the directory to a missing one",
       [](Filled& s) {
         std::unique_ptr<PositionBlock> none;
         return s.call(SETDIR, none, s.data, std::string("C:\\NONE\0", 8));
       },
       11},
      {"set the directory above the root",
       [](Filled& s) {
         std::unique_ptr<PositionBlock> none;
         return s.call(SETDIR, none, s.data, std::string("C:\\..\0", 6));
       },
       11},
      {"get the directory of an unmapped drive",
       [](Filled& s) {
         std::unique_ptr<PositionBlock> none;
         return s.call(GETDIR, none, s.data, std::string(65, ' '), 4);
       },
       11},
  };
  for (const auto& c : cases) {
    Filled store(GetParam());
    EXPECT_EQ(c.run(store), c.expected) << c.what;
  }
}

TEST_P(RecordStoreEngines, GetsFillRecordAndKeyBuffer) {
  Filled s(GetParam());
  std::string data(12, '?');
  ASSERT_EQ(s.call(GE, s.file, data, "BBBA"), 0);
  EXPECT_EQ(data, rec("BBBB", "x2", "r2"));
  EXPECT_EQ(s.lastKey, "BBBB");
  // A longer key buffer keeps its tail; the key is written over its start.
  ASSERT_EQ(s.call(EQUAL, s.file, data, "r1CC....", 2), 0);
  EXPECT_EQ(data.substr(0, 4), "CCCC");
  EXPECT_EQ(s.lastKey, "r1CC....");
  // A short key is padded with zero bytes: "B" finds nothing equal, but
  // greater-or-equal finds BBBB.
  EXPECT_EQ(s.call(EQUAL, s.file, data, "B"), 4);
  ASSERT_EQ(s.call(GE, s.file, data, "B"), 0);
  EXPECT_EQ(data.substr(0, 4), "BBBB");
}

// Get directory answers the path from the drive's root without the letter,
// ending in a zero byte, over the start of the 65 blanks it is given; the
// answer set back with the drive in front returns to the same directory.
TEST_P(RecordStoreEngines, DirectoryAnswerEndsInAZeroByte) {
  Store s(GetParam());
  std::filesystem::create_directories(s.home.path() / "ACME" / "SUB");
  std::unique_ptr<PositionBlock> none;
  std::string data(12, ' ');
  const std::string blanks(65, ' ');
  ASSERT_EQ(s.call(GETDIR, none, data, blanks, 3), 0);
  EXPECT_EQ(s.lastKey, std::string(1, '\0') + std::string(64, ' '));
  ASSERT_EQ(s.call(SETDIR, none, data, std::string("C:\\ACME\\SUB\0", 12)), 0);
  ASSERT_EQ(s.call(GETDIR, none, data, blanks, 0), 0);
  const std::string answer = s.lastKey;
  EXPECT_EQ(answer, std::string("\\ACME\\SUB\0", 10) + std::string(55, ' '));
  ASSERT_EQ(s.call(SETDIR, none, data, "C:\\"), 0);
  ASSERT_EQ(s.call(SETDIR, none, data, "C:" + answer), 0);
  EXPECT_EQ(s.drives->currentDirectory(3), "\\ACME\\SUB");
}
TEST_P(RecordStoreEngines, DuplicatesComeInInsertionOrder) {
  Store s(GetParam());
  ASSERT_EQ(s.create("DATA"), 0);
  std::unique_ptr<PositionBlock> f;
  ASSERT_EQ(s.open(f), 0);
  // Key 0 order differs from insertion order on purpose.
  for (auto [k0, k1, r] : std::vector<std::array<const char*, 3>>{{"MMMM", "d2", "a1"},
                                                                  {"ZZZZ", "d1", "a2"},
                                                                  {"AAAA", "d2", "a3"},
                                                                  {"QQQQ", "d1", "a4"},
                                                                  {"BBBB", "d2", "a5"}}) {
    ASSERT_EQ(s.insert(f, rec(k0, k1, r)), 0);
  }
  using V = std::vector<std::string>;
  EXPECT_EQ(s.scan(f, FIRST, NEXT, 1), (V{"ZZZZ", "QQQQ", "MMMM", "AAAA", "BBBB"}));
  EXPECT_EQ(s.scan(f, LAST, PREVIOUS, 1), (V{"BBBB", "AAAA", "MMMM", "QQQQ", "ZZZZ"}));
  std::string data(12, ' ');
  ASSERT_EQ(s.call(EQUAL, f, data, "d2", 1), 0);
  EXPECT_EQ(data.substr(0, 4), "MMMM");  // the first of its duplicates
  ASSERT_EQ(s.call(NEXT, f, data), 0);
  EXPECT_EQ(data.substr(0, 4), "AAAA");
  // Changing a record's duplicate key keeps its first-insertion place.
  ASSERT_EQ(s.call(EQUAL, f, data, "ZZZZ", 0), 0);
  std::string moved = rec("ZZZZ", "d2", "a2");
  ASSERT_EQ(s.call(UPDATE, f, moved), 0);
  EXPECT_EQ(s.scan(f, FIRST, NEXT, 1), (V{"QQQQ", "MMMM", "ZZZZ", "AAAA", "BBBB"}));
}

TEST_P(RecordStoreEngines, NextAfterDeleteContinuesWithTheFollower) {
  Store s(GetParam());
  ASSERT_EQ(s.create("DATA"), 0);
  std::unique_ptr<PositionBlock> f;
  ASSERT_EQ(s.open(f), 0);
  const char* keys[] = {"A001", "A002", "A003", "A004", "A005", "A006"};
  for (int i = 0; i < 6; ++i) {
    ASSERT_EQ(s.insert(f, rec(keys[i], i % 2 ? "od" : "ev", "r" + std::to_string(i))), 0);
  }
  // Delete every record of key 1's "ev" chain while walking it.
  std::string data(12, ' ');
  std::vector<std::string> deleted;
  for (int st = s.call(EQUAL, f, data, "ev", 1); st == 0; st = s.call(NEXT, f, data)) {
    if (data.substr(4, 2) != "ev") break;
    deleted.push_back(data.substr(0, 4));
    ASSERT_EQ(s.call(DELETE, f, data), 0);
  }
  EXPECT_EQ(deleted, (std::vector<std::string>{"A001", "A003", "A005"}));
  EXPECT_EQ(s.scan(f, FIRST, NEXT, 0), (std::vector<std::string>{"A002", "A004", "A006"}));
  // Previous after a delete goes to the record before it.
  ASSERT_EQ(s.call(EQUAL, f, data, "A004", 0), 0);
  ASSERT_EQ(s.call(DELETE, f, data), 0);
  ASSERT_EQ(s.call(PREVIOUS, f, data), 0);
  EXPECT_EQ(data.substr(0, 4), "A002");
  // Deleting the last record leaves end of file ahead.
  ASSERT_EQ(s.call(LAST, f, data), 0);
  ASSERT_EQ(s.call(DELETE, f, data), 0);
  EXPECT_EQ(s.call(NEXT, f, data), 9);
}

TEST_P(RecordStoreEngines, SwitchingDirectionAndKeys) {
  Filled s(GetParam());
  std::string& d = s.data;
  auto at = [&](Op op, std::string key = {}, int k = 0) {
    int st = s.call(op, s.file, d, key, k);
    return st == 0 ? d.substr(0, 4) : "status " + std::to_string(st);
  };
  EXPECT_EQ(at(EQUAL, "BBBB"), "BBBB");
  EXPECT_EQ(at(NEXT), "CCCC");
  EXPECT_EQ(at(PREVIOUS), "BBBB");
  EXPECT_EQ(at(PREVIOUS), "AAAA");
  EXPECT_EQ(at(PREVIOUS), "status 9");
  EXPECT_EQ(at(NEXT), "BBBB");  // a failed get leaves the position where it was
  // Key 1 order: x1 AAAA, x1 CCCC, x2 BBBB; key 2 order: r1CC, r2BB, r3AA.
  EXPECT_EQ(at(EQUAL, "x1", 1), "AAAA");
  EXPECT_EQ(at(NEXT, {}, 0), "CCCC");  // next follows the key of the position
  EXPECT_EQ(at(NEXT), "BBBB");
  EXPECT_EQ(at(NEXT), "status 9");
  EXPECT_EQ(at(FIRST, {}, 2), "CCCC");
  EXPECT_EQ(at(NEXT), "BBBB");
  EXPECT_EQ(at(NEXT), "AAAA");
  EXPECT_EQ(at(PREVIOUS), "BBBB");
  EXPECT_EQ(at(GE, "r2", 2), "BBBB");
  EXPECT_EQ(at(PREVIOUS), "CCCC");
}

TEST_P(RecordStoreEngines, LongScansSeeWritesMadeDuringThem) {
  Store s(GetParam());
  ASSERT_EQ(s.create("DATA"), 0);
  std::unique_ptr<PositionBlock> f, other;
  ASSERT_EQ(s.open(f), 0);
  ASSERT_EQ(s.open(other), 0);
  for (int i = 0; i < 2000; i += 2) {
    char k[5];
    std::snprintf(k, sizeof k, "%04d", i);
    ASSERT_EQ(s.insert(f, rec(k, "dd", std::to_string(i % 97))), 0);
  }
  // Walk the file; at 1000 insert 1001 and delete 1002 through the other
  // handle: the walk must show the first and skip the second.
  std::string data(12, ' ');
  int count = 0;
  bool sawNew = false, sawDeleted = false;
  for (int st = s.call(FIRST, f, data); st == 0; st = s.call(NEXT, f, data)) {
    ++count;
    if (data.substr(0, 4) == "1000") {
      ASSERT_EQ(s.insert(other, rec("1001", "dd", "new")), 0);
      std::string gone(12, ' ');
      ASSERT_EQ(s.call(EQUAL, other, gone, "1002"), 0);
      ASSERT_EQ(s.call(DELETE, other, gone), 0);
    }
    sawNew |= data.substr(0, 4) == "1001";
    sawDeleted |= data.substr(0, 4) == "1002";
  }
  EXPECT_TRUE(sawNew);
  EXPECT_FALSE(sawDeleted);
  EXPECT_EQ(count, 1000);
}

// Gets greater or equal along a key with duplicates in the middle of a
// scan, the way the reports sum an account's lines (get greater or equal,
// then get next while the key stays): every answer is the file's, whether
// the key sought lies ahead of the position, at a key already passed, on
// no record, or past the end, and a record inserted meanwhile is seen.
TEST_P(RecordStoreEngines, GreaterOrEqualInTheMiddleOfAScan) {
  Store s(GetParam());
  ASSERT_EQ(s.create("DATA"), 0);
  std::unique_ptr<PositionBlock> f, other;
  ASSERT_EQ(s.open(f), 0);
  ASSERT_EQ(s.open(other), 0);
  // Key 1 values Ax, Cx, ... Yx (no record on B, D, ...), inserted out of
  // order, about three duplicates each (a batch read ahead spans several
  // keys); the model keeps them in key 1 order,
  // duplicates in insertion order.
  std::vector<std::pair<std::string, std::string>> model;  // (key 1, key 0)
  auto insert = [&](std::unique_ptr<PositionBlock>& block, const std::string& k0,
                    const std::string& k1) {
    ASSERT_EQ(s.insert(block, rec(k0, k1, k0.substr(2, 2))), 0);
    const auto at =
        std::upper_bound(model.begin(), model.end(), k1,
                         [](const std::string& k, const std::pair<std::string, std::string>& m) {
                           return k < m.first;
                         });
    model.insert(at, {k1, k0});
  };
  for (int i = 0; i < 40; ++i)
    insert(f, key4(i), std::string(1, static_cast<char>('A' + 2 * ((i * 7) % 13))) + "x");
  // The model's answer to a get greater or equal and three get next.
  auto expected = [&](const std::string& sought) {
    std::vector<std::string> out;
    auto at = std::lower_bound(model.begin(), model.end(), sought,
                               [](const std::pair<std::string, std::string>& m,
                                  const std::string& k) { return m.first < k; });
    for (int n = 0; n < 4; ++n) out.push_back(at == model.end() ? "status 9" : (at++)->second);
    return out;
  };
  auto answered = [&](const std::string& sought) {
    std::vector<std::string> out;
    std::string data(12, ' ');
    int st = s.call(GE, f, data, sought, 1);
    for (int n = 0; n < 4; ++n) {
      out.push_back(st == 0 ? data.substr(0, 4) : "status " + std::to_string(st));
      if (st != 0) break;
      st = s.call(NEXT, f, data);
    }
    out.resize(4, "status 9");
    return out;
  };
  std::vector<std::string> sought;
  for (char c = 'A'; c <= 'Z'; ++c) {
    sought.push_back(std::string(1, c) + " ");  // before the letter's records
    sought.push_back(std::string(1, c) + "x");  // a key passed a moment ago, or none
  }
  sought.insert(sought.end(), {"Cx", "A ", "Yx", "Z ", "Kx"});  // back again, and past the end
  for (std::size_t n = 0; n < sought.size(); ++n) {
    SCOPED_TRACE(sought[n]);
    EXPECT_EQ(answered(sought[n]), expected(sought[n]));
    // Another handle inserts in the middle of the walk: the walk sees it.
    if (n == 2 * ('K' - 'A') + 1) insert(other, "9999", "Lx");
  }
}

TEST_P(RecordStoreEngines, UpdateOfARecordChangedElsewhereIsRefused) {
  Filled a(GetParam());
  // A second record manager on the same files stands for another process.
  StoreOptions options = Store::quick();
  auto drives = makeDrives({{'C', a.home.path()}}, 'C');
  auto manager = a.home.manager(*drives, options);
  std::unique_ptr<PositionBlock> b;
  std::string key("C:DATA\0", 7), bData(12, ' ');
  ASSERT_EQ(manager->call(OPEN, b, bData, key, 0), 0);

  ASSERT_EQ(a.call(EQUAL, a.file, a.data, "AAAA"), 0);
  key = "AAAA";
  ASSERT_EQ(manager->call(EQUAL, b, bData, key, 0), 0);
  bData = rec("AAAA", "b1", "r3");
  ASSERT_EQ(manager->call(UPDATE, b, bData, key, 0), 0);
  std::string mine = rec("AAAA", "a1", "r3");
  EXPECT_EQ(a.call(UPDATE, a.file, mine), 80);
  // Read again, then the update goes through.
  ASSERT_EQ(a.call(EQUAL, a.file, a.data, "AAAA"), 0);
  EXPECT_EQ(a.data, rec("AAAA", "b1", "r3"));
  EXPECT_EQ(a.call(UPDATE, a.file, mine), 0);
  // A record deleted elsewhere cannot be deleted or updated either.
  key = "BBBB";
  ASSERT_EQ(a.call(EQUAL, a.file, a.data, "BBBB"), 0);
  ASSERT_EQ(manager->call(EQUAL, b, bData, key, 0), 0);
  ASSERT_EQ(manager->call(DELETE, b, bData, key, 0), 0);
  EXPECT_EQ(a.call(DELETE, a.file, a.data), 80);
}

TEST_P(RecordStoreEngines, CommitAndAbortCoverEveryOpenFile) {
  Home home(GetParam());
  createFiles(home, {"A", "B", "C"});
  Client c(home);
  std::unique_ptr<PositionBlock> a, b, late;
  ASSERT_EQ(c.open(a, "A"), 0);
  ASSERT_EQ(c.open(b, "B"), 0);

  ASSERT_EQ(c.transaction(BEGIN), 0);
  ASSERT_EQ(c.call(INSERT, a, rec("0001")), 0);
  ASSERT_EQ(c.call(INSERT, b, rec("0001")), 0);
  ASSERT_EQ(c.open(late, "C"), 0) << "a file opened inside joins the transaction";
  ASSERT_EQ(c.call(INSERT, late, rec("0001")), 0);
  EXPECT_EQ(c.keys(a), std::vector<std::string>{"0001"}) << "the transaction sees its own work";
  ASSERT_EQ(c.transaction(ABORT), 0);
  EXPECT_TRUE(c.keys(a).empty());
  EXPECT_TRUE(c.keys(b).empty());
  EXPECT_TRUE(c.keys(late).empty());

  ASSERT_EQ(c.transaction(BEGIN), 0);
  ASSERT_EQ(c.call(INSERT, a, rec("0002")), 0);
  ASSERT_EQ(c.call(INSERT, b, rec("0002")), 0);
  EXPECT_EQ(c.call(INSERT, b, rec("0002")), 5) << "a failed step leaves the transaction going";
  ASSERT_EQ(c.transaction(END), 0);
  Client other(home);
  std::unique_ptr<PositionBlock> a2, b2;
  ASSERT_EQ(other.open(a2, "A"), 0);
  ASSERT_EQ(other.open(b2, "B"), 0);
  EXPECT_EQ(other.keys(a2), std::vector<std::string>{"0002"});
  EXPECT_EQ(other.keys(b2), std::vector<std::string>{"0002"});
}

TEST_P(RecordStoreEngines, KilledInsideATransactionLeavesNothingOfIt) {
  Home home(GetParam());
  // Large records, so that SQLite must write pages to the files before the
  // commit.
  const FileSpec large{1000, 4096, {KeySpec{{{1, 4}}}}};
  auto big = [](std::string key) { return key + std::string(996, 'x'); };
  createFiles(home, {"A", "B", "C"}, large);
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  pid_t child = spawn([&] {
    Client c(home);
    std::unique_ptr<PositionBlock> files[3];
    const char* names[] = {"A", "B", "C"};
    for (int i = 0; i < 3; ++i) {
      if (c.open(files[i], names[i]) != 0) return 1;
      if (c.call(INSERT, files[i], big("keep")) != 0) return 2;  // committed on its own
    }
    if (c.transaction(BEGIN) != 0) return 3;
    for (int n = 0; n < 4000; ++n) {
      for (auto& f : files) {
        if (c.call(INSERT, f, big(key4(n))) != 0) return 4;
      }
    }
    char ok = 'k';
    if (write(ready[1], &ok, 1) != 1) return 5;
    pause();
    return 0;
  });
  close(ready[1]);
  char got = 0;
  ASSERT_EQ(read(ready[0], &got, 1), 1) << "child failed with " << waitFor(child);
  kill(child, SIGKILL);
  EXPECT_EQ(waitFor(child), 128 + SIGKILL);
  close(ready[0]);

  Client c(home);
  for (const char* name : {"A", "B", "C"}) {
    std::unique_ptr<PositionBlock> f;
    ASSERT_EQ(c.open(f, name), 0);
    std::string data(1000, ' '), key;
    ASSERT_EQ(c.manager->call(FIRST, f, data, key, 0), 0) << name;
    EXPECT_EQ(data, big("keep")) << name;
    EXPECT_EQ(c.manager->call(NEXT, f, data, key, 0), 9) << name;
  }
}

TEST_P(RecordStoreEngines, KilledDuringCommitsLeavesEveryTransactionWholeOrAbsent) {
  Home home(GetParam());
  createFiles(home, {"A", "B", "C"});
  std::mt19937 random(12345);
  int next = 0;
  std::vector<pid_t> killed;
  for (int round = 0; round < 12; ++round) {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t child = spawn([&, start = next] {
      Client c(home, 5000);
      std::unique_ptr<PositionBlock> files[3];
      const char* names[] = {"A", "B", "C"};
      for (int i = 0; i < 3; ++i) {
        if (c.open(files[i], names[i]) != 0) return 1;
      }
      for (int n = start;; ++n) {
        if (c.transaction(BEGIN) != 0) return 2;
        for (auto& f : files) {
          if (c.call(INSERT, f, rec(key4(n))) != 0) return 3;
        }
        if (c.transaction(END) != 0) return 4;
        // Ready once one transaction is in: on a slow disk the kill must
        // still find commits going on.
        char ok = 'k';
        if (n == start && write(ready[1], &ok, 1) != 1) return 5;
      }
    });
    close(ready[1]);
    char got = 0;
    ASSERT_EQ(read(ready[0], &got, 1), 1) << "child failed with " << waitFor(child);
    std::this_thread::sleep_for(std::chrono::microseconds(2000 + random() % 20000));
    kill(child, SIGKILL);
    ASSERT_EQ(waitFor(child), 128 + SIGKILL);
    close(ready[0]);

    Client c(home);
    std::vector<std::string> seen[3];
    const char* names[] = {"A", "B", "C"};
    for (int i = 0; i < 3; ++i) {
      std::unique_ptr<PositionBlock> f;
      ASSERT_EQ(c.open(f, names[i]), 0);
      seen[i] = c.keys(f);
    }
    ASSERT_EQ(seen[0], seen[1]) << "round " << round;
    ASSERT_EQ(seen[0], seen[2]) << "round " << round;
    next = static_cast<int>(seen[0].size());
    // What the killed processes left of their anchors goes: the anchor and
    // its journal at the next start, a super-journal once the files it
    // named have been written again (the next round's transactions). The
    // server engine leaves nothing on the disk.
    for (const auto& entry : std::filesystem::directory_iterator(home.path())) {
      if (GetParam() == Engine::postgresql) {
        ADD_FAILURE() << "round " << round << ": " << entry.path();
        continue;
      }
      const std::string name = entry.path().filename().string();
      for (pid_t gone : killed) {
        EXPECT_NE(name.rfind(".glstore-" + std::to_string(gone) + "-", 0), 0u)
            << "round " << round << ": " << name;
      }
      const std::string mine = ".glstore-" + std::to_string(child) + "-";
      if (name.rfind(mine, 0) == 0) {
        EXPECT_NE(name.find("-mj", mine.size()), std::string::npos)
            << "round " << round << ": " << name;
      }
    }
    killed.push_back(child);
  }
  EXPECT_GT(next, 0) << "some transactions committed";
}

TEST_P(RecordStoreEngines, TwoProcessesInsertingAndUpdatingLoseNothing) {
  Home home(GetParam());
  createFiles(home, {"DATA"});
  {
    Client c(home);
    std::unique_ptr<PositionBlock> f;
    ASSERT_EQ(c.open(f, "DATA"), 0);
    ASSERT_EQ(c.call(INSERT, f, rec("CNTR", "00000")), 0);
  }
  constexpr int perChild = 150;
  auto worker = [&](int id) {
    return [&, id] {
      Client c(home, 2000);
      std::unique_ptr<PositionBlock> f;
      if (c.open(f, "DATA") != 0) return 1;
      for (int i = 0; i < perChild; ++i) {
        std::string own = rec(key4(id * 1000 + i), "own");
        int s;
        while ((s = c.call(INSERT, f, own)) == 85) {
        }
        if (s != 0) return 2;
        // Read, add one, write back, inside a transaction; start again
        // when the file or record is busy or the record changed meanwhile.
        for (;;) {
          if (c.transaction(BEGIN) != 0) continue;
          if (c.call(EQUAL, f, std::string(12, ' '), "CNTR") != 0) return 3;
          int value = std::stoi(c.last.substr(4, 5));
          char text[16];
          std::snprintf(text, sizeof text, "%05d", value + 1);
          s = c.call(UPDATE, f, rec("CNTR", text));
          if (s == 0 && c.transaction(END) == 0) break;
          if (s != 0 && s != 85 && s != 84 && s != 80) return 4;
          c.transaction(ABORT);
        }
      }
      return 0;
    };
  };
  pid_t one = spawn(worker(1));
  pid_t two = spawn(worker(2));
  EXPECT_EQ(waitFor(one), 0);
  EXPECT_EQ(waitFor(two), 0);

  Client c(home);
  std::unique_ptr<PositionBlock> f;
  ASSERT_EQ(c.open(f, "DATA"), 0);
  auto keys = c.keys(f);
  EXPECT_EQ(keys.size(), 2u * perChild + 1);
  ASSERT_EQ(c.call(EQUAL, f, std::string(12, ' '), "CNTR"), 0);
  EXPECT_EQ(c.last.substr(4, 5), "00300");
}

// Keys are compared as the bytes they are, zero bytes and bytes above 127
// included, never by a locale's collation.
TEST_P(RecordStoreEngines, KeysCompareAsBytes) {
  Store s(GetParam());
  ASSERT_EQ(s.create("DATA", oneKeySpec), 0);
  std::unique_ptr<PositionBlock> f;
  ASSERT_EQ(s.open(f), 0);
  std::vector<std::string> keys = {std::string("a\0\0\0", 4),
                                   std::string("\0\0\0\1", 4),
                                   "\x80"
                                   "AAA",
                                   "\xff\xfe\x01"
                                   "A",
                                   "B\xe9zz",
                                   "Bezz",
                                   "b   ",
                                   "\x7f\x7f\x7f\x7f",
                                   std::string("a\0\0\1", 4),
                                   "Z   "};
  for (const auto& k : keys) ASSERT_EQ(s.insert(f, rec(k)), 0);
  std::sort(keys.begin(), keys.end(), [](const std::string& x, const std::string& y) {
    return std::lexicographical_compare(x.begin(), x.end(), y.begin(), y.end(), [](char p, char q) {
      return static_cast<unsigned char>(p) < static_cast<unsigned char>(q);
    });
  });
  EXPECT_EQ(s.scan(f, FIRST, NEXT, 0), keys);
  std::reverse(keys.begin(), keys.end());
  EXPECT_EQ(s.scan(f, LAST, PREVIOUS, 0), keys);
  std::string data(12, ' ');
  ASSERT_EQ(s.call(GE, f, data, "\x80"), 0);
  EXPECT_EQ(data.substr(0, 4),
            "\x80"
            "AAA");
}

// Replace makes a file an exact copy of another, which goes.
TEST_P(RecordStoreEngines, ReplaceSwapsAFileBuiltAside) {
  Store s(GetParam());
  ASSERT_EQ(s.create("DATA", oneKeySpec), 0);
  ASSERT_EQ(s.create("NEW"), 0);
  {
    std::unique_ptr<PositionBlock> old, built;
    ASSERT_EQ(s.open(old), 0);
    ASSERT_EQ(s.insert(old, rec("OLD1")), 0);
    ASSERT_EQ(s.open(built, "NEW"), 0);
    ASSERT_EQ(s.insert(built, rec("NEW1", "x1", "r1")), 0);
    ASSERT_EQ(s.insert(built, rec("NEW2", "x1", "r2")), 0);
    std::string data(12, ' ');
    EXPECT_EQ(s.call(static_cast<Op>(24), old, data, std::string("C:DATA\0C:NEW\0", 14)), 85)
        << "refused while open here";
  }
  std::unique_ptr<PositionBlock> none, f;
  std::string data(12, ' ');
  EXPECT_EQ(s.call(static_cast<Op>(24), none, data, std::string("C:DATA\0C:NONE\0", 15)), 12);
  ASSERT_EQ(s.call(static_cast<Op>(24), none, data, std::string("C:DATA\0C:NEW\0", 14)), 0);
  EXPECT_EQ(s.open(f, "NEW"), 12);
  ASSERT_EQ(s.open(f), 0);
  EXPECT_EQ(s.scan(f, FIRST, NEXT, 0), (std::vector<std::string>{"NEW1", "NEW2"}));
  EXPECT_EQ(s.scan(f, FIRST, NEXT, 2), (std::vector<std::string>{"NEW1", "NEW2"}))
      << "with the keys of the copy";
}

// Delete file (25) takes a data file away, and nothing else: a plain file
// of the same directory is not the store's.
TEST_P(RecordStoreEngines, DeleteFileTakesOnlyADataFileAway) {
  Store s(GetParam());
  ASSERT_EQ(s.create("DATA"), 0);
  test::writeFile(s.home.path() / "PLAIN.TMP", "plain bytes");
  const auto erase = [&](const std::string& name) {
    std::unique_ptr<PositionBlock> none;
    std::string data;
    return s.call(static_cast<Op>(25), none, data, name + '\0');
  };
  {
    std::unique_ptr<PositionBlock> f;
    ASSERT_EQ(s.open(f), 0);
    EXPECT_EQ(erase("C:DATA"), 85) << "refused while open here";
  }
  EXPECT_EQ(erase("C:\\..\\DATA"), 11);
  EXPECT_EQ(erase("C:DATA"), 0);
  std::unique_ptr<PositionBlock> f;
  EXPECT_EQ(s.open(f), 12);
  EXPECT_EQ(erase("C:DATA"), 12);
  EXPECT_EQ(erase("C:PLAIN.TMP"), 12);
  EXPECT_EQ(test::readFile(s.home.path() / "PLAIN.TMP"), "plain bytes");
  EXPECT_EQ(s.create("DATA"), 0) << "made again";
  EXPECT_EQ(s.open(f), 0);
}

// A transaction of another process holds what it wrote until it ends: the
// SQLite store holds the whole file (85), the server only the record (84),
// and another record can be changed meanwhile.
TEST_P(RecordStoreEngines, WhatAnotherTransactionHoldsAnswersInUse) {
  Filled a(GetParam());
  auto drives = makeDrives({{'C', a.home.path()}}, 'C');
  auto other = a.home.manager(*drives, Store::quick());
  std::unique_ptr<PositionBlock> b;
  std::string key("C:DATA\0", 7), bData(12, ' ');
  ASSERT_EQ(other->call(OPEN, b, bData, key, 0), 0);

  std::unique_ptr<PositionBlock> none;
  ASSERT_EQ(a.call(BEGIN, none, a.data), 0);
  ASSERT_EQ(a.call(EQUAL, a.file, a.data, "AAAA"), 0);
  std::string mine = rec("AAAA", "a1", "r3");
  ASSERT_EQ(a.call(UPDATE, a.file, mine), 0);

  const bool server = GetParam() == Engine::postgresql;
  key = "AAAA";
  ASSERT_EQ(other->call(EQUAL, b, bData, key, 0), 0);
  EXPECT_EQ(bData, rec("AAAA", "x1", "r3")) << "the committed record is read";
  std::string theirs = rec("AAAA", "b1", "r3");
  EXPECT_EQ(other->call(UPDATE, b, theirs, key, 0), server ? 84 : 85);
  key = "CCCC";
  ASSERT_EQ(other->call(EQUAL, b, bData, key, 0), 0);
  theirs = rec("CCCC", "b1", "r1");
  EXPECT_EQ(other->call(UPDATE, b, theirs, key, 0), server ? 0 : 85);

  ASSERT_EQ(a.call(END, none, a.data), 0);
  key = "AAAA";
  ASSERT_EQ(other->call(EQUAL, b, bData, key, 0), 0);
  EXPECT_EQ(bData, mine);
  theirs = rec("AAAA", "b1", "r3");
  EXPECT_EQ(other->call(UPDATE, b, theirs, key, 0), 0);
}

TEST(RecordStoreServer, NotLoadedWhenTheServerCannotBeReached) {
  test::TempDir home;
  auto drives = makeDrives({{'C', home.path()}}, 'C');
  auto manager = makePostgresRecordManager(*drives, "host=" + (home.path() / "none").string());
  std::unique_ptr<PositionBlock> block;
  std::string data(12, ' '), key("C:DATA\0", 7);
  EXPECT_EQ(manager->call(OPEN, block, data, key, 0), 20);
  EXPECT_EQ(manager->call(BEGIN, block, data, key, 0), 20);
}

TEST(RecordStoreServer, NoPasswordInTheConnectionString) {
  EXPECT_EQ(connectionStringFault("host=/run/postgresql dbname=gl"), "");
  EXPECT_EQ(connectionStringFault("postgresql:///gl?host=/run/postgresql"), "");
  EXPECT_NE(connectionStringFault("host=db dbname=gl password=secret"), "");
  EXPECT_NE(connectionStringFault("postgresql://gl:secret@db/gl"), "");
  EXPECT_NE(connectionStringFault("host='unterminated"), "");
}

INSTANTIATE_TEST_SUITE_P(BothEngines, RecordStoreEngines,
                         testing::Values(Engine::sqlite, Engine::postgresql), engineName);

}  // namespace
}  // namespace gl::platform
