// The budget comparison (kind 3, both columns) over a large company: a
// chart of 10,000 accounts (1,000 balance-sheet accounts, the type-20
// account, 9,000 income-statement accounts in 90 subtotalled groups and the
// net income), a budget record for every income account, and up to
// 1,000,000 unposted JOURTRAN lines on the income accounts, most dated
// within the current period. Each iteration times the real program (started
// through `gl run`, the report to a disk file) and, in the same run, raw
// SQLite queries that compute the same per-account figures over the same
// data files: the journal sums up to the current date (one scan of key 4's
// index: the floor), the budget's period and year to date, the chart's
// amounts. The report's net income must be the journal's sum. Counters:
// program and raw seconds, their ratio, the same with the journal as one
// grouped query, and the program's peak resident memory, which should not
// grow with the number of journal lines.
#include <benchmark/benchmark.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <random>
#include <sstream>

#include "bench/bench_data.h"
#include "ledgerlib/files/chart.h"
#include "ledgerlib/files/company.h"
#include "ledgerlib/files/history.h"
#include "ledgerlib/files/journal.h"
#include "ledgerlib/files/statement.h"
#include "tests/support/records.h"

namespace {

namespace fs = std::filesystem;
using gl::bench::check;
using gl::bench::ChildRun;

constexpr int balanceSheetAccounts = 1'000;
constexpr int incomeAccounts = 9'000;
constexpr int period = 4;
constexpr const char* companyCode = "BENCH";
constexpr const char* currentDateYymmdd = "880430";

struct Loader : gl::bench::Loader {
  Loader(const fs::path& home, const gl::files::Layout& layout, bool allDuplicates = false)
      : gl::bench::Loader(home, companyCode, layout, allDuplicates) {}
};

std::string fourDigits(int n) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d", n);
  return text;
}
// Income account i: general number 4000 + i / 10, sub-account i % 10.
std::string incomeAccount(int i) {
  return fourDigits(4000 + i / 10);
}
std::string subOf(int i) {
  return fourDigits(i % 10);
}

void insertChart(Loader& chart, std::string account, std::string sub, int type, int code,
                 std::array<double, 5> amounts, std::string description) {
  gl::files::ChartRecord r;
  r.account = std::move(account);
  r.sub = std::move(sub);
  r.description = std::move(description);
  r.type = type;
  r.statementCode = static_cast<std::int16_t>(code);
  r.amount = amounts;
  r.indexField = gl::files::chartIndexField(r.account, r.sub);
  chart.insert(gl::files::encodeChart(r));
}

void writeChart(const fs::path& home) {
  Loader chart(home, gl::files::chartLayout());
  for (int i = 0; i < balanceSheetAccounts; ++i)
    insertChart(chart, fourDigits(1000 + i / 10), subOf(i), 1 + i % 7, 1,
                {100.0 + i, 50, -20, 10, -5}, "Asset " + std::to_string(i));
  insertChart(chart, "3900", "0000", 20, 0, {}, "INCOME STATEMENT");
  for (int i = 0; i < incomeAccounts; ++i) {
    const int type = 8 + i % 3;
    insertChart(chart, incomeAccount(i), subOf(i), type, type == 8 ? 10 : 1,
                {(i % 2 ? -1 : 1) * (10.0 + i % 100), (i % 3 ? -1 : 1) * (40.0 + i % 500), 0, 0, 0},
                "Account " + std::to_string(i));
    // Every ten general numbers an underline and their subtotal.
    const int general = 4000 + i / 10;
    if (i % 100 == 99) {
      insertChart(chart, fourDigits(general), "9998", 18, 0, {}, "");
      insertChart(chart, fourDigits(general), "9999", 17, 1,
                  {static_cast<double>(general - 9), static_cast<double>(general), 1, 0, 0},
                  "Group " + std::to_string(general / 10));
    }
  }
  insertChart(chart, "8999", "0000", 17, 10, {4000, 8998, 0, 1, 0}, "NET INCOME");
  insertChart(chart, "9999", "0000", 20, 0, {}, "END OF INCOME STATEMENT");
}

