// A small fixture company for the journal entry tests, on the test kit's
// books (tests/support/books.h): company ACME with its chart, journal names
// and company record imported from the CSV fixtures, optionally bank
// accounts for the checking interface; runs of `gl run journal-entry` by
// key script; and reading back the records a run left in the data files.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ledgerlib/files/checking.h"
#include "ledgerlib/files/company.h"
#include "ledgerlib/files/journal.h"
#include "tests/support/books.h"
#include "tests/support/entry_work.h"
#include "tests/support/screen_text.h"

namespace gl::test::je {

namespace fs = std::filesystem;

inline std::string fixture(const std::string& name) {
  return sourceFile("tests/journal-entry/fixtures/" + name).string();
}

class Books : public test::Books {
 public:
  // Sets up ACME with the company record of `companyFixture`.
  explicit Books(const std::string& companyFixture = "namegl_cents.csv")
      : test::Books("ACME", "ACME PROPERTIES") {
    importFile("NAMEGL", companyFixture, false, true);
    importFile("CHART", "chart.csv");
    importFile("JOURNAME", "journame.csv");
  }

  std::string home() const { return test::Books::home().string(); }

  // Loads a CSV fixture into a data file of ACME, or a shared file.
  void importFile(const std::string& file, const std::string& csv, bool shared = false,
                  bool replace = false) {
    importCsv(file, fixture(csv), {shared, replace});
  }
  void importText(const std::string& file, const std::string& csvText, bool shared = false) {
    test::Books::importText(file, csvText, {shared, false});
  }
  // The bank accounts and cross-references of the checking interface.
  void addBankAccounts() {
    importFile("CHKACCT", "chkacct.csv", true);
    importFile("CHKXREF", "chkxref.csv", true);
  }

  // One run of journal entry on 03/15/91 with the keys of a script, as a
  // fresh sitting: the work an earlier run of the test left unrecorded (a
  // run whose key script ran out in mid-session) is removed first. The last
  // screen is kept in `screen`.
  RunResult enter(const std::string& keys, bool checking = false) {
    removeLeftWork();
    return enterFindingLeftWork(keys, checking);
  }
  // The same run, finding whatever earlier runs left in the work files.
  RunResult enterFindingLeftWork(const std::string& keys, bool checking = false) {
    return run("journal-entry", keys, "03/15/91",
               checking ? std::vector<std::string>{"--checking"} : std::vector<std::string>{});
  }
  // The entry work files of ACME (TRAN.TMP, TRAN2.TMP, ...), and the
  // session record of one of them.
  std::vector<fs::path> workFiles() const { return entryWorkFiles(*this); }
  void removeLeftWork() const {
    for (const fs::path& file : workFiles()) fs::remove(file);
  }
  files::EntrySession workSession(const std::string& name) const {
    return entryWorkSession(*this, name);
  }

  std::vector<files::JournalTransaction> journal() const {
    return read<files::JournalTransaction>("JOURTRAN");
  }
  files::CompanyRecord company() const {
    const auto r = read<files::CompanyRecord>("NAMEGL");
    EXPECT_EQ(r.size(), 1u);
    return r.empty() ? files::CompanyRecord() : r[0];
  }
  std::vector<files::CheckingTransaction> register_() const {
    return read<files::CheckingTransaction>("CHKTRAN", true);
  }
  std::map<std::string, double> bankBalances() const {
    std::map<std::string, double> out;
    for (const auto& r : records("CHKACCT", true))
      out[files::checkingAccountKey(r)] = files::checkingBalance(r);
    return out;
  }
};

}  // namespace gl::test::je
