/*
 * Runs the company, title and option readers on files created in the test home and on session
 * blocks built from menu choices. The record tests create a file, open it in a slot and compare
 * what the readers return with what was inserted; they expect -1 from p.run when its body runs to
 * the end, and another value when the program was ended. The option test needs no data files: it
 * puts a block into the framework and reads from that by name.
 */
#include "ledgerlib/company_access.h"

#include <gtest/gtest.h>

#include "ledgerlib/recordmanager.h"
#include "ledgerlib/shell.h"
#include "platform/sqlite_store.h"
#include "tests/support/test_platform.h"

namespace gl {
namespace {

using test::TestProgram;

constexpr int companySlot = 3;

// NAMEGL of ACME in the test home, holding `record` unless it is empty.
void makeCompanyFile(TestProgram& p, const std::string& record) {
  const auto path = p.host.home() / "ACME" / "NAMEGL";
  std::filesystem::create_directories(path.parent_path());
  ASSERT_EQ(platform::createDataFile(path, platform::FileSpec{255, 1024, {{{{1, 6}}}}}), 0);
  // With no record to insert, the helper returns before starting the program, so the caller has to
  // start it and open the file. With a record, both are done on return.
  if (record.empty()) return;
  p.start();
  p.run([&] {
    openDataFile(p.fw, companySlot, files::companyLayout());
    p.fw.data.files[companySlot].recordBuffer = record;
    ASSERT_EQ(callRecordManager(p.fw, companySlot, op::insert), status::ok);
  });
}

TEST(CompanyAccess, ReadsTheRecordAndReplacesOnlyTheStatus) {
  files::CompanyRecord acme;
  acme.name = "Acme Properties";
  acme.period = "04";
  acme.currentDate = "043091";
  acme.status = '1';
  std::string stored = files::encodeCompany(acme);
  stored[200] = 'x';  // a byte no program uses stays as it is

  TestProgram p("posting-prep");
  // This also starts the program and leaves NAMEGL open in companySlot, so the body below can read
  // at once.
  makeCompanyFile(p, stored);
  std::optional<files::CompanyRecord> read;
  ASSERT_EQ(p.run([&] {
    // Read before the status is written, so `read` keeps '1' while the file goes on to '5'.
    read = readCompanyRecord(p.fw, companySlot);
    EXPECT_TRUE(writeProcessingStatus(p.fw, companySlot, '5'));
  }),
            -1);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->companyName(), "Acme Properties");
  EXPECT_EQ(read->currentDate, "043091");
  EXPECT_EQ(read->status, '1');

