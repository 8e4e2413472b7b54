/*
 * Checks the session block against expected bytes written out by hand, along with the refusals and
 * the option rules behind it. incomeStatementChoices supplies one valid set of choices that the
 * block tests start from; they change parts of it, build the block and compare. One test compares
 * the entire block, another just the areas that depend on the program. The remaining tests call
 * the date check and the option tables directly.
 */
#include "ledgerlib/session_builder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ledgerlib/session_options.h"

namespace gl {
namespace {

// The expected block is written down field by field from the block's layout:
// a list of (offset, bytes); everything not listed is zero.
struct Bytes {
  std::size_t offset;
  std::string bytes;
};

// Fields are laid over zeros in list order, so a later entry would win where two overlap.
platform::SessionBytes expectedBlock(const std::vector<Bytes>& fields) {
  platform::SessionBytes block{};
  for (const auto& f : fields) {
    for (std::size_t i = 0; i < f.bytes.size(); ++i) {
      block.at(f.offset + i) = static_cast<std::uint8_t>(f.bytes[i]);
    }
  }
  return block;
}

void expectSameBytes(const platform::SessionBytes& actual, const platform::SessionBytes& expected) {
  for (std::size_t i = 0; i < expected.size(); ++i) {
    // Compares byte by byte without stopping, so one run reports each wrong offset. The casts make
    // the values print as numbers, not characters.
    EXPECT_EQ(int(actual[i]), int(expected[i])) << "at offset " << i;
  }
}

// The explicit length keeps zero bytes, at which a string built from the pointer alone would end.
std::string s(const char* bytes, std::size_t n) {
  return std::string(bytes, n);
}

// Must stay valid as a whole: the refusal test changes its copy and expects a message, which would
// prove nothing if the base were refused already.
SessionChoices incomeStatementChoices() {
  SessionChoices c;
  c.program = "income-statement";
  c.date = "03/31/91";
  c.companyCode = "ACME";
  c.sharedDrive = 'C';
  c.driveTable = std::string(30, 'C');
  // File code 5 lies at offset 100 + 5 = 105, so the expected table has its D in sixth place.
  c.driveTable[5] = 'D';  // NAMEGL on drive D
  c.printers[0].type = 0;
  c.printers[0].setupNormal = "\x1b@";
  c.printers[0].setupWide = "\x0f";
  c.printers[1].type = 3;
  c.printers[2].type = 6;
  // Exactly at the limit, which covers the case where no end cell is written.
  c.printers[2].setupNormal = "ABCDEFGHIJKLMNOPQRS";  // the full 19 cells
  c.destination = 5;
  c.diskFile = "MYLIST";
  // The capital Y is deliberate: the block must hold the checked form, a small y. Options not
  // named here, such as columns, show their defaults in the expected bytes.
  c.options = {{"kind", "3"}, {"sqft", "12500"}, {"zeros", "Y"}, {"heading", "For March 1991"}};
  return c;
}

TEST(SessionBuilder, IncomeStatementBlockByteByByte) {
  SessionBuild built = buildSessionBlock(incomeStatementChoices());
  ASSERT_TRUE(built.bytes) << built.error;
  // The 14 characters and 36 blanks fill the heading's 50-character field.
  std::string heading = "For March 1991" + std::string(36, ' ');
  // The amount at 150 is checked by hand: the last byte 8E is the exponent, 2^14 with a bias of
  // 128. The bytes 50 43 before it, with the hidden top bit set, give C350 hex = 50000, and 50000
  // / 65536 x 16384 = 12500. Far addresses list the offset word first, then the segment, each low
  // byte first.
  platform::SessionBytes expected = expectedBlock({
      {3, "31"},
      {7, "91"},
      {12, "03"},
      {18, "ACME  "},
      {67, "C"},
      {68, "\x01"},
      {69, "\x03"},                                     // report kind 3
      {80, s("\x01\x00\x4c\x47", 4)},                   // printer type 6 routine: 474C:0001
      {84, s("\x04\x00\x4c\x47", 4)},                   // before printing
      {88, s("\x05\x00\x4c\x47", 4)},                   // after printing
      {92, s("\x06\x00\x4c\x47", 4)},                   // lock
      {96, s("\x07\x00\x4c\x47", 4)},                   // unlock
      {100, "CCCCCDCCCCCCCCCCCCCCC"},                   // file codes 0-20, NAMEGL (5) on D
      {121, "n"},                                       // checking interface off
      {122, "CCCC"},                                    // codes 22-25
      {126, s("\xe8\x00\x42\x53", 4)},                  // request block: 5342:00E8
      {142, s("\x02\x00\x4c\x47", 4)},                  // printer type 7
      {146, s("\x03\x00\x4c\x47", 4)},                  // printer type 8
      {150, s("\x00\x00\x00\x00\x00\x50\x43\x8e", 8)},  // 12500 = 1.10000110101b x 2^13
      // printer 1: type 0, "ESC @" then the end cell; wide: SI then the end cell
      {258, s("\x00\x00\x1b\x00\x40\x00\x00\x01", 8)},
      {298, s("\x0f\x00\x00\x01", 4)},
      // printer 2: type 3, both sequences empty
      {336, s("\x03\x00\x00\x01", 4)},
      {376, s("\x00\x01", 2)},
      // printer 3: type 6, 19 cells fill the record part, no end cell
      {414, s("\x06\x00"
              "A\0B\0C\0D\0E\0F\0G\0H\0I\0J\0K\0L\0M\0N\0O\0P\0Q\0R\0S\0",
              40)},
      {454, s("\x00\x01", 2)},
      {506, s("\x00", 1)},  // posted: 0
      {507, "3ynn"},        // columns both, zeros y, per square foot n, percent n
      {511, "\x05"},        // disk file
      {512, heading},
      {562, "MYLIST  "},
  });
  expectSameBytes(*built.bytes, expected);
}

// The program-specific part of the block (offsets 500-579 and byte 69) for
// the other compact programs and for a full-screen one.
TEST(SessionBuilder, ProgramOptionAreas) {
  struct Case {
    std::string program;
    std::map<std::string, std::string> options;
    int destination;
    std::string diskFile;
    bool checking;
    // Only the offsets compared at the end of the test matter here; whatever is not listed there
    // must be zero.
    std::vector<Bytes> expected;
  };
  // Both default headings contain the run date and are padded to 50 characters: 14 + 36 here, 29 +
  // 21 in the next.
  std::string asOf = "As of 03/31/91" + std::string(36, ' ');
  std::string period = "For the Period Ended 03/31/91" + std::string(21, ' ');
  // The layouts differ by program: the balance sheet keeps its destination at 510, after the
  // period 12 stored as the word 0C 00, special income at 511 and posting prep at 506. The posting
  // prep literal is split because the E of ERRORS would otherwise be read as part of the hex
  // escape. The last two programs have no destination field, so their area stays zero.
  std::vector<Case> cases = {
      {"balance-sheet",
       {{"period", "12"}, {"source", "1"}},
       4,
       "",
       false,
       {{69, s("\x00", 1)},
        {506, s("\x01\x0c\x00n\x04", 5)},
        {511, asOf},
        {561, "        "},
        {121, "n"}}},
      {"special-income",
       {{"departmental", "y"}, {"zeros", "n"}},
       2,
       "",
       false,
       {{69, "\x08"},
        {506, s("\x00", 1)},
        {508, "n"},
        {511, "\x02"},
        {512, period},
        {562, "        "},
        {121, "n"}}},
      {"special-income",
       {},
       1,
       "",
       false,
       {{69, "\x01"}, {508, "y"}, {511, "\x01"}, {512, period}, {562, "        "}, {121, "n"}}},
      {"posting-prep",
       {},
       5,
       "ERRORS",
       false,
       {{506,
         "\x05"
         "ERRORS  "},
        {121, "n"}}},
      {"journal-entry", {}, 1, "", true, {{121, "y"}}},
      {"trial-balance", {}, 1, "", false, {{121, "n"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.program);
    SessionChoices choices = incomeStatementChoices();
    choices.program = c.program;
    // Replaces the whole map, since the base options belong to the income statement and a name the
    // program lacks would be refused.
    choices.options = c.options;
    choices.destination = c.destination;
    choices.diskFile = c.diskFile;
    choices.checking = c.checking;
    SessionBuild built = buildSessionBlock(choices);
    ASSERT_TRUE(built.bytes) << built.error;
    platform::SessionBytes expected = expectedBlock(c.expected);
    for (std::size_t i = 500; i < 580; ++i) {
      EXPECT_EQ(int((*built.bytes)[i]), int(expected[i])) << "at offset " << i;
    }
    EXPECT_EQ(int((*built.bytes)[69]), int(expected[69]));
    EXPECT_EQ(int((*built.bytes)[121]), int(expected[121]));
    // None of these cases stores an amount, so its eight bytes must be zero.
    for (std::size_t i = 150; i < 158; ++i) EXPECT_EQ(int((*built.bytes)[i]), 0) << i;
  }
}

TEST(SessionBuilder, RefusesBadChoicesWithAMessage) {
  struct Case {
    const char* what;
    // A plain function pointer is enough, because the lambdas below capture nothing.
    void (*change)(SessionChoices&);
  };
  // Many cases sit one step past a limit: a code of 7 characters, a setup of 20, a heading of 51,
  // a disk name of 9, printer type 10 and a drive table of 29. The base has destination 5, so
  // clearing the file name alone is enough to be refused.
  const Case cases[] = {
      {"empty company code", [](SessionChoices& c) { c.companyCode = ""; }},
      {"company code of 7", [](SessionChoices& c) { c.companyCode = "ABCDEFG"; }},
      {"company code climbing up", [](SessionChoices& c) { c.companyCode = "../X"; }},
      {"company code with a blank", [](SessionChoices& c) { c.companyCode = "A B"; }},
      {"company code as an option", [](SessionChoices& c) { c.companyCode = "-AB"; }},
      {"month 13", [](SessionChoices& c) { c.date = "13/01/91"; }},
      {"month 00", [](SessionChoices& c) { c.date = "00/10/91"; }},
      {"February 30", [](SessionChoices& c) { c.date = "02/30/91"; }},
      {"April 31", [](SessionChoices& c) { c.date = "04/31/91"; }},
      {"day 00", [](SessionChoices& c) { c.date = "04/00/91"; }},
      {"one-digit month", [](SessionChoices& c) { c.date = "3/31/91"; }},
      {"letters", [](SessionChoices& c) { c.date = "ab/cd/ef"; }},
      {"dashes", [](SessionChoices& c) { c.date = "03-31-91"; }},
      {"unknown program", [](SessionChoices& c) { c.program = "payroll"; }},
      {"kind 7", [](SessionChoices& c) { c.options["kind"] = "7"; }},
      {"kind 0", [](SessionChoices& c) { c.options["kind"] = "0"; }},
      {"kind in words", [](SessionChoices& c) { c.options["kind"] = "budget"; }},
      {"columns 4", [](SessionChoices& c) { c.options["columns"] = "4"; }},
      {"zeros x", [](SessionChoices& c) { c.options["zeros"] = "x"; }},
      {"zeros yes", [](SessionChoices& c) { c.options["zeros"] = "yes"; }},
      {"negative square feet", [](SessionChoices& c) { c.options["sqft"] = "-1"; }},
      {"square feet not a number", [](SessionChoices& c) { c.options["sqft"] = "1e5"; }},
      {"heading of 51", [](SessionChoices& c) { c.options["heading"] = std::string(51, 'x'); }},
      {"heading with a control character",
       [](SessionChoices& c) { c.options["heading"] = "a\tb"; }},
      {"unknown option", [](SessionChoices& c) { c.options["colour"] = "red"; }},
      {"destination 7", [](SessionChoices& c) { c.destination = 7; }},
      {"destination 0", [](SessionChoices& c) { c.destination = 0; }},
      {"a PDF without a name",
       [](SessionChoices& c) {
         // The base uses code 5, so the code is changed as well to show that 6 needs a name too.
         c.destination = 6;
         c.diskFile = "";
       }},
      {"disk without a name", [](SessionChoices& c) { c.diskFile = ""; }},
      {"disk name of 9", [](SessionChoices& c) { c.diskFile = "ABCDEFGHI"; }},
      {"disk name with a path", [](SessionChoices& c) { c.diskFile = "../OUT"; }},
      {"disk name with a dot", [](SessionChoices& c) { c.diskFile = "A.B"; }},
      {"printer type 10", [](SessionChoices& c) { c.printers[1].type = 10; }},
      {"setup of 20", [](SessionChoices& c) { c.printers[0].setupWide = std::string(20, 'x'); }},
      {"drive table of 29", [](SessionChoices& c) { c.driveTable.pop_back(); }},
      {"drive table with a digit", [](SessionChoices& c) { c.driveTable[3] = '1'; }},
      {"shared drive lower case", [](SessionChoices& c) { c.sharedDrive = 'c'; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh copy for each case keeps one bad change from hiding the next.
    SessionChoices choices = incomeStatementChoices();
    c.change(choices);
    SessionBuild built = buildSessionBlock(choices);
    // A refusal must do both: return no block and give a reason.
    EXPECT_FALSE(built.bytes);
    EXPECT_FALSE(built.error.empty());
  }
}

TEST(SessionBuilder, RunDatesAccepted) {
  // 1991 was not a leap year, yet February 29 passes because the year is not looked at. Year 00 is
  // accepted too.
  for (const char* date : {"01/01/00", "12/31/99", "02/29/91", "04/30/85"}) {
    EXPECT_EQ(checkRunDate(date), "") << date;
  }
}

TEST(SessionOptions, CanonicalValues) {
  const ProgramSessionOptions* income = sessionOptionsOf("income-statement");
  // Stops here when the table is not found, since the pointer is dereferenced below.
  ASSERT_NE(income, nullptr);
  struct Case {
    const char* option;
    const char* typed;
    const char* canonical;
  };
  // Flags are trimmed and put in small letters, and a kind loses its blanks and leading zero. An
  // amount stays as typed, so "12500.50" keeps its last zero, and a heading loses its trailing
  // blanks. An empty heading is a valid value.
  const Case cases[] = {
      {"zeros", "Y", "y"},
      {"zeros", " n ", "n"},
      {"kind", " 6", "6"},
      {"kind", "06", "6"},
      {"sqft", "12500.50", "12500.50"},
      {"heading", "Year end   ", "Year end"},
      {"heading", "", ""},
  };
  for (const auto& c : cases) {
    std::string error;
    // The result of findOption is dereferenced unchecked, so each option named in the cases must
    // exist for the income statement.
    auto value = checkOptionValue(*findOption(*income, c.option), c.typed, error);
    ASSERT_TRUE(value) << c.option << "=" << c.typed << ": " << error;
    EXPECT_EQ(*value, c.canonical) << c.option << "=" << c.typed;
  }
  std::string error;
  EXPECT_FALSE(checkOptionValue(*findOption(*income, "kind"), "9", error));
  // The user sees this text, so it is compared in full. It quotes the value as typed and names the
  // option and its allowed values.
  EXPECT_EQ(error, "The value \"9\" is not allowed for kind: use 1 to 6.");
  EXPECT_FALSE(checkOptionValue(*findOption(*income, "columns"), "0", error));
  EXPECT_EQ(error, "The value \"0\" is not allowed for columns: use 1, 2 or 3.");
}

TEST(SessionOptions, EveryProgramOnceInCycleOrder) {
  std::vector<std::string> names;
  for (const auto& p : sessionPrograms()) names.emplace_back(p.program);
  // Compares the complete list in order, so a program added, removed, repeated or moved in the
  // table fails until this list is changed with it.
  EXPECT_EQ(names,
            (std::vector<std::string>{
                "journal-entry", "posting-prep", "inventory-adjust", "period-update",
                "period-close", "trial-balance", "ytd-ledger", "income-statement", "special-income",
                "balance-sheet", "changes-statement", "schedules", "consolidate"}));
}

}  // namespace
}  // namespace gl
