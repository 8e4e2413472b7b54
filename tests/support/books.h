// Small books for end-to-end program tests: a data home made with
// `gl init`, one company made with `gl company create`, its files loaded
// from CSV fixtures, from CSV text written in the test or from typed records
// (tests/support/records.h builds them), a program run through `gl run`
// with a fixed date and time of day, and the report files, screens and
// records a run leaves, read back.
//
//   Books books;                                   // ACME, "Acme Properties"
//   books.importRecords("CHART", {chartRecord("1010", 1, {500})});
//   const RunResult r = books.run("trial-balance", keys, "12/31/26");
//   EXPECT_TRUE(sameReport(books.report("TB"), expected));
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ledgerlib/files/layout.h"
#include "ledgerlib/files/record.h"
#include "platform/platform.h"
#include "tests/support/harness.h"

namespace gl::test {

// How a CSV is loaded: into a shared file of the home instead of the
// company's; replacing records whose key 0 is already there.
struct Load {
  bool shared = false;
  bool replace = false;
  bool again = false;      // the same CSV loaded into the same file once more
  bool unchecked = false;  // dates and account numbers taken as they stand
};

// One run of a program: its key script (the scripted console; nothing: no
// keys), run date, time of day (GL_TIME), and further `gl run` arguments
// (--dest, --set, --checking ...). Give every member when written with
// designated initializers (-Wmissing-field-initializers), or use the
// shorter Books::run below.
struct ProgramRun {
  std::string keys;
  std::string date = "03/15/91";
  std::string time = "10:30:00";
  std::vector<std::string> args = {};
  std::map<std::string, std::string> env = {};  // added to gl's environment
};

// A CSV text of records of a layout: a header of every field the user sets
// (Field::visible) and one row per record, each value as `gl export`
// writes it.
std::string csvOf(const files::Layout& layout, const std::vector<std::string>& records);

// The rows of a CSV text with a header, as name -> value.
using CsvRecord = std::map<std::string, std::string>;
std::vector<CsvRecord> csvRecords(const std::string& text);

// A record manager of a data home on the engine its gl.conf names, with
// the drives it maps file names through.
struct HomeStore {
  std::unique_ptr<platform::Drives> drives;
  std::unique_ptr<platform::RecordManager> store;
};
HomeStore openHomeStore(const std::filesystem::path& home);

class Books {
 public:
  // `store` is the engine of the data home (gl init --store): empty for the
  // default, SQLite.
  explicit Books(std::string company = "ACME", std::string name = "Acme Properties",
                 const std::string& store = {});
  Books(const Books&) = delete;
  Books& operator=(const Books&) = delete;

  const std::filesystem::path& home() const { return home_; }
  const std::string& company() const { return company_; }
  // The company's directory in the home.
  std::filesystem::path companyDirectory() const { return home_ / company_; }
  // A scratch folder beside the home, removed with it.
  std::filesystem::path scratch() const { return dir_.path(); }

  // Loads a CSV file into a data file; fails the test when gl import
  // refuses it.
  void importCsv(const std::string& file, const std::filesystem::path& csv, Load how = {});
  // Loads CSV text written in the test.
  void importText(const std::string& file, const std::string& csvText, Load how = {});
  // Loads typed records (ChartRecord, JournalTransaction, ...).
  template <typename Record>
  void importRecords(const std::string& file, const std::vector<Record>& records, Load how = {}) {
    std::vector<std::string> encoded;
    for (const Record& r : records) encoded.push_back(files::encode(r));
    importText(file, csvOf(layoutOf(file), encoded), how);
  }

  // Any `gl` command, with --home added after its first word.
  RunResult gl(std::vector<std::string> args) const;
  // `gl run PROGRAM` for the company with a key script (the scripted
  // console; empty: no keys), the run date, and further `gl run` arguments
  // (--dest, --set, --checking ...), at the time of day `timeOfDay`
  // (GL_TIME). The last screen the program showed is kept in `screen`.
  RunResult run(const std::string& program, const std::string& keys = {},
                const std::string& date = "03/15/91", const std::vector<std::string>& args = {});
  RunResult run(const std::string& program, const ProgramRun& run);
  std::string timeOfDay = "10:30:00";
  std::string screen;

  // The text of report file NAME.OUT in the company's directory ("" when
  // there is none).
  std::string report(const std::string& name) const;

  // Every record of a data file of the company (or a shared file) in key 0
  // order, as stored.
  std::vector<std::string> records(const std::string& file, bool shared = false) const;
  template <typename Record>
  std::vector<Record> read(const std::string& file, bool shared = false) const {
    std::vector<Record> out;
    for (const std::string& r : records(file, shared)) out.push_back(files::decode<Record>(r));
    return out;
  }
  // The records as `gl export` writes them.
  std::vector<CsvRecord> exported(const std::string& file, bool shared = false) const;
  // The whole CSV text `gl export` writes, lines ended by "\n".
  std::string exportedText(const std::string& file, bool shared = false) const;

 private:
  static const files::Layout& layoutOf(const std::string& file);

  TempDir dir_;
  std::filesystem::path home_;
  std::string company_;
};

}  // namespace gl::test
