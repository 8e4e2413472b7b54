/*
 * Decides whether the books of a SQLite data home agree with themselves and returns one line of
 * text per finding. checkBooks settles the home, the configuration and the companies to look at,
 * then drives one Checker, whose methods append to a shared vector of findings. For a company, the
 * store's look at its files comes first, and a check of the books runs only when the files it
 * reads passed that look. Each check reads its records afresh through forEachRecord. An unusable
 * home or company gives no result and an error, whereas trouble with a single file becomes a
 * finding and the run goes on.
 */
#include "gl/check.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>

#include "gl/data_files.h"
#include "gl/home.h"
#include "gl/session_setup.h"
#include "ledgerlib/files/chart.h"
#include "ledgerlib/files/company.h"
#include "ledgerlib/files/history.h"
#include "ledgerlib/files/imports.h"
#include "ledgerlib/files/journal.h"
#include "ledgerlib/numbers.h"
#include "platform/config.h"
#include "platform/cp437.h"
#include "platform/record_store.h"
#include "platform/sqlite_store.h"

namespace gl::front {
namespace {

namespace fs = std::filesystem;
using files::Layout;

// Half a cent: amounts are doubles, so sums of cents carry small binary rounding errors that must
// not count, while a real difference of 0.01 must.
constexpr double tolerance = 0.005;

// Small negatives would print as -0.00, and so would the negated credits of an entry that has
// none; both are shown as 0.00.
std::string money(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.2f", value);
  return std::string(text) == "-0.00" ? "0.00" : text;
}

// YYMMDD as MM/DD/YY.
std::string shownDate(std::string_view yymmdd) {
  // A value of another length is shown as it is, since the cuts below need six characters: 240315
  // becomes 03/15/24.
  if (yymmdd.size() != 6) return std::string(yymmdd);
  return std::string(yymmdd.substr(2, 2)) + "/" + std::string(yymmdd.substr(4, 2)) + "/" +
         std::string(yymmdd.substr(0, 2));
}

// The key is the account's four characters followed by the sub-account's four, so 10100000 reads
// 1010-0000. Anything after the eighth character is left out.
std::string accountText(std::string_view key) {
  return platform::cp437ToUtf8(key.substr(0, 4)) + "-" + platform::cp437ToUtf8(key.substr(4, 4));
}

// Keeps a reference to the caller's findings, so that vector must outlive the checker. Findings
// stay in the order in which the checks add them.
class Checker {
 public:
  Checker(fs::path home, std::vector<std::string>& findings)
      : home_(std::move(home)), findings_(findings) {}

  // The store's look at a file; true when it is sound (its records can be
  // read for the checks of the books).
  bool fileSound(const std::optional<std::string>& company, const Layout& layout) {
    std::string error;
    const auto path = dataFilePath(home_, company, layout, error);
    if (!path) {
      add(company, layout.name, error);
      return false;
    }
    platform::FileSpec definition;
    platform::decodeFileSpec(files::fileDefinition(layout), definition);
    // The empty list means a sound file. The import log is recognized by the address of its
    // layout, and only the single problem "missing" is passed over; a damaged log is still
    // reported.
    const auto problems = platform::checkDataFile(*path, definition);
    // A home made before the import log has none until its next import.
    if (&layout == &files::importLogLayout() && problems == std::vector<std::string>{"missing"})
      return false;
    for (const auto& p : problems) add(company, layout.name, p);
    return problems.empty();
  }

  // The records of a sound file; nothing when it could not be read (said).
  std::optional<std::vector<std::string>> records(const std::string& company,
                                                  const Layout& layout) {
    std::vector<std::string> out;
    std::string error;
    if (!forEachRecord(
            home_, company, layout.name, [&](std::string_view r) { out.emplace_back(r); }, error)) {
      // The records read before the failure are dropped, so that no check adds up part of a file
      // and reports a false imbalance.
      add(company, layout.name, error);
      return std::nullopt;
    }
    return out;
  }

  void checkCompany(const std::string& company) {
    // Names of the files that passed fileSound. A check is skipped when one of its files is not
    // among them, which keeps one damaged file from causing a string of follow-on findings: with
    // CHART damaged, the entries of JOURTRAN are still added up, but its accounts are not looked
    // up.
    std::set<std::string> sound;
    for (const Layout* layout : files::companyFiles())
      if (fileSound(company, *layout)) sound.insert(layout->name);
    const auto has = [&](std::initializer_list<const char*> names) {
      for (const char* n : names)
        if (!sound.count(n)) return false;
      return true;
    };
    if (has({"JOURTRAN"})) checkEntries(company, files::journalTransactionLayout());
    if (has({"JOURHIST"})) checkEntries(company, files::journalHistoryLayout());
    if (has({"JOURTRAN", "CHART", "JOURNAME"})) checkJournalReferences(company);
    if (has({"CHART", "NAMEGL", "CHARTHST", "LASTYEAR"})) checkChartAndHistory(company);
  }

