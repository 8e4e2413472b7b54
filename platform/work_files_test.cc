/*
 * Checks the work files against a temporary directory mounted as drive C, comparing both what the
 * record calls return and the bytes that land on the host disk. The calls give an empty optional
 * on success, so ASSERT_FALSE around a read or write means it worked. Buffers start filled with
 * question marks, so a byte that a read left alone would show up.
 */
#include "platform/work_files.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "platform/drives.h"
#include "tests/support/harness.h"

namespace gl::platform {
namespace {

TEST(WorkFiles, RecordsByNumberFromOne) {
  test::TempDir home;
  std::filesystem::create_directory(home.path() / "ACME");
  auto drives = makeDrives({{'C', home.path()}}, 'C');
  auto files = makeHostFiles(*drives);
  IoError error;
  auto file = files->openRandom("C:\\ACME\\TRAN.TMP", 6, error);
  ASSERT_TRUE(file) << error.code;
  EXPECT_EQ(file->recordCount(), 0);
  // Writing record 2 first leaves a gap where record 1 belongs; the next write fills it, so the
  // count stays 2.
  ASSERT_FALSE(file->write(2, "second"));
  ASSERT_FALSE(file->write(1, "one"));  // short: padded with zero bytes
  EXPECT_EQ(file->recordCount(), 2);
  EXPECT_EQ(test::readFile(home.path() / "ACME" / "TRAN.TMP"), std::string("one\0\0\0second", 12));

  std::string record(6, '?');
  ASSERT_FALSE(file->read(2, record));
  EXPECT_EQ(record, "second");
  ASSERT_FALSE(file->read(7, record));
  EXPECT_EQ(record, std::string(6, '\0')) << "past the end";
  auto bad = file->read(0, record);
  ASSERT_TRUE(bad);
  EXPECT_EQ(bad->code, EINVAL);

  // Opened again, the records are still there.
  file.reset();
  file = files->openRandom("C:\\ACME\\TRAN.TMP", 6, error);
  ASSERT_TRUE(file);
  ASSERT_FALSE(file->read(1, record));
  EXPECT_EQ(record, std::string("one\0\0\0", 6));
}

// Runs of records in one call are the records one call each would give.
TEST(WorkFiles, RunsOfRecordsAsOneCallEach) {
  test::TempDir home;
  auto drives = makeDrives({{'C', home.path()}}, 'C');
  auto files = makeHostFiles(*drives);
  IoError error;
  auto file = files->openRandom("C:PORT1.TMP", 4, error);
  ASSERT_TRUE(file) << error.code;
  ASSERT_FALSE(file->write(1, "aaaa"));
  ASSERT_FALSE(file->writeRecords(2, "bbbbccccdd"));  // the last one short: padded
  // Record 5 is skipped: the run before ended at byte 16 and record 6 starts at 20, so the
  // expected file has 2 padding bytes and 4 gap bytes, six zeros in a row.
  ASSERT_FALSE(file->writeRecords(6, "ffff"));
  EXPECT_EQ(file->recordCount(), 6);
  EXPECT_EQ(test::readFile(home.path() / "PORT1.TMP"),
            std::string("aaaabbbbccccdd\0\0\0\0\0\0ffff", 24));

  std::string run(12, '?');
  ASSERT_FALSE(file->readRecords(2, run));
  EXPECT_EQ(run, std::string("bbbbccccdd\0\0", 12));
  // Four bytes remain from record 6 on; the other 8 of the 12 come back as zeros.
  ASSERT_FALSE(file->readRecords(6, run));
  EXPECT_EQ(run, std::string("ffff\0\0\0\0\0\0\0\0", 12)) << "past the end";
  std::string one(6, '?');
  ASSERT_FALSE(file->read(2, one));
  EXPECT_EQ(one, std::string("bbbb\0\0", 6)) << "read gives one record";
  EXPECT_EQ(file->readRecords(0, run)->code, EINVAL);
  EXPECT_EQ(file->writeRecords(0, "xxxx")->code, EINVAL);
}

TEST(WorkFiles, ErrorsAsErrnoValues) {
  test::TempDir home;
  auto drives = makeDrives({{'C', home.path()}}, 'C');
  auto files = makeHostFiles(*drives);
  IoError error;
  EXPECT_FALSE(files->openRandom("C:\\..\\ESCAPE.TMP", 10, error));
  EXPECT_EQ(error.code, EINVAL);
  EXPECT_FALSE(std::filesystem::exists(home.path().parent_path() / "ESCAPE.TMP"));
  // Opening creates a missing file but not a missing directory, so this error comes from the
  // system's open.
  EXPECT_FALSE(files->openRandom("C:\\NODIR\\X.TMP", 10, error));
  EXPECT_EQ(error.code, ENOENT);

  auto missing = files->remove("C:GONE.TMP");
  ASSERT_TRUE(missing);
  EXPECT_EQ(missing->code, ENOENT);
  test::writeFile(home.path() / "HERE.TMP", "x");
  // Without a drive letter the path goes to the current drive, C here.
  EXPECT_FALSE(files->remove("HERE.TMP"));
  EXPECT_FALSE(std::filesystem::exists(home.path() / "HERE.TMP"));
}

}  // namespace
}  // namespace gl::platform
