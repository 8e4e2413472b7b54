// The consolidation of a portfolio of 20 companies of 10,000 accounts each
// (the bench chart's accounts, each company with its own amounts and a
// share of 5,000) into the portfolio's chart. Each iteration times the real
// program (started through `gl run`, the exception report to a disk file)
// and, in the same run, a raw SQLite loop doing the same weighted merge over
// the same CHART files and writing the merged chart into a new data file.
// Counters: program and raw seconds, their ratio, the accounts of the
// portfolio chart, and the program's peak resident memory.
#include <benchmark/benchmark.h>

#include <cmath>
#include <map>

#include "bench/bench_data.h"
#include "ledgerlib/files/schedule.h"
#include "ledgerlib/shell.h"

namespace {

namespace fs = std::filesystem;
using gl::bench::check;
using gl::bench::ChildRun;

constexpr int companies = 20;
constexpr float share = 5000;
const std::string portfolio = "PF";

std::string companyCode(int n) {
  char text[8];
  std::snprintf(text, sizeof text, "C%02d", n);
  return text;
}

// Company n's chart: the bench accounts with amounts of their own; every
// tenth account missing in the odd companies, so that the merge meets
// accounts on one side only.
void writeCompanyChart(const fs::path& home, int n) {
  gl::bench::Loader chart(home, companyCode(n), gl::files::chartLayout());
  for (int i = 0; i < gl::bench::chartAccounts; ++i) {
    if (n % 2 && i % 10 == 3) continue;
    gl::files::ChartRecord r;
    r.account = gl::bench::benchAccount(i);
    r.sub = gl::bench::benchSub(i);
    r.description = "Account " + std::to_string(i);
    r.type = i < gl::bench::balanceSheetAccounts ? 1 + i % 7 : 8 + i % 3;
    for (int a = 0; a < 5; ++a) r.amount[static_cast<std::size_t>(a)] = (i + n + a) * 1.25;
    r.indexField = gl::files::chartIndexField(r.account, r.sub);
    chart.insert(gl::files::encodeChart(r));
  }
}

const fs::path& benchHome() {
  return gl::bench::benchHome("consolidate", fs::path(portfolio) / "NAMEGL", [](const fs::path& h) {
    {
      gl::bench::Loader names(h, "", gl::files::portfolioLayout());
      names.insert(gl::files::encodePortfolio({portfolio, "Benchmark Portfolio"}));
    }
    {
      gl::bench::Loader relations(h, "", gl::files::portfolioMemberLayout());
      for (int n = 1; n <= companies; ++n)
        relations.insert(gl::files::encodePortfolioMember({portfolio, companyCode(n), share}));
    }
    for (int n = 1; n <= companies; ++n) writeCompanyChart(h, n);
    gl::bench::Loader company(h, portfolio, gl::files::companyLayout());
    company.insert(gl::files::encodeCompany({}));
  });
}

ChildRun runProgram(const fs::path& home) {
  return gl::bench::runGl({"run", "consolidate", "--home", home.string(), "--company", portfolio,
                           "--date", "12/31/26", "--type",
                           portfolio + "<Enter>D<Enter>CONS<Enter>"});
}

// The amount rule of the merge, by the company account's type.
void merge(std::array<double, 5>& into, const std::array<double, 5>& company, int type) {
  for (std::size_t i = 0; i < 5; ++i) {
    const double weighted = gl::roundTo(company[i] * share / 10000, 1e4);
    if ((type >= 1 && type <= 7) || type == 21 ||
        (((type >= 8 && type <= 10) || type == 22) && i < 2))
      into[i] += weighted;
    else if ((type >= 8 && type <= 26 && type != 20))
      into[i] = company[i];
  }
}

struct RawMerge {
  double seconds = 0;
  std::size_t accounts = 0;
};

// The same merge straight in SQLite: every company's records in key order,
// merged by account, and the result inserted into a new chart file in one
// transaction, rounded to cents.
RawMerge rawMerge(const fs::path& home) {
  const auto start = std::chrono::steady_clock::now();
  struct Account {
    std::string record;
    std::array<double, 5> amounts{};
  };
  std::map<std::string, Account> merged;
  const auto& layout = gl::files::chartLayout();
  for (int n = 1; n <= companies; ++n) {
    gl::bench::rawQuery(
        home / companyCode(n) / "CHART",
        "SELECT data FROM records INDEXED BY key0 ORDER BY substr(data, 1, 8)",
        [](sqlite3_stmt*) {},
        [&](sqlite3_stmt* s) {
          const std::string record(gl::bench::blobColumn(s, 0));
          Account& a = merged[record.substr(0, 8)];
          std::array<double, 5> company{};
          for (int i = 0; i < 5; ++i)
            company[static_cast<std::size_t>(i)] =
                gl::files::getReal(layout.field("amount" + std::to_string(i + 1)), record);
          merge(a.amounts, company,
                gl::files::fieldNumber(gl::files::getText(layout.field("type"), record)));
          a.record = record;
        });
  }
  const fs::path out = home / portfolio / "RAWCHART";
  check(gl::platform::createDataFile(out, gl::bench::specOf(layout, false)) == 0, "create");
  sqlite3* db = nullptr;
  check(sqlite3_open(out.string().c_str(), &db) == SQLITE_OK, "open raw chart");
  std::unique_ptr<sqlite3, decltype(&sqlite3_close)> guard(db, &sqlite3_close);
  sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
  sqlite3_stmt* insert = nullptr;
  sqlite3_prepare_v2(db, "INSERT INTO records(data) VALUES(?1)", -1, &insert, nullptr);
  for (auto& [key, a] : merged) {
    std::string record = a.record;
    for (int i = 0; i < 5; ++i)
      gl::files::putReal(layout.field("amount" + std::to_string(i + 1)), record,
                         gl::roundTo(a.amounts[static_cast<std::size_t>(i)], 100));
    sqlite3_bind_blob(insert, 1, record.data(), static_cast<int>(record.size()), SQLITE_STATIC);
    sqlite3_step(insert);
    sqlite3_reset(insert);
  }
  sqlite3_finalize(insert);
  check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK, "commit");
  RawMerge result;
  result.accounts = merged.size();
  result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return result;
}

std::size_t portfolioAccounts(const fs::path& home) {
  std::size_t n = 0;
  gl::bench::rawQuery(
      home / portfolio / "CHART", "SELECT count(*) FROM records", [](sqlite3_stmt*) {},
      [&](sqlite3_stmt* s) { n = static_cast<std::size_t>(sqlite3_column_int64(s, 0)); });
  return n;
}

void BM_Consolidate(benchmark::State& state) {
  const fs::path& home = benchHome();
  gl::bench::SideBySide times;
  std::size_t accounts = 0;
  for (auto _ : state) {
    const ChildRun run = runProgram(home);
    if (run.status != 0) {
      state.SkipWithError("consolidate did not end normally");
      return;
    }
    const RawMerge raw = rawMerge(home);
    accounts = portfolioAccounts(home);
    if (accounts != raw.accounts) {
      state.SkipWithError("the program and the raw merge disagree on the accounts");
      return;
    }
    times.add(state, run, raw.seconds);
  }
  times.count(state, "raw_merge_s");
  state.counters["accounts"] = static_cast<double>(accounts);
}

BENCHMARK(BM_Consolidate)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
