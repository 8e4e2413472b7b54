// The posting preparation over a large company: a chart of 10,000 accounts
// (with a current earnings distribution, so the company checks pass) and
// 10,000 or 1,000,000 unposted JOURTRAN lines of the current period, the
// report to a disk file. The lines come in pairs of a debit and its credit
// on random accounts and journals; ten of them name an account that is not
// in the chart and the last credit is 1.00 more than its debit, so the
// report must show ten "Acct Not Found" lines, the current period out of
// balance by the sums of every line, and 11 errors in all.
//
// Each iteration times the real program (started through `gl run`) and, in
// the same run, the same checks as one raw SQLite query over the same files:
// JOURTRAN along key 0 (the order the program walks) joined with CHART and
// JOURNAME on their key 0 indexes (which hold the records), the date, the
// journal, the account and its type checked and the debits and credits
// summed in C for each row. Counters: program and raw seconds, their ratio,
// the lines checked and the program's peak resident memory.
//
// Key 0 (the sequence number) is unique in a company's JOURTRAN, so a real
// file holds at most 10,000 lines; the file of a million lets the key hold
// duplicates, as the trial balance's does, and is walked in the same order.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>

#include "bench/bench_data.h"
#include "ledgerlib/dates.h"
#include "ledgerlib/files/journal.h"
#include "tests/support/records.h"

