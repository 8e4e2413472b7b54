/*
 * Checks the statuses the record store answers when it cannot work normally: 2 for files that are
 * no data file, 30 for a damaged one, 20 when the store itself cannot start. The bad files are
 * made with raw bytes or direct SQLite calls, then used through position blocks like good ones. In
 * the damage test the scan must come before the inserts, since a file is marked damaged only once
 * a call has run into it.
 */
#include "platform/sqlite_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>

#include "platform/drives.h"
#include "platform/store_test_fixture.h"
#include "tests/support/harness.h"

namespace gl::platform {
namespace {

using namespace storetest;

TEST(RecordStore, OpenRefusesWhatIsNoDataFile) {
  struct Case {
    const char* what;
    std::function<int(Store&)> run;
    int expected;
  };
  const std::vector<Case> cases = {
      {"open a file that is no database",
       [](Store& s) {
         test::writeFile(s.home.path() / "TEXT", std::string(4096, 'x'));
         std::unique_ptr<PositionBlock> b;
         return s.open(b, "TEXT");
       },
       2},
      {"open a database that is not a data file",
       [](Store& s) {
         sqlite3* db = nullptr;
         sqlite3_open((s.home.path() / "OTHER").c_str(), &db);
         // SQLite writes a new database file only at its first change, so without a table there
         // would be no valid database here to refuse.
         sqlite3_exec(db, "CREATE TABLE t(x)", nullptr, nullptr, nullptr);
         sqlite3_close(db);
         std::unique_ptr<PositionBlock> b;
         return s.open(b, "OTHER");
       },
       2},
  };
  for (const auto& c : cases) {
    Store store;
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
      // Number 123 gives key "0123" and, from offset 2, the last field "23", which comes round
      // again every 100 records.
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
  // The end of the file would stop this loop too; the status checked after it tells the two apart.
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
  // The length 7 keeps the zero byte after the six characters of the name.
  std::string data(12, ' '), key("C:DATA\0", 7);
  EXPECT_EQ(manager->call(OPEN, block, data, key, 0), 20);
  // BEGIN names no file, so the 20 comes from the store and not from opening DATA.
  EXPECT_EQ(manager->call(BEGIN, block, data, key, 0), 20);
}

}  // namespace
}  // namespace gl::platform
