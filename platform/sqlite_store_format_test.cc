// Data files of both formats: files made before the record went into the
// key indexes (format 1) still open and behave the same as new ones; a file
// of an unknown format is refused.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "platform/drives.h"
#include "platform/sqlite_store.h"
#include "tests/support/harness.h"

namespace gl::platform {
namespace {

enum Op {
  OPEN = 0,
  INSERT = 2,
  UPDATE = 3,
  EQUAL = 5,
  NEXT = 6,
  PREVIOUS = 7,
  FIRST = 12,
  LAST = 13
};

// 8-byte records "KKKKDDxx": key 0 KKKK unique and modifiable, key 1 DD
// with duplicates.
const FileSpec fileSpec{8, 1024, {KeySpec{{{1, 4}}, false, true}, KeySpec{{{5, 2}}, true, true}}};

void exec(const std::filesystem::path& path, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
  std::string message = error ? error : "";
  sqlite3_free(error);
  sqlite3_close(db);
  ASSERT_EQ(rc, SQLITE_OK) << message;
}

// The schema files were written with before the records went into the key
// indexes: one index per key on the key alone, unique for a unique key.
void writeFormat1(const std::filesystem::path& path, int format = 1) {
  exec(path,
       "CREATE TABLE gl_file(record_length INTEGER NOT NULL, page_size INTEGER NOT NULL, "
       "format INTEGER NOT NULL);"
       "CREATE TABLE gl_keys(key_number INTEGER NOT NULL, segment INTEGER NOT NULL, "
       "position INTEGER NOT NULL, length INTEGER NOT NULL, duplicates INTEGER NOT NULL, "
       "modifiable INTEGER NOT NULL, PRIMARY KEY(key_number, segment));"
       "CREATE TABLE records(id INTEGER PRIMARY KEY, data BLOB NOT NULL CHECK("
       "typeof(data) = 'blob' AND length(data) = 8));"
       "INSERT INTO gl_file VALUES(8, 1024, " +
           std::to_string(format) +
           ");"
           "INSERT INTO gl_keys VALUES(0, 0, 1, 4, 0, 1), (1, 0, 5, 2, 1, 1);"
           "CREATE UNIQUE INDEX key0 ON records(substr(data, 1, 4));"
           "CREATE INDEX key1 ON records(substr(data, 5, 2));");
}

struct Store {
  Store()
      : drives(makeDrives({{'C', home.path()}}, 'C')), manager(makeSqliteRecordManager(*drives)) {}
  int call(Op op, std::string& data, std::string key = {}, int keyNumber = 0) {
    return manager->call(op, block, data, key, keyNumber);
  }
  int open() {
    std::string data(8, ' ');
    return call(OPEN, data, std::string("C:DATA\0", 7));
  }
  // Key 0 of the records met from `start` on by repeating `op`.
  std::vector<std::string> scan(Op start, Op op, int keyNumber) {
    std::vector<std::string> seen;
    std::string data(8, ' ');
    for (int s = call(start, data, {}, keyNumber); s == 0; s = call(op, data)) {
      seen.push_back(data.substr(0, 4));
    }
    return seen;
  }

  test::TempDir home;
  std::unique_ptr<Drives> drives;
  std::unique_ptr<RecordManager> manager;
  std::unique_ptr<PositionBlock> block;
};

TEST(RecordStoreFormat, OldAndNewFilesKeepOrderAndUniqueness) {
  for (int format : {1, 2}) {
    SCOPED_TRACE("format " + std::to_string(format));
    Store s;
    if (format == 1) {
      writeFormat1(s.home.path() / "DATA");
    } else {
      ASSERT_EQ(createDataFile(s.home.path() / "DATA", fileSpec), 0);
    }
    ASSERT_EQ(s.open(), 0);
    // Inserted out of key 0 order; key 1 duplicates must come back in
    // insertion order.
    for (const char* r : {"MMMMd2a1", "ZZZZd1a2", "AAAAd2a3", "QQQQd1a4", "BBBBd2a5"}) {
      std::string data = r;
      ASSERT_EQ(s.call(INSERT, data), 0) << r;
    }
    using V = std::vector<std::string>;
    EXPECT_EQ(s.scan(FIRST, NEXT, 0), (V{"AAAA", "BBBB", "MMMM", "QQQQ", "ZZZZ"}));
    EXPECT_EQ(s.scan(LAST, PREVIOUS, 0), (V{"ZZZZ", "QQQQ", "MMMM", "BBBB", "AAAA"}));
    EXPECT_EQ(s.scan(FIRST, NEXT, 1), (V{"ZZZZ", "QQQQ", "MMMM", "AAAA", "BBBB"}));
    EXPECT_EQ(s.scan(LAST, PREVIOUS, 1), (V{"BBBB", "AAAA", "MMMM", "QQQQ", "ZZZZ"}));

    // A unique key stays unique, on insert and on update.
    std::string taken = "QQQQd9zz";
    EXPECT_EQ(s.call(INSERT, taken), 5);
    std::string data(8, ' ');
    ASSERT_EQ(s.call(EQUAL, data, "MMMM"), 0);
    std::string onto = "AAAAd2a1";
    EXPECT_EQ(s.call(UPDATE, onto), 5);
    std::string moved = "NNNNd1a1";
    ASSERT_EQ(s.call(UPDATE, moved), 0);
    ASSERT_EQ(s.call(EQUAL, data, "NNNN"), 0);
    EXPECT_EQ(data, "NNNNd1a1");
    // It joins the d1 duplicates at its first-insertion place: first.
    EXPECT_EQ(s.scan(FIRST, NEXT, 1), (V{"NNNN", "ZZZZ", "QQQQ", "AAAA", "BBBB"}));
  }
}

TEST(RecordStoreFormat, UnknownFormatIsNoDataFile) {
  Store s;
  writeFormat1(s.home.path() / "DATA", 3);
  EXPECT_EQ(s.open(), 2);
}

}  // namespace
}  // namespace gl::platform
