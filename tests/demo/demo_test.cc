// gl demo end to end: the demo data home is made from the CSV files of the
// source tree through the data tools, refuses to overwrite a home unless
// forced, and holds consistent books: every journal balances, the chart's
// amounts agree with the journal history and the period history files.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "tests/demo/books.h"
#include "tests/support/harness.h"

namespace gl::test::demo {
namespace {

namespace fs = std::filesystem;

// Runs gl demo into temporary homes and reads the results back through gl export. The DemoCommand
// tests each work in a directory of their own and look at exit status, messages and files. The
// DemoBooks tests share one home, made once for the suite, and only read it, so they can run in
// any order. They go through the companies in members and join the exported files on accountKey,
// adding amounts in whole cents so that a sum can be compared with exactly zero.
const std::vector<std::string> members = {"ELM", "MILL"};

TEST(DemoCommand, LoadsEveryDemoFileIntoAFreshHome) {
  TempDir dir;
  const fs::path home = dir.path() / "home";
  const RunResult r = demo({"--home", home.string()});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(fs::exists(home / "gl.conf"));

  // Every CSV row went in: each file exports as many records as its CSV has
  // rows (the single-record files one).
  int files = 0;
  for (const auto& folder : fs::directory_iterator(sourceFile("demo"))) {
    if (!folder.is_directory()) continue;
    const std::string name = folder.path().filename().string();
    // Without a company exportRows leaves out --company, which is how the files in the shared
    // folder are reached.
    const std::optional<std::string> company =
        name == "shared" ? std::nullopt : std::optional<std::string>(name);
    for (const auto& csv : fs::directory_iterator(folder.path())) {
      if (csv.path().extension() != ".csv") continue;
      SCOPED_TRACE(name + "/" + csv.path().filename().string());
      // Both counts come from the same CSV reader, so the header and any quoting are treated alike
      // on the two sides.
      EXPECT_EQ(exportRows(home, company, csv.path().stem().string()).size(),
                sourceRows(csv.path()));
      ++files;
    }
  }
  // Without this the test would pass with nothing compared if the loops found no CSV file.
  EXPECT_GT(files, 0);

  // The menu finds the three companies by the names in their NAMEGL.
  const std::map<std::string, std::string> names = {{"ELM", "Elm Street Apartments"},
                                                    {"MILL", "Millbrook Shopping Centre"},
                                                    {"PHP", "Harbor Point Portfolio"}};
  for (const auto& [code, name] : names) {
    const auto company = exportRows(home, code, "NAMEGL");
    ASSERT_EQ(company.size(), 1u) << code;
    EXPECT_EQ(company[0].at("name"), name);
  }
  const auto portfolio = exportRows(home, std::nullopt, "PREL");
  ASSERT_EQ(portfolio.size(), 2u);
  EXPECT_EQ(portfolio[0].at("portfolio"), "PHP");
  EXPECT_NE(portfolio[0].at("share"), portfolio[1].at("share"));
}

TEST(DemoCommand, TheMenuOpensOnTheDemoCompanies) {
  TempDir dir;
  const fs::path home = dir.path() / "home";
  ASSERT_EQ(demo({"--home", home.string()}).status, 0);
  // The menu waits for a company code; the empty key script ends it there
  // with the screen written out.
  const fs::path screen = dir.path() / "menu.txt";
  const RunResult r = runProcess(binary("gl"), {"--home", home.string()},
                                 {{"GL_TYPE", ""}, {"GL_SCREEN", screen.string()}});
  EXPECT_EQ(r.status, 3) << r.err;
  const std::string text = readFile(screen);
  for (const auto& [code, name] :
       std::map<std::string, std::string>{{"ELM", "Elm Street Apartments"},
                                          {"MILL", "Millbrook Shopping Centre"},
                                          {"PHP", "Harbor Point Portfolio"}}) {
    // The code and the company's name share a line of the company list.
    const auto at = text.find(" " + code + " ");
    // The code is searched for with a blank on either side, so that the same letters inside a
    // longer word do not match. The test has to stop here when it is missing, because substr below
    // throws when it starts at npos.
    ASSERT_NE(at, std::string::npos) << code << "\n" << text;
    const auto lineEnd = text.find('\n', at);
    // If the match is on a last line without a line end, lineEnd is npos and the count is merely
    // very large; substr then stops at the end of the text.
    EXPECT_NE(text.substr(at, lineEnd - at).find(name), std::string::npos) << text;
  }
}

TEST(DemoCommand, LeavesADirectoryThatIsNotADataHomeAlone) {
  TempDir dir;
  writeFile(dir.path() / "notes.txt", "mine");
  // Forcing must not widen what may be replaced, so the refusal is the same with and without
  // --force.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--home", dir.path().string()},
        std::vector<std::string>{"--home", dir.path().string(), "--force"}}) {
    const RunResult r = demo(args);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("not a data home"), std::string::npos) << r.err;
  }
  EXPECT_FALSE(fs::exists(dir.path() / "gl.conf"));
  EXPECT_EQ(readFile(dir.path() / "notes.txt"), "mine");
}

