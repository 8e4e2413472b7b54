/*
 * Exercises the shell's helpers, the state built from the session block, resident routine calls,
 * and the start and exit sequences, all against in-memory services. One fake object plays every
 * platform service. ShellTest pokes bytes straight into fw.session and calls single functions,
 * while StartAndExitTest serves a prepared block through the store, so that startProgram reads it
 * itself. RecordingFakes logs the record-manager calls in order, which lets the exit tests check
 * what was closed and that the directory came last.
 */
#include "ledgerlib/shell.h"

#include <gtest/gtest.h>

#include <set>

#include "ledgerlib/files/encoding.h"

namespace gl {
namespace {

using namespace platform;

// Services that do nothing, but for locks that remember what they hold.
struct Fakes : Console, Clock, Drives, RecordManager, Devices, Files, Locks, SessionStore {
  void show(const VideoBuffer&) override {}
  // No test here supplies keys, so code that waits for one ends in an exception instead of
  // hanging.
  std::optional<RawKey> readKey(bool) override { throw KeysExhausted{}; }
  void flushKeys() override {}
  void beep() override {}
  LocalTime now() override { return {}; }
  char defaultDrive() const override { return 'C'; }
  std::optional<std::string> currentDirectory(int) const override { return ""; }
  bool setCurrentDirectory(std::string_view) override { return true; }
  std::optional<std::filesystem::path> resolve(std::string_view) const override { return {}; }
  int call(int, std::unique_ptr<PositionBlock>&, std::string&, std::string&, int) override {
    return 0;
  }
  OpenResult open(std::string_view, const ReportJob&) override { return {}; }
  std::unique_ptr<RandomFile> openRandom(std::string_view, int, IoError&) override { return {}; }
  std::optional<IoError> remove(std::string_view) override { return {}; }
  bool tryLock(std::string_view name, std::string_view) override {
    // Names in othersHold play locks of another user and are refused. A name already in held is
    // granted again, since inserting it twice changes nothing.
    if (othersHold.count(std::string(name))) return false;
    held.insert(std::string(name));
    return true;
  }
  bool lockWithin(std::string_view name, std::string_view purpose,
                  std::chrono::milliseconds) override {
    // The waiting time is ignored: a lock held by others is refused at once, so no test has to
    // wait.
    return tryLock(name, purpose);
  }
  void unlock(std::string_view name) override { held.erase(std::string(name)); }
  std::optional<LockHolder> holderOf(std::string_view) override { return {}; }
  LockHolder self() override { return {}; }
  // This store has no block to give, so tests on these fakes fill fw.session by hand instead of
  // calling startProgram.
  std::optional<SessionBytes> read(std::string&) override { return {}; }
  bool writeByte(std::size_t offset, std::uint8_t value) override {
    written.emplace_back(offset, value);
    return true;
  }

  std::set<std::string> held, othersHold;
  std::vector<std::pair<std::size_t, std::uint8_t>> written;
};

struct ShellTest : ::testing::Test {
  // Must stay declared before platform, which is built from it; members are constructed in order
  // of declaration.
  Fakes fakes;
  Platform platform{fakes, fakes, fakes, fakes, fakes, fakes, fakes, fakes};