void writeCompany(const fs::path& home) {
  Loader company(home, gl::files::companyLayout());
  gl::files::CompanyRecord c;
  c.name = "Benchmark Properties";
  c.period = fourDigits(period).substr(2);
  c.currentDate = "043088";
  c.fiscalYearEnd = "123188";
  c.option1 = c.option2 = c.option3 = c.option4 = "N";
  c.type20Account = "3900";
  c.comparisonAccount = "8999";
  c.status = '1';
  company.insert(gl::files::encodeCompany(c));
  Loader titles(home, gl::files::titleLayout("INCTITL"));
  gl::files::TitleRecord t;
  t.line[0] = "Budget Comparison";
  titles.insert(gl::files::encodeTitles("INCTITL", t));
}

void writeBudget(const fs::path& home) {
  Loader budget(home, gl::files::historyLayout("BUDGL"));
  for (int i = 0; i < incomeAccounts; ++i) {
    gl::files::HistoryRecord h;
    h.account = incomeAccount(i);
    h.sub = subOf(i);
    for (int p = 0; p < 12; ++p) h.period[static_cast<std::size_t>(p)] = 100.0 + (i + p) % 250;
    budget.insert(gl::files::encodeHistory(h));
  }
}

void writeJournal(const fs::path& home, int transactions) {
  Loader journal(home, gl::files::journalTransactionLayout(), true);
  std::mt19937 random(19880430);
  std::uniform_int_distribution<int> account(0, incomeAccounts - 1), day(1, 33),
      cents(-100000, 100000);
  for (int n = 0; n < transactions; ++n) {
    const int i = account(random);
    // Days 31 to 33 are in May, after the current date: not summed.
    const int d = day(random);
    const std::string date = (d > 30 ? "8805" : "8804") + fourDigits(d > 30 ? d - 30 : d).substr(2);
    const auto t =
        gl::test::journalLine(n % 10'000, incomeAccount(i) + subOf(i), date, cents(random) / 100.0);
    journal.insert(gl::files::encodeJournalTransaction(t));
  }
}

// The data home with the bench company of a journal size.
const fs::path& benchHome(int transactions) {
  return gl::bench::benchHome("is-" + std::to_string(transactions),
                              fs::path(companyCode) / "JOURTRAN",
                              [transactions](const fs::path& home) {
                                writeChart(home);
                                writeCompany(home);
                                writeBudget(home);
                                writeJournal(home, transactions);
                              });
}

ChildRun runProgram(const fs::path& home) {
  return gl::bench::runGl({"run", "income-statement", "--home", home.string(), "--company",
                           companyCode, "--date", "04/30/88", "--dest", "disk", "--file", "BENCH",
                           "--set", "kind=3", "--set", "posted=0", "--type", ""});
}

struct RawFigures {
  double seconds = 0;         // the floor: the journal read in key 4 order
  double groupedSeconds = 0;  // the journal as one grouped query instead
  std::size_t journalAccounts = 0;
  double journalTotal = 0, budgetTotal = 0, chartTotal = 0;
};

// The figures the statement needs, straight from the files in SQLite: the
// journal sums per account up to the current date (one scan of key 4's
// index, which holds the records), the budget's period and year to date of
// every account, the chart's amounts. For comparison the journal sums also
// as one grouped query, which decodes the amounts with a per-row function.
RawFigures rawFigures(const fs::path& home) {
  RawFigures f;
  const fs::path dir = home / companyCode;
  const gl::bench::JournalSums journal =
      gl::bench::journalSumsInKeyOrder(dir / "JOURTRAN", currentDateYymmdd);
  f.journalAccounts = journal.accounts;
  f.journalTotal = journal.total;
  f.groupedSeconds = gl::bench::rawQuery(
      dir / "JOURTRAN",
      "SELECT substr(data, 40, 8), sum(mbf(substr(data, 52, 8))) "
      "FROM records WHERE substr(data, 9, 6) <= ?1 GROUP BY substr(data, 40, 8)",
      [](sqlite3_stmt* s) { sqlite3_bind_blob(s, 1, currentDateYymmdd, 6, SQLITE_STATIC); },
      [](sqlite3_stmt*) {});
  double tables = gl::bench::rawQuery(
      dir / "BUDGL", "SELECT data FROM records", [](sqlite3_stmt*) {},
      [&](sqlite3_stmt* s) {
        const gl::files::HistoryRecord h = gl::files::decodeHistory(gl::bench::blobColumn(s, 0));
        f.budgetTotal += h.period[period - 1] + h.yearToDate(period);
      });
  tables += gl::bench::rawQuery(
      dir / "CHART", "SELECT data FROM records", [](sqlite3_stmt*) {},
      [&](sqlite3_stmt* s) {
        const gl::files::ChartRecord r = gl::files::decodeChart(gl::bench::blobColumn(s, 0));
        f.chartTotal += r.amount[0] + r.amount[1];
      });
  f.seconds = journal.seconds + tables;
  f.groupedSeconds += tables;
  return f;
}

// The actual amount of the current period on the report's NET INCOME line
// (columns 42 to 55, whole units; a credit line, so a debit is in
// parentheses): the sum of every unposted line up to the current date.
std::optional<double> reportedNetIncome(const fs::path& report) {
  std::istringstream lines(gl::test::readFile(report));
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind(" NET INCOME", 0) != 0 || line.size() < 55) continue;
    std::string digits;
    for (char c : line.substr(41, 14))
      if (std::isdigit(static_cast<unsigned char>(c))) digits += c;
    if (digits.empty()) return std::nullopt;
    const double amount = std::stod(digits);
    return line.substr(41, 14).find('(') == std::string::npos ? -amount : amount;
  }
  return std::nullopt;
}