namespace {

namespace fs = std::filesystem;
using gl::bench::benchAccount;
using gl::bench::benchSub;
using gl::bench::blobColumn;
using gl::bench::chartAccounts;
using gl::bench::check;
using gl::bench::ChildRun;
constexpr const char* companyCode = gl::bench::benchCompany;
// The current date and fiscal year end: the posting preparation takes years
// above 70 only.
constexpr std::string_view currentDateYymmdd = "861231";
constexpr const char* missingAccount = "30000000";
constexpr int missingAccountLines = 10;
constexpr const char* journals[] = {"GJ", "CR", "CD", "SJ"};

// The equity records the company checks look for: the first type 20 record
// at 1999-0000 (the company's type20Account), and before it a distribution
// of all current earnings to the retained earnings account 1998.
void writeEquity(gl::bench::Loader& chart) {
  const auto add = [&chart](const char* account, const char* sub, int type, double amount1,
                            double amount2) {
    gl::files::ChartRecord r;
    r.account = account;
    r.sub = sub;
    r.description = "Equity " + std::to_string(type);
    r.type = type;
    r.amount[0] = amount1;
    r.amount[1] = amount2;
    r.indexField = gl::files::chartIndexField(r.account, r.sub);
    chart.insert(gl::files::encodeChart(r));
  };
  add("1998", "0000", gl::files::accountType::retainedEarnings, 0, 0);
  add("1998", "0001", gl::files::accountType::earningsDistribution, 100, 1998);
  add("1999", "0000", gl::files::accountType::sectionEnd, 0, 0);
}

void writeJournalNames(const fs::path& home) {
  gl::bench::Loader names(home, companyCode, gl::files::journalNameLayout());
  for (const char* code : journals)
    names.insert(gl::files::encodeJournalName({code, std::string("Journal ") + code}));
}

void writeJournal(const fs::path& home, int lines) {
  gl::bench::Loader journal(home, companyCode, gl::files::journalTransactionLayout(),
                            lines > 10'000);
  std::mt19937 random(20261224);
  std::uniform_int_distribution<int> account(0, chartAccounts - 1), day(1, 31), cents(1, 100'000),
      journalIndex(0, 3);
  const int errorEvery = lines / missingAccountLines;
  double amount = 0;
  for (int n = 0; n < lines; ++n) {
    const int i = account(random);
    char date[8];
    std::snprintf(date, sizeof date, "8612%02d", day(random));
    const bool debit = n % 2 == 0;
    if (debit) amount = cents(random) / 100.0;
    const bool last = n == lines - 1;
    const std::string key =
        n % errorEvery == errorEvery / 2 ? missingAccount : benchAccount(i) + benchSub(i);
    const auto t =
        gl::test::journalLine(n % 10'000, key, date, debit ? amount : -(amount + (last ? 1.00 : 0)),
                              journals[journalIndex(random)]);
    journal.insert(gl::files::encodeJournalTransaction(t));
  }
}

const fs::path& benchHome(int lines) {
  return gl::bench::benchHome("pp-" + std::to_string(lines), fs::path(companyCode) / "JOURTRAN",
                              [lines](const fs::path& home) {
                                gl::bench::writeBenchChart(home, writeEquity);
                                gl::bench::writeBenchCompany(home, "123186");
                                writeJournalNames(home);
                                writeJournal(home, lines);
                              });
}

// `gl run posting-prep` to the disk file BENCH.OUT.
ChildRun runProgram(const fs::path& home) {
  return gl::bench::runGl({"run", "posting-prep", "--home", home.string(), "--company", companyCode,
                           "--date", "12/31/86", "--dest", "disk", "--file", "BENCH"});
}

struct Checked {
  double seconds = 0;
  std::size_t lines = 0;
  int errors = 0;
  double debits = 0, credits = 0;
};

// The raw reference: one query walks JOURTRAN along key 0 and looks up each
// line's account in CHART and its journal in JOURNAME; the rows are checked
// as the program checks them. The bench's journals are all current ones
// (neither the prior-year nor a prior-period journal), so every line dated
// up to the current date goes to the current period's sums.
Checked rawChecks(const fs::path& home) {
  const auto start = std::chrono::steady_clock::now();
  const fs::path dir = home / companyCode;
  sqlite3* db = nullptr;
  check(
      sqlite3_open_v2((dir / "JOURTRAN").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK,
      "open JOURTRAN");
  std::unique_ptr<sqlite3, decltype(&sqlite3_close)> guard(db, &sqlite3_close);
  std::unique_ptr<char, decltype(&sqlite3_free)> attach(
      sqlite3_mprintf("ATTACH %Q AS chart; ATTACH %Q AS names", (dir / "CHART").c_str(),
                      (dir / "JOURNAME").c_str()),
      &sqlite3_free);
  check(sqlite3_exec(db, attach.get(), nullptr, nullptr, nullptr) == SQLITE_OK, sqlite3_errmsg(db));
  sqlite3_stmt* raw = nullptr;
  check(sqlite3_prepare_v2(
            db,
            "SELECT t.data, substr(c.data, 34, 2), n.id FROM main.records AS t INDEXED BY key0 "
            "LEFT JOIN chart.records AS c INDEXED BY key0 "
            "ON substr(c.data, 1, 8) = substr(t.data, 40, 8) "
            "LEFT JOIN names.records AS n INDEXED BY key0 "
            "ON substr(n.data, 1, 2) = substr(t.data, 1, 2) "
            "ORDER BY substr(t.data, 3, 4), t.id",
            -1, &raw, nullptr) == SQLITE_OK,
        sqlite3_errmsg(db));
  std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)> statement(raw, &sqlite3_finalize);
  Checked checked;
  while (sqlite3_step(raw) == SQLITE_ROW) {
    // A JOURTRAN record: the journal at 1, the date at 9, the amount at 52.
    const std::string_view record = blobColumn(raw, 0);
    const std::string_view date = record.substr(8, 6);
    if (date > currentDateYymmdd) continue;
    ++checked.lines;
    if (!gl::validTransactionDate(gl::fromSortableDate(date))) ++checked.errors;
    if (sqlite3_column_type(raw, 2) == SQLITE_NULL) ++checked.errors;
    if (sqlite3_column_type(raw, 1) == SQLITE_NULL) {
      ++checked.errors;
    } else {
      const std::string_view typeText = blobColumn(raw, 1);
      const int type = std::atoi(std::string(typeText).c_str());
      if (type > 10 && !gl::files::isPostingType(type)) ++checked.errors;
    }
    const double amount = gl::decodeMbfDouble(record.substr(51, 8));
    (amount < 0 ? checked.credits : checked.debits) += amount;
  }
  if (std::fabs(checked.debits + checked.credits) >= 0.005) ++checked.errors;
  checked.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return checked;
}

// The number after `label` on its line of the report, or NaN.
double figureAfter(const std::string& text, const std::string& label) {
  const auto at = text.rfind(label);
  if (at == std::string::npos) return std::nan("");
  std::string number;
  for (std::size_t i = at + label.size(); i < text.size() && text[i] != '\r'; ++i)
    if (text[i] != ',' && text[i] != ' ') number += text[i];
  return number.empty() ? std::nan("") : std::stod(number);
}

// The report must hold what the raw checks found: the ten missing accounts,
// the error total and the current period's debits and credits to the cent.
bool reportAgrees(const fs::path& report, const Checked& raw) {
  std::ifstream in(report, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  const std::string s = text.str();
  std::size_t notFound = 0;
  for (auto at = s.find("Acct Not Found"); at != std::string::npos;
       at = s.find("Acct Not Found", at + 1))
    ++notFound;
  return notFound == missingAccountLines &&
         figureAfter(s, "Total Errors   ======>  ") == raw.errors &&
         s.find("Current Period Out of Balance") != std::string::npos &&
         std::fabs(std::fabs(figureAfter(s, "Debits  = ")) - std::fabs(raw.debits)) < 0.01 &&
         std::fabs(std::fabs(figureAfter(s, "Credits = ")) - std::fabs(raw.credits)) < 0.01;
}

void BM_PostingPrep(benchmark::State& state) {
  const fs::path& home = benchHome(static_cast<int>(state.range(0)));
  const fs::path report = home / companyCode / "BENCH.OUT";
  gl::bench::SideBySide times;
  std::size_t lines = 0;
  for (auto _ : state) {
    const ChildRun run = runProgram(home);
    if (run.status != 0) {
      state.SkipWithError("posting-prep did not end normally");
      return;
    }
    const Checked raw = rawChecks(home);
    if (raw.errors != missingAccountLines + 1 || !reportAgrees(report, raw)) {
      state.SkipWithError("the report differs from the raw checks");
      return;
    }
    lines = raw.lines;
    times.add(state, run, raw.seconds);
  }
  times.count(state, "raw_join_s");
  state.counters["lines_checked"] = static_cast<double>(lines);
}

BENCHMARK(BM_PostingPrep)
    ->Arg(10'000)
    ->Arg(1'000'000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