TEST(DemoCommand, ABadDemoFolderLeavesNoHomeBehind) {
  TempDir dir;
  const fs::path books = dir.path() / "books";
  fs::create_directories(books / "shared");
  fs::create_directories(books / "ACME");
  writeFile(books / "shared" / "PORT.csv", "number,name\nPX,Portfolio\n");
  // The seven-letter journal code is what makes this folder bad, and the error has to name the
  // file it stands in.
  writeFile(books / "ACME" / "JOURNAME.csv", "code,name\nTOOLONG,Journal\n");
  const fs::path home = dir.path() / "home";
  const RunResult bad = demo({"--home", home.string()}, {{"GL_DEMO_DIR", books.string()}});
  EXPECT_EQ(bad.status, 1);
  EXPECT_NE(bad.err.find("JOURNAME.csv"), std::string::npos) << bad.err;
  EXPECT_FALSE(fs::exists(home));

  // The same home path is used again. It has just been checked to be free, so this run has only
  // the absent folder to complain about.
  const RunResult missing =
      demo({"--home", home.string()}, {{"GL_DEMO_DIR", (dir.path() / "none").string()}});
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.err.find("GL_DEMO_DIR"), std::string::npos) << missing.err;
  EXPECT_FALSE(fs::exists(home));
}

// --- The books ---------------------------------------------------------------

class DemoBooks : public ::testing::Test {
 protected:
  // gtest calls this once, before the first test of the suite. dir_ has to be set before home() is
  // called, since home() dereferences it. A test that changed the home would change it for the
  // tests after it.
  static void SetUpTestSuite() {
    dir_ = new TempDir;
    const RunResult r = demo({"--home", home().string()});
    ASSERT_EQ(r.status, 0) << r.err;
  }
  static void TearDownTestSuite() {
    delete dir_;
    dir_ = nullptr;
  }
  static fs::path home() { return dir_->path() / "home"; }
  static std::vector<Row> rows(const std::string& company, const std::string& file) {
    return exportRows(home(), company, file);
  }

  static TempDir* dir_;
};
TempDir* DemoBooks::dir_ = nullptr;

// Sums of cents by a key.
using Sums = std::map<std::string, std::int64_t>;

// Joins the two codes without a separator: 3100 and 0000 give 31000000. Keys stay distinct as long
// as the account codes all have the same width.
std::string accountKey(const Row& r) {
  return r.at("account") + r.at("sub");
}

TEST_F(DemoBooks, EveryJournalEntryAndEveryPeriodBalances) {
  for (const auto& company : members) {
    SCOPED_TRACE(company);
    for (const std::string file : {"JOURTRAN", "JOURHIST"}) {
      SCOPED_TRACE(file);
      const auto lines = rows(company, file);
      ASSERT_FALSE(lines.empty());
      // PY lines get period keys of their own: a PY line dated 871231 counts under "PY 8712",
      // another line of that date under "8712". Each group must balance alone, so an error in one
      // cannot be offset by the other.
      Sums entries, periods;
      for (const auto& line : lines) {
        // Debits are positive and credits negative, so a balanced group adds up to zero.
        const std::int64_t amount = cents(line.at("amount"));
        // An entry: its lines share journal, date and reference.
        entries[line.at("journal") + " " + line.at("date") + " " + line.at("reference")] += amount;
        // A period: the year and month of the date (YYMMDD).
        periods[line.at("journal") == "PY" ? "PY " + line.at("date").substr(0, 4)
                                           : line.at("date").substr(0, 4)] += amount;
      }
      for (const auto& [entry, sum] : entries) EXPECT_EQ(sum, 0) << "entry " << entry;
      for (const auto& [period, sum] : periods) EXPECT_EQ(sum, 0) << "period " << period;
    }
  }
}

