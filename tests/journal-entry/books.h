// A small fixture company for the journal entry tests: a data home made
// with `gl init`, company ACME with its chart, journal names and company
// record imported from the CSV fixtures, optionally bank accounts for the
// checking interface; runs of `gl run journal-entry` by key script; and
// reading back the records a run left in the data files.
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
#include "tests/support/harness.h"

namespace gl::test::je {

namespace fs = std::filesystem;

inline std::string fixture(const std::string& name) {
  return sourceFile("tests/journal-entry/fixtures/" + name).string();
}

class Books {
 public:
  // Sets up ACME with the company record of `companyFixture`.
  explicit Books(const std::string& companyFixture = "namegl_cents.csv") {
    run({"init", "--home", home()});
    run({"company", "create", "ACME", "--home", home(), "--name", "ACME PROPERTIES"});
    importFile("NAMEGL", companyFixture, false, true);
    importFile("CHART", "chart.csv");
    importFile("JOURNAME", "journame.csv");
  }

  std::string home() const { return dir_.path().string(); }

  // Loads a CSV fixture into a data file of ACME, or a shared file.
  void importFile(const std::string& file, const std::string& csv, bool shared = false,
                  bool replace = false) {
    importPath(file, fixture(csv), shared, replace);
  }
  void importText(const std::string& file, const std::string& csvText, bool shared = false) {
    const fs::path csv = dir_.path() / ("fixture-" + file + ".csv");
    writeFile(csv, csvText);
    importPath(file, csv.string(), shared, false);
  }
  // The bank accounts and cross-references of the checking interface.
  void addBankAccounts() {
    importFile("CHKACCT", "chkacct.csv", true);
    importFile("CHKXREF", "chkxref.csv", true);
  }

  // One run of journal entry on 03/15/91 with the keys of a script; the last
  // screen is kept in `screen`.
  RunResult enter(const std::string& keys, bool checking = false) {
    const fs::path keyFile = dir_.path() / "keys.txt";
    const fs::path screenFile = dir_.path() / "screen.txt";
    writeFile(keyFile, keys);
    std::vector<std::string> args{"run",       "journal-entry",  "--home",   home(),
                                  "--company", "ACME",           "--date",   "03/15/91",
                                  "--keys",    keyFile.string(), "--screen", screenFile.string()};
    if (checking) args.push_back("--checking");
    RunResult result = runProcess(binary("gl"), args, {{"GL_TIME", "10:30:00"}});
    screen = fs::exists(screenFile) ? readFile(screenFile) : std::string();
    return result;
  }

  // Every record of a data file in key 0 order; `dosPath` from the home's
  // root, e.g. "ACME\\JOURTRAN" or "CHKTRAN".
  std::vector<std::string> records(const std::string& dosPath, int recordLength) const {
    auto drives = platform::makeDrives({{'C', dir_.path()}}, 'C');
    auto store = platform::makeSqliteRecordManager(*drives);
    std::unique_ptr<platform::PositionBlock> block;
    std::string data(static_cast<std::size_t>(recordLength), ' ');
    std::string key = "C:\\" + dosPath + std::string(1, '\0');
    EXPECT_EQ(store->call(0, block, data, key, 0), 0) << "open " << dosPath;
    std::vector<std::string> out;
    key.assign(255, ' ');
    for (int st = store->call(12, block, data, key, 0); st == 0;
         st = store->call(6, block, data, key, 0))
      out.push_back(data);
    store->call(1, block, data, key, 0);
    return out;
  }

  std::vector<files::JournalTransaction> journal() const {
    std::vector<files::JournalTransaction> out;
    for (const auto& r : records("ACME\\JOURTRAN", 59))
      out.push_back(files::decodeJournalTransaction(r));
    return out;
  }
  files::CompanyRecord company() const {
    const auto r = records("ACME\\NAMEGL", 255);
    EXPECT_EQ(r.size(), 1u);
    return files::decodeCompany(r.empty() ? std::string(255, ' ') : r[0]);
  }
  std::vector<files::CheckingTransaction> register_() const {
    std::vector<files::CheckingTransaction> out;
    for (const auto& r : records("CHKTRAN", 122))
      out.push_back(files::decodeCheckingTransaction(r));
    return out;
  }
  std::map<std::string, double> bankBalances() const {
    std::map<std::string, double> out;
    for (const auto& r : records("CHKACCT", 229))
      out[files::checkingAccountKey(r)] = files::checkingBalance(r);
    return out;
  }

  std::string screen;

 private:
  void importPath(const std::string& file, const std::string& csv, bool shared, bool replace) {
    std::vector<std::string> args{"import", "--home", home()};
    if (!shared) args.insert(args.end(), {"--company", "ACME"});
    if (replace) args.push_back("--replace");
    args.insert(args.end(), {file, csv});
    run(args);
  }
  void run(const std::vector<std::string>& args) {
    const RunResult r = runProcess(binary("gl"), args);
    ASSERT_EQ(r.status, 0) << "gl " << args[0] << ": " << r.err;
  }

  TempDir dir_;
};

// A 25 x 80 screen worked out by hand: texts placed at row and column.
class Screen {
 public:
  Screen() : rows_(25, std::u32string(80, U' ')) {}
  Screen& at(int row, int column, std::u32string_view text) {
    auto& line = rows_[static_cast<std::size_t>(row - 1)];
    for (std::size_t i = 0; i < text.size() && column - 1 + i < 80; ++i)
      line[static_cast<std::size_t>(column - 1) + i] = text[i];
    return *this;
  }
  Screen& centred(int row, std::u32string_view text) {
    return at(row, static_cast<int>((80 - text.size()) / 2), text);
  }
  std::string text() const {
    std::string out;
    for (const auto& line : rows_) {
      for (char32_t c : line) appendUtf8(out, c);
      out += '\n';
    }
    return out;
  }

 private:
  static void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  std::vector<std::u32string> rows_;
};

// Row `row` (1-25) of a screen file, as characters.
inline std::u32string screenLine(const std::string& screen, int row) {
  std::u32string out;
  int current = 1;
  for (std::size_t i = 0; i < screen.size();) {
    const auto c = static_cast<unsigned char>(screen[i]);
    char32_t code = c;
    std::size_t length = 1;
    if (c >= 0xF0) {
      code = c & 0x07, length = 4;
    } else if (c >= 0xE0) {
      code = c & 0x0F, length = 3;
    } else if (c >= 0xC0) {
      code = c & 0x1F, length = 2;
    }
    for (std::size_t k = 1; k < length && i + k < screen.size(); ++k)
      code = (code << 6) | (static_cast<unsigned char>(screen[i + k]) & 0x3F);
    i += length;
    if (code == U'\n') {
      if (++current > row) break;
    } else if (current == row) {
      out += code;
    }
  }
  return out;
}

}  // namespace gl::test::je