  // Writes just the characters given, with no padding or closing zero, so a test must spell out
  // the blanks of a fixed-width field.
  void put(Framework& fw, std::size_t offset, std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i)
      fw.session.bytes()[offset + i] = static_cast<std::uint8_t>(text[i]);
  }
  // The offset word comes first and the segment word two bytes later. The casts only change the
  // type to the signed one encodeInt16 takes; the 16 bits stay the same.
  void putFarAddress(Framework& fw, std::size_t at, std::uint16_t offset, std::uint16_t segment) {
    put(fw, at, encodeInt16(static_cast<std::int16_t>(offset)));
    put(fw, at + 2, encodeInt16(static_cast<std::int16_t>(segment)));
  }
};

TEST_F(ShellTest, ProfilesOfAllThirteenPrograms) {
  struct Row {
    const char* program;
    const char* title;
    bool rooted, slot5, compact, backspace;
  };
  const Row rows[] = {
      {"journal-entry", " Enter Journal Transactions ", true, true, false, true},
      {"special-income", " Special Income Statement ", false, false, true, false},
      {"income-statement", " Income Statement ", false, false, true, false},
      {"changes-statement", " Statement of Changes ", true, true, false, true},
      {"ytd-ledger", " Year-To-Date General Ledger ", false, false, false, false},
      {"schedules", " Subsidiary Schedules ", true, true, false, true},
      {"consolidate", " Consolidation Process ", true, true, false, true},
      {"trial-balance", " Working Trial Balance ", false, false, false, false},
      {"posting-prep", " Journal Posting Preparation ", false, false, true, false},
      {"balance-sheet", " Balance Sheet ", false, false, true, false},
      {"period-update", " Prior Period Update ", true, true, false, false},
      {"period-close", " Period Close ", true, true, false, false},
      {"inventory-adjust", " Post Inventory Adjustment ", false, false, false, false},
  };
  // The lookups below go by name, so a profile missing from the rows would go unnoticed without
  // this count. It has to stop the test, as the loop alone would still pass.
  ASSERT_EQ(allProfiles().size(), std::size(rows));
  for (const auto& r : rows) {
    const FrameworkProfile& p = profileOf(r.program);
    EXPECT_EQ(p.title, r.title) << r.program;
    EXPECT_EQ(p.rootedCompanyPath, r.rooted) << r.program;
    EXPECT_EQ(p.optionalSlot5, r.slot5) << r.program;
    EXPECT_EQ(p.compactScreens, r.compact) << r.program;
    EXPECT_EQ(p.backspaceMovesLeft, r.backspace) << r.program;
    // This setting has no column in the rows: it is expected for journal-entry and for no other
    // program.
    EXPECT_EQ(p.workFileInSlot1, std::string_view(r.program) == "journal-entry") << r.program;
  }
  EXPECT_THROW(profileOf("gl"), std::out_of_range);
}

TEST(ShellHelpers, CentreColumn) {
  EXPECT_EQ(centreColumn(std::string(28, 'x'), 80), 26);
  // The text is 10 wider than the line, and half of that is the indent.
  EXPECT_EQ(centreColumn(std::string(90, 'x'), 80), 5);
  EXPECT_EQ(centreColumn(std::string(27, 'x'), 80), 26);  // 26.5 cut to 26
  EXPECT_EQ(centreColumn("", 132), 66);
  EXPECT_EQ(centreColumn(std::string(80, 'x'), 80), 0);
  EXPECT_EQ(centredText("Acme", 10), "   Acme");
  // Two characters too many still give one leading blank, so the result is 83 long and nothing is
  // cut off.
  EXPECT_EQ(centredText(std::string(82, 'x'), 80), " " + std::string(82, 'x'));
}

// Items written at columns: blanks up to the column; a line already past it
// goes on without a gap.
TEST(ShellHelpers, PlaceAtColumns) {
  std::string line;
  placeAt(line, 5, "ab");
  EXPECT_EQ(line, "    ab");
  placeAt(line, 7, "c");
  EXPECT_EQ(line, "    abc");
  // Column 3 lies inside the 7 characters already there; the text is appended and overwrites
  // nothing.
  placeAt(line, 3, "d");
  EXPECT_EQ(line, "    abcd");
  // Even an empty text fills the line up to the column before it: 8 characters become 9.
  placeAt(line, 10, "");  // the line reaches column 9
  EXPECT_EQ(line, "    abcd ");
}

TEST(ShellHelpers, ZeroPad) {
  // The last rows mark the limits. The padded sum has 11 digits, so asking for 12 returns all of
  // them with the leading 1 showing, and asking for 0 gives an empty string.
  const std::tuple<const char*, int, const char*> cases[] = {
      {"7", 2, "07"},     {"1 ", 2, "01"},         {"AB", 2, "00"},          {"", 4, "0000"},
      {"123", 4, "0123"}, {"12345", 4, "2345"},    {" 42", 4, "0042"},       {"1010", 4, "1010"},
      {"-1", 2, "99"},    {"7", 10, "0000000007"}, {"7", 12, "10000000007"}, {"7", 0, ""},
  };
  for (auto [text, n, expected] : cases) EXPECT_EQ(zeroPad(text, n), expected) << text << " " << n;
}

TEST(ShellHelpers, RoundToHalvesAwayFromZero) {
  // 0.125, 2.375 and 2.5 are exact in binary, so these rows test true halves and not a value that
  // lies slightly to one side.
  const std::tuple<double, double, double> cases[] = {
      {0.125, 100, 0.13}, {-0.125, 100, -0.13},
      {0.124, 100, 0.12}, {-2.375, 100, -2.38},
      {2.5, 1, 3},        {-2.5, 1, -3},
      {2.49, 1, 2},       {0.05, 10, 0.1},
      {0, 100, 0},        {1234567.891, 100, 1234567.89},
  };
  for (auto [x, factor, expected] : cases)
    EXPECT_DOUBLE_EQ(roundTo(x, factor), expected) << x << " " << factor;
  // The amounts pass through the 8-byte field form first. 10.004 becomes 1000.4, then 1000.9 with
  // the half added, and is cut to 1000.
  EXPECT_DOUBLE_EQ(roundCents(*encodeMbfDouble(-2.375)), -2.38);
  EXPECT_DOUBLE_EQ(roundCents(*encodeMbfDouble(10.004)), 10.0);
}

TEST_F(ShellTest, ClearToEndOfLine) {
  Framework fw(platform, profileOf("trial-balance"));
  fw.screen.video.cursorColumn = 1;
  EXPECT_EQ(clearToEndOfLine(fw), std::string(79, ' '));
  fw.screen.video.cursorColumn = 75;
  EXPECT_EQ(clearToEndOfLine(fw), std::string(5, ' '));
  // In the last column nothing is left to clear, so the count reaches 0.
  fw.screen.video.cursorColumn = 80;
  EXPECT_EQ(clearToEndOfLine(fw), "");
}

TEST_F(ShellTest, SessionStateFromTheBlock) {
  Framework fw(platform, profileOf("income-statement"));
  // Day, year and month lie in the block in that order, not in the order of the date. Three
  // different values make a mixed-up offset show in sessionDate.
  put(fw, 3, "5 ");   // day
  put(fw, 7, "86");   // year
  put(fw, 12, "1 ");  // month
  put(fw, 18, "ACME  ");
  put(fw, 67, "D");
  buildSessionState(fw);
  EXPECT_EQ(fw.sessionDate, "01/05/86");
  EXPECT_EQ(fw.companyCodeFull, "ACME  ");
  EXPECT_EQ(fw.companyCode, "ACME");
  // The label appears because income-statement has compact screens; the trial-balance framework
  // below has none.
  EXPECT_EQ(fw.companyLabel, "Property/Company ACME");
  EXPECT_EQ(fw.sharedDrive, "D:");
  EXPECT_EQ(fw.progressDots, " . . .");

  Framework blank(platform, profileOf("trial-balance"));
  put(blank, 18, "      ");
  // A day that isn't a number counts as 0 and gives "00"; month and year are not filled in at all.
  put(blank, 3, "xy");
  buildSessionState(blank);
  EXPECT_EQ(blank.companyCode, "");
  EXPECT_EQ(blank.companyCodeFull, "      ");
  EXPECT_EQ(blank.sessionDate, "00/00/00");
  EXPECT_EQ(blank.companyLabel, "");  // full-screen program: no label
}

TEST_F(ShellTest, DataDriveFromTheChosenTable) {
  Framework fw(platform, profileOf("trial-balance"));
  // Table 1 holds the same letter throughout and table 3 a different one for nearly every code, so
  // the answer shows both which table was used and which entry. Code 29 is the last: after the 26
  // letters come A, B, C and D.
  put(fw, 100, std::string(30, 'C'));
  put(fw, 160, "ABCDEFGHIJKLMNOPQRSTUVWXYZABCD");
  fw.session.bytes()[68] = 3;
  EXPECT_EQ(dataDrive(fw, 0), "A:");
  EXPECT_EQ(dataDrive(fw, 5), "F:");
  EXPECT_EQ(dataDrive(fw, 29), "D:");
  fw.session.bytes()[68] = 9;  // no such table: table 1
  // Code 5 would be F in table 3, so C proves the fallback to table 1.
  EXPECT_EQ(dataDrive(fw, 5), "C:");
  EXPECT_THROW(dataDrive(fw, 30), std::out_of_range);
}

TEST_F(ShellTest, ResidentLockServiceAndNoOps) {
  Framework fw(platform, profileOf("journal-entry"));
  putFarAddress(fw, 92, 6, routineSegment);  // lock
  putFarAddress(fw, 96, 7, routineSegment);  // unlock
  std::array<std::uint8_t, 13> request{};
  // Byte 0 receives the answer. Starting it at 12, which is neither 0 nor 1, makes sure that a
  // later 0 or 1 was written by the call.
  request[0] = 12;
  // 'a' + 1 to 'a' + 12 gives the letters b to m, the name expected below.
  for (int i = 1; i <= 12; ++i) request[i] = static_cast<std::uint8_t>('a' + i);
  const std::string name = "bcdefghijklm";

  callResidentRoutine(fw, 92, request);
  EXPECT_EQ(request[0], 1);
  EXPECT_EQ(fakes.held, std::set<std::string>{name});
  callResidentRoutine(fw, 96, request);
  EXPECT_TRUE(fakes.held.empty());

  fakes.othersHold.insert(name);
  // The granted lock left 1 here, so the byte is set back before the refusal is tested.
  request[0] = 12;
  callResidentRoutine(fw, 92, request);
  EXPECT_EQ(request[0], 0);

  // 0:0 and printer hooks do nothing and return.
  request[0] = 12;
  callResidentRoutine(fw, 80, request);  // never set: 0:0
  putFarAddress(fw, 84, 4, routineSegment);
  callResidentRoutine(fw, 84, request);
  putFarAddress(fw, 88, 6, 0x1234);  // a lock number but not our segment
  callResidentRoutine(fw, 88, request);
  // Still 12, so none of the three calls wrote an answer; the lock number in a foreign segment was
  // not taken as a lock.
  EXPECT_EQ(request[0], 12);
  EXPECT_TRUE(fakes.held.empty());
}

TEST_F(ShellTest, LockRequestBlockInsideTheSessionBlock) {
  Framework fw(platform, profileOf("journal-entry"));
  putFarAddress(fw, 92, 6, routineSegment);
  // With no request block passed, the call finds it through this address: offset 232 in the
  // session block itself.
  putFarAddress(fw, 126, 232, sessionBlockSegment);
  put(fw, 232,
      "\x0c"
      "NAME-PART-12");
  callResidentRoutine(fw, 92);
  // The answer replaces the 12 that was put in byte 0 of the request block, in memory.
  EXPECT_EQ(fw.session.byte(232), 1);
  EXPECT_EQ(fakes.held, std::set<std::string>{"NAME-PART-12"});
  EXPECT_TRUE(fakes.written.empty());  // the answer is not written to the stored block

  // A request block address past the end of the block is ignored.
  putFarAddress(fw, 126, 1020, sessionBlockSegment);
  // Drops the lock granted above, so that an empty set afterwards can only mean the second call
  // took none.
  fakes.held.clear();
  callResidentRoutine(fw, 92);
  EXPECT_TRUE(fakes.held.empty());
}

// A record manager that answers get-directory with a start directory below
// the drive's root and records every call; each open slot's control block
// carries its slot number so a close shows which slot it was.
struct Opened : PositionBlock {
  explicit Opened(int slot) : slot(slot) {}
  int slot;
};

struct RecordingFakes : Fakes {
  struct Call {
    int operation;
    std::string key;
    int keyNumber;
    int slot;  // of the control block passed, 0 for none
  };
  std::optional<SessionBytes> read(std::string&) override { return block; }
  int call(int operation, std::unique_ptr<PositionBlock>& control, std::string&, std::string& key,
           int keyNumber) override {
    // The cast gives null for an empty control block as well as for one of another type, and both
    // are logged as slot 0.
    const auto* opened = dynamic_cast<const Opened*>(control.get());
    // Logged before the key is overwritten and the control block released, so the record shows
    // what the caller passed in.
    calls.push_back({operation, key, keyNumber, opened ? opened->slot : 0});
    // The directory answer goes back in the same string that brought the key.
    if (operation == op::getDirectory) key = startDirectoryAnswer;
    // Closing releases the block, which is how the tests see that a slot is no longer open.
    if (operation == op::close) control.reset();
    return 0;
  }