TEST_F(DemoBooks, UnpostedJournalHoldsCurrentLateAndLaterEntries) {
  for (const auto& company : members) {
    SCOPED_TRACE(company);
    const Row name = rows(company, "NAMEGL").at(0);
    // Current date MMDDYY as YYMMDD, and the prior-period journal's code.
    const std::string current =
        name.at("current_date").substr(4, 2) + name.at("current_date").substr(0, 4);
    // A current_date of 043088 has become 880430. With the year in front, dates within the century
    // compare as text in calendar order, which the tests below rely on.
    std::set<std::string> kinds;
    for (const auto& line : rows(company, "JOURTRAN")) {
      const std::string& date = line.at("date");
      if (line.at("journal") == "PY") {
        EXPECT_LT(date, "880101");
        kinds.insert("prior year");
      } else if (line.at("journal") == name.at("prior_period_journal")) {
        EXPECT_GE(date, "880101");
        // The bound is the first day of the current month: with 880430 it is 880401, so 880331
        // passes and 880401 does not.
        EXPECT_LT(date, current.substr(0, 4) + "01");
        kinds.insert("prior period");
      } else if (date > current) {
        kinds.insert("later period");
      } else {
        // What is left is dated no later than the current date, so this catches a line of an
        // earlier month that lacks the prior-period journal's code: with 880430, a date of 880331
        // fails.
        EXPECT_EQ(date.substr(0, 4), current.substr(0, 4)) << line.at("description");
        kinds.insert("current period");
      }
    }
    std::set<std::string> wanted = {"prior year", "prior period", "current period"};
    for (const auto& kind : wanted) EXPECT_TRUE(kinds.count(kind)) << kind;
  }
}

// For these types amount1 of the chart is a running balance, and the history files hold the
// balance at the end of each period.
bool balanceType(int type) {
  return (type >= 1 && type <= 7) || type == 21;
}
// For these types amount1 is the amount of one period and amount2 the year to date. Types in
// neither group are passed over by the chart test and may not appear in journal lines.
bool incomeType(int type) {
  return (type >= 8 && type <= 10) || type == 22;
}

