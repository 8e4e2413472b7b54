/*
 * Tests the access layer end to end: data files are created on the host, a simulated program is
 * started, and its opens and record calls run inside the program's run function. A body that
 * returns gives -1, while an error screen ends the program with exitAfterError, so the result
 * tells a quiet status from a reported one. The checks then read what the calls left behind: the
 * slot's buffer and control block, the status, the screen rows and the current directory of drive
 * C. Files and start-up directories must be in place before start, and slots are used after it.
 */
#include "ledgerlib/recordmanager.h"

#include <gtest/gtest.h>

#include "ledgerlib/shell.h"
#include "platform/sqlite_store.h"
#include "tests/support/test_platform.h"

namespace gl {
namespace {

using test::TestProgram;

// A one-key file of `length`-byte records at a host path.
void makeFile(const std::filesystem::path& path, int length = 87) {
  // The company directory may not exist yet, and the data file can't be created without it. A
  // failed ASSERT leaves this helper but not the calling test, which then goes on to fail at its
  // open.
  std::filesystem::create_directories(path.parent_path());
  // The single key covers 8 bytes from position 1, counted from one, so tests put a key into a
  // record by replacing characters 0 to 7 of the buffer.
  ASSERT_EQ(platform::createDataFile(path, platform::FileSpec{length, 1024, {{{{1, 8}}}}}), 0);
}

std::string rowOf(const TestProgram& p, int r) {
  return p.row(r);
}

TEST(AccessLayer, OpensCompanyFilesWithTheProgressLine) {
  TestProgram p("trial-balance");
  makeFile(p.host.home() / "ACME" / "CHART");
  makeFile(p.host.home() / "ACME" / "JOURTRAN", 59);
  p.start();
  ASSERT_EQ(p.run([&] {
    openDataFile(p.fw, 1, "CHART", 87, 1);
    openDataFile(p.fw, 8, "JOURTRAN", 59, 3);
  }),
            -1);
  EXPECT_TRUE(p.fw.data.files[1].controlBlock);
  EXPECT_EQ(p.fw.data.files[8].recordBuffer.size(), 59u);
  // Two opens: the dots grew from " . . ." by two pairs.
  EXPECT_EQ(rowOf(p, 25), "     Preparing Your Selection  . . . . ." + std::string(40, ' '));
  EXPECT_EQ(p.video().at(25, 6).attr, 0x0F);
  // The text starts after 5 blanks and takes columns 6 to 29; column 31 is the blank that leads
  // the dots, with the first dot in column 32. 0x8F is the 0x0F of the text plus the blink bit.
  EXPECT_EQ(p.video().at(25, 31).attr, 0x8F) << "the dots blink";
  EXPECT_FALSE(p.video().cursorVisible);
  // Drives are numbered from A as 1, so 3 is drive C.
  EXPECT_EQ(p.host.platform().drives.currentDirectory(3), "") << "back from the company directory";

  // Records go through the slot's buffer.
  auto& chart = p.fw.data.files[1];
  // Replacing the key in place keeps the buffer at the 87 bytes of the record length; assigning
  // the short key would shrink it.
  chart.recordBuffer.replace(0, 8, "10000000");
  EXPECT_EQ(callRecordManager(p.fw, 1, op::insert), status::ok);
  // Blanking the buffer makes sure that the key found below was read from the file and isn't left
  // over from the insert.
  chart.recordBuffer.assign(87, ' ');
  EXPECT_EQ(callRecordManager(p.fw, 1, op::getEqual, "10000000"), status::ok);
  EXPECT_EQ(chart.recordBuffer.substr(0, 8), "10000000");
  // getNext goes on from the record getEqual found, and with one record in the file that is
  // already the end.
  EXPECT_EQ(callRecordManager(p.fw, 1, op::getNext), status::endOfFile);
  EXPECT_EQ(callRecordManager(p.fw, 1, op::getEqual, "99999999"), status::keyNotFound);
}

TEST(AccessLayer, CompactScreensOpenWithoutProgressAndLengthZeroIs255) {
  TestProgram p("income-statement");
  makeFile(p.host.home() / "ACME" / "NAMEGL", 255);
  p.start();
  ASSERT_EQ(p.run([&] { openDataFile(p.fw, 2, "NAMEGL", 0, 5); }), -1);
  EXPECT_EQ(p.fw.data.files[2].recordLength, 255);
  EXPECT_EQ(p.fw.data.files[2].recordBuffer.size(), 255u);
  EXPECT_EQ(rowOf(p, 25), std::string(80, ' '));
}

TEST(AccessLayer, SharedFilesLiveInTheStartDirectory) {
  TestProgram p("journal-entry");
  makeFile(p.host.home() / "CHKACCT", 229);  // only in the start-up directory
  makeFile(p.host.home() / "JOURNAME", 27);  // a company file in the wrong place
  // The company directory has to exist, or the second open would end in the directory error
  // instead of status 12 for the missing file.
  std::filesystem::create_directories(p.host.home() / "ACME");
  p.start();
  // The open without arguments takes slot, name and record length from the shared data block, so
  // these must be set first.
  p.fw.data.fileSlot = 9;
  p.fw.data.files[9].name = "CHKACCT";
  p.fw.data.files[9].recordLength = 229;
  // A drive the open has to replace: finding C: afterwards shows that it chose the drive itself.
  p.fw.data.fileDrive = "Q:";
  ASSERT_EQ(p.run([&] { openDataFile(p.fw); }), -1);
  EXPECT_EQ(p.fw.data.fileDrive, "C:");
  EXPECT_TRUE(p.fw.data.files[9].controlBlock);
  // A company file is looked for in the company directory only.
  p.host.console.type("<Enter><Enter>");
  EXPECT_EQ(p.run([&] { openDataFile(p.fw, 4, "JOURNAME", 27, 13); }), exitAfterError);
  EXPECT_NE(rowOf(p, 13).find("12"), std::string::npos) << rowOf(p, 13);
  EXPECT_NE(rowOf(p, 13).find("JOURNAME"), std::string::npos) << rowOf(p, 13);
}

TEST(AccessLayer, StatusFilterByProfile) {
  struct Case {
    const char* program;
    int slot;
    std::string situation;  // "missing" file, "not open" slot, "junk" file, "bad key"
    // When true, the call returns to the program with the status left in the data block; otherwise
    // the error screen appears and the program exits. It depends on both program and slot:
    // journal-entry gets status 12 back on slot 5 but stops for it on slot 6.
    bool quiet;
    int status;
  };
  const Case cases[] = {
      {"journal-entry", 5, "missing", true, 12},  {"journal-entry", 5, "not open", true, 3},
      {"journal-entry", 5, "junk", true, 2},      {"journal-entry", 6, "missing", false, 12},
      {"journal-entry", 6, "not open", false, 3}, {"trial-balance", 5, "missing", false, 12},
      {"trial-balance", 5, "junk", false, 2},     {"consolidate", 5, "bad key", false, 6},
      {"posting-prep", 5, "not open", false, 3},  {"period-update", 5, "missing", true, 12},
  };
  for (const auto& c : cases) {
    // A new program for each case keeps open slots and old statuses from carrying over. The keys
    // are queued in advance so that an error screen finds its Enter.
    TestProgram p(c.program, "<Enter><Enter><Enter>");
    std::filesystem::create_directories(p.host.home() / "ACME");
    // The file exists but its content is no valid data file, which gives status 2 rather than the
    // 12 of a missing one.
    test::writeFile(p.host.home() / "ACME" / "JUNK", std::string(2048, 'j'));
    makeFile(p.host.home() / "ACME" / "GOOD");
    p.start();
    int result = p.run([&] {
      if (c.situation == "missing") openDataFile(p.fw, c.slot, "NAMEGL", 255, 5);
      if (c.situation == "junk") openDataFile(p.fw, c.slot, "JUNK", 255, 5);
      if (c.situation == "not open") callRecordManager(p.fw, c.slot, op::getFirst);
      if (c.situation == "bad key") {
        openDataFile(p.fw, c.slot, "GOOD", 87, 1);
        // Key number 4 doesn't exist in a file with one key, so the open succeeds and this call
        // fails with status 6.
        callRecordManager(p.fw, c.slot, op::getFirst, {}, 4);
      }
    });
    std::string what =
        std::string(c.program) + " slot " + std::to_string(c.slot) + " " + c.situation;
    EXPECT_EQ(result, c.quiet ? -1 : exitAfterError) << what;
    if (c.quiet) {
      EXPECT_EQ(p.fw.data.status, c.status) << what;
    } else {
      std::string screen;
      // The rows are joined because the error's row isn't the same for every program.
      for (int r = 1; r <= 25; ++r) screen += p.row(r);
      EXPECT_NE(screen.find("Btrieve Error"), std::string::npos) << what;
      // The blanks around the number keep a shorter status from matching inside a longer one: " 2
      // " isn't found in " 12 ".
      EXPECT_NE(screen.find(" " + std::to_string(c.status) + " "), std::string::npos) << what;
    }
  }
  // Closing what was never opened is quiet for every program.
  TestProgram p("trial-balance");
  p.start();
  EXPECT_EQ(p.run([&] { callRecordManager(p.fw, 7, op::close); }), -1);
  EXPECT_EQ(p.fw.data.status, status::notOpen);
}

TEST(AccessLayer, CompanyDirectoryRootedOrRelative) {
  // Start-up in \DATA; before the open, drive C moves to \ELSE. A rooted
  // program opens in \DATA\ACME, the others in \ELSE\ACME; both go back to
  // \ELSE afterwards.
  for (const char* program : {"journal-entry", "trial-balance"}) {
    TestProgram p(program);
    const auto& home = p.host.home();
    makeFile(home / "DATA" / "ACME" / "CHART");
    // This directory is left without CHART, so the program that looks here fails on the missing
    // file and not on the directory.
    std::filesystem::create_directories(home / "ELSE" / "ACME");
    auto& drives = p.host.platform().drives;
    ASSERT_TRUE(drives.setCurrentDirectory("C:\\DATA"));
    p.start();
    ASSERT_TRUE(drives.setCurrentDirectory("C:\\ELSE"));
    // The string_view makes this a comparison of characters; comparing the two char pointers would
    // compare addresses.
    bool rooted = std::string_view(program) == "journal-entry";
    p.host.console.type("<Enter><Enter>");
    int result = p.run([&] { openDataFile(p.fw, 1, "CHART", 87, 1); });
    EXPECT_EQ(result, rooted ? -1 : exitAfterError) << program;
    // After the open \ELSE again; after the error screen's exit the home.
    EXPECT_EQ(drives.currentDirectory(3), rooted ? "\\ELSE" : "\\DATA") << program;
  }
}

TEST(AccessLayer, DirectoryErrorScreens) {
  // The x and Esc must be passed over by the prompt, and only the Enter may end it; the check for
  // keys left shows that the three were consumed.
  TestProgram full("trial-balance", "x<Esc><Enter>");
  full.start();  // no ACME directory
  EXPECT_EQ(full.run([&] { openDataFile(full.fw, 1, "CHART", 87, 1); }), exitAfterError);
  const std::string line13 = "Attempt to access data files in a non existent sub-directory";
  const std::string line14 = "or an error occured while setting directory path.";
  // Centred: column int((80 - 60) / 2) = 10 and int((80 - 49) / 2) = 15.
  EXPECT_EQ(full.row(13), std::string(9, ' ') + line13 + std::string(11, ' '));
  // Column 15 counts from one, so 14 blanks come first, and 14 + 49 + 17 fills the row's 80
  // columns.
  EXPECT_EQ(full.row(14), std::string(14, ' ') + line14 + std::string(17, ' '));
  EXPECT_NE(full.row(16).find("Press <Enter> then refer to you system manual."), std::string::npos);
  EXPECT_EQ(full.host.console.keysLeft(), 0u) << "the prompt waited for Enter";

  TestProgram compact("balance-sheet", "<Enter><Enter>");
  compact.start();
  EXPECT_EQ(compact.run([&] { openDataFile(compact.fw, 1, "CHART", 87, 1); }), exitAfterError);
  bool shown = false;
  // The compact screen has its own wording, and its row isn't fixed here, so the whole screen is
  // searched.
  for (int r = 1; r <= 25; ++r) {
    shown |= compact.row(r).find("Attempt to access data in a non existent sub-directory.") !=
             std::string::npos;
  }
  EXPECT_TRUE(shown);
}

// A company code that would lead out of its own directory is refused with
// the directory error even where the place it names holds the file.
TEST(AccessLayer, CompanyCodesThatNameAnotherPlaceAreRefused) {
  struct Case {
    const char* program;
    std::string code;
  };
  const Case cases[] = {
      {"journal-entry", "..\\BETA"}, {"trial-balance", "..\\BETA"}, {"journal-entry", "A\\B"},
      {"journal-entry", ".."},       {"journal-entry", "A/B"},      {"journal-entry", "C:BETA"},
      {"journal-entry", "A\tB"},
  };
  for (const auto& c : cases) {
    const std::string what = std::string(c.program) + " " + c.code;
    TestProgram p(c.program, "<Enter>");
    const auto& home = p.host.home();
    // With \DATA as the current directory, ..\BETA, A\B and .. lead to these three places. CHART
    // is there, so an open that followed such a code would succeed and return -1 instead of
    // failing for want of a file.
    for (const auto& at : {home / "BETA", home / "DATA" / "A" / "B", home}) makeFile(at / "CHART");
    ASSERT_TRUE(p.host.platform().drives.setCurrentDirectory("C:\\DATA"));
    p.start();
    p.fw.companyCode = c.code;
    EXPECT_EQ(p.run([&] { openDataFile(p.fw, 1, "CHART", 87, 1); }), exitAfterError) << what;
    EXPECT_NE(p.row(13).find("Attempt to access data files in a non existent sub-directory"),
              std::string::npos)
        << what;
    EXPECT_EQ(p.host.platform().drives.currentDirectory(3), "\\DATA") << what;
  }
}

TEST(AccessLayer, WorkFilesInTheCompanyDirectory) {
  TestProgram p("journal-entry");
  std::filesystem::create_directories(p.host.home() / "ACME");
  p.start();
  auto& slot = p.fw.data.files[1];
  ASSERT_EQ(p.run([&] {
    p.fw.data.fileSlot = 1;
    slot.name = "TRAN.TMP";
    openWorkFile(p.fw, 60);
  }),
            -1);
  ASSERT_TRUE(slot.workFile);
  EXPECT_EQ(slot.recordBuffer.size(), 60u);
  ASSERT_FALSE(slot.workFile->write(1, std::string(60, 'L')));
  // The file is exactly the 60 bytes written, so record 1 starts at offset 0 with no header before
  // it.
  EXPECT_EQ(test::readFile(p.host.home() / "ACME" / "TRAN.TMP"), std::string(60, 'L'));
  EXPECT_EQ(p.host.platform().drives.currentDirectory(3), "");
  // The call names no slot; fileSlot is still 1 from the open above.
  ASSERT_EQ(p.run([&] { deleteWorkFile(p.fw); }), -1);
  EXPECT_FALSE(slot.workFile);
  EXPECT_FALSE(std::filesystem::exists(p.host.home() / "ACME" / "TRAN.TMP"));
}

TEST(AccessLayer, TransactionsAcrossSlots) {
  // The queued Enters are for the error screen of the last check.
  TestProgram p("period-update", "<Enter><Enter>");
  makeFile(p.host.home() / "ACME" / "CHART");
  makeFile(p.host.home() / "ACME" / "JOURHIST", 49);
  p.start();
  auto insert = [&](int slot, std::string key) {
    p.fw.data.files[slot].recordBuffer.replace(0, 8, key);
    return callRecordManager(p.fw, slot, op::insert);
  };
  ASSERT_EQ(p.run([&] {
    openDataFile(p.fw, 1, "CHART", 87, 1);
    openDataFile(p.fw, 2, "JOURHIST", 49, 4);
    // One pair of inserts is aborted and a second pair ended, each across both files, so an abort
    // that reached just one slot would leave a record in the other.
    beginTransaction(p.fw);
    insert(1, "10000000");
    insert(2, "10000000");
    abortTransaction(p.fw);
    beginTransaction(p.fw);
    insert(1, "20000000");
    insert(2, "20000000");
    endTransaction(p.fw);
  }),
            -1);
  for (int slot : {1, 2}) {
    // 10000000 sorts before 20000000, so an aborted insert that had stayed would come up here as
    // the first record; the getNext below shows that nothing follows the kept one.
    EXPECT_EQ(callRecordManager(p.fw, slot, op::getFirst), status::ok);
    EXPECT_EQ(p.fw.data.files[slot].recordBuffer.substr(0, 8), "20000000");
    EXPECT_EQ(callRecordManager(p.fw, slot, op::getNext), status::endOfFile);
  }
  EXPECT_EQ(p.run([&] { endTransaction(p.fw); }), exitAfterError) << "none begun: 39";
}

}  // namespace
}  // namespace gl