void BM_IncomeStatementBudgetComparison(benchmark::State& state) {
  const fs::path& home = benchHome(static_cast<int>(state.range(0)));
  double programSeconds = 0, rawSeconds = 0, groupedSeconds = 0;
  long peak = 0;
  std::size_t summed = 0;
  for (auto _ : state) {
    const ChildRun run = runProgram(home);
    if (run.status != 0) {
      state.SkipWithError("income-statement did not end normally");
      return;
    }
    const RawFigures raw = rawFigures(home);
    const auto reported = reportedNetIncome(home / companyCode / "BENCH.OUT");
    if (!reported || std::fabs(*reported - std::round(raw.journalTotal)) > 1) {
      state.SkipWithError("the report's net income is not the journal's sum");
      return;
    }
    summed = raw.journalAccounts;
    state.SetIterationTime(run.seconds);
    programSeconds += run.seconds;
    rawSeconds += raw.seconds;
    groupedSeconds += raw.groupedSeconds;
    peak = std::max(peak, run.peakKilobytes);
  }
  const auto n = static_cast<double>(state.iterations());
  state.counters["program_s"] = programSeconds / n;
  state.counters["raw_query_s"] = rawSeconds / n;
  state.counters["ratio"] = programSeconds / rawSeconds;
  state.counters["raw_grouped_s"] = groupedSeconds / n;
  state.counters["ratio_grouped"] = programSeconds / groupedSeconds;
  state.counters["accounts_summed"] = static_cast<double>(summed);
  state.counters["peak_rss_MB"] = static_cast<double>(peak) / 1024.0;
  std::error_code ec;
  state.counters["report_MB"] =
      static_cast<double>(fs::file_size(home / companyCode / "BENCH.OUT", ec)) / 1e6;
}

BENCHMARK(BM_IncomeStatementBudgetComparison)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
