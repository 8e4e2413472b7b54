/*
 * Drives the error screens with scripted keys and checks what the user saw and how the program
 * ended. Each TestProgram gets a program name, which also settles the full or compact style, and a
 * key script. The trap is mostly called inside run(), whose result is the exit status, or -1 when
 * the trap came back for a retry. Rows are then compared with the snapshots kept at each wait for
 * a key, or with the screen as it was left.
 */
#include "ledgerlib/errors.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "ledgerlib/shell.h"
#include "tests/support/test_platform.h"

namespace gl {
namespace {

using test::TestProgram;

// n must not be negative: the cast to size_t would turn it into a huge length.
std::string blanks(int n) {
  return std::string(static_cast<std::size_t>(n), ' ');
}
// A row holding `text` from `column`, blank elsewhere.
std::string rowWith(int column, std::string_view text) {
  // Columns count from 1 and the result is 80 characters wide: "Disk Full Error" at column 32 has
  // 31 blanks before it and 34 after. Text running past column 80 would make the second count
  // negative.
  return blanks(column - 1) + std::string(text) +
         blanks(81 - column - static_cast<int>(text.size()));
}

// The screen as shown at the n-th wait for a key.
std::string shownRow(const TestProgram& p, std::size_t wait, int row) {
  // Waits count from 0, so 0 is the first screen the user had to answer.
  return test::rowText(p.host.console.shown.at(wait), row);
}

// ENOENT and ENOSPC appear with and without a printer because the flag changes their case. ENFILE
// with a printer still means too many files, since classify tests that first, and EACCES falls
// through the printer list to other.
TEST(ErrorTrap, Classify) {
  struct Case {
    int code;
    bool printer;
    Failure failure;
  } cases[] = {
      {EMFILE, false, Failure::tooManyFiles},
      {ENFILE, true, Failure::tooManyFiles},
      {EIO, true, Failure::printerNotReady},
      {EPIPE, true, Failure::printerNotReady},
      {ENXIO, true, Failure::printerNotReady},
      {ENOSPC, true, Failure::printerNotReady},
      {ETIMEDOUT, true, Failure::printerNotReady},
      {ENOENT, true, Failure::printerNotReady},
      {ENOENT, false, Failure::fileNotFound},
      {ENOSPC, false, Failure::diskFull},
      {EDQUOT, false, Failure::diskFull},
      {EIO, false, Failure::other},
      {EPIPE, false, Failure::other},
      {EACCES, true, Failure::other},
      {0, false, Failure::other},
  };
  for (const auto& c : cases)
    EXPECT_EQ(classify(platform::IoError{c.code, "x"}, c.printer), c.failure)
        << c.code << " " << c.printer;
}

TEST(ErrorTrap, FullScreens) {
  // "y<Enter>" at the printer screen shows that an answer other than Esc retries. The disk-full
  // screen is stricter: only a bare Enter or Esc leaves it, and "x<Esc>" shows that Esc still
  // works after a typed character. "Error 5" relies on EIO having the value 5.
  struct Case {
    int code;
    bool printer;
    std::string_view keys;
    int status;                                     // -1: returned for a retry
    std::vector<std::pair<int, std::string>> rows;  // as shown at the first wait
  } cases[] = {
      {EMFILE,
       false,
       "<Enter>",
       exitAfterError,
       {{13, rowWith(16, "Config.sys file is not in system root directory.")},
        {14, rowWith(8, "Follow implementation guide to create it and reboot your system.")},
        {15, blanks(80)},
        {16, rowWith(25, "Press ENTER to return to DOS  .")}}},
      {EIO,
       true,
       "<Esc>",
       exitAfterError,
       {{13, rowWith(27, "Your printer is not ready")},
        {15, rowWith(4,
                     "Prepare the printer and press ENTER or press ESC to return to the "
                     "menu.")},
        {21, rowWith(39, "   .")}}},
      {EPIPE, true, "<Enter>", -1, {{13, rowWith(27, "Your printer is not ready")}}},
      {EPIPE, true, "y<Enter>", -1, {{13, rowWith(27, "Your printer is not ready")}}},
      {ENOENT,
       false,
       "<Enter>",
       exitAfterError,
       {{13, rowWith(16, "Mount the proper program disk in default drive.")},
        {15, rowWith(28, "Press ENTER when ready  .")}}},
      {ENOSPC,
       false,
       "<Enter>",
       -1,
       {{13, rowWith(32, "Disk Full Error")},
        {14, rowWith(24, "Insert a formatted data diskette")},
        {15, rowWith(24, "Press ENTER to attempt recovery")},
        {16, rowWith(37, "- or -")},
        {17, rowWith(29, "ESC to return to Menu  .")}}},
      {ENOSPC, false, "x<Esc>", exitAfterError, {{13, rowWith(32, "Disk Full Error")}}},
      {EIO,
       false,
       "<Enter>",
       exitAfterError,
       {{13, rowWith(28, "Error 5 in reading CHART")},
        {15, rowWith(19, "Press ENTER to return to the system menu  .")}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.code) + " " + std::string(c.keys));
    TestProgram p("trial-balance", c.keys);
    // Set beforehand so that the check below can tell whether the trap cleared it.
    p.fw.data.files[1].workFileOpen = true;
    const int status = p.run([&] {
      errorTrap(p.fw, platform::IoError{c.code, "reading CHART"}, c.printer);
    });
    EXPECT_EQ(status, c.status);
    // The row checks need a first snapshot, so the test stops here if no key was waited for.
    ASSERT_FALSE(p.host.console.shown.empty());
    EXPECT_EQ(shownRow(p, 0, 1), rowWith(28, " Working Trial Balance "));
    for (const auto& [row, text] : c.rows) EXPECT_EQ(shownRow(p, 0, row), text) << row;
    // No key may be left over, which proves that the trap asked as often as the script expects.
    EXPECT_EQ(p.host.console.keysLeft(), 0u);
    // Only the file-not-found case ends through endWithoutClosing, which clears this flag.
    EXPECT_EQ(p.fw.data.files[1].workFileOpen, c.code != ENOENT);
    // PRINTING is drawn after the answer and waits for no key, so it is read from the final screen
    // instead of a snapshot.
    if (c.status == -1 && c.printer) {
      // The retry starts from a title screen with "PRINTING" blinking.
      EXPECT_EQ(p.row(13), rowWith(36, "PRINTING"));
      EXPECT_EQ(p.video().at(13, 36).attr, 143);
    }
  }
}

TEST(ErrorTrap, DiskFullAsksAgainUntilEnterOrEsc) {
  // The first Enter ends the field holding "a", which is neither answer, so the loop draws the
  // screen again. The second Enter comes on an empty field and returns for a retry.
  TestProgram p("journal-entry", "a<Enter><Enter>");
  EXPECT_EQ(p.run([&] { errorTrap(p.fw, platform::IoError{ENOSPC, "TRAN.TMP"}, false); }), -1);
  EXPECT_EQ(p.host.console.shown.size(), 3u);  // "a" and Enter, then Enter on the second screen
}

TEST(ErrorTrap, CompactScreens) {
  // Disk full ends the program here even on Enter, whereas the full style would retry. In the "xy"
  // case x is neither Enter nor Esc, so the error is classified again without the printer and
  // becomes disk full; y then closes that second message.
  struct Case {
    int code;
    bool printer;
    std::string_view keys;
    int status;
    std::string message;  // on row 25 at the first wait
  } cases[] = {
      {EMFILE, false, "x", exitAfterError,
       rowWith(16, "Config.sys file is not in system root directory.")},
      {EIO, true, "<Esc>", exitAfterError,
       rowWith(5, "Prepare the printer and press ENTER to resume printing or ESC to quit.")},
      {EIO, true, "<Enter>", -1,
       rowWith(5, "Prepare the printer and press ENTER to resume printing or ESC to quit.")},
      {ENOSPC, true, "xy", exitAfterError,  // another key: then as off the printer
       rowWith(5, "Prepare the printer and press ENTER to resume printing or ESC to quit.")},
      {ENOENT, false, "x", exitAfterError,
       rowWith(16, "Mount the proper program disk in default drive.")},
      {ENOSPC, false, "<Enter>", exitAfterError, rowWith(32, "Disk Full Error")},
      {EIO, false, "x", exitAfterError, rowWith(28, "Error 5 in reading CHART")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.code) + " " + std::string(c.keys));
    TestProgram p("balance-sheet", c.keys);
    const int status = p.run([&] {
      errorTrap(p.fw, platform::IoError{c.code, "reading CHART"}, c.printer);
    });
    EXPECT_EQ(status, c.status);
    EXPECT_EQ(shownRow(p, 0, 23), rowWith(29, "Property/Company ACME"));
    EXPECT_EQ(shownRow(p, 0, 25), c.message);
    EXPECT_EQ(p.host.console.keysLeft(), 0u);
    if (c.code == ENOSPC && c.printer) {
      EXPECT_EQ(shownRow(p, 1, 25), rowWith(32, "Disk Full Error"));
    }
    // After a retry the label row shows the printing text and the message row is cleared.
    if (status == -1) {
      EXPECT_EQ(p.row(23), rowWith(25, "Printing Property/Company ACME"));
      EXPECT_EQ(p.row(25), blanks(80));
    }
  }
}

// programError does not look at the screen style: it always uses the error box, with the company
// label on row 23 and the message on row 25.
TEST(ProgramError, ShowsTheMessageAndEndsAfterAnError) {
  TestProgram p("special-income", "<Esc>");
  EXPECT_EQ(p.run([&] { programError(p.fw, "Type 20 Account Not Found."); }), exitAfterError);
  EXPECT_EQ(shownRow(p, 0, 23), rowWith(29, "Property/Company ACME"));
  EXPECT_EQ(shownRow(p, 0, 25), rowWith(27, "Type 20 Account Not Found."));
  // The Esc that closed the box is not taken for one that aborted a report.
  EXPECT_EQ(p.fw.msg.lastKey, "");
}

TEST(ErrorTrap, WithRetryRepeatsTheFailedOperation) {
  // withRetry is called without run() because Enter makes the trap return. The operation fails
  // once and then succeeds, so two calls show both that it was repeated and that the loop stopped
  // at the first success.
  TestProgram p("trial-balance", "<Enter>");
  std::vector<std::string> calls;
  withRetry(p.fw, false, [&]() -> std::optional<platform::IoError> {
    calls.push_back("write");
    if (calls.size() == 1) return platform::IoError{ENOSPC, "TRAN.TMP"};
    return std::nullopt;
  });
  EXPECT_EQ(calls.size(), 2u);
  EXPECT_EQ(p.host.console.keysLeft(), 0u);
}

TEST(RecordManagerError, FullAndCompactScreens) {
  TestProgram p("trial-balance", "<Enter>");
  EXPECT_EQ(p.run([&] { recordManagerError(p.fw, 12, "CHART"); }), exitAfterError);
  EXPECT_EQ(shownRow(p, 0, 1), rowWith(28, " Working Trial Balance "));
  // Two blanks stand before the number because the text is joined from "- " and a further blank.
  // Status 12 has no hint, which leaves row 14 empty.
  EXPECT_EQ(shownRow(p, 0, 13), rowWith(26, "Btrieve Error -  12 on CHART"));
  EXPECT_EQ(shownRow(p, 0, 14), blanks(80));
  EXPECT_EQ(shownRow(p, 0, 16), rowWith(23, "Press ENTER to return to the menu."));
  EXPECT_EQ(shownRow(p, 0, 17), rowWith(39, "   ."));

  TestProgram q("trial-balance", "<Enter>");
  q.run([&] { recordManagerError(q.fw, 2, "JOURTRAN"); });
  EXPECT_EQ(shownRow(q, 0, 13), rowWith(25, "Btrieve Error -  2 on JOURTRAN"));
  EXPECT_EQ(shownRow(q, 0, 14), rowWith(16, "Check to see that file exists on specified drive"));
  // The store's commit followed by an I/O error, damaged file and read-only
  // home say what became of the changes and what to do.
  for (const auto& [status, hint] :
       {std::pair<int, std::string>{
            14, "The changes were saved, but the disk then failed: check it, and run gl check."},
        {19, "Whether the changes were saved is not known: look at the books before redoing."},
        {30, "The file is damaged: run gl check, then restore a backup."},
        {46, "The data home is read-only: nothing can be written to it."}}) {
    TestProgram r("trial-balance", "<Enter>");
    // status is a structured binding, which a lambda cannot capture by name before C++20, so it is
    // copied into code.
    r.run([&, code = status] { recordManagerError(r.fw, code, "CHART"); });
    EXPECT_EQ(shownRow(r, 0, 14), rowWith(centreColumn(hint, 80), hint));
  }

  // The compact style puts the whole error on row 25 without a hint, closes on any key and sounds
  // the bell once.
  TestProgram c("posting-prep", "x");
  EXPECT_EQ(c.run([&] { recordManagerError(c.fw, 12, "CHART"); }), exitAfterError);
  EXPECT_EQ(shownRow(c, 0, 25), rowWith(26, "Btrieve Error -  12 on CHART"));
  EXPECT_EQ(c.host.console.beeps, 1);
}

}  // namespace
}  // namespace gl