 private:
  void add(const std::optional<std::string>& company, const std::string& file,
           const std::string& text) {
    findings_.push_back((company ? *company + " " : std::string()) + file + ": " + text);
  }

  // Debits against credits of every entry (one journal on one date).
  void checkEntries(const std::string& company, const Layout& layout) {
    const auto all = records(company, layout);
    if (!all) return;
    struct Sums {
      double debits = 0, credits = 0;
    };
    // Keyed by journal and date, so the lines of one entry add up wherever they stand in the file,
    // and findings come out in the order of journal, then date.
    std::map<std::pair<std::string, std::string>, Sums> entries;
    // Compares addresses: the layout passed in must be the very object the accessor returns, as in
    // checkCompany. It picks the decoder, because the two files have different records.
    const bool current = &layout == &files::journalTransactionLayout();
    for (const auto& r : *all) {
      std::string journal, date;
      double amount = 0;
      if (current) {
        const auto t = files::decodeJournalTransaction(r);
        journal = t.journal, date = t.date, amount = t.amount;
      } else {
        const auto h = files::decodeJournalHistory(r);
        journal = h.journal, date = h.date, amount = h.amount;
      }
      Sums& s = entries[{journal, date}];
      (amount < 0 ? s.credits : s.debits) += amount;
    }
    for (const auto& [entry, s] : entries) {
      // Credits are negative amounts, so the two sums cancel in a balanced entry. Debits of 100.00
      // and credits of -99.50 leave 0.50, and the message shows the credits as 99.50.
      const double difference = s.debits + s.credits;
      if (std::fabs(difference) < tolerance) continue;
      add(company, layout.name,
          "journal " + platform::cp437ToUtf8(entry.first) + " on " + shownDate(entry.second) +
              " does not balance: debits " + money(s.debits) + ", credits " + money(-s.credits) +
              ", difference " + money(difference));
    }
  }

  // Every JOURTRAN line's account is in the chart, its journal in JOURNAME.
  void checkJournalReferences(const std::string& company) {
    const auto lines = records(company, files::journalTransactionLayout());
    const auto chart = records(company, files::chartLayout());
    const auto names = records(company, files::journalNameLayout());
    // Whichever file could not be read has already been reported by records.
    if (!lines || !chart || !names) return;
    // PY is accepted from the start, so journal lines may use it without a JOURNAME record.
    std::set<std::string> accounts, journals = {"PY"};
    for (const auto& r : *chart) accounts.insert(files::decodeChart(r).key());
    for (const auto& r : *names) journals.insert(files::decodeJournalName(r).code);
    for (const auto& r : *lines) {
      const auto t = files::decodeJournalTransaction(r);
      const std::string line = "line " + files::sequenceText(t.sequence) + " (journal " +
                               platform::cp437ToUtf8(t.journal) + ", " + shownDate(t.date) + ")";
      if (!accounts.count(t.account + t.sub))
        add(company, "JOURTRAN",
            line + ": account " + accountText(t.account + t.sub) + " is not in the chart");
      if (!journals.count(t.journal))
        add(company, "JOURTRAN",
            line + ": journal " + platform::cp437ToUtf8(t.journal) + " is not in JOURNAME");
    }
  }

  // Compares the chart's running amounts with the history of the closed periods, then tests the
  // balance-sheet identity now and for past periods. The company's current period decides how far
  // the history counts, so NAMEGL has to hold exactly one record.
  void checkChartAndHistory(const std::string& company) {
    const auto chartRecords = records(company, files::chartLayout());
    const auto nameRecords = records(company, files::companyLayout());
    if (!chartRecords || !nameRecords) return;
    std::vector<files::ChartRecord> chart;
    for (const auto& r : *chartRecords) chart.push_back(files::decodeChart(r));
    if (nameRecords->size() != 1) {
      add(company, "NAMEGL",
          "holds " + std::to_string(nameRecords->size()) + " records, not the one company record");
      return;
    }
    const int period =
        static_cast<int>(numericValue(files::decodeCompany((*nameRecords)[0]).period));
    const auto history = historyOf(company, "CHARTHST");
    const auto lastYear = historyOf(company, "LASTYEAR");
    if (!history || !lastYear) return;
    // The current period is still open. Period 5 gives 4 closed periods, period 13 gives 12, and
    // period 1 gives 0, which skips the comparisons with history. The clamp keeps a stored period
    // outside 1 to 13 from indexing outside the history.
    const int closed = std::clamp(period, 1, 13) - 1;  // periods of the year closed

    double earnings = 0, balances = 0;
    for (const auto& a : chart) {
      if (!a.postingType()) continue;
      // An account without a history record is compared with an empty one, so that a balance it
      // carries is reported instead of passed over.
      const auto found = history->find(a.key());
      const files::HistoryRecord h =
          found == history->end() ? files::HistoryRecord{} : found->second;
      if (a.balanceSheetAccount()) {
        balances += a.amount[0];
        // The period array counts from 0: with 4 periods closed, the last closed one is period[3].
        if (closed > 0 && std::fabs(a.amount[0] - h.period[closed - 1]) >= tolerance)
          add(company, "CHART",
              accountText(a.key()) + ": balance " + money(a.amount[0]) + ", but CHARTHST holds " +
                  money(h.period[closed - 1]) + " for period " + std::to_string(closed));
      } else {
        earnings += a.amount[1];
        if (closed > 0 && std::fabs(a.amount[1] - h.yearToDate(closed)) >= tolerance)
          add(company, "CHART",
              accountText(a.key()) + ": year to date " + money(a.amount[1]) +
                  ", but CHARTHST periods 1 to " + std::to_string(closed) + " add up to " +
                  money(h.yearToDate(closed)));
      }
    }
    // Debits are positive and credits negative, so sound books add up to zero: balance-sheet
    // accounts of 50.00 stand against earnings of -50.00.
    if (std::fabs(balances + earnings) >= tolerance)
      add(company, "CHART",
          "the balance sheet does not balance: the balance-sheet accounts add up to " +
              money(balances) + ", the year's earnings to " + money(earnings));
    // CHARTHST is tested for the closed periods only; LASTYEAR is a finished year, so its twelve
    // periods are tested whatever the current period is.
    for (int p = 1; p <= closed; ++p) checkIdentity(company, "CHARTHST", chart, *history, p);
    for (int p = 1; p <= 12; ++p) checkIdentity(company, "LASTYEAR", chart, *lastYear, p);
  }

