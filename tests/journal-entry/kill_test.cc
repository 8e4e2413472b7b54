// A journal entry run killed (SIGKILL) in the middle of recording a long
// session with the checking interface on: every line must be recorded whole
// (JOURTRAN record, bank balance, register record) or not at all, and the
// next run offers back exactly the lines not yet recorded, so that resuming
// records every line once. A run killed while lines are being typed keeps
// the screens saved before.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <set>
#include <thread>

#include "ledgerlib/files/encoding.h"
#include "platform/drives.h"
#include "platform/sqlite_store.h"
#include "tests/journal-entry/books.h"
#include "tests/journal-entry/keys.h"

namespace gl::test::je {
namespace {

constexpr int lineCount = 800;

std::string twoDigits(int n) {
  return std::string(1, char('0' + n / 10)) + char('0' + n % 10);
}

// Line i (from 1): its own date, so that no two lines share a register key,
// and its own amount of i cents, a debit for odd i and a credit for even i.
Line lineNumber(int i) {
  Line l;
  l.month = twoDigits(1 + (i / 28) % 12);
  l.day = twoDigits(1 + i % 28);
  char description[21];
  std::snprintf(description, sizeof description, "LINE %03d", i);
  l.description = description;
  l.account = "1000";
  (i % 2 ? l.debit : l.credit) = std::to_string(i);
  return l;
}

std::string sessionKeys(int lines) {
  std::string keys = "N<Enter>";
  for (int i = 1; i <= lines; ++i) {
    keys += typed(lineNumber(i));
    if (i % 8 == 0) keys += "<F10>";  // line 8 done: save the screen
  }
  if (lines % 8) keys += "<F10>";
  return keys + "<Esc>4<Enter>N<Enter>";
}

// The lines in JOURTRAN are the session's first ones, each once and in
// order, and exactly those reached the bank: register and balance. With
// `all`, every one of the session's `lines` is there.
void expectWholeLines(const Books& books, int lines, bool all = false) {
  const auto journal = books.journal();
  const auto register_ = books.register_();
  if (all)
    ASSERT_EQ(journal.size(), static_cast<std::size_t>(lines));
  else
    ASSERT_LT(journal.size(), static_cast<std::size_t>(lines)) << "the kill came too late";

  // The lines recorded are the first ones, each once, in order.
  double sum = 0;
  std::set<long> ledgerCents, bankCents;
  for (std::size_t i = 0; i < journal.size(); ++i) {
    const int number = static_cast<int>(i) + 1;
    const Line expected = lineNumber(number);
    EXPECT_EQ(journal[i].sequence, number);
    EXPECT_EQ(journal[i].description, padText(expected.description, 20));
    EXPECT_DOUBLE_EQ(journal[i].amount, (number % 2 ? number : -number) / 100.0);
    sum += journal[i].amount;
    ledgerCents.insert(std::lround(journal[i].amount * 100));
  }
  // Exactly the recorded lines reached the bank.
  for (const auto& r : register_) bankCents.insert(std::lround(r.amount * 100));
  EXPECT_EQ(register_.size(), journal.size());
  EXPECT_EQ(bankCents, ledgerCents);
  EXPECT_NEAR(books.bankBalances().at(padText("FIRST NATIONAL", 15)), 1000 + sum, 1e-6);
  // The company starts at "5" (posting allowed): once a line is in, the
  // status says the entries changed.
  EXPECT_EQ(books.company().status, journal.empty() ? '5' : '1');
}

const std::string resumeAndRecord = "Y<Enter>N<Enter>4<Enter>N<Enter>";

// The next run after a kill: it offers the lines not yet recorded, if any
// (the first question is then the offer); taken back and recorded, the
// whole session of `lines` is in JOURTRAN once.
void resumeAfterKill(Books& books, int lines) {
  const std::size_t recorded = books.journal().size();
  const RunResult look = books.enterFindingLeftWork("", true);
  ASSERT_EQ(look.status, 3) << look.err;
  const int left = lines - static_cast<int>(recorded);
  const std::string offer =
      std::to_string(left) + (left == 1 ? " unrecorded line from " : " unrecorded lines from ");
  const bool offered = books.screen.find(offer) != std::string::npos;
  if (!offered) {
    // Nothing left to take back: the kill came before the session's lines
    // were saved, or after all were recorded.
    EXPECT_TRUE(recorded == 0 || recorded == static_cast<std::size_t>(lines)) << books.screen;
    EXPECT_NE(books.screen.find("Increment Reference field?"), std::string::npos) << books.screen;
    return;
  }
  const RunResult resumed = books.enterFindingLeftWork(resumeAndRecord, true);
  ASSERT_EQ(resumed.status, 0) << resumed.err << books.screen;
  expectWholeLines(books, lines, true);
  EXPECT_TRUE(books.workFiles().empty()) << "nothing left to record: the work file is gone";
}

// One run killed once `killAfter` lines are in JOURTRAN.
void killWhileRecording(int killAfter) {
  Books books;
  books.addBankAccounts();
  const fs::path keyFile = fs::path(books.home()) / "long-session.txt";
  writeFile(keyFile, sessionKeys(lineCount));
  const fs::path screenFile = fs::path(books.home()) / "last-screen.txt";
  const pid_t gl =
      startProcess(binary("gl"),
                   {"run", "journal-entry", "--home", books.home(), "--company", "ACME", "--date",
                    "03/15/91", "--checking", "--keys", keyFile.string()},
                   {{"GL_TIME", "10:30:00"}});
  ASSERT_GT(gl, 0);

  // Kill the program once recording is under way: the last entry number in
  // JOURTRAN tells how far it got.
  auto drives = platform::makeDrives({{'C', fs::path(books.home())}}, 'C');
  auto store = platform::makeSqliteRecordManager(*drives);
  std::unique_ptr<platform::PositionBlock> block;
  std::string data(59, ' '), key;
  auto recorded = [&] {
    if (!block) {
      key = std::string("C:\\ACME\\JOURTRAN") + '\0';
      if (store->call(0, block, data, key, 0) != 0) return 0;
    }
    key.assign(30, ' ');
    return store->call(13, block, data, key, 0) == 0
               ? files::decodeJournalTransaction(data).sequence
               : 0;
  };
  bool killed = false;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  while (std::chrono::steady_clock::now() < deadline) {
    if (recorded() >= killAfter) {
      const pid_t program = firstChildOf(gl);
      if (program <= 0) {
        int status = 0;
        waitpid(gl, &status, 0);
        FAIL() << "the program ended by itself (status " << WEXITSTATUS(status) << ") after "
               << recorded() << " lines:\n"
               << (fs::exists(screenFile) ? readFile(screenFile) : std::string());
      }
      ASSERT_EQ(kill(program, SIGKILL), 0);
      killed = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  int status = 0;
  waitpid(gl, &status, 0);
  if (block) store->call(1, block, data, key, 0);
  ASSERT_TRUE(killed) << "recording never got under way";

  expectWholeLines(books, lineCount);
}

TEST(JournalEntryKill, EveryLineIsRecordedWholeOrNotAtAll) {
  // Each kill lands at some moment of some line's recording.
  for (int killAfter : {5, 60, 200}) {
    SCOPED_TRACE("killed after " + std::to_string(killAfter) + " lines");
    killWhileRecording(killAfter);
  }
}

// Killed at the n-th durable write (fdatasync) of a short session's run,
// for many n: every kill lands at a real write point of some commit.
TEST(JournalEntryKill, KilledAtWritePointsOfTheCommits) {
  if (!hasStrace()) GTEST_SKIP() << "strace is not installed";
  constexpr int lines = 6;
  int killedMidway = 0;
  for (int n = 1; n < 300; n += 4) {
    SCOPED_TRACE("killed at fdatasync " + std::to_string(n));
    Books books;
    books.addBankAccounts();
    const fs::path keyFile = fs::path(books.home()) / "session.txt";
    writeFile(keyFile, sessionKeys(lines));
    const RunResult run =
        runWithFault("fdatasync", "signal=SIGKILL", n, binary("gl"),
                     {"run", "journal-entry", "--home", books.home(), "--company", "ACME", "--date",
                      "03/15/91", "--checking", "--keys", keyFile.string()},
                     {{"GL_TIME", "10:30:00"}});
    const std::size_t recorded = books.journal().size();
    if (run.status == 0 && recorded == lines) break;  // past the last write point
    EXPECT_NE(run.status, 0) << "the run was not killed";
    expectWholeLines(books, lines + 1);
    if (recorded > 0 && recorded < lines) ++killedMidway;
    resumeAfterKill(books, lines);
  }
  EXPECT_GT(killedMidway, 0);
}

// Killed while the third screen is being typed: the two screens saved
// before come back, and only they.
TEST(JournalEntryKill, KilledWhileTypingKeepsTheSavedScreens) {
  Books books;
  books.addBankAccounts();
  std::string keys = "N<Enter>";
  for (int i = 1; i <= 16; ++i) keys += typed(lineNumber(i)) + (i % 8 == 0 ? "<F10>" : "");
  keys += typed(lineNumber(17));
  // The help panel, opened and closed over and over, keeps the program busy
  // on the third screen until it is killed.
  for (int i = 0; i < 40000; ++i) keys += "<F1><F1>";
  const fs::path keyFile = fs::path(books.home()) / "typing.txt";
  writeFile(keyFile, keys);
  const pid_t gl =
      startProcess(binary("gl"),
                   {"run", "journal-entry", "--home", books.home(), "--company", "ACME", "--date",
                    "03/15/91", "--checking", "--keys", keyFile.string()},
                   {{"GL_TIME", "10:30:00"}});
  ASSERT_GT(gl, 0);

  // The session record of the work file tells how many lines are saved.
  bool killed = false;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  while (!killed && std::chrono::steady_clock::now() < deadline) {
    if (books.workSession("TRAN.TMP").lines == 16) {
      const pid_t program = firstChildOf(gl);
      ASSERT_GT(program, 0) << "the program ended by itself";
      ASSERT_EQ(kill(program, SIGKILL), 0);
      killed = true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  int status = 0;
  waitpid(gl, &status, 0);
  ASSERT_TRUE(killed) << "the screens were never saved";
  EXPECT_TRUE(books.journal().empty());

  resumeAfterKill(books, 16);
}

}  // namespace
}  // namespace gl::test::je
