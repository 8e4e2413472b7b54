// Several journal entry sessions on one company, and sessions left behind:
// two bookkeepers typing at the same time each keep their own lines, and
// each line is recorded once; a session a run left unrecorded is offered
// back to its user at the next start, and only an answer gives it up.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <map>
#include <thread>

#include "ledgerlib/files/encoding.h"
#include "platform/drives.h"
#include "platform/sqlite_store.h"
#include "tests/journal-entry/books.h"
#include "tests/journal-entry/keys.h"
#include "tests/support/tmux.h"

namespace gl::test::je {
namespace {

// Line i of a session named `who`: "ANNA 01", "BOB 01", ... with i cents,
// a debit for odd i and a credit for even i.
Line lineOf(const std::string& who, int i) {
  Line l;
  char description[21];
  std::snprintf(description, sizeof description, "%s %02d", who.c_str(), i);
  l.description = description;
  l.account = "1000";
  (i % 2 ? l.debit : l.credit) = std::to_string(i);
  return l;
}

// Keys typing lines `from` to `to` of `who`, a screen saved after each
// eighth line and after the last.
std::string linesOf(const std::string& who, int from, int to) {
  std::string keys;
  for (int i = from; i <= to; ++i) keys += typed(lineOf(who, i)) + (i % 8 == 0 ? "<F10>" : "");
  if (to % 8) keys += "<F10>";
  return keys;
}

const std::string recordAndStop = "<Esc>4<Enter>N<Enter>";

// A run of journal entry for the home with its own key and screen files,
// so that several can run at once.
RunResult enterAlongside(const Books& books, const std::string& name, const std::string& keys) {
  const fs::path keyFile = books.scratch() / (name + "-keys.txt");
  writeFile(keyFile, keys);
  return runProcess(
      binary("gl"),
      {"run", "journal-entry", "--home", books.home(), "--company", "ACME", "--date", "03/15/91",
       "--keys", keyFile.string(), "--screen", (books.scratch() / (name + "-screen.txt")).string()},
      {{"GL_TIME", "10:30:00"}});
}

// The descriptions in JOURTRAN, in entry number order, and the numbers.
std::vector<std::string> recordedDescriptions(const Books& books) {
  std::vector<std::string> out;
  int sequence = 0;
  for (const auto& t : books.journal()) {
    EXPECT_EQ(t.sequence, ++sequence);
    out.push_back(gl::trimRight(t.description));
  }
  return out;
}

std::vector<std::string> descriptionsOf(const std::string& who, int from, int to) {
  std::vector<std::string> out;
  for (int i = from; i <= to; ++i) out.push_back(lineOf(who, i).description);
  return out;
}

// Types a key script on a terminal: its text as typed, its <Enter> and
// <F10> as those keys.
void typeOn(Tmux& tmux, const std::string& script) {
  std::size_t at = 0;
  while (at < script.size()) {
    const std::size_t tag = script.find('<', at);
    if (tag != at) {
      tmux.text(script.substr(at, tag == std::string::npos ? std::string::npos : tag - at));
      if (tag == std::string::npos) break;
    }
    const std::size_t end = script.find('>', tag);
    const std::string name = script.substr(tag + 1, end - tag - 1);
    tmux.keys({name == "Enter" ? "Enter" : name == "Esc" ? "Escape" : name});
    at = end + 1;
  }
}

// Anna, on a terminal, saves a screen and is still at work on her session
// when Bob starts his on the same company, types, records and ends; then
// Anna types on and records. Each session keeps its own lines (before, Bob's
// lines went over Anna's in the one work file and Anna's recording posted
// his a second time), and recording one session after the other keeps each
// session's lines together.
TEST(JournalEntryMultiUser, TwoSessionsAtOnceRecordEveryLineOnce) {
  if (!Tmux::available()) GTEST_SKIP() << "tmux is not installed";
  Books books;
  const fs::path exitFile = books.scratch() / "anna-exit";
  Tmux anna("env LANG=C.UTF-8 TERM=xterm-256color GL_TIME=10:30:00 " + binary("gl").string() +
            " run journal-entry --home " + books.home() +
            " --company ACME --date 03/15/91; echo $? > " + exitFile.string() + "; sleep 60");
  ASSERT_TRUE(anna.waitFor("Increment Reference field? (Y/N)")) << anna.screen();
  typeOn(anna, "N<Enter>");
  ASSERT_TRUE(anna.waitFor("JR   Date       Description")) << anna.screen();
  typeOn(anna, linesOf("ANNA", 1, 8));
  ASSERT_TRUE(anna.waitFor("ANNA 08")) << anna.screen();
  // The line shows as soon as it is typed; its F10 may still be on its way
  // to the program, so the save is waited for.
  int saved = 0;
  for (int tries = 0; tries < 500 && (saved = books.workSession("TRAN.TMP").lines) != 8; ++tries)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_EQ(saved, 8);

  const RunResult bob =
      enterAlongside(books, "bob", "N<Enter>" + linesOf("BOB", 1, 16) + recordAndStop);
  ASSERT_EQ(bob.status, 0) << bob.err;

  typeOn(anna, linesOf("ANNA", 9, 16));
  ASSERT_TRUE(anna.waitFor("ANNA 16")) << anna.screen();
  typeOn(anna, "<Esc>");
  ASSERT_TRUE(anna.waitFor("Current Session is:")) << anna.screen();
  typeOn(anna, "4<Enter>");
  ASSERT_TRUE(anna.waitFor("Do You Wish To Continue Entering Transactions? (Y/N)"))
      << anna.screen();
  typeOn(anna, "N<Enter>");
  EXPECT_EQ(waitForExitFile(exitFile), "0\n");

  std::vector<std::string> expected = descriptionsOf("BOB", 1, 16);
  for (const std::string& d : descriptionsOf("ANNA", 1, 16)) expected.push_back(d);
  EXPECT_EQ(recordedDescriptions(books), expected);
  EXPECT_TRUE(books.workFiles().empty());
  EXPECT_EQ(books.company().status, '1');
}

// Two sessions recording at the same moment: the second waits for the
// first (the company's posting lock), then records; nothing is lost,
// doubled or mixed.
TEST(JournalEntryMultiUser, TwoRecordingsAtOnceOneAfterTheOther) {
  Books books;
  std::map<std::string, RunResult> runs;
  std::vector<std::thread> threads;
  for (const std::string who : {"ANNA", "BOB"}) runs[who] = {};
  for (auto& [who, result] : runs)
    threads.emplace_back([&, who = who, &result = result] {
      result = enterAlongside(books, who, "N<Enter>" + linesOf(who, 1, 40) + recordAndStop);
    });
  for (auto& t : threads) t.join();
  for (const auto& [who, result] : runs) ASSERT_EQ(result.status, 0) << who << result.err;

  const auto recorded = recordedDescriptions(books);
  ASSERT_EQ(recorded.size(), 80u);
  const std::string first = recorded[0].substr(0, recorded[0].find(' '));
  const std::string second = first == "ANNA" ? "BOB" : "ANNA";
  std::vector<std::string> expected = descriptionsOf(first, 1, 40);
  for (const std::string& d : descriptionsOf(second, 1, 40)) expected.push_back(d);
  EXPECT_EQ(recorded, expected);
}

std::string today() {
  const std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  char text[16];
  std::strftime(text, sizeof text, "%m/%d/%y", &tm);
  return text;
}

// A run ends with twelve lines saved and unrecorded (its key script runs
// out on the third screen, as a program does that is killed). The next run
// offers them back; each answer does what it says.
TEST(JournalEntryMultiUser, ALeftSessionIsOfferedBack) {
  const std::string offer = "12 unrecorded lines from " + today() + " 10:30. Resume? (Y/N)";
  struct Case {
    const char* what;
    std::string keys;
    std::vector<std::string> recorded;  // JOURTRAN afterwards
    bool offeredAgain;
  };
  const std::vector<std::string> all = descriptionsOf("ANNA", 1, 12);
  std::vector<std::string> withMore = all;
  withMore.push_back("ANNA 13");
  const std::vector<Case> cases = {
      {"Y: taken back and recorded", "Y<Enter>N<Enter>4<Enter>N<Enter>", all, false},
      {"Y: more lines added first",
       "Y<Enter>N<Enter>1<Enter>" + typed(lineOf("ANNA", 13)) + "<F10>" + recordAndStop, withMore,
       false},
      {"N: given up", "N<Enter>N<Enter><Esc>5<Enter>Y<Enter>N<Enter>", {}, false},
      {"Esc: the program ends, the lines stay", "<Esc>", {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Books books;
    const RunResult left = books.enter("N<Enter>" + linesOf("ANNA", 1, 12) + "GJ0315");
    ASSERT_EQ(left.status, 3) << left.err;
    EXPECT_EQ(books.workSession("TRAN.TMP").unrecorded(), 12);

    RunResult look = books.enterFindingLeftWork("");
    ASSERT_EQ(look.status, 3);
    EXPECT_EQ(screenLine(books.screen, 13),
              U"           " + std::u32string(offer.begin(), offer.end()) + U"  .            ")
        << books.screen;

    const RunResult answered = books.enterFindingLeftWork(c.keys);
    ASSERT_EQ(answered.status, 0) << answered.err << books.screen;
    EXPECT_EQ(recordedDescriptions(books), c.recorded);
    EXPECT_EQ(books.workFiles().empty(), !c.offeredAgain);
    look = books.enterFindingLeftWork("");
    EXPECT_EQ(books.screen.find(offer) != std::string::npos, c.offeredAgain) << books.screen;
  }
}

// Work another user left unrecorded waits for that user: it is not offered
// to someone else, whose session takes a work file of its own.
TEST(JournalEntryMultiUser, AnotherUsersLeftSessionIsLeftAlone) {
  Books books;
  const RunResult left = books.enter("N<Enter>" + linesOf("ANNA", 1, 8) + "GJ");
  ASSERT_EQ(left.status, 3) << left.err;
  // The left session becomes another user's.
  {
    auto drives = platform::makeDrives({{'C', books.Books::home()}}, 'C');
    auto store = platform::makeSqliteRecordManager(*drives);
    std::unique_ptr<platform::PositionBlock> block;
    std::string data(65, ' '), key = std::string("C:\\ACME\\TRAN.TMP") + '\0';
    ASSERT_EQ(store->call(0, block, data, key, 0), 0);
    key = "00000";
    ASSERT_EQ(store->call(5, block, data, key, 0), 0);
    files::EntrySession session = files::decode<files::EntrySession>(data);
    session.user = "somebody-else";
    data = files::encode(session);
    ASSERT_EQ(store->call(3, block, data, key, 0), 0);
    store->call(1, block, data, key, 0);
  }
  const RunResult bob =
      books.enterFindingLeftWork("N<Enter>" + linesOf("BOB", 1, 3) + recordAndStop);
  ASSERT_EQ(bob.status, 0) << bob.err;
  EXPECT_EQ(recordedDescriptions(books), descriptionsOf("BOB", 1, 3));
  EXPECT_EQ(books.workSession("TRAN.TMP").unrecorded(), 8) << "still there for its user";
  EXPECT_EQ(books.workFiles().size(), 1u) << "the second session's work file is gone";
}

}  // namespace
}  // namespace gl::test::je
