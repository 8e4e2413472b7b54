/*
 * Runs the gl program against a temporary data home and reads back what it leaves. The constructor
 * makes the home and one company, which the later calls rely on. Loads narrow down to one path:
 * text is written to a CSV file, and that file goes through gl import. A run hands over its keys
 * and gets its screen back through files in the same temporary directory. Exports go through gl
 * too, while records() opens the store directly through openHomeStore. A failed import or export
 * marks the test failed but lets it go on; run() leaves the status to its caller.
 */
#include "tests/support/books.h"

#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <stdexcept>

#include "gl/csv.h"
#include "platform/config.h"
#include "platform/drives.h"
#include "platform/record_store.h"

namespace gl::test {

namespace fs = std::filesystem;

// Header and rows skip fields by the same visible() test, so each value stays under its own name.
// With no records the text is the header alone.
std::string csvOf(const files::Layout& layout, const std::vector<std::string>& records) {
  front::CsvRow header;
  for (const files::Field& f : layout.fields)
    if (f.visible()) header.push_back(f.name);
  std::string text = front::csvLine(header);
  for (const std::string& record : records) {
    front::CsvRow row;
    for (const files::Field& f : layout.fields)
      if (f.visible()) row.push_back(files::fieldToText(f, record));
    text += front::csvLine(row);
  }
  return text;
}

// Row 0 supplies the names. A row shorter than the header leaves its last names out of the map
// instead of giving them empty values, and cells beyond the header are dropped.
std::vector<CsvRecord> csvRecords(const std::string& text) {
  std::string error;
  const auto parsed = front::parseCsv(text, error);
  if (!parsed) {
    ADD_FAILURE() << "not CSV: " << error;
    return {};
  }
  std::vector<CsvRecord> out;
  for (std::size_t r = 1; r < parsed->rows.size(); ++r) {
    CsvRecord record;
    for (std::size_t c = 0; c < parsed->rows[0].size() && c < parsed->rows[r].size(); ++c)
      record[parsed->rows[0][c]] = parsed->rows[r][c];
    out.push_back(std::move(record));
  }
  return out;
}

HomeStore openHomeStore(const fs::path& home) {
  std::string error;
  const auto config = platform::loadConfig(home, error);
  if (!config) throw std::runtime_error("gl.conf of " + home.string() + ": " + error);
  HomeStore h;
  // The drives come first because the record manager is built on them. HomeStore declares them in
  // the same order, so the manager is destroyed before the drives.
  h.drives = platform::makeDrives(platform::hostDriveMap(*config), config->defaultDrive);
  h.store = platform::makeRecordManager(*config, *h.drives);
  return h;
}

// home_ is computed from dir_, which works because the class declares dir_ first.
Books::Books(std::string company, std::string name, const std::string& store)
    : home_(dir_.path() / "home"), company_(std::move(company)) {
  const RunResult init = gl(store.empty() ? std::vector<std::string>{"init"}
                                          : std::vector<std::string>{"init", "--store", store});
  // EXPECT, since gtest's ASSERT macros return from the function and cannot be used in a
  // constructor.
  EXPECT_EQ(init.status, 0) << "gl init: " << init.err;
  const RunResult created = gl({"company", "create", company_, "--name", name});
  EXPECT_EQ(created.status, 0) << "gl company create: " << created.err;
  // gl keeps new codes in upper case; a lower-case code is a company of an
  // older home, made here by renaming its directory.
  std::string upper = company_;
  // The cast to unsigned char matters: toupper is undefined for negative char values.
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (upper != company_) fs::rename(home_ / upper, home_ / company_);
}

RunResult Books::gl(std::vector<std::string> args) const {
  // The option goes behind the command word: {"import", "CHART"} becomes import --home <home>
  // CHART. An empty list has no such word, so the option is put at the start.
  args.insert(args.begin() + (args.empty() ? 0 : 1), {"--home", home_.string()});
  return runProcess(binary("gl"), args);
}

void Books::importCsv(const std::string& file, const fs::path& csv, Load how) {
  std::vector<std::string> args{"import"};
  if (!how.shared) args.insert(args.end(), {"--company", company_});
  if (how.replace) args.push_back("--replace");
  if (how.again) args.push_back("--again");
  if (how.unchecked) args.push_back("--unchecked");
  args.insert(args.end(), {file, csv.string()});
  const RunResult r = gl(args);
  EXPECT_EQ(r.status, 0) << "gl import " << file << " " << csv.string() << ": " << r.err;
}

void Books::importText(const std::string& file, const std::string& csvText, Load how) {
  // The count is shared by all Books of the process and rises with each load, so two loads of
  // SPECIAL get separate files, such as SPECIAL-1.csv and SPECIAL-2.csv.
  static int count = 0;
  const fs::path csv = dir_.path() / (file + "-" + std::to_string(++count) + ".csv");
  writeFile(csv, csvText);
  importCsv(file, csv, how);
}

RunResult Books::run(const std::string& program, const std::string& keys, const std::string& date,
                     const std::vector<std::string>& args) {
  return run(program, ProgramRun{keys, date, timeOfDay, args});
}

RunResult Books::run(const std::string& program, const ProgramRun& run) {
  const fs::path keyFile = dir_.path() / "keys.txt";
  const fs::path screenFile = dir_.path() / "screen.txt";
  writeFile(keyFile, run.keys);
  // Without this, a run that writes no screen would show the one of the run before.
  fs::remove(screenFile);
  std::vector<std::string> args{"run",       program,          "--home",   home_.string(),
                                "--company", company_,         "--date",   run.date,
                                "--keys",    keyFile.string(), "--screen", screenFile.string()};
  args.insert(args.end(), run.args.begin(), run.args.end());
  std::map<std::string, std::string> env = run.env;
  // Set after the copy, so run.time wins over a GL_TIME entry in run.env.
  env["GL_TIME"] = run.time;
  RunResult result = runProcess(binary("gl"), args, env);
  screen = fs::exists(screenFile) ? readFile(screenFile) : std::string();
  return result;
}

std::string Books::report(const std::string& name) const {
  const fs::path path = companyDirectory() / (name + ".OUT");
  // A missing report and an empty one both come back as "".
  return fs::exists(path) ? readFile(path) : std::string();
}

const files::Layout& Books::layoutOf(const std::string& file) {
  const files::Layout* layout = files::findLayout(file);
  if (!layout) throw std::invalid_argument("no data file " + file);
  return *layout;
}

std::vector<std::string> Books::records(const std::string& file, bool shared) const {
  const files::Layout& layout = layoutOf(file);
  const HomeStore home = openHomeStore(home_);
  platform::RecordManager* store = home.store.get();
  std::unique_ptr<platform::PositionBlock> block;
  std::string data(static_cast<std::size_t>(layout.recordLength), ' ');
  // The open call takes the file's path in the key buffer, ended by a zero byte: C:\ACME\CHART for
  // a company file, C:\CHART for a shared one.
  std::string key = "C:\\" + (shared ? file : company_ + "\\" + file) + std::string(1, '\0');
  const int opened = store->call(0, block, data, key, 0);
  EXPECT_EQ(opened, 0) << "open " << file;
  std::vector<std::string> out;
  if (opened != 0) return out;
  // The buffer held the path until here; it is widened to 255 blanks to take the keys of the
  // reads.
  key.assign(255, ' ');
  // Operation 12 fetches the first record and 6 each next one, both into data, which is copied out
  // before the following call overwrites it. Any status other than 0 ends the loop.
  for (int st = store->call(12, block, data, key, 0); st == 0;
       st = store->call(6, block, data, key, 0))
    out.push_back(data);
  store->call(1, block, data, key, 0);
  return out;
}

std::vector<CsvRecord> Books::exported(const std::string& file, bool shared) const {
  return csvRecords(exportedText(file, shared));
}

std::string Books::exportedText(const std::string& file, bool shared) const {
  std::vector<std::string> args{"export"};
  if (!shared) args.insert(args.end(), {"--company", company_});
  args.push_back(file);
  const RunResult r = gl(args);
  EXPECT_EQ(r.status, 0) << "gl export " << file << ": " << r.err;
  std::string text;
  // Dropping every carriage return lets tests compare with plain "\n" text; one inside a quoted
  // value goes as well.
  for (char c : r.out)
    if (c != '\r') text += c;
  return text;
}

}  // namespace gl::test
