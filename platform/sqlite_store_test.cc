#include "platform/sqlite_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>

#include "platform/drives.h"
#include "tests/support/harness.h"

namespace gl::platform {
namespace {

// Operation codes as the access layer passes them.
enum Op {
  OPEN = 0,
  CLOSE = 1,
  INSERT = 2,
  UPDATE = 3,
  DELETE = 4,
  EQUAL = 5,
  NEXT = 6,
  PREVIOUS = 7,
  GE = 9,
  FIRST = 12,
  LAST = 13,
  CREATE = 14,
  SETDIR = 17,
  GETDIR = 18,
  BEGIN = 19,
  END = 20,
  ABORT = 21
};

// The test file: 12-byte records "KKKKDDrrrrrr". Key 0 = KKKK (unique, not
// modifiable), key 1 = DD (duplicates, modifiable), key 2 = rr(1-2) + KK(1-2)
// segmented, unique, modifiable.
FileSpec testSpec() {
  return FileSpec{12,
                  1024,
                  {KeySpec{{{1, 4}}, false, false}, KeySpec{{{5, 2}}, true, true},
                   KeySpec{{{7, 2}, {1, 2}}, false, true}}};
}

std::string rec(std::string_view key0, std::string_view key1, std::string_view rest) {
  std::string r = std::string(key0) + std::string(key1) + std::string(rest);
  r.resize(12, ' ');
  return r;
}

struct Store {
  explicit Store(StoreOptions options = quick()) {
    drives = makeDrives({{'C', home.path()}}, 'C');
    manager = makeSqliteRecordManager(*drives, options);
  }
  static StoreOptions quick() {
    StoreOptions o;
    o.busyTimeout = std::chrono::milliseconds(300);
    return o;
  }
  int call(Op op, std::unique_ptr<PositionBlock>& block, std::string& data, std::string key = {},
           int keyNumber = 0) {
    lastKey = key;
    int status = manager->call(op, block, data, lastKey, keyNumber);
    return status;
  }
  int create(std::string name, const FileSpec& fileSpec = testSpec()) {
    std::string bytes = encodeFileSpec(fileSpec);
    std::unique_ptr<PositionBlock> none;
    return call(CREATE, none, bytes, name + '\0');
  }
  // Opens `name` into `block`; returns the status.
  int open(std::unique_ptr<PositionBlock>& block, std::string name = "DATA") {
    std::string data(12, ' ');
    return call(OPEN, block, data, "C:" + name + '\0');
  }
  int insert(std::unique_ptr<PositionBlock>& block, std::string record) {
    return call(INSERT, block, record);
  }
  // The key-0 values met by repeating `op` from a first get.
  std::vector<std::string> scan(std::unique_ptr<PositionBlock>& block, Op start, Op op,
                                int keyNumber) {
    std::vector<std::string> seen;
    std::string data(12, ' ');
    for (int s = call(start, block, data, {}, keyNumber); s == 0; s = call(op, block, data)) {
      seen.push_back(data.substr(0, 4));
    }
    return seen;
  }