TEST_F(DemoBooks, ChartAmountsAgreeWithTheHistoryFiles) {
  for (const auto& company : members) {
    SCOPED_TRACE(company);
    // Has to be 2 or more, since the test looks at the period before it: 4 makes closed "8803" and
    // 11 makes it "8810", while 1 would ask the history files for a column p0.
    const int period = std::stoi(rows(company, "NAMEGL").at(0).at("period"));
    // YYMM of the last closed period (the fiscal year is the calendar year 1988).
    const std::string closed =
        "88" + std::string(period - 1 < 10 ? "0" : "") + std::to_string(period - 1);

    std::map<std::string, Row> thisYear, lastYear;
    for (const auto& r : rows(company, "CHARTHST")) thisYear[accountKey(r)] = r;
    for (const auto& r : rows(company, "LASTYEAR")) lastYear[accountKey(r)] = r;
    // Reading these with [] gives zero for an account without such lines, which is then the figure
    // its chart row must show.
    Sums beginning, total, debits, credits, closedDebits, closedCredits, closedNet;
    for (const auto& h : rows(company, "JOURHIST")) {
      const std::string key = accountKey(h);
      const std::int64_t amount = cents(h.at("amount"));
      total[key] += amount;
      // An opening balance counts in the total but is no movement of the year, so it must not
      // reach the debits and credits. An opening 500.00 followed by 200.00 and -50.00 gives a
      // total of 650.00, debits of 200.00 and credits of -50.00.
      if (h.at("reference") == "BEG") {
        beginning[key] += amount;
        continue;
      }
      (amount > 0 ? debits : credits)[key] += amount;
      if (h.at("date").substr(0, 4) == closed) {
        (amount > 0 ? closedDebits : closedCredits)[key] += amount;
        closedNet[key] += amount;
      }
    }
    // The amount in column p1 to p12 of an account's row, or zero when the file has no row for the
    // account.
    auto figure = [](const std::map<std::string, Row>& file, const std::string& key, int p) {
      auto it = file.find(key);
      return it == file.end() ? 0 : cents(it->second.at('p' + std::to_string(p)));
    };

    std::int64_t trialBalance = 0, openingBalance = 0, lastYearClose = 0;
    int accounts = 0;
    for (const auto& c : rows(company, "CHART")) {
      const int type = std::stoi(c.at("type"));
      const std::string key = accountKey(c);
      SCOPED_TRACE(key + " " + c.at("description"));
      const std::int64_t a1 = cents(c.at("amount1")), a2 = cents(c.at("amount2")),
                         a3 = cents(c.at("amount3"));
      if (balanceType(type)) {
        ++accounts;
        EXPECT_EQ(a1, figure(thisYear, key, period - 1));
        EXPECT_EQ(a1, total[key]);
        EXPECT_EQ(a2, debits[key]);
        EXPECT_EQ(a3, credits[key]);
        // Credits are stored negative, so taking off both leaves the opening balance: 650.00 -
        // 200.00 - (-50.00) = 500.00.
        EXPECT_EQ(a1 - a2 - a3, beginning[key]);
        EXPECT_EQ(cents(c.at("amount4")), closedDebits[key]);
        EXPECT_EQ(cents(c.at("amount5")), closedCredits[key]);
        // Only equity takes the year-end closing; every other account opens
        // the year with last year's closing balance.
        if (type < 6) {
          EXPECT_EQ(beginning[key], figure(lastYear, key, 12));
        }
        // The year's earnings are not yet in equity, so the balances alone do not cancel; the
        // year-to-date amounts of the income accounts, added in the other branch, bring the sum to
        // zero.
        trialBalance += a1;
        openingBalance += beginning[key];
        lastYearClose += figure(lastYear, key, 12);
      } else if (incomeType(type)) {
        ++accounts;
        EXPECT_EQ(a1, figure(thisYear, key, period - 1));
        EXPECT_EQ(a1, closedNet[key]);
        std::int64_t yearToDate = 0;
        // The history holds single periods for an income account, so the year to date is their
        // sum: for period 4, p1 + p2 + p3.
        for (int p = 1; p < period; ++p) yearToDate += figure(thisYear, key, p);
        EXPECT_EQ(a2, yearToDate);
        EXPECT_EQ(a2, total[key]);
        trialBalance += a2;
        // All twelve periods are needed here, where a balance account gives its year-end figure in
        // p12 alone.
        for (int p = 1; p <= 12; ++p) lastYearClose += figure(lastYear, key, p);
      }
    }
    // Keeps the zero sums below from holding merely because few or no accounts were read.
    EXPECT_GE(accounts, 40);
    EXPECT_EQ(trialBalance, 0);
    // Balance accounts alone must cancel here: last year's result is already in the opening
    // equity, and income accounts start the year at nothing.
    EXPECT_EQ(openingBalance, 0);
    EXPECT_EQ(lastYearClose, 0);
  }
}

TEST_F(DemoBooks, JournalLinesNameAccountsThatTakePostings) {
  for (const auto& company : members) {
    SCOPED_TRACE(company);
    std::map<std::string, int> types;
    for (const auto& c : rows(company, "CHART")) types[accountKey(c)] = std::stoi(c.at("type"));
    for (const std::string file : {"JOURTRAN", "JOURHIST"}) {
      for (const auto& line : rows(company, file)) {
        auto it = types.find(accountKey(line));
        // Stops the test before the lines below dereference an iterator that found nothing.
        ASSERT_NE(it, types.end()) << file << " " << accountKey(line);
        EXPECT_TRUE(balanceType(it->second) || incomeType(it->second))
            << file << " " << accountKey(line) << " type " << it->second;
      }
    }
    // The budget and the history files only hold accounts of the chart.
    for (const std::string file : {"CHARTHST", "LASTYEAR", "BUDGL"}) {
      for (const auto& r : rows(company, file)) {
        // Only presence in the chart is asked for here, whatever the type, unlike the journal
        // lines above.
        EXPECT_TRUE(types.count(accountKey(r))) << file << " " << accountKey(r);
      }
    }
  }
}

}  // namespace
}  // namespace gl::test::demo
