// The year-to-date ledger over a large company: a chart of 10,000 accounts
// (ten sub-accounts to a general account, so every group gets its total)
// and up to 1,000,000 JOURHIST lines, every balance-sheet account opening
// with its beginning-balance record; all accounts to a disk file. Each
// iteration times the real program (started through `gl run`) and, in the
// same run, a raw SQLite walk that reads the same rows in the same order
// over the same files: CHART in key 0 order merged with JOURHIST in key 0
// order, each account's journal amounts added up. Counters: program and raw
// seconds, their ratio, the journal lines read, and the program's peak
// resident memory, which should not grow with the number of lines.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/bench_data.h"
#include "ledgerlib/files/journal.h"

namespace {

namespace fs = std::filesystem;
using gl::bench::balanceSheetAccounts;
using gl::bench::benchAccount;
using gl::bench::benchSub;
using gl::bench::blobColumn;
using gl::bench::chartAccounts;
using gl::bench::check;
using gl::bench::KeyOrderScan;
using gl::bench::Loader;
constexpr const char* companyCode = gl::bench::benchCompany;

std::string digits4(int n) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d", n);
  return text;
}

// The beginning-balance records, then the year's lines on random accounts
// and dates, `lines` in all.
void writeJournal(const fs::path& home, int lines) {
  Loader journal(home, companyCode, gl::files::journalHistoryLayout(), false);
  gl::files::JournalHistory h;
  h.journal = "GJ";
  int written = 0;
  for (int i = 0; i < balanceSheetAccounts && written < lines; ++i, ++written) {
    h.account = benchAccount(i);
    h.sub = benchSub(i);
    h.date = "251231";
    h.description = "Beginning balance";
    h.reference = "BEG";
    h.amount = (i % 2 ? -1 : 1) * 10.0;
    journal.insert(gl::files::encodeJournalHistory(h));
  }
  std::mt19937 random(20261231);
  std::uniform_int_distribution<int> account(0, chartAccounts - 1), month(1, 12), day(1, 28),
      cents(-100000, 100000);
  h.description = "Bench line";
  h.reference = "B";
  for (; written < lines; ++written) {
    const int i = account(random);
    h.account = benchAccount(i);
    h.sub = benchSub(i);
    h.date = "26" + digits4(month(random) * 100 + day(random));
    h.amount = cents(random) / 100.0;
    journal.insert(gl::files::encodeJournalHistory(h));
  }
}

// The data home with the bench company of a journal size.
const fs::path& benchHome(int lines) {
  return gl::bench::benchHome("ytd-" + std::to_string(lines), fs::path(companyCode) / "JOURHIST",
                              [lines](const fs::path& home) {
                                gl::bench::writeBenchChart(home);
                                gl::bench::writeBenchCompany(home);
                                writeJournal(home, lines);
                              });
}

// `gl run ytd-ledger`: all accounts, zero balances too, to BENCH.OUT.
gl::bench::ChildRun runProgram(const fs::path& home) {
  return gl::bench::runGl({"run", "ytd-ledger", "--home", home.string(), "--company", companyCode,
                           "--date", "12/31/26", "--type",
                           "A<Enter>Y<Enter>December 31, 2026<Enter>D<Enter>BENCH<Enter>"});
}

struct RawWalk {
  double seconds = 0;
  std::size_t accounts = 0;
  std::size_t lines = 0;  // journal lines of chart accounts
  double debits = 0;
};

// The raw reference: CHART and JOURHIST each read in key 0 order, merged on
// the account; per account its chart amount and its journal lines' amounts
// are taken apart.
RawWalk rawWalk(const fs::path& home) {
  const auto start = std::chrono::steady_clock::now();
  KeyOrderScan chart(home / companyCode / "CHART", 8);
  KeyOrderScan journal(home / companyCode / "JOURHIST", 14);
  RawWalk walk;
  double balances = 0;
  bool more = journal.step();
  while (chart.step()) {
    const std::string_view account = chart.record().substr(0, 8);
    balances += gl::decodeMbfDouble(chart.record().substr(37, 8));
    ++walk.accounts;
    while (more && journal.record().substr(0, 8) < account) more = journal.step();
    for (bool first = true; more && journal.record().substr(0, 8) == account; first = false) {
      const std::string_view reference = journal.record().substr(36, 5);
      const double amount = gl::decodeMbfDouble(journal.record().substr(41, 8));
      // The account's first record may be its beginning balance, no debit.
      const bool beginning = first && (reference == "BEG  " || reference == "Begin");
      if (amount > 0 && !beginning) walk.debits += amount;
      ++walk.lines;
      more = journal.step();
    }
  }
  benchmark::DoNotOptimize(balances);
  walk.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return walk;
}

// The program's "Total Debits" figure, read back from the end of its report
// (only the end: the bench's own memory would count in the program's peak,
// which the kernel starts from the spawning process's).
double reportedDebits(const fs::path& report) {
  std::ifstream in(report, std::ios::binary);
  in.seekg(0, std::ios::end);
  const auto size = static_cast<std::streamoff>(in.tellg());
  const std::streamoff tail = std::min<std::streamoff>(size, 4096);
  in.seekg(size - tail);
  std::string text(static_cast<std::size_t>(tail), '\0');
  in.read(text.data(), tail);
  const std::string label = "Total Debits      -->  ";
  const auto at = text.rfind(label);
  if (at == std::string::npos) return -1;
  std::string number;
  for (std::size_t i = at + label.size(); i < text.size() && text[i] != '\r'; ++i)
    if (text[i] != ',' && text[i] != ' ') number += text[i];
  return std::stod(number);
}

void BM_YtdLedger(benchmark::State& state) {
  const fs::path& home = benchHome(static_cast<int>(state.range(0)));
  const fs::path report = home / companyCode / "BENCH.OUT";
  gl::bench::SideBySide times;
  std::size_t lines = 0;
  for (auto _ : state) {
    const gl::bench::ChildRun run = runProgram(home);
    if (run.status != 0) {
      state.SkipWithError("ytd-ledger did not end normally");
      return;
    }
    const RawWalk raw = rawWalk(home);
    if (std::fabs(reportedDebits(report) - raw.debits) > 0.5) {
      state.SkipWithError("the report's debits differ from the raw walk's");
      return;
    }
    lines = raw.lines;
    times.add(state, run, raw.seconds);
  }
  times.count(state, "raw_walk_s");
  state.counters["journal_lines"] = static_cast<double>(lines);
  std::error_code ec;
  state.counters["report_MB"] = static_cast<double>(fs::file_size(report, ec)) / 1e6;
}

BENCHMARK(BM_YtdLedger)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
