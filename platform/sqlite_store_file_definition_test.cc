/*
 * Tests the byte form of a file definition first, then the data files made from it. The first
 * tests decode, encode and damage a definition in memory and compare the raw status numbers. The
 * later ones go through a record manager over a temporary directory: a file is created, opened
 * into a position block and then used through that block, with data and key strings passed along
 * to each call. They cover key rules, creating over an existing file, and replacing one file by
 * another.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "platform/drives.h"
#include "platform/sqlite_store.h"
#include "tests/support/harness.h"

namespace gl::platform {
namespace {

// The chart's file definition as the consolidation writes it, byte by byte:
// record length 87, page size 1536, 4 keys; key 0 at 1 length 8 flags 0,
// key 1 at 9 length 10 flags 3, key 2 at 78 length 8, key 3 at 80 length 8.
std::string chartSpecBytes() {
  // The header and four entries of one segment each: 16 + 4 * 16 = 80 bytes. Entry n starts at 16
  // + 16 * n, which gives the offsets 16, 32, 48 and 64 below.
  std::string b(80, '\0');
  // Writes the low byte first, independently of the encoder under test: 1536 is 0x0600 and becomes
  // 00 06.
  auto word = [&](int offset, int value) {
    b[offset] = static_cast<char>(value & 0xff);
    b[offset + 1] = static_cast<char>(value >> 8);
  };
  word(0, 87);
  word(2, 1536);
  word(4, 4);
  word(16, 1), word(18, 8), word(20, 0);
  word(32, 9), word(34, 10), word(36, 3);
  word(48, 78), word(50, 8), word(52, 0);
  word(64, 80), word(66, 8), word(68, 0);
  return b;
}

TEST(FileDefinitionBytes, ChartDefinitionDecodesAndEncodesTheSame) {
  FileSpec fileSpec;
  ASSERT_EQ(decodeFileSpec(chartSpecBytes(), fileSpec), 0);
  EXPECT_EQ(fileSpec.recordLength, 87);
  EXPECT_EQ(fileSpec.pageSize, 1536);
  ASSERT_EQ(fileSpec.keys.size(), 4u);
  EXPECT_FALSE(fileSpec.keys[0].duplicates);
  EXPECT_FALSE(fileSpec.keys[0].modifiable);
  EXPECT_TRUE(fileSpec.keys[1].duplicates);
  EXPECT_TRUE(fileSpec.keys[1].modifiable);
  EXPECT_EQ(fileSpec.keys[1].segments[0].position, 9);
  EXPECT_EQ(fileSpec.keys[1].segments[0].length, 10);
  EXPECT_EQ(fileSpec.keys[3].segments[0].position, 80);
  // Compares every byte, so the unused bytes of the header and the entries must come out as zero
  // too.
  EXPECT_EQ(encodeFileSpec(fileSpec), chartSpecBytes());
}

TEST(FileDefinitionBytes, SegmentedKeyTakesOneEntryPerSegment) {
  // Key 0: 3 bytes at 1 then 2 bytes at 10, duplicates allowed.
  FileSpec fileSpec{20, 512, {KeySpec{{{1, 3}, {10, 2}}, true, false}}};
  std::string b = encodeFileSpec(fileSpec);
  ASSERT_EQ(b.size(), 48u);
  EXPECT_EQ(b[4], 1);        // one key
  EXPECT_EQ(b[16], 1);       // first segment: position 1,
  EXPECT_EQ(b[18], 3);       // length 3,
  // The flag for further segments stands on each entry but the last of a key: 1 | 16 = 17 here,
  // plain 1 in the second entry.
  EXPECT_EQ(b[20], 1 | 16);  // duplicates + more segments follow
  EXPECT_EQ(b[32], 10);      // second segment: position 10,
  EXPECT_EQ(b[34], 2);       // length 2,
  EXPECT_EQ(b[36], 1);       // last segment
  FileSpec back;
  ASSERT_EQ(decodeFileSpec(b, back), 0);
  // Bytes 1 to 3 give "abc" and bytes 10 to 11 give "jk".
  EXPECT_EQ(back.keys[0].valueOf("abcdefghijklmnopqrst"), "abcjk");
}

TEST(FileDefinitionBytes, RefusedDefinitions) {
  // Each case overwrites one word of a valid definition, so the expected status can come only from
  // that word. With record length 86, key 3 still ends at 80 + 8 - 1 = 87 and is refused. With 5
  // keys, the fifth entry would need 96 bytes where 80 are given.
  struct Case {
    const char* what;
    int offset;  // word to change in the chart's file definition
    int value;
    int expected;
  };
  const Case cases[] = {
      {"record length 0", 0, 0, 28},
      {"key 3 beyond the record", 0, 86, 27},
      {"page size not a multiple of 512", 2, 1000, 24},
      {"no keys", 4, 0, 26},
      {"more keys than given", 4, 5, 22},
      {"key position 0", 16, 0, 27},
      {"key length 0", 18, 0, 29},
      {"descending key flag", 20, 64, 45},
  };
  for (const auto& c : cases) {
    // A fresh copy for each case, so that changes do not add up.
    std::string b = chartSpecBytes();
    b[c.offset] = static_cast<char>(c.value & 0xff);
    b[c.offset + 1] = static_cast<char>(c.value >> 8);
    FileSpec fileSpec;
    EXPECT_EQ(decodeFileSpec(b, fileSpec), c.expected) << c.what;
  }
  FileSpec fileSpec;
  EXPECT_EQ(decodeFileSpec(chartSpecBytes().substr(0, 10), fileSpec), 22) << "short header";
}

TEST(RecordStoreCreate, ChartFromItsDefinitionBehavesAsDefined) {
  test::TempDir home;
  std::filesystem::create_directory(home.path() / "PORT1");
  // Both drive letters lead to the same directory, so the file created as D:\PORT1\CHART is found
  // under home.
  auto drives = makeDrives({{'C', home.path()}, {'D', home.path()}}, 'C');
  auto manager = makeSqliteRecordManager(*drives);
  std::unique_ptr<PositionBlock> none, chart;
  std::string fileSpec = chartSpecBytes();
  // The explicit length keeps the closing NUL in the string; without it the constructor would stop
  // before that byte.
  std::string key("D:\\PORT1\\CHART\0", 15);
  ASSERT_EQ(manager->call(14, none, fileSpec, key, 0), 0);

  // A description shorter than 10 characters shortens the string, but the later replacements stop
  // at its end and bring it back to 87: with "Cash" it goes from 87 to 81, then 85, then 87. As k3
  // overwrites the last six bytes of k2, key 2 reads "A0" + "000001" = "A0000001".
  auto record = [](std::string account, std::string description, std::string k2, std::string k3) {
    std::string r(87, ' ');
    r.replace(0, 8, account);
    r.replace(8, 10, description);
    r.replace(77, 8, k2);
    r.replace(79, 8, k3);  // overlaps key 2 (78-85) as the chart does
    return r;
  };
  key = std::string("D:\\PORT1\\CHART\0", 15);
  std::string data(87, ' ');
  ASSERT_EQ(manager->call(0, chart, data, key, 0), 0);
  data = record("10000000", "Cash", "A0000001", "000001zz");
  ASSERT_EQ(manager->call(2, chart, data, key, 0), 0);
  data = record("10100000", "Cash", "A0000002", "000002zz");
  EXPECT_EQ(manager->call(2, chart, data, key, 0), 0) << "key 1 allows duplicates";
  // Only the account repeats; keys 2 and 3 are new, so key 0 alone can cause the refusal.
  data = record("10000000", "Other", "A0000003", "000003zz");
  EXPECT_EQ(manager->call(2, chart, data, key, 0), 5) << "key 0 is unique";
  // The account is new this time, but the bytes from 78 on equal those of the first record, so key
  // 3 repeats along with key 2.
  data = record("20000000", "Other", "A0000001", "000001zz");
  EXPECT_EQ(manager->call(2, chart, data, key, 0), 5) << "key 2 is unique";

  key = "10000000";
  // Finds the first record again and makes it the current one for the updates below.
  ASSERT_EQ(manager->call(5, chart, data, key, 0), 0);
  // Exactly 10 characters, so the keys behind the description keep their places.
  data.replace(8, 10, "Petty cash");
  EXPECT_EQ(manager->call(3, chart, data, key, 0), 0) << "key 1 is modifiable";
  // Changes bytes 78 and 79 only. Key 3 starts at 80 and stays the same, which leaves key 2 as the
  // reason for the refusal.
  data.replace(77, 2, "B0");
  EXPECT_EQ(manager->call(3, chart, data, key, 0), 10) << "key 2 is not";

  // The file describes itself for anyone with the sqlite3 shell.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((home.path() / "PORT1" / "CHART").c_str(), &db), SQLITE_OK);
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db,
                     "SELECT record_length, page_size, (SELECT count(*) FROM gl_keys) FROM gl_file",
                     -1, &st, nullptr);
  ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
  EXPECT_EQ(sqlite3_column_int(st, 0), 87);
  EXPECT_EQ(sqlite3_column_int(st, 1), 1536);
  EXPECT_EQ(sqlite3_column_int(st, 2), 4);
  sqlite3_finalize(st);
  sqlite3_close(db);

  // Creating again replaces the file with an empty one.
  chart.reset();
  key = std::string("D:\\PORT1\\CHART\0", 15);
  ASSERT_EQ(manager->call(14, none, fileSpec, key, 0), 0);
  ASSERT_EQ(manager->call(0, chart, data, key, 0), 0);
  // Asks for the first record; the records inserted earlier must not be found.
  EXPECT_EQ(manager->call(12, chart, data, key, 0), 9);
}

TEST(RecordStoreCreate, ReplacesAFileThatIsNoDatabase) {
  test::TempDir home;
  test::writeFile(home.path() / "JUNK", "not a database at all, just some text\n");
  FileSpec fileSpec{10, 1024, {KeySpec{{{1, 2}}}}};
  ASSERT_EQ(createDataFile(home.path() / "JUNK", fileSpec), 0);
  auto drives = makeDrives({{'C', home.path()}}, 'C');
  auto manager = makeSqliteRecordManager(*drives);
  std::unique_ptr<PositionBlock> f;
  std::string data(10, 'a'), key("JUNK\0", 5);
  ASSERT_EQ(manager->call(0, f, data, key, 0), 0);
  // An insert shows that the file can be written, not merely opened.
  EXPECT_EQ(manager->call(2, f, data, key, 0), 0);
}

// Replace (24): CHART becomes a copy of CHART.NEW, which goes; the old
// records are gone, the new ones read back in key order; a missing source,
// a source that is no data file and a file this process holds are refused
// and leave CHART as it was.
TEST(RecordStoreReplace, MakesTheFileACopyOfTheNewOneAndRemovesIt) {
  test::TempDir home;
  FileSpec fileSpec{10, 1024, {KeySpec{{{1, 2}}}}};
  ASSERT_EQ(createDataFile(home.path() / "CHART", fileSpec), 0);
  ASSERT_EQ(createDataFile(home.path() / "CHART.NEW", fileSpec), 0);
  auto drives = makeDrives({{'C', home.path()}}, 'C');
  auto manager = makeSqliteRecordManager(*drives);
  std::unique_ptr<PositionBlock> none;
  // Opens the file in a block of its own and gives it up with call 1, so that it is not held when
  // the replace runs. A failing ASSERT leaves only this lambda, not the test.
  const auto fill = [&](const std::string& name, const std::vector<std::string>& records) {
    std::unique_ptr<PositionBlock> f;
    std::string data(10, ' '), key = "C:" + name + '\0';
    ASSERT_EQ(manager->call(0, f, data, key, 0), 0);
    for (const std::string& r : records) {
      data = r;
      ASSERT_EQ(manager->call(2, f, data, key, 0), 0);
    }
    ASSERT_EQ(manager->call(1, f, data, key, 0), 0);
  };
  // Uses EXPECT because ASSERT needs a function returning void. The loop ends at any status other
  // than 0, so a failed read shows up as a list that is too short.
  const auto contents = [&]() {
    std::unique_ptr<PositionBlock> f;
    std::string data(10, ' '), key("C:CHART\0", 8);
    EXPECT_EQ(manager->call(0, f, data, key, 0), 0);
    std::vector<std::string> out;
    for (int st = manager->call(12, f, data, key, 0); st == 0;
         st = manager->call(6, f, data, key, 0))
      out.push_back(data);
    manager->call(1, f, data, key, 0);
    return out;
  };
  fill("CHART", {"O1........", "O2........"});
  // Inserted out of order, so the sorted list expected below must come from the key and not from
  // the insertion order.
  fill("CHART.NEW", {"N2........", "N1........", "N3........"});
  // Two names, each closed by a NUL, the file to be replaced first: 8 + 12 = 20 bytes.
  std::string data, key("C:CHART\0C:CHART.NEW\0", 20);
  ASSERT_EQ(manager->call(24, none, data, key, 0), 0);
  EXPECT_EQ(contents(), (std::vector<std::string>{"N1........", "N2........", "N3........"}));
  EXPECT_FALSE(std::filesystem::exists(home.path() / "CHART.NEW"));

  EXPECT_EQ(manager->call(24, none, data, key, 0), 12);  // CHART.NEW is gone
  test::writeFile(home.path() / "CHART.NEW", "not a data file\n");
  EXPECT_EQ(manager->call(24, none, data, key, 0), 2);
  // Puts a valid source in place of the text, so that the held CHART is the only ground left for
  // refusing.
  ASSERT_EQ(createDataFile(home.path() / "CHART.NEW", fileSpec), 0);
  std::unique_ptr<PositionBlock> held;
  std::string heldKey("C:CHART\0", 8), heldData(10, ' ');
  ASSERT_EQ(manager->call(0, held, heldData, heldKey, 0), 0);
  EXPECT_EQ(manager->call(24, none, data, key, 0), 85);
  manager->call(1, held, heldData, heldKey, 0);
  // CHART.NEW is empty at this point, so a replace carried out in spite of its status would leave
  // no records here.
  EXPECT_EQ(contents(), (std::vector<std::string>{"N1........", "N2........", "N3........"}));
}

}  // namespace
}  // namespace gl::platform