  SessionBytes block{};
  std::string startDirectoryAnswer;
  std::vector<Call> calls;
};

struct StartAndExitTest : ::testing::Test {
  RecordingFakes fakes;
  Platform platform{fakes, fakes, fakes, fakes, fakes, fakes, fakes, fakes};

  void SetUp() override {
    fakes.block[67] = 'D';
    for (std::size_t i = 0; i < 6; ++i)
      fakes.block[18 + i] = static_cast<std::uint8_t>("ACME  "[i]);
    // 65 characters: the directory, its zero byte, then blanks.
    fakes.startDirectoryAnswer = std::string("\\BOOKS\\GL") + '\0';
    // The 9 characters and the zero byte are followed by 55 blanks. The zero had to be appended
    // separately, because a string built from a literal ends at the first one.
    fakes.startDirectoryAnswer.resize(65, ' ');
  }
};

TEST_F(StartAndExitTest, StartUpKeepsTheHomeDirectory) {
  struct Case {
    const char* program;
    const char* startDirectory;  // only programs with a rooted company path keep it
  };
  const Case cases[] = {{"journal-entry", "\\BOOKS\\GL"}, {"trial-balance", ""}};
  for (const auto& c : cases) {
    // The fakes are shared by both cases, so the log of the first must go before the second is
    // counted.
    fakes.calls.clear();
    Framework fw(platform, profileOf(c.program));
    startProgram(fw, profileOf(c.program).title);
    EXPECT_EQ(fw.programTitle, profileOf(c.program).title) << c.program;
    ASSERT_EQ(fakes.calls.size(), 1u) << c.program;
    EXPECT_EQ(fakes.calls[0].operation, op::getDirectory);
    EXPECT_EQ(fakes.calls[0].keyNumber, 0);  // the default drive
    EXPECT_EQ(fakes.calls[0].key, std::string(65, ' '));
    // The whole answer is kept, zero byte and blanks included: 2 characters of drive and 65 of
    // directory make 67.
    EXPECT_EQ(fw.homePath, "D:" + fakes.startDirectoryAnswer) << c.program;
    EXPECT_EQ(fw.homePath.size(), 67u);
    // Unlike homePath, the start directory ends before the zero byte.
    EXPECT_EQ(fw.startDirectory, c.startDirectory) << c.program;
  }
}

TEST_F(StartAndExitTest, ExitClosesEveryOpenSlotThenRestoresTheHomeDirectory) {
  struct Case {
    const char* program;
    int cursorRow, cursorColumn;  // two programs also move the hidden cursor home
  };
  const Case cases[] = {{"posting-prep", 1, 1}, {"trial-balance", 12, 40}};
  for (const auto& c : cases) {
    Framework fw(platform, profileOf(c.program));
    startProgram(fw, profileOf(c.program).title);
    // Start-up has logged its own get-directory call, which must not count among the exit calls.
    fakes.calls.clear();
    // Two slots with a gap between them show that the exit goes on past empty ones and closes in
    // rising order.
    fw.data.files[2].controlBlock = std::make_unique<Opened>(2);
    fw.data.files[14].controlBlock = std::make_unique<Opened>(14);
    fw.screen.video.cursorVisible = true;
    // A position away from the corner, so that a cursor moved home can be told from one left
    // alone.
    locate(fw, 12, 40);
    // Differs from the normal status of 0, so the check on end.status proves that the value is
    // carried over.
    fw.exitStatus = exitAfterError;
    try {
      exitToMenu(fw);
      ADD_FAILURE() << "exitToMenu returned";
    } catch (const ProgramEnd& end) {
      EXPECT_EQ(end.status, exitAfterError) << c.program;
    }
    // Slots never opened are skipped; the directory is restored last.
    ASSERT_EQ(fakes.calls.size(), 3u) << c.program;
    EXPECT_EQ(fakes.calls[0].operation, op::close);
    EXPECT_EQ(fakes.calls[0].slot, 2);
    EXPECT_EQ(fakes.calls[1].operation, op::close);
    EXPECT_EQ(fakes.calls[1].slot, 14);
    EXPECT_EQ(fakes.calls[2].operation, op::setDirectory);
    // The home path goes out with one more zero byte at its end, after the blanks.
    EXPECT_EQ(fakes.calls[2].key, "D:" + fakes.startDirectoryAnswer + '\0');
    EXPECT_FALSE(fw.data.files[2].controlBlock);
    EXPECT_FALSE(fw.data.files[14].controlBlock);
    EXPECT_FALSE(fw.screen.video.cursorVisible) << c.program;
    EXPECT_EQ(fw.screen.video.cursorRow, c.cursorRow) << c.program;
    EXPECT_EQ(fw.screen.video.cursorColumn, c.cursorColumn) << c.program;
  }
}

// With no company in the block a program would look for the company's
// files at the drive's root: it does not start.
TEST_F(StartAndExitTest, ABlankCompanyCodeStopsTheStart) {
  // Both a code of blanks and one of zero bytes count as no company. The zeros need the count form
  // of the constructor, as a literal would give an empty string.
  for (const std::string& blank : {std::string(6, ' '), std::string(6, '\0')}) {
    for (std::size_t i = 0; i < 6; ++i) fakes.block[18 + i] = static_cast<std::uint8_t>(blank[i]);
    Framework fw(platform, profileOf("trial-balance"));
    try {
      startProgram(fw, profileOf("trial-balance").title);
      ADD_FAILURE() << "started without a company";
    } catch (const SetupError& e) {
      EXPECT_EQ(e.message, "no company is chosen (the session block's company code is blank)");
    }
    // The refusal comes before the first record-manager call, so not even the directory was asked
    // for.
    EXPECT_TRUE(fakes.calls.empty());
  }
}

TEST_F(StartAndExitTest, ExitAfterAMissingProgramDiskLeavesTheFilesOpen) {
  Framework fw(platform, profileOf("trial-balance"));
  startProgram(fw, profileOf("trial-balance").title);
  fakes.calls.clear();
  fw.data.files[3].controlBlock = std::make_unique<Opened>(3);
  EXPECT_THROW(exitToMenuWithoutClosing(fw), ProgramEnd);
  // The one call is the directory being restored; no close comes before it, although slot 3 is
  // open.
  ASSERT_EQ(fakes.calls.size(), 1u);
  EXPECT_EQ(fakes.calls[0].operation, op::setDirectory);
  EXPECT_TRUE(fw.data.files[3].controlBlock);
}

TEST_F(ShellTest, WriteBackSetsMemoryAndStore) {
  Framework fw(platform, profileOf("trial-balance"));
  // One call must change both copies: the byte in memory, which this run reads, and the byte in
  // the store.
  EXPECT_TRUE(fw.session.writeBack(fakes, sessionOffset::reportAborted, 1));
  EXPECT_EQ(fw.session.byte(63), 1);
  ASSERT_EQ(fakes.written.size(), 1u);
  EXPECT_EQ(fakes.written[0], (std::pair<std::size_t, std::uint8_t>{63, 1}));
}

}  // namespace
}  // namespace gl
