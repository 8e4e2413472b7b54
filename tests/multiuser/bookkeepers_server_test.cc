// Two bookkeepers on two machines enter journals into one company while a
// third machine prints the trial balance over and over, on each engine: on
// SQLite the three share one data home (one machine, three processes); on a
// PostgreSQL server each machine has a data home of its own (its gl.conf
// naming the server, its own company directory for reports) and its own
// connection. Every line is recorded once, every report balances each
// account as some moment of the books had it, and a SIGKILL of any of the
// three loses nothing: the killed bookkeeper's next run offers back exactly
// the lines not yet recorded.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <atomic>
#include <cctype>
#include <chrono>
#include <cmath>
#include <map>
#include <optional>
#include <thread>

#include "ledgerlib/files/encoding.h"
#include "ledgerlib/files/journal.h"
#include "tests/multiuser/sessions.h"
#include "tests/support/books.h"
#include "tests/support/pg_cluster.h"

namespace gl::test {
namespace {

namespace fs = std::filesystem;

constexpr int lines = 96;  // per session: 48 cash lines and 48 income lines

// ANNA's amounts are 1 to 48 dollars, BERT's 10,000 times as much, so that
// an account's change tells how many of each one's lines it holds.
struct Bookkeeper {
  std::string who;
  long scale;
};
const Bookkeeper bookkeepers[] = {{"ANNA", 1}, {"BERT", 10000}};

enum class Victim { none, anna, bert, reporter };

struct Case {
  std::string name;
  bool server;
  Victim victim;
};
void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

std::string fixture(const std::string& name) {
  return sourceFile("tests/posting-prep/fixtures/" + name).string();
}

// The two accounts the sessions change, as a trial balance printed them
// (debit positive); nothing for an account it did not print.
struct Balances {
  std::optional<double> cash, income;
};

double amountIn(const std::string& line, std::size_t from) {
  std::string digits;
  for (char c : line.substr(from, 17))
    if (c != ',' && c != ' ') digits += c;
  return digits.empty() ? 0 : std::stod(digits);
}

Balances balancesOf(const std::string& report) {
  Balances b;
  std::size_t at = 0;
  while (at < report.size()) {
    std::size_t end = report.find('\n', at);
    if (end == std::string::npos) end = report.size();
    const std::string line = report.substr(at, end - at);
    at = end + 1;
    if (line.size() < 70 || line[32] != 'I' || !std::isdigit(static_cast<unsigned char>(line[0])))
      continue;
    const double balance = amountIn(line, 33) - amountIn(line, 52);
    if (line.rfind("1010", 0) == 0) b.cash = balance;
    if (line.rfind("4000", 0) == 0) b.income = balance;
  }
  return b;
}

// Whether `change` (dollars) is the sum of the first a of ANNA's amounts
// and the first b of BERT's, for some a, b up to a session's: the lines an
// account holds are each bookkeeper's first ones, each once.
bool firstLinesOfEach(double change) {
  const long cents = std::lround(change * 100);
  if (cents % 100 != 0) return false;
  const long dollars = cents / 100;
  auto count = [](long sum) -> std::optional<int> {
    for (int k = 0; k <= lines / 2; ++k)
      if (k * (k + 1) / 2 == sum) return k;
    return std::nullopt;
  };
  return count(dollars % 10000) && count(dollars / 10000);
}

// The trial balance with the current transactions, to disk file TB.
const std::string trialBalanceKeys =
    "April 30, 1986<Enter>N<Enter>N<Enter>Y<Enter>Y<Enter>D<Enter>TB<Enter>";

class Bookkeepers : public ::testing::TestWithParam<Case> {};

TEST_P(Bookkeepers, EveryLineOnceEveryReportExactNothingLostToAKill) {
  const Case& c = GetParam();
  std::string store;
  if (c.server) {
    std::string connection;
    GL_SERVER_SCHEMA_OR_SKIP(connection);
    store = "postgresql:" + connection;
  }
  Books books("ACME", "Acme Properties", store);
  books.importCsv("JOURNAME", fixture("journame.csv"));
  books.importCsv("NAMEGL", fixture("namegl.csv"), {false, true});
  books.importCsv("CHART", fixture("chart.csv"));
  books.importCsv("JOURTRAN", fixture("jourtran_clean.csv"));
  const std::size_t before = books.records("JOURTRAN").size();

  // The machines: on a server each its own home naming it, with the
  // company's directory made as a new workstation makes it.
  std::vector<fs::path> machines;
  for (int m = 0; m < 3; ++m) {
    if (!c.server) {
      machines.push_back(books.home());
      continue;
    }
    const fs::path home = books.scratch() / ("machine" + std::to_string(m + 1));
    fs::create_directories(home / "ACME");
    fs::copy_file(books.home() / "gl.conf", home / "gl.conf");
    machines.push_back(home);
  }
  const fs::path& reporting = machines[2];
  auto report = [&](const std::string& tag) {
    return runOn(reporting, books.scratch(), "trial-balance", tag, trialBalanceKeys);
  };
  ASSERT_EQ(report("first").status, 0);
  const Balances base = balancesOf(readFile(reporting / "ACME" / "TB.OUT"));
  ASSERT_TRUE(base.cash && base.income) << readFile(reporting / "ACME" / "TB.OUT");

  // The two sessions, each a process of its own.
  pid_t entering[2];
  for (int k = 0; k < 2; ++k) {
    const fs::path keyFile = books.scratch() / (bookkeepers[k].who + "-keys.txt");
    writeFile(keyFile, sessionKeys(bookkeepers[k].who, "4000", false, lines, bookkeepers[k].scale));
    entering[k] =
        startProcess(binary("gl"),
                     {"run", "journal-entry", "--home", machines[k].string(), "--company", "ACME",
                      "--date", "04/30/86", "--keys", keyFile.string(), "--screen",
                      (books.scratch() / (bookkeepers[k].who + "-screen.txt")).string()},
                     {{"GL_TIME", "10:30:00"}});
    ASSERT_GT(entering[k], 0);
  }

  // The reports printed meanwhile; the reporter is the third process, killed
  // in the middle of its third report when it is the victim. A report can end
  // before the kill reaches it, so the next ones are killed sooner after their
  // start until one is.
  std::atomic<bool> entered{false};
  std::vector<std::string> reports;
  bool reporterKilled = false;
  auto stillReporting = [&](int n) {
    if (!entered || n < 2) return true;
    return c.victim == Victim::reporter && !reporterKilled && n < 12;
  };
  std::thread reporter([&] {
    for (int n = 0; stillReporting(n); ++n) {
      const fs::path keyFile = books.scratch() / "report-keys.txt";
      writeFile(keyFile, trialBalanceKeys);
      const pid_t run =
          startProcess(binary("gl"),
                       {"run", "trial-balance", "--home", reporting.string(), "--company", "ACME",
                        "--date", "04/30/86", "--keys", keyFile.string(), "--screen",
                        (books.scratch() / "report-screen.txt").string()},
                       {{"GL_TIME", "10:30:00"}});
      if (c.victim == Victim::reporter && n >= 2 && !reporterKilled) {
        pid_t program = 0;
        while ((program = firstChildOf(run)) <= 0 && waitpid(run, nullptr, WNOHANG) == 0)
          std::this_thread::sleep_for(std::chrono::microseconds(200));
        std::this_thread::sleep_for(std::chrono::microseconds(10000 >> (n - 2)));
        if (program > 0) reporterKilled = kill(program, SIGKILL) == 0;
        int status = 0;
        waitpid(run, &status, 0);
        continue;
      }
      int status = 0;
      waitpid(run, &status, 0);
      if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
        reports.push_back(readFile(reporting / "ACME" / "TB.OUT"));
      else
        reports.push_back("run ended with status " + std::to_string(status));
    }
  });

  // A bookkeeper who is the victim is killed once 10 of the session's lines
  // are recorded.
  // The lines of a session in JOURTRAN, read through one record manager
  // kept open, so that a look takes a moment of recording, not a new
  // connection.
  HomeStore watch = openHomeStore(books.home());
  std::unique_ptr<platform::PositionBlock> journalFile;
  std::string record(static_cast<std::size_t>(files::journalTransactionLayout().recordLength), ' ');
  std::string journalName = "C:\\ACME\\JOURTRAN" + std::string(1, '\0');
  ASSERT_EQ(watch.store->call(0, journalFile, record, journalName, 0), 0);
  auto recordedOf = [&](const std::string& who) {
    int n = 0;
    std::string key(255, ' ');
    for (int st = watch.store->call(12, journalFile, record, key, 0); st == 0;
         st = watch.store->call(6, journalFile, record, key, 0))
      if (files::decodeJournalTransaction(record).description.rfind(who + " ", 0) == 0) ++n;
    return n;
  };
  int killed = -1;
  if (c.victim == Victim::anna || c.victim == Victim::bert) {
    const int k = c.victim == Victim::anna ? 0 : 1;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (recordedOf(bookkeepers[k].who) < 10 && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const pid_t program = firstChildOf(entering[k]);
    if (program > 0 && kill(program, SIGKILL) == 0) killed = k;
  }
  for (int k = 0; k < 2; ++k) {
    int status = 0;
    waitpid(entering[k], &status, 0);
    if (k != killed) {
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
          << bookkeepers[k].who << " " << status << "\n"
          << readFile(books.scratch() / (bookkeepers[k].who + "-screen.txt"));
    }
  }
  entered = true;
  reporter.join();

  if (c.victim == Victim::anna || c.victim == Victim::bert) {
    ASSERT_GE(killed, 0) << "the session ended before it could be killed";
    const Bookkeeper& who = bookkeepers[killed];
    EXPECT_LT(recordedOf(who.who), lines) << "killed after the last line";
    // The next run on that machine offers the rest back; taken back and
    // recorded, the session is whole (checked below with the journal).
    const RunResult resumed =
        runOn(machines[static_cast<std::size_t>(killed)], books.scratch(), "journal-entry",
              who.who + "-again", "Y<Enter>N<Enter>4<Enter>N<Enter>");
    EXPECT_EQ(resumed.status, 0) << resumed.err;
  }
  if (c.victim == Victim::reporter) {
    EXPECT_TRUE(reporterKilled) << "the report was not killed";
  }

  // Every line once, each session's in its order.
  std::map<std::string, std::vector<std::string>> recorded;
  const auto journal = books.read<files::JournalTransaction>("JOURTRAN");
  EXPECT_EQ(journal.size(), before + 2 * lines);
  int last = 0;
  for (const auto& t : journal) {
    EXPECT_GT(t.sequence, last) << "each entry number once";
    last = t.sequence;
    const std::string d = trimRight(t.description);
    if (d.size() > 5) recorded[d.substr(0, 4)].push_back(d);
  }
  for (const Bookkeeper& b : bookkeepers) EXPECT_EQ(recorded[b.who], sessionOf(b.who, lines));

  // Every report printed while they entered holds, for each account, the
  // first lines of each session once; the one after, all of them.
  ASSERT_GE(reports.size(), 2u);
  for (const std::string& text : reports) {
    const Balances now = balancesOf(text);
    ASSERT_TRUE(now.cash && now.income) << text;
    EXPECT_TRUE(firstLinesOfEach(*now.cash - *base.cash)) << *now.cash << "\n" << text;
    EXPECT_TRUE(firstLinesOfEach(*base.income - *now.income)) << *now.income << "\n" << text;
  }
  ASSERT_EQ(report("last").status, 0);
  const Balances after = balancesOf(readFile(reporting / "ACME" / "TB.OUT"));
  const double whole = (lines / 2) * (lines / 2 + 1) / 2 * 10001.0;
  EXPECT_DOUBLE_EQ(*after.cash - *base.cash, whole);
  EXPECT_DOUBLE_EQ(*base.income - *after.income, whole);
}

const Case cases[] = {
    {"SQLite", false, Victim::none},
    {"SQLiteBookkeeperKilled", false, Victim::anna},
    {"SQLiteOtherBookkeeperKilled", false, Victim::bert},
    {"SQLiteReporterKilled", false, Victim::reporter},
    {"Server", true, Victim::none},
    {"ServerBookkeeperKilled", true, Victim::anna},
    {"ServerOtherBookkeeperKilled", true, Victim::bert},
    {"ServerReporterKilled", true, Victim::reporter},
};

INSTANTIATE_TEST_SUITE_P(BothEngines, Bookkeepers, ::testing::ValuesIn(cases),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace gl::test
