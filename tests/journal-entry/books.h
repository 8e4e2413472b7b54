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
#include "platform/drives.h"
#include "platform/sqlite_store.h"
#include "tests/support/books.h"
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
  // The entry work files of ACME (TRAN.TMP, TRAN2.TMP, ...).
  std::vector<fs::path> workFiles() const {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(test::Books::home() / "ACME")) {
      const std::string name = entry.path().filename().string();
      if (name.rfind("TRAN", 0) == 0 && name.size() >= 8 &&
          name.compare(name.size() - 4, 4, ".TMP") == 0)
        found.push_back(entry.path());
    }
    return found;
  }
  void removeLeftWork() const {
    for (const fs::path& file : workFiles()) fs::remove(file);
  }
  // The session record of ACME's work file `name` ("TRAN.TMP", ...); empty
  // while the file holds none.
  files::EntrySession workSession(const std::string& name) const {
    if (!fs::exists(companyDirectory() / name)) return {};
    auto drives = platform::makeDrives({{'C', test::Books::home()}}, 'C');
    auto store = platform::makeSqliteRecordManager(*drives);
    std::unique_ptr<platform::PositionBlock> block;
    std::string data(static_cast<std::size_t>(files::entrySessionLayout().recordLength), ' ');
    std::string key = "C:\\ACME\\" + name + '\0';
    if (store->call(0, block, data, key, 0) != 0) return {};
    key = "00000";
    const bool found = store->call(5, block, data, key, 0) == 0;
    store->call(1, block, data, key, 0);
    return found ? files::decode<files::EntrySession>(data) : files::EntrySession{};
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