  test::TempDir home;
  std::unique_ptr<Drives> drives;
  std::unique_ptr<RecordManager> manager;
  std::string lastKey;
};

// A store with DATA holding AAAA/x1, BBBB/x2, CCCC/x1, opened in `file`.
struct Filled : Store {
  Filled() {
    EXPECT_EQ(create("DATA"), 0);
    EXPECT_EQ(open(file), 0);
    EXPECT_EQ(insert(file, rec("AAAA", "x1", "r3")), 0);
    EXPECT_EQ(insert(file, rec("BBBB", "x2", "r2")), 0);
    EXPECT_EQ(insert(file, rec("CCCC", "x1", "r1")), 0);
  }
  std::unique_ptr<PositionBlock> file;
  std::string data = std::string(12, ' ');
};

TEST(RecordStore, StatusOfEachOperation) {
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
      {"open a file that is no database",
       [](Filled& s) {
         test::writeFile(s.home.path() / "TEXT", std::string(4096, 'x'));
         std::unique_ptr<PositionBlock> b;
         return s.open(b, "TEXT");
       },
       2},
      {"open a database that is not a data file",
       [](Filled& s) {
         sqlite3* db = nullptr;
         sqlite3_open((s.home.path() / "OTHER").c_str(), &db);
         sqlite3_exec(db, "CREATE TABLE t(x)", nullptr, nullptr, nullptr);
         sqlite3_close(db);
         std::unique_ptr<PositionBlock> b;
         return s.open(b, "OTHER");
       },
       2},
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
      {"create with a bad file specification",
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
    Filled store;
    EXPECT_EQ(c.run(store), c.expected) << c.what;
  }
}

// A data file whose record pages were overwritten: SQLite reports it damaged
// (30), and from then on nothing more is written to it, even where SQLite
// would not notice.
TEST(RecordStore, ADamagedFileAnswers30AndTakesNoMoreWrites) {
  Store s;
  ASSERT_EQ(s.create("DATA"), 0);
  {
    std::unique_ptr<PositionBlock> f;
    ASSERT_EQ(s.open(f), 0);
    for (int i = 0; i < 2000; ++i) {
      char key[8];
      std::snprintf(key, sizeof key, "%04d", i);
      ASSERT_EQ(s.insert(f, rec(key, "x1", std::string(key + 2, 2))), 0);
    }
  }
  // The last half of the file: index and record pages, not the
  // self-description at its start.
  const auto path = s.home.path() / "DATA";
  std::string bytes = test::readFile(path);
  for (std::size_t i = bytes.size() / 2; i < bytes.size(); ++i) bytes[i] = '\xff';
  test::writeFile(path, bytes);

  std::unique_ptr<PositionBlock> f;
  ASSERT_EQ(s.open(f), 0);
  std::string data(12, ' ');
  int status = 0;
  for (status = s.call(FIRST, f, data, {}, 0); status == 0; status = s.call(NEXT, f, data)) {
  }
  EXPECT_EQ(status, 30);
  EXPECT_EQ(s.insert(f, rec("0000", "x1", "zz")), 30);
  EXPECT_EQ(s.insert(f, rec("ZZZZ", "x1", "zy")), 30);
}

TEST(RecordStore, NotLoadedWhenItCannotStart) {
  test::TempDir home;
  auto drives = makeDrives({{'C', home.path()}}, 'C');
  StoreOptions options;
  options.anchor = home.path() / "missing" / "dir";
  auto manager = makeSqliteRecordManager(*drives, options);
  std::unique_ptr<PositionBlock> block;
  std::string data(12, ' '), key("C:DATA\0", 7);
  EXPECT_EQ(manager->call(OPEN, block, data, key, 0), 20);
  EXPECT_EQ(manager->call(BEGIN, block, data, key, 0), 20);
}

TEST(RecordStore, GetsFillRecordAndKeyBuffer) {
  Filled s;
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
TEST(RecordStore, DirectoryAnswerEndsInAZeroByte) {
  Store s;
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
TEST(RecordStore, DuplicatesComeInInsertionOrder) {
  Store s;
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

TEST(RecordStore, NextAfterDeleteContinuesWithTheFollower) {
  Store s;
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

TEST(RecordStore, SwitchingDirectionAndKeys) {
  Filled s;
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

TEST(RecordStore, LongScansSeeWritesMadeDuringThem) {
  Store s;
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

TEST(RecordStore, UpdateOfARecordChangedElsewhereIsRefused) {
  Filled a;
  // A second record manager on the same files stands for another process.
  StoreOptions options = Store::quick();
  auto drives = makeDrives({{'C', a.home.path()}}, 'C');
  auto manager = makeSqliteRecordManager(*drives, options);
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

}  // namespace
}  // namespace gl::platform
