// Programs that change a company's books, two at a time on one company:
// each pair is started together (a program that types a session first is
// started first, and the other as it goes to record), and the books after
// must be exact, or one of the pair must have refused clearly; no error
// screen, nothing half done. A program joins the table with one row per
// partner.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <thread>

#include "ledgerlib/files/company.h"
#include "ledgerlib/files/encoding.h"
#include "ledgerlib/files/journal.h"
#include "tests/support/books.h"
#include "tests/support/entry_work.h"

namespace gl::test {
namespace {

namespace fs = std::filesystem;

std::string fixture(const std::string& name) {
  return sourceFile("tests/posting-prep/fixtures/" + name).string();
}

// ACME with the posting preparation fixtures: clean books (a run of
// posting preparation grants posting) whose JOURTRAN holds entries 1 to 7.
struct PairBooks : Books {
  PairBooks() {
    importCsv("JOURNAME", fixture("journame.csv"));
    importCsv("NAMEGL", fixture("namegl.csv"), {false, true});
    importCsv("CHART", fixture("chart.csv"));
    importCsv("JOURTRAN", fixture("jourtran_clean.csv"));
  }
  char status() const { return read<files::CompanyRecord>("NAMEGL").at(0).status; }
  std::vector<files::JournalTransaction> journal() const {
    return read<files::JournalTransaction>("JOURTRAN");
  }
};

const int preloaded = 7;  // entries of jourtran_clean.csv

// A run of `gl run` with key and screen files of its own.
RunResult runAlone(const Books& books, const std::string& program, const std::string& tag,
                   const std::string& keys, std::vector<std::string> more = {}) {
  const fs::path keyFile = books.scratch() / (tag + "-keys.txt");
  writeFile(keyFile, keys);
  std::vector<std::string> args{"run",       program,
                                "--home",    books.home().string(),
                                "--company", "ACME",
                                "--date",    "05/15/86",
                                "--keys",    keyFile.string(),
                                "--screen",  (books.scratch() / (tag + "-screen.txt")).string()};
  args.insert(args.end(), more.begin(), more.end());
  return runProcess(binary("gl"), args, {{"GL_TIME", "10:30:00"}});
}

// A field of the entry screen typed: the text, and Enter when it does not
// fill the field.
std::string field(const std::string& text, std::size_t width) {
  return text.size() >= width ? text : text + "<Enter>";
}

constexpr int sessionLines = 24;

// Line i of `who`'s session, dated 04/10/86: cash received (odd i) and the
// rent income it is for (even i), i dollars each. With `bad`, the lines are
// notes without amounts (so that every first part of the session balances)
// and the last one names an account the chart does not have: only a check
// of the whole session withholds posting.
std::string sessionKeys(const std::string& who, bool bad) {
  std::string keys = "N<Enter>";
  for (int i = 1; i <= sessionLines; ++i) {
    char description[21];
    std::snprintf(description, sizeof description, "%s %02d", who.c_str(), i);
    const int pair = (i + 1) / 2;
    const std::string account = bad && i == sessionLines ? "9999" : i % 2 ? "1010" : "4000";
    keys += field("GJ", 2) + field("04", 2) + field("10", 2) + field("86", 2) +
            field(description, 20) + field("", 5) + field(account, 4) + field("0000", 4) +
            field(i % 2 && !bad ? std::to_string(pair) : "", 13) +
            field(i % 2 || bad ? "" : std::to_string(pair), 13);
    if (i % 8 == 0) keys += "<F10>";
  }
  // The bad session ends with Esc at the next session's first question,
  // which writes no status back at the end: the status on file is what
  // recording and the check left.
  return keys + (bad ? "<Esc>4<Enter>Y<Enter><Esc>" : "<Esc>4<Enter>N<Enter>");
}

struct Program {
  std::string name;
  // The run; `tag` (four letters) names its files and, for a session, its
  // lines.
  std::function<RunResult(const PairBooks&, const std::string& tag)> run;
  // Types a session before it records: the partner starts as it has saved
  // all its lines.
  bool types = false;
};

Program journalEntry(bool bad = false) {
  return {bad ? "journal-entry (a line on a missing account)" : "journal-entry",
          [bad](const PairBooks& books, const std::string& tag) {
            return runAlone(books, "journal-entry", tag, sessionKeys(tag, bad));
          },
          true};
}

Program postingPrep() {
  return {"posting-prep", [](const PairBooks& books, const std::string& tag) {
            return runAlone(books, "posting-prep", tag, "", {"--dest", "disk", "--file", tag});
          }};
}

// gl import of three entries numbered 8 to 10: the next numbers, which the
// other program may take meanwhile.
Program importEntries() {
  return {"gl import JOURTRAN", [](const PairBooks& books, const std::string& tag) {
            const fs::path csv = books.scratch() / (tag + ".csv");
            writeFile(csv,
                      "journal,seq,date,reference,description,account,sub,amount\n"
                      "GJ,8,860411,I1,Imported 1,1010,0000,7\n"
                      "GJ,9,860411,I1,Imported 2,4000,0000,-7\n"
                      "GJ,10,860411,I1,Imported 3,1010,0000,0\n");
            return books.gl({"import", "--company", "ACME", "JOURTRAN", csv.string()});
          }};
}

// What the pair left: the runs in the order of the table's row.
using Check = std::function<void(const PairBooks&, const RunResult&, const RunResult&)>;

// The descriptions of the entries after the preloaded ones, in entry number
// order; every number once.
std::vector<std::string> newEntries(const PairBooks& books) {
  std::vector<std::string> out;
  int expected = 0;
  for (const auto& t : books.journal()) {
    EXPECT_EQ(t.sequence, ++expected) << "entry numbers run on without gaps or doubles";
    if (t.sequence > preloaded) out.push_back(trimRight(t.description));
  }
  return out;
}

std::vector<std::string> sessionOf(const std::string& who) {
  std::vector<std::string> out;
  for (int i = 1; i <= sessionLines; ++i) {
    char description[21];
    std::snprintf(description, sizeof description, "%s %02d", who.c_str(), i);
    out.push_back(description);
  }
  return out;
}

// Both sessions recorded whole, one after the other.
void bothSessionsWhole(const PairBooks& books, const RunResult& a, const RunResult& b) {
  ASSERT_EQ(a.status, 0) << a.err;
  ASSERT_EQ(b.status, 0) << b.err;
  const auto entries = newEntries(books);
  ASSERT_EQ(entries.size(), 2u * sessionLines);
  const std::string first = entries[0].substr(0, 4);
  std::vector<std::string> expected = sessionOf(first);
  for (const auto& d : sessionOf(first == "ANNA" ? "BERT" : "ANNA")) expected.push_back(d);
  EXPECT_EQ(entries, expected);
  EXPECT_EQ(books.status(), '1');
  EXPECT_TRUE(entryWorkFiles(books).empty());
}

// The session is recorded whole; posting is granted only if the check saw
// it, and it holds a line no check passes: the status is "1".
void sessionRecordedAndPostingWithheld(const PairBooks& books, const RunResult& entry,
                                       const RunResult& prep) {
  ASSERT_EQ(entry.status, 0) << entry.err;
  ASSERT_EQ(prep.status, 0) << prep.err;
  EXPECT_EQ(newEntries(books), sessionOf("ANNA"));
  EXPECT_EQ(books.status(), '1') << "posting granted over a line the check did not see";
}

void bothChecksGrantPosting(const PairBooks& books, const RunResult& a, const RunResult& b) {
  ASSERT_EQ(a.status, 0) << a.err;
  ASSERT_EQ(b.status, 0) << b.err;
  EXPECT_EQ(books.status(), '5');
  EXPECT_EQ(books.report("ANNA"), books.report("BERT"));
  EXPECT_NE(books.report("ANNA").find("Total Errors   ======>     0"), std::string::npos);
}

// The session is recorded whole; the import went in whole with its own
// numbers, or was refused whole with a message (its numbers were taken).
void sessionWholeImportWholeOrRefused(const PairBooks& books, const RunResult& entry,
                                      const RunResult& import) {
  ASSERT_EQ(entry.status, 0) << entry.err;
  const auto entries = newEntries(books);
  std::vector<std::string> session, imported;
  for (const auto& d : entries) (d.rfind("Imported", 0) == 0 ? imported : session).push_back(d);
  EXPECT_EQ(session, sessionOf("ANNA"));
  if (import.status == 0) {
    EXPECT_EQ(imported, (std::vector<std::string>{"Imported 1", "Imported 2", "Imported 3"}));
  } else {
    EXPECT_TRUE(imported.empty());
    EXPECT_FALSE(import.err.empty()) << "a refusal says why";
  }
}

struct Pair {
  Program first, second;
  Check check;
};

// Runs the pair: programs that type a session start first, the others as
// those have saved their sessions (as they go to record); `delay` more.
std::pair<RunResult, RunResult> runPair(const PairBooks& books, const Pair& pair,
                                        std::chrono::milliseconds delay) {
  const Program* programs[2] = {&pair.first, &pair.second};
  const std::string tags[2] = {"ANNA", "BERT"};
  RunResult results[2];
  std::vector<std::thread> threads;
  auto launch = [&](int i) {
    threads.emplace_back([&, i] { results[i] = programs[i]->run(books, tags[i]); });
  };
  int typing = 0;
  for (int i = 0; i < 2; ++i)
    if (programs[i]->types) {
      launch(i);
      ++typing;
    }
  if (typing > 0 && typing < 2) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    auto saved = [&] {
      for (const fs::path& file : entryWorkFiles(books))
        if (entryWorkSession(books, file.filename().string()).lines == sessionLines) return true;
      return false;
    };
    while (!saved() && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::this_thread::sleep_for(delay);
  }
  for (int i = 0; i < 2; ++i)
    if (!programs[i]->types) launch(i);
  for (auto& t : threads) t.join();
  return {results[0], results[1]};
}

// Rows for the programs still to come (prior period update, inventory
// adjustment, consolidation) pair each of them with journal-entry,
// posting-prep and each other.
TEST(PostingProgramPairs, ExactResultsOrAClearRefusal) {
  const std::vector<Pair> pairs = {
      {journalEntry(), journalEntry(), bothSessionsWhole},
      {journalEntry(true), postingPrep(), sessionRecordedAndPostingWithheld},
      {postingPrep(), postingPrep(), bothChecksGrantPosting},
      {journalEntry(), importEntries(), sessionWholeImportWholeOrRefused},
  };
  for (const Pair& pair : pairs) {
    for (const auto delay : {std::chrono::milliseconds(0), std::chrono::milliseconds(40)}) {
      SCOPED_TRACE(pair.first.name + " with " + pair.second.name + ", " +
                   std::to_string(delay.count()) + " ms apart");
      PairBooks books;
      const auto [a, b] = runPair(books, pair, delay);
      pair.check(books, a, b);
    }
  }
}

}  // namespace
}  // namespace gl::test
