// Programs that change a company's books, two at a time on one company:
// each pair is started together (a program that types a session first is
// started first, and the other while it types or as it goes to record),
// and the books after must be exact, or one of the pair must have refused
// clearly; no error screen, nothing half done. A program joins the table
// with one row per partner.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <thread>

#include "ledgerlib/files/company.h"
#include "ledgerlib/files/encoding.h"
#include "ledgerlib/files/journal.h"
#include "ledgerlib/files/schedule.h"
#include "tests/inventory-adjust/books.h"
#include "tests/multiuser/sessions.h"
#include "tests/period-close/books.h"
#include "tests/period-update/books.h"
#include "tests/support/books.h"
#include "tests/support/entry_work.h"
#include "tests/support/records.h"

namespace gl::test {
namespace {

namespace fs = std::filesystem;

std::string fixture(const std::string& name) {
  return sourceFile("tests/posting-prep/fixtures/" + name).string();
}

char statusOf(const Books& books) {
  return books.read<files::CompanyRecord>("NAMEGL").at(0).status;
}

// ACME with the posting preparation fixtures: clean books (a run of
// posting preparation grants posting) whose JOURTRAN holds entries 1 to 7.
std::unique_ptr<Books> checkedBooks() {
  auto books = std::make_unique<Books>();
  books->importCsv("JOURNAME", fixture("journame.csv"));
  books->importCsv("NAMEGL", fixture("namegl.csv"), {false, true});
  books->importCsv("CHART", fixture("chart.csv"));
  books->importCsv("JOURTRAN", fixture("jourtran_clean.csv"));
  return books;
}

// The prior period update's fixture books (late entries to post, status
// "5"), and the inventory adjustment's (status "5").
std::unique_ptr<Books> updateBooks() {
  return std::make_unique<pu::UpdateBooks>();
}
std::unique_ptr<Books> adjustBooks() {
  return std::make_unique<ia::AdjustBooks>();
}
// Portfolio PF of members AAA (the whole share) and BBB (half), each with a
// small chart.
std::unique_ptr<Books> portfolioBooks() {
  auto books = std::make_unique<Books>("PF", "Pine Fund Portfolio");
  books->importRecords("PORT", std::vector{files::Portfolio{"PF", "Pine Fund"}}, {.shared = true});
  for (const std::string code : {"AAA", "BBB"}) {
    const RunResult made = books->gl({"company", "create", code, "--name", "Company " + code});
    EXPECT_EQ(made.status, 0) << made.err;
    std::vector<std::string> chart;
    for (const auto& r : {chartRecord("1010", 1, {100, 40, 0, 0, 0}, "Cash"),
                          chartRecord("2000", 20, {}, "End of balance sheet"),
                          chartRecord("4010", 8, {-50, -150, 0, 0, 0}, "Rent")})
      chart.push_back(files::encode(r));
    const fs::path csv = books->scratch() / (code + "-chart.csv");
    writeFile(csv, csvOf(files::chartLayout(), chart));
    const RunResult loaded = books->gl({"import", "--company", code, "CHART", csv.string()});
    EXPECT_EQ(loaded.status, 0) << loaded.err;
  }
  books->importRecords("PREL",
                       std::vector{files::PortfolioMember{"PF", "AAA", 10000},
                                   files::PortfolioMember{"PF", "BBB", 5000}},
                       {.shared = true});
  return books;
}

// The period close's (status "5").
std::unique_ptr<Books> closeBooks() {
  return std::make_unique<pc::CloseBooks>();
}

// A run of `gl run` on the books with key and screen files of its own.
RunResult runAlone(const Books& books, const std::string& program, const std::string& tag,
                   const std::string& keys, std::vector<std::string> more = {},
                   const std::string& company = "ACME") {
  return runOn(books.home(), books.scratch(), program, tag, keys, std::move(more), company);
}

constexpr int sessionLines = 24;

struct Program {
  std::string name;
  // The run; `tag` (four letters) names its files and, for a session, its
  // lines.
  std::function<RunResult(const Books&, const std::string& tag)> run;
  // Types a session before it records: the partner starts as it has saved
  // all its lines.
  bool types = false;
  // The company it types for, when not the books' own.
  std::string company;
};

Program journalEntry(const std::string& income = "4000", bool bad = false,
                     const std::string& company = "ACME") {
  return {bad ? "journal-entry (a line on a missing account)" : "journal-entry for " + company,
          [income, bad, company](const Books& books, const std::string& tag) {
            return runAlone(books, "journal-entry", tag, sessionKeys(tag, income, bad), {},
                            company);
          },
          true, company};
}

Program postingPrep() {
  return {"posting-prep",
          [](const Books& books, const std::string& tag) {
            return runAlone(books, "posting-prep", tag, "", {"--dest", "disk", "--file", tag});
          },
          false,
          {}};
}

// The update confirmed; the Enter after it closes the end screen, or the
// refusal's.
Program periodUpdate() {
  return {"period-update",
          [](const Books& books, const std::string& tag) {
            return runAlone(books, "period-update", tag, "UPDATE<Enter><Enter>");
          },
          false,
          {}};
}

Program periodClose() {
  return {"period-close",
          [](const Books& books, const std::string& tag) {
            return runAlone(books, "period-close", tag, "CLOSE<Enter><Enter>");
          },
          false,
          {}};
}

Program inventoryAdjust() {
  return {"inventory-adjust",
          [](const Books& books, const std::string& tag) {
            return runAlone(books, "inventory-adjust", tag, "COMPUTE<Enter><Enter>");
          },
          false,
          {}};
}

// The portfolio PF of members AAA (the whole share) and BBB (half),
// consolidated to the disk file CONS.
const std::string consolidateKeys = "PF<Enter>D<Enter>CONS<Enter>";

Program consolidate() {
  return {"consolidate",
          [](const Books& books, const std::string& tag) {
            return runAlone(books, "consolidate", tag, consolidateKeys, {}, "PF");
          },
          false,
          {}};
}

// gl import of three entries numbered 8 to 10: the next numbers, which the
// other program may take meanwhile.
Program importEntries() {
  return {"gl import JOURTRAN",
          [](const Books& books, const std::string& tag) {
            const fs::path csv = books.scratch() / (tag + ".csv");
            writeFile(csv,
                      "journal,seq,date,reference,description,account,sub,amount\n"
                      "GJ,8,860411,I1,Imported 1,1010,0000,7\n"
                      "GJ,9,860411,I1,Imported 2,4000,0000,-7\n"
                      "GJ,10,860411,I1,Imported 3,1010,0000,0\n");
            return books.gl({"import", "--company", "ACME", "JOURTRAN", csv.string()});
          },
          false,
          {}};
}

// What the pair left: the runs in the order of the table's row.
using Check = std::function<void(const Books&, const RunResult&, const RunResult&)>;

// The descriptions of the journal's entries in entry number order; each
// number once.
std::vector<std::string> entryDescriptions(const Books& books) {
  std::vector<std::string> out;
  int last = -1;
  for (const auto& t : books.read<files::JournalTransaction>("JOURTRAN")) {
    EXPECT_GT(t.sequence, last) << "each entry number once";
    last = t.sequence;
    out.push_back(trimRight(t.description));
  }
  return out;
}

// The entries of a session (descriptions beginning with `who`), and the
// others.
std::vector<std::string> entriesOf(const std::vector<std::string>& entries, const std::string& who,
                                   bool ofWho = true) {
  std::vector<std::string> out;
  for (const auto& d : entries)
    if ((d.rfind(who + " ", 0) == 0) == ofWho) out.push_back(d);
  return out;
}

// The session's entries, one after the other at the end of the journal.
void sessionAtTheEnd(const std::vector<std::string>& entries, const std::string& who) {
  ASSERT_GE(entries.size(), static_cast<std::size_t>(sessionLines));
  EXPECT_EQ(std::vector<std::string>(entries.end() - sessionLines, entries.end()), sessionOf(who));
  EXPECT_EQ(entriesOf(entries, who).size(), static_cast<std::size_t>(sessionLines));
}

// Both sessions recorded whole, one after the other.
void bothSessionsWhole(const Books& books, const RunResult& a, const RunResult& b) {
  ASSERT_EQ(a.status, 0) << a.err;
  ASSERT_EQ(b.status, 0) << b.err;
  const auto entries = entryDescriptions(books);
  const auto anna = entriesOf(entries, "ANNA");
  const auto bert = entriesOf(entries, "BERT");
  EXPECT_EQ(anna, sessionOf("ANNA"));
  EXPECT_EQ(bert, sessionOf("BERT"));
  // Whichever recorded second has the last entries.
  const bool bertLast = !entries.empty() && entries.back().rfind("BERT", 0) == 0;
  sessionAtTheEnd(entries, bertLast ? "BERT" : "ANNA");
  sessionAtTheEnd(std::vector<std::string>(entries.begin(), entries.end() - sessionLines),
                  bertLast ? "ANNA" : "BERT");
  EXPECT_EQ(statusOf(books), '1');
  EXPECT_TRUE(entryWorkFiles(books).empty());
}

// The session is recorded whole; posting is granted only if the check saw
// it, and it holds a line no check passes: the status is "1".
void sessionRecordedAndPostingWithheld(const Books& books, const RunResult& entry,
                                       const RunResult& prep) {
  ASSERT_EQ(entry.status, 0) << entry.err;
  ASSERT_EQ(prep.status, 0) << prep.err;
  sessionAtTheEnd(entryDescriptions(books), "ANNA");
  EXPECT_EQ(statusOf(books), '1') << "posting granted over a line the check did not see";
}

void bothChecksGrantPosting(const Books& books, const RunResult& a, const RunResult& b) {
  ASSERT_EQ(a.status, 0) << a.err;
  ASSERT_EQ(b.status, 0) << b.err;
  EXPECT_EQ(statusOf(books), '5');
  EXPECT_EQ(books.report("ANNA"), books.report("BERT"));
  EXPECT_NE(books.report("ANNA").find("Total Errors   ======>     0"), std::string::npos);
}

// The session is recorded whole; the import went in whole with its own
// numbers, or was refused whole with a message (its numbers were taken).
void sessionWholeImportWholeOrRefused(const Books& books, const RunResult& entry,
                                      const RunResult& import) {
  ASSERT_EQ(entry.status, 0) << entry.err;
  const auto entries = entryDescriptions(books);
  EXPECT_EQ(entriesOf(entries, "ANNA"), sessionOf("ANNA"));
  std::vector<std::string> imported;
  for (const auto& d : entries)
    if (d.rfind("Imported", 0) == 0) imported.push_back(d);
  if (import.status == 0) {
    EXPECT_EQ(imported, (std::vector<std::string>{"Imported 1", "Imported 2", "Imported 3"}));
  } else {
    EXPECT_TRUE(imported.empty());
    EXPECT_FALSE(import.err.empty()) << "a refusal says why";
  }
}

// A program that posts to the books under the posting lock, and how it
// runs alone: on fresh books of its kind, with the files it changes besides
// JOURTRAN and NAMEGL.
struct Posting {
  std::function<std::unique_ptr<Books>()> books;
  std::function<RunResult(Books&)> alone;
  std::vector<std::string> files;
};

// The posting program ran before the session was recorded (every file as
// after a run of it alone, the session's entries after the rest of the
// journal), or the session came first and the program refused (every file
// as before, the session added); the session is whole either way.
Check postedWholeOrRefused(const Posting& posting) {
  return [posting](const Books& books, const RunResult& entry, const RunResult& poster) {
    ASSERT_EQ(entry.status, 0) << entry.err;
    ASSERT_EQ(poster.status, 0) << poster.err;
    const auto alone = posting.books();
    std::map<std::string, std::string> before, after;
    for (const auto& f : posting.files) before[f] = alone->exportedText(f);
    const auto journalBefore = entryDescriptions(*alone);
    ASSERT_EQ(posting.alone(*alone).status, 0) << alone->screen;
    for (const auto& f : posting.files) after[f] = alone->exportedText(f);
    const auto journalAfter = entryDescriptions(*alone);

    const auto entries = entryDescriptions(books);
    sessionAtTheEnd(entries, "ANNA");
    const std::vector<std::string> rest(entries.begin(), entries.end() - sessionLines);
    const bool posted = rest == journalAfter && rest != journalBefore;
    EXPECT_TRUE(posted || rest == journalBefore) << "the journal is neither as before nor as after";
    for (const auto& f : posting.files)
      EXPECT_EQ(books.exportedText(f), (posted ? after : before).at(f))
          << f << (posted ? " as after the run" : " as before");
    EXPECT_EQ(statusOf(books), '1');
  };
}

const Posting updating{
    updateBooks,
    [](Books& b) { return static_cast<pu::UpdateBooks&>(b).update("UPDATE<Enter><Enter>"); },
    {"CHART", "CHARTHST", "LASTYEAR", "JOURHIST"}};
const Posting closing{
    closeBooks,
    [](Books& b) { return static_cast<pc::CloseBooks&>(b).close("CLOSE<Enter><Enter>"); },
    {"CHART", "CHARTHST", "LASTYEAR", "JOURHIST"}};
const Posting adjusting{
    adjustBooks,
    [](Books& b) { return static_cast<ia::AdjustBooks&>(b).adjust("COMPUTE<Enter>"); },
    {}};

// The portfolio chart is the one a consolidation alone makes: each run
// waited for the other (one portfolio's work files and chart are one run's
// at a time), and read each member's chart whole.
void portfolioChartExact(const Books& books, const RunResult& a, const RunResult& b) {
  ASSERT_EQ(a.status, 0) << a.err;
  ASSERT_EQ(b.status, 0) << b.err;
  const auto alone = portfolioBooks();
  ASSERT_EQ(alone->run("consolidate", consolidateKeys).status, 0) << alone->screen;
  EXPECT_EQ(books.exportedText("CHART"), alone->exportedText("CHART"));
  for (const char* left : {"PORT1.TMP", "PORT2.TMP", "CHART.NEW"})
    EXPECT_FALSE(fs::exists(books.companyDirectory() / left)) << left;
}

// A session recorded for member AAA beside the consolidation: the session
// whole in AAA's journal, the portfolio chart exact.
void memberSessionWholePortfolioExact(const Books& books, const RunResult& entry,
                                      const RunResult& consolidation) {
  portfolioChartExact(books, entry, consolidation);
  std::vector<std::string> journal;
  for (const CsvRecord& r : csvRecords(books.gl({"export", "--company", "AAA", "JOURTRAN"}).out))
    journal.push_back(r.at("description"));
  EXPECT_EQ(journal, sessionOf("ANNA"));
}

struct Pair {
  std::function<std::unique_ptr<Books>()> books;
  Program first, second;
  Check check;
};

// When the partner of a program that types a session starts: once the
// session has `linesSaved` lines saved, and `delay` after that. All its
// lines saved: as it goes to record.
struct Start {
  int linesSaved;
  std::chrono::milliseconds delay{0};
};

// Runs the pair: programs that type a session start first, the others as
// `start` says.
std::pair<RunResult, RunResult> runPair(const Books& books, const Pair& pair, Start start) {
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
      for (const Program* p : programs) {
        if (!p->types) continue;
        for (const fs::path& file : entryWorkFiles(books, p->company))
          if (entryWorkSession(books, file.filename().string(), p->company).lines >=
              start.linesSaved)
            return true;
      }
      return false;
    };
    while (!saved() && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::this_thread::sleep_for(start.delay);
  }
  for (int i = 0; i < 2; ++i)
    if (!programs[i]->types) launch(i);
  for (auto& t : threads) t.join();
  return {results[0], results[1]};
}

// Rows still to come: the posting programs with one another and with
// posting-prep (each refuses without a fresh posting preparation, so such a
// pair needs books that both can run on), and consolidation beside the prior
// period update or the period close of a member.
TEST(PostingProgramPairs, ExactResultsOrAClearRefusal) {
  const std::vector<Pair> pairs = {
      {checkedBooks, journalEntry(), journalEntry(), bothSessionsWhole},
      {checkedBooks, journalEntry("4000", true), postingPrep(), sessionRecordedAndPostingWithheld},
      {checkedBooks, postingPrep(), postingPrep(), bothChecksGrantPosting},
      {checkedBooks, journalEntry(), importEntries(), sessionWholeImportWholeOrRefused},
      {updateBooks, journalEntry("4010"), periodUpdate(), postedWholeOrRefused(updating)},
      {closeBooks, journalEntry("4010"), periodClose(), postedWholeOrRefused(closing)},
      {adjustBooks, journalEntry("4010"), inventoryAdjust(), postedWholeOrRefused(adjusting)},
      {portfolioBooks, consolidate(), consolidate(), portfolioChartExact},
      {portfolioBooks, journalEntry("4010", false, "AAA"), consolidate(),
       memberSessionWholePortfolioExact},
  };
  // While the session is typed (the partner goes first), and as it goes to
  // record (the two at once).
  const Start starts[] = {{8}, {sessionLines}, {sessionLines, std::chrono::milliseconds(40)}};
  for (const Pair& pair : pairs) {
    for (const Start& start : starts) {
      // Two that type, or two that do not, are simply started together.
      if (pair.first.types == pair.second.types && &start != &starts[0]) continue;
      SCOPED_TRACE(pair.first.name + " with " + pair.second.name + ", started at " +
                   std::to_string(start.linesSaved) + " lines saved + " +
                   std::to_string(start.delay.count()) + " ms");
      const auto books = pair.books();
      const auto [a, b] = runPair(*books, pair, start);
      pair.check(*books, a, b);
    }
  }
}

}  // namespace
}  // namespace gl::test