  // Indexes a history file by account key for the lookups. Should a key occur twice, the later
  // record in reading order takes the place of the earlier.
  std::optional<std::map<std::string, files::HistoryRecord>> historyOf(const std::string& company,
                                                                       const std::string& file) {
    const auto all = records(company, files::historyLayout(file));
    if (!all) return std::nullopt;
    std::map<std::string, files::HistoryRecord> out;
    for (const auto& r : *all) {
      auto h = files::decodeHistory(r);
      out[h.key()] = h;
    }
    return out;
  }

  // The balance-sheet identity at the end of period p of a history file.
  void checkIdentity(const std::string& company, const std::string& file,
                     const std::vector<files::ChartRecord>& chart,
                     const std::map<std::string, files::HistoryRecord>& history, int p) {
    // p runs from 1. A balance-sheet account gives its figure for that one period, while an income
    // account gives the sum of periods 1 to p, because its history holds the movement of each
    // period. The loop follows the chart, so history of an account that is not in the chart does
    // not count.
    double balances = 0, earnings = 0;
    for (const auto& a : chart) {
      const auto found = history.find(a.key());
      if (found == history.end()) continue;
      if (a.balanceSheetAccount())
        balances += found->second.period[static_cast<std::size_t>(p - 1)];
      if (a.incomeAccount()) earnings += found->second.yearToDate(p);
    }
    if (std::fabs(balances + earnings) >= tolerance)
      add(company, file,
          "period " + std::to_string(p) +
              " does not balance: the balance-sheet accounts add up to " + money(balances) +
              ", the earnings of the year to " + money(earnings));
  }

  fs::path home_;
  std::vector<std::string>& findings_;
};

}  // namespace

std::optional<std::vector<std::string>> checkBooks(const fs::path& home,
                                                   const std::optional<std::string>& typedCompany,
                                                   std::string& error) {
  std::error_code ec;
  error = missingDataHome(home);
  if (!error.empty()) return std::nullopt;
  auto config = platform::loadConfig(fs::absolute(home, ec).lexically_normal(), error);
  if (!config) return std::nullopt;
  if (platform::onServer(*config)) {
    error =
        "the data home keeps its files on a PostgreSQL server, which keeps them whole "
        "itself; gl check reads the files of SQLite homes";
    return std::nullopt;
  }
  std::vector<std::string> codes;
  std::optional<std::string> company = typedCompany;
  if (company) {
    // Tested before the code becomes part of a file path.
    if (!platform::isSafeCompanyCode(*company)) {
      error = "\"" + *company + "\" is not a company code (1 to 6 letters, digits, - or _)";
      return std::nullopt;
    }
    // Takes the home's own spelling of the code, so that paths and findings use it whatever case
    // was typed.
    company = companyCodeOf(*config, *company);
    const auto name = dataFilePath(home, company, files::companyLayout(), error);
    if (!name) return std::nullopt;
    // The presence of NAMEGL decides whether the company exists; without this test a mistyped code
    // would come out as a list of missing files.
    if (!fs::exists(*name, ec)) {
      error = "there is no company " + *company + " in " + home.string();
      return std::nullopt;
    }
    codes.push_back(*company);
  } else {
    for (const auto& c : listCompanies(*config)) codes.push_back(c.code);
  }
  std::vector<std::string> findings;
  Checker checker(home, findings);
  // The shared files belong to no company, so they are looked at only when the whole home is
  // checked.
  if (!company) {
    for (const Layout* layout : files::sharedFiles()) checker.fileSound(std::nullopt, *layout);
  }
  for (const auto& code : codes) checker.checkCompany(code);
  return findings;
}

}  // namespace gl::front