  // Blank the slot's buffer first; otherwise the image left by the update could satisfy the checks
  // below without a new read.
  p.fw.data.files[companySlot].recordBuffer.assign(255, ' ');
  p.run([&] { EXPECT_EQ(requireCompanyRecord(p.fw, companySlot).status, '5'); });
  std::string expected = stored;
  expected[152] = '5';  // position 153
  // Comparing the whole image proves that only index 152 changed and that the 'x' at index 200
  // came through the update.
  EXPECT_EQ(p.fw.data.files[companySlot].recordBuffer, expected);
}

TEST(CompanyAccess, AFileWithoutItsRecord) {
  TestProgram p("journal-entry", "<Enter>");
  makeCompanyFile(p, {});
  p.start();
  ASSERT_EQ(p.run([&] {
    openDataFile(p.fw, companySlot, files::companyLayout());
    EXPECT_FALSE(readCompanyRecord(p.fw, companySlot));
    EXPECT_FALSE(writeProcessingStatus(p.fw, companySlot, '1'));
    // End of file here shows that the failed status write did not insert a record of its own.
    EXPECT_EQ(callRecordManager(p.fw, companySlot, op::getFirst), status::endOfFile);
  }),
            -1);
  // A program that needs the record stops with the record-manager screen.
  EXPECT_EQ(p.run([&] { requireCompanyRecord(p.fw, companySlot); }), exitAfterError);
  EXPECT_NE(p.row(13).find("Btrieve Error -  4 on NAMEGL"), std::string::npos);
}

// A title file without its record reads as blank lines; with it, as stored.
TEST(CompanyAccess, TitleRecordOrBlankLines) {
  constexpr int titleSlot = 7;
  TestProgram p("balance-sheet");
  const auto path = p.host.home() / "ACME" / "BALTITL";
  std::filesystem::create_directories(path.parent_path());
  ASSERT_EQ(platform::createDataFile(path, platform::FileSpec{255, 1024, {{{{1, 6}}}}}), 0);
  p.start();
  files::TitleRecord titles;
  titles.line[0] = "Statement of Financial Position";
  // line[] counts from 0 and trimmed() from 1, so line[3] is checked below as trimmed(4).
  titles.line[3] = "Unaudited";
  ASSERT_EQ(p.run([&] {
    openDataFile(p.fw, titleSlot, files::titleLayout("BALTITL"));
    const files::TitleRecord none = readTitleRecord(p.fw, titleSlot);
    for (int n = 1; n <= 5; ++n) EXPECT_EQ(none.trimmed(n), "") << n;
    // The insert takes its record from the slot's buffer, so the buffer is filled only after the
    // empty read above is done with it.
    p.fw.data.files[titleSlot].recordBuffer = files::encodeTitles("BALTITL", titles);
    ASSERT_EQ(callRecordManager(p.fw, titleSlot, op::insert), status::ok);
    const files::TitleRecord read = readTitleRecord(p.fw, titleSlot);
    EXPECT_EQ(read.trimmed(1), "Statement of Financial Position");
    EXPECT_EQ(read.trimmed(2), "");
    EXPECT_EQ(read.trimmed(4), "Unaudited");
  }),
            -1);
}

TEST(SessionOptions, ReadByNameAsTheMenuStoredThem) {
  SessionChoices choices;
  choices.program = "income-statement";
  choices.date = "06/30/91";
  choices.companyCode = "ACME";
  choices.destination = 5;
  choices.diskFile = "IS";
  choices.options = {{"kind", "4"},    {"columns", "2"},   {"zeros", "Y"},
                     {"percent", "n"}, {"sqft", "1250.5"}, {"heading", "For June"}};
  TestProgram p("income-statement");
  p.fw.session = SessionBlock(test::testSessionBlock("income-statement", &choices));
  // The options are read straight from the block, as the later cases without this call show; the
  // report destination and file name checked below are what it has to set.
  buildSessionState(p.fw);

  EXPECT_EQ(sessionOption(p.fw, "kind").number(), 4);
  EXPECT_EQ(sessionOption(p.fw, "posted").number(), 0);  // the default
  EXPECT_EQ(sessionOption(p.fw, "columns").character(), '2');
  EXPECT_TRUE(sessionOption(p.fw, "zeros").yes());
  EXPECT_FALSE(sessionOption(p.fw, "percent").yes());
  EXPECT_DOUBLE_EQ(sessionOption(p.fw, "sqft").real(), 1250.5);
  // text() does not trim: 8 characters and 42 blanks make up the stored width of 50.
  EXPECT_EQ(sessionOption(p.fw, "heading").text(), "For June" + std::string(42, ' '));
  // Start-up took the destination from the block.
  EXPECT_EQ(p.fw.report.compactDestination, Destination::diskFile);
  EXPECT_EQ(p.fw.report.compactDiskFileName, "IS      ");

  // The form must fit the encoding: a numeric option is refused as text and a text option as a
  // number. An unknown name fails earlier, in the look-up.
  EXPECT_THROW(sessionOption(p.fw, "kind").text(), std::logic_error);
  EXPECT_THROW(sessionOption(p.fw, "heading").number(), std::logic_error);
  EXPECT_THROW(sessionOption(p.fw, "no-such"), std::logic_error);

  // A flag keeps its own byte values; a word is two bytes.
  SessionChoices special = choices;
  special.program = "special-income";
  special.options = {{"departmental", "y"}};
  TestProgram s("special-income");
  s.fw.session = SessionBlock(test::testSessionBlock("special-income", &special));
  EXPECT_TRUE(sessionOption(s.fw, "departmental").yes());
  // yes() compares with the option's own high value, which is 8 here, so a caller must not test
  // number() against 1.
  EXPECT_EQ(sessionOption(s.fw, "departmental").number(), 8);

  SessionChoices balance = choices;
  balance.program = "balance-sheet";
  balance.options = {{"period", "13"}};
  TestProgram b("balance-sheet");
  b.fw.session = SessionBlock(test::testSessionBlock("balance-sheet", &balance));
  EXPECT_EQ(sessionOption(b.fw, "period").number(), 13);

  // The checking switch the menu leaves for journal entry.
  SessionChoices journal;
  journal.program = "journal-entry";
  journal.date = "06/30/91";
  journal.companyCode = "ACME";
  // Each pass builds a new program and block, so the off case cannot see the switch left by the on
  // case.
  for (const bool on : {true, false}) {
    journal.checking = on;
    TestProgram j("journal-entry");
    j.fw.session = SessionBlock(test::testSessionBlock("journal-entry", &journal));
    EXPECT_EQ(checkingInterfaceOn(j.fw), on);
  }
}

}  // namespace
}  // namespace gl
