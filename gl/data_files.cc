/*
 * Reads, writes, creates and copies the data files of a home through the record manager. The
 * functions that work on records share one path: openHome loads the configuration and makes the
 * store, locate turns a layout and a company into a place, and OpenFile keeps the file open while
 * records pass. CSV rows become records in recordOf and are handed on one at a time by
 * forEachImportRow. importRecords goes over the CSV twice, first to check it and then to write it,
 * with the rows and their log entry in one transaction.
 */
#include "gl/data_files.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <unordered_map>

#include "gl/csv.h"
#include "gl/home.h"
#include "gl/session_setup.h"
#include "gl/sha256.h"
#include "ledgerlib/dates.h"
#include "ledgerlib/files/chart.h"
#include "ledgerlib/files/company.h"
#include "ledgerlib/files/encoding.h"
#include "ledgerlib/files/imports.h"
#include "ledgerlib/recordmanager.h"
#include "ledgerlib/shell.h"
#include "platform/clock.h"
#include "platform/config.h"
#include "platform/cp437.h"
#include "platform/drives.h"
#include "platform/input_file.h"
#include "platform/record_store.h"
#include "platform/sqlite_store.h"

namespace gl::front {
namespace fs = std::filesystem;
namespace st = gl::status;
using files::Layout;
using files::Placement;

namespace {

// The services of a data home the tools need: its configuration, drives and
// record manager.
struct HomeStore {
  platform::Config config;
  std::unique_ptr<platform::Drives> drives;
  // Declared after drives and therefore destroyed before it, since members go in reverse order and
  // the record manager was made with *drives.
  std::unique_ptr<platform::RecordManager> store;
};

// Null means failure, with the reason in error. error is overwritten on the way, so a message from
// an earlier step does not survive a call.
std::unique_ptr<HomeStore> openHome(const fs::path& home, std::string& error) {
  std::error_code ec;
  error = missingDataHome(home);
  if (!error.empty()) return nullptr;
  auto config = platform::loadConfig(fs::absolute(home, ec).lexically_normal(), error);
  if (!config) return nullptr;
  auto h = std::make_unique<HomeStore>();
  h->config = *config;
  h->drives = platform::makeDrives(platform::hostDriveMap(h->config), h->config.defaultDrive);
  // A file held by a long write (another import) is waited for, saying so
  // once a wait.
  platform::StoreOptions options;
  // told lives inside the lambda and lasts from one call to the next: the first report of a wait
  // prints, further reports of the same wait are silent, and the report that it is over resets the
  // flag for the next wait.
  options.onWait = [told = false](const platform::StoreWait& wait) mutable {
    if (!wait.over && !told) {
      std::fprintf(stderr, "gl: %s is being written by %s: waiting for it to finish\n",
                   wait.file.c_str(), platform::writerText(wait).c_str());
    }
    told = !wait.over;
  };
  h->store = platform::makeRecordManager(h->config, *h->drives, std::move(options));
  return h;
}

// The code of the home's company that a --company value names, whatever
// its case (an unsafe value is left for locate to refuse).
std::optional<std::string> companyIn(const HomeStore& h, const std::optional<std::string>& typed) {
  // No company stays no company, and a code that fails the test comes back unchanged, so locate
  // can name it in its message as it was typed.
  if (!typed || !platform::isSafeCompanyCode(*typed)) return typed;
  return companyCodeOf(h.config, *typed);
}

// Where one data file lives: its DOS name for the record manager and its
// host path.
struct Location {
  std::string dosPath;
  fs::path hostPath;
};

// Turns a layout and a company into the two names of a file. A company must be given exactly when
// the layout is a company file. The code is tested before it becomes part of a path, and the
// drive's directory before the file is looked for, so that the message names the real cause.
std::optional<Location> locate(const HomeStore& h, const Layout& layout,
                               const std::optional<std::string>& company, std::string& error) {
  if (layout.placement == Placement::work) {
    error = layout.name + " is a work file of the programs, not a data file";
    return std::nullopt;
  }
  const bool shared = layout.placement == Placement::shared;
  if (shared && company) {
    error = layout.name + " is shared by all companies: leave out --company";
    return std::nullopt;
  }
  if (!shared && !company) {
    error = layout.name + " is a company file: name the company with --company CODE";
    return std::nullopt;
  }
  if (!shared && !platform::isSafeCompanyCode(*company)) {
    error = "\"" + *company + "\" is not a company code (1 to 6 letters, digits, - or _)";
    return std::nullopt;
  }
  if (auto missing = platform::missingDriveDirectory(
          h.config, shared ? std::nullopt : std::optional<std::string_view>(*company));
      !missing.empty()) {
    error = missing;
    return std::nullopt;
  }
  // The files of one company may lie on different drives: the company's table is indexed by the
  // layout's file code. Shared files have one drive for all.
  const char drive = shared ? h.config.sharedDrive
                            : platform::companyDriveTable(
                                  h.config, *company)[static_cast<std::size_t>(layout.fileCode)];
  const auto map = platform::hostDriveMap(h.config);
  // The map is looked up with capital letters; the cast keeps toupper from being given a negative
  // value.
  const auto root = map.find(static_cast<char>(std::toupper(static_cast<unsigned char>(drive))));
  if (root == map.end()) {
    error = std::string("drive ") + drive + ": of " + layout.name + " is not in the drive map";
    return std::nullopt;
  }
  Location l;
  // For company ELM on drive E, CHART is E:\ELM\CHART for the record manager and <root of
  // E>/ELM/CHART on the host. A shared file has no company part in either.
  l.dosPath = std::string(1, drive) + ":\\" + (shared ? "" : *company + "\\") + layout.name;
  l.hostPath = shared ? root->second / layout.name : root->second / *company / layout.name;
  return l;
}

// One file open through the record manager, closed when it goes.
class OpenFile {
 public:
  explicit OpenFile(platform::RecordManager& store) : store_(store) {}
  ~OpenFile() {
    // Without a position block nothing was opened, so there is nothing to close. The status of the
    // close is dropped, as a destructor has nobody to report it to.
    if (block_) call(op::close, scratch_, scratch_);
  }
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;

  int open(const std::string& dosPath) {
    // The name is passed as the key with a zero byte at its end; the other calls that take a file
    // name build it in the same way.
    std::string data, key = dosPath + '\0';
    return call(op::open, data, key);
  }
  int call(int operation, std::string& data, std::string& key, int keyNumber = 0) {
    return store_.call(operation, block_, data, key, keyNumber);
  }

 private:
  platform::RecordManager& store_;
  std::unique_ptr<platform::PositionBlock> block_;
  std::string scratch_;
};

// Begins, ends or aborts a transaction. It takes no file because it belongs to the store: what is
// written to files opened through the same store is committed or undone together, which
// importRecords needs for the data file and the log.
int transaction(platform::RecordManager& store, int operation) {
  std::unique_ptr<platform::PositionBlock> none;
  std::string data, key;
  return store.call(operation, none, data, key, 0);
}

int createFile(const fs::path& path, const Layout& layout) {
  platform::FileSpec fileSpec;
  // A definition that cannot be decoded gives its own status, and no file is made.
  const int status = platform::decodeFileSpec(files::fileDefinition(layout), fileSpec);
  return status != 0 ? status : platform::createDataFile(path, fileSpec);
}

// Whether a data file is there: on the disk, or on the server for a home
// whose files are there (where the file opens).
bool fileExists(const HomeStore& h, const Location& location) {
  std::error_code ec;
  if (!platform::onServer(h.config)) return fs::exists(location.hostPath, ec);
  OpenFile file(*h.store);
  // Only "file not found" counts as absent. A file that is in use or damaged is there, and calling
  // it absent would let initHome create a new one in its place.
  return file.open(location.dosPath) != st::fileNotFound;
}

// Creates (or replaces) a data file of the home.
int createFile(const HomeStore& h, const Location& location, const Layout& layout) {
  if (!platform::onServer(h.config)) return createFile(location.hostPath, layout);
  std::unique_ptr<platform::PositionBlock> none;
  std::string definition = files::fileDefinition(layout), key = location.dosPath + '\0';
  return h.store->call(op::create, none, definition, key, 0);
}

// Removes a data file of the home: the file and what SQLite may keep
// beside it, or the file's table on the server. A file that is not there
// is no failure.
bool removeFile(const HomeStore& h, const Location& location) {
  if (!platform::onServer(h.config)) {
    std::error_code ec;
    for (const char* suffix : {"", "-journal", "-wal", "-shm"})
      fs::remove(fs::path(location.hostPath.string() + suffix), ec);
    return true;
  }
  std::unique_ptr<platform::PositionBlock> none;
  std::string data, key = location.dosPath + '\0';
  const int status = h.store->call(op::deleteFile, none, data, key, 0);
  return status == st::ok || status == st::fileNotFound;
}

// A value as a message shows it: in quotes, control bytes (a zero byte
// among them) as \xNN, cut after 40 characters. Stored values are PC text;
// `utf8` values (from the CSV) keep their characters as they are.
std::string shown(std::string_view bytes, bool utf8 = false) {
  constexpr std::size_t most = 40;
  std::string out = "\"";
  std::size_t characters = 0, i = 0;
  for (; i < bytes.size(); ++i) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    const bool continuation = utf8 && (c & 0xc0) == 0x80;
    // Continuation bytes of UTF-8 are not counted, so the limit counts characters and the cut
    // falls between two of them. Of 41 letters, 40 are shown, followed by the dots; a control byte
    // counts as one character though it prints as four.
    if (!continuation && characters++ == most) break;
    if (c < 0x20 || c == 0x7f) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      out += hex;
    } else if (utf8 || c < 0x80) {
      out += static_cast<char>(c);
    } else {
      platform::appendUtf8(out, platform::cp437Char(c));
    }
  }
  return out + (i < bytes.size() ? "...\"" : "\"");
}

const Layout* layoutNamed(std::string name, std::string& error) {
  // The layouts have capital names, so chart typed in small letters finds CHART.
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  const Layout* layout = files::findLayout(name);
  if (!layout) error = "no data file is called " + shown(name, true) + " (gl fields lists them)";
  return layout;
}

std::string where(const std::optional<std::string>& company) {
  return company ? "company " + *company : "the data home";
}

// An empty text is not a number. Callers test this before std::stoi, which throws on text without
// digits, and limit the length as well to keep the value in range.
bool digitsOnly(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// What an imported value must be beyond its encoding: a date a real date
// in the form its file stores, an account number exactly four digits.
enum class ValueRule { mmddyy, yymmdd, account };

struct FieldRule {
  std::string_view file;  // empty: every file
  std::string_view field;
  ValueRule rule;
};

// The two date forms differ by file, so the date fields are listed with theirs; the account fields
// follow one rule wherever they occur.
constexpr FieldRule fieldRules[] = {
    {"NAMEGL", "current_date", ValueRule::mmddyy}, {"NAMEGL", "fiscal_year_end", ValueRule::mmddyy},
    {"JOURTRAN", "date", ValueRule::yymmdd},       {"JOURHIST", "date", ValueRule::yymmdd},
    {"", "account", ValueRule::account},           {"", "sub", ValueRule::account},
    {"", "type20_account", ValueRule::account},    {"", "comparison_account", ValueRule::account},
};

// Throws FieldError when a value breaks its field's rule; a blank value
// stays blank, as every field's encoding has it.
void checkRule(const Layout& layout, const files::Field& field, std::string_view value) {
  const auto first = value.find_first_not_of(' ');
  if (first == std::string_view::npos) return;
  // Blanks around the value do not count, so " 1010 " passes as an account while 101 and 10100 are
  // refused.
  const auto text = value.substr(first, value.find_last_not_of(' ') - first + 1);
  for (const auto& r : fieldRules) {
    if (r.field != field.name || (!r.file.empty() && r.file != layout.name)) continue;
    if (r.rule == ValueRule::account) {
      if (text.size() != 4 || !digitsOnly(text))
        throw files::FieldError(
            field.name, "an account number is exactly 4 digits: " + files::quotedValue(value));
      continue;
    }
    const bool yymmdd = r.rule == ValueRule::yymmdd;
    // isCalendarDate takes month, day, year, so the cuts depend on the form: 29 February 2024 is
    // 240229 in YYMMDD (cuts at 2, 4, 0) and 022924 in MMDDYY (cuts at 0, 2, 4). The length is
    // tested first because the cuts need six characters.
    const bool real = text.size() == 6 && digitsOnly(text) &&
                      isCalendarDate(text.substr(yymmdd ? 2 : 0, 2), text.substr(yymmdd ? 4 : 2, 2),
                                     text.substr(yymmdd ? 0 : 4, 2));
    if (!real)
      throw files::FieldError(field.name, std::string("not a real date in the form ") +
                                              (yymmdd ? "YYMMDD" : "MMDDYY") + ": " +
                                              files::quotedValue(value));
  }
}

// How the rows of a CSV become records: with the rules of checkRule unless
// `unchecked`, each starting from `base` (a single-record file's stored
// record, whose columns the row leaves out stay) or from an empty record.
struct RowOptions {
  bool unchecked = false;
  // A view only: the record it points to must outlive the pass over the CSV.
  std::string_view base{};
};

// One CSV row as a record of the layout; throws FieldError naming the field.
std::string recordOf(const Layout& layout, const std::vector<const files::Field*>& columns,
                     const CsvRow& row, const RowOptions& options) {
  // row must have as many values as there are columns, which forEachImportRow has tested. The
  // order matters: the columns go in first, then the chart's index field, which is made from
  // account and sub, and fillDerived last, when the fields it may draw on are settled.
  std::string record = options.base.empty() ? layout.emptyRecord() : std::string(options.base);
  for (std::size_t i = 0; i < columns.size(); ++i) {
    std::string reason;
    const auto pc = platform::utf8ToCp437(row[i], reason);
    if (!pc) throw files::FieldError(columns[i]->name, reason);
    if (!options.unchecked) checkRule(layout, *columns[i], *pc);
    files::fieldFromText(*columns[i], record, *pc);
  }
  // A chart record needs its index field for the departmental keys, which
  // allow no duplicates; a row that leaves it empty gets the usual one.
  if (layout.name == "CHART") {
    const auto& index = layout.field("index_field");
    if (trimRight(index.in(record)).empty()) {
      files::putText(index, record,
                     files::chartIndexField(layout.field("account").in(record),
                                            layout.field("sub").in(record)));
    }
  }
  files::fillDerived(layout, record);
  return record;
}

// A JOURTRAN row that leaves out its sequence number: the import numbers
// it after the last entry.
bool unnumberedJournalRow(const Layout& layout, std::string_view record) {
  // The answer changes once setSequence has put a number in, so it has to be asked before that.
  return layout.name == "JOURTRAN" && trimRight(layout.field("seq").in(record)).empty();
}

// Two rows of one CSV with the same value of a unique key would replace or
// refuse each other; the first such row is refused with both lines.
// The unique keys of the rows read so far, each value with its CSV line:
// no two rows may give the same value. (Every unique key of JOURTRAN holds
// the sequence number: its unnumbered rows get numbers no row has.)
class RepeatedKeys {
 public:
  // One map for each key of the layout, at the key's own index; those of keys that allow
  // duplicates stay empty. Memory grows with the rows, which is why importRecords uses this class
  // only where it must.
  explicit RepeatedKeys(const Layout& layout) : layout_(layout), seen_(layout.keys.size()) {}
  bool refuse(const std::string& record, int line, std::string& error) {
    if (unnumberedJournalRow(layout_, record)) return false;
    for (std::size_t k = 0; k < layout_.keys.size(); ++k) {
      if (layout_.keys[k].duplicates) continue;
      const std::string value = layout_.keys[k].of(record);
      const auto [first, added] = seen_[k].emplace(value, line);
      if (added) continue;
      const std::string at = std::to_string(line);
      error = "line " + at + ": duplicate key: lines " + std::to_string(first->second) + " and " +
              at + " both give " + layout_.name + " key " + std::to_string(k) + " " + shown(value);
      return true;
    }
    return false;
  }

 private:
  const Layout& layout_;
  std::vector<std::unordered_map<std::string, int>> seen_;
};

// The fields of a layout that key k is made of, in key order.
std::vector<const files::Field*> keyFields(const Layout& layout, std::size_t k) {
  std::vector<const files::Field*> out;
  for (const auto& segment : layout.keys[k].segments) {
    for (const auto& f : layout.fields) {
      // Both ranges are half open: a field at position 1 of width 4 ends before 5, so a segment
      // that starts at 5 does not touch it. A field cut by two segments is listed once.
      const bool overlaps =
          f.position < segment.position + segment.length && f.position + f.width > segment.position;
      if (overlaps && f.visible() && std::find(out.begin(), out.end(), &f) == out.end())
        out.push_back(&f);
    }
  }
  return out;
}

// A record named by the fields of its key 0 as CSV gives them, the way a
// bookkeeper writes them: "account 1010-0000", "code GJ", "company ELM,
// account 1010-0000".
std::string recordName(const Layout& layout, std::string_view record) {
  const auto fields = keyFields(layout, 0);
  auto value = [&](const files::Field& f) {
    return trimRight(platform::cp437ToUtf8(files::fieldToText(f, record)));
  };
  std::string out;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (!out.empty()) out += ", ";
    const files::Field& f = *fields[i];
    // An account followed by its sub is written as one number; the ++i inside the expression takes
    // the sub along, so the loop does not name it again.
    if (f.name == "account" && i + 1 < fields.size() && fields[i + 1]->name == "sub") {
      out += "account " + value(f) + "-" + value(*fields[++i]);
      continue;
    }
    out += f.name + " " + value(f);
  }
  return out;
}

// Why a record cannot go into the file: the record of the file that holds
// one of its unique keys, both named as a bookkeeper writes them.
std::string clashText(OpenFile& file, const Layout& layout, const std::string& record,
                      bool replaceByKey) {
  // Called after an insert was refused: it probes the unique keys one after the other until the
  // file answers with a record, and that record is the one in the way.
  const std::string name = recordName(layout, record);
  for (std::size_t k = 0; k < layout.keys.size(); ++k) {
    if (layout.keys[k].duplicates) continue;
    std::string found(static_cast<std::size_t>(layout.recordLength), ' ');
    std::string key = layout.keys[k].of(record);
    if (file.call(op::getEqual, found, key, static_cast<int>(k)) != st::ok) continue;
    // Key 0 is the record's own identity, so the advice to use --replace fits here. For another
    // key it would not help, because replacing goes by key 0.
    if (k == 0)
      return name + " is already in " + layout.name +
             (replaceByKey ? "" : "; use --replace to overwrite");
    std::string fields;
    for (const auto* f : keyFields(layout, k)) fields += (fields.empty() ? "" : " and ") + f->name;
    return name + " has the same " + fields + " as " + recordName(layout, found) + " in " +
           layout.name + " (key " + std::to_string(k) + " takes no duplicates)";
  }
  // Reached when no probe found a record, for instance because the reads failed; the refusal is
  // then told without naming the other record.
  return "duplicate key: " + layout.name +
         " already holds a record with one of the unique keys of " + name;
}

// Writes one record inside the open transaction; the store's status, with
// the CSV line of the record in `error` when it fails.
int writeRecord(OpenFile& file, const Layout& layout, std::string record, int line, bool replace,
                std::string& error) {
  const files::Key& key0 = layout.keys.front();
  // Replacing needs a unique key 0: where key 0 allows duplicates it cannot tell which record is
  // meant, and the row is simply added. A single-record file replaces its record even without
  // --replace.
  const bool replaceByKey = layout.singleRecord || (replace && !key0.duplicates);
  const std::string where = "line " + std::to_string(line);
  if (replaceByKey) {
    std::string found(static_cast<std::size_t>(layout.recordLength), ' ');
    std::string key = key0.of(record);
    int status = file.call(op::getEqual, found, key, 0);
    // The erase acts on the record that getEqual has just found. If the insert below then fails,
    // the old record is already gone within the transaction, so the caller must abort it.
    if (status == st::ok) status = file.call(op::erase, found, key, 0);
    if (status != st::ok && status != st::keyNotFound) {
      error = where + ": the record manager answered status " + std::to_string(status);
      return status;
    }
  }
  std::string key;
  // The insert takes its buffers by reference; the copy keeps the record as it was for the message
  // about a clash.
  const std::string written = record;
  const int status = file.call(op::insert, record, key, 0);
  if (status == st::duplicateKey) {
    error = where + ": " + clashText(file, layout, written, replaceByKey);
  } else if (status != st::ok) {
    error = where + ": the record manager answered status " + std::to_string(status);
  }
  return status;
}

// What a store status means, for a message.
std::string statusText(int status) {
  const std::string number = " (status " + std::to_string(status) + ")";
  switch (status) {
    case st::ioError:
      return "an I/O error" + number;
    case platform::storeStatus::diskFull:
      return "the disk is full" + number;
    case platform::storeStatus::fileInUse:
      return "another program is using the files; try again when it is done" + number;
    case platform::storeStatus::notLoaded:
      return "the record store cannot start in the data home (is it writable?)" + number;
    case platform::storeStatus::tooManyFiles:
      return "too many files open" + number;
    case platform::storeStatus::damaged:
      return "the file is damaged (gl check tells more; restore it from a backup)" + number;
    case platform::storeStatus::readOnly:
      return "the data home is read-only" + number;
    default:
      return "the record store answered status " + std::to_string(status);
  }
}

// Local time as YYYYMMDDHHMMSS.
std::string timestamp() {
  // The fixed width of 14 digits is what shownTime cuts apart when a repeated import is refused.
  const platform::LocalTime t = platform::makeHostClock(std::nullopt)->now();
  char text[32];
  std::snprintf(text, sizeof text, "%04d%02d%02d%02d%02d%02d", t.year, t.month, t.day, t.hour,
                t.minute, t.second);
  return text;
}

// YYYYMMDDHHMMSS as YYYY-MM-DD HH:MM:SS.
std::string shownTime(std::string_view t) {
  if (t.size() != 14) return std::string(t);
  return std::string(t.substr(0, 4)) + "-" + std::string(t.substr(4, 2)) + "-" +
         std::string(t.substr(6, 2)) + " " + std::string(t.substr(8, 2)) + ":" +
         std::string(t.substr(10, 2)) + ":" + std::string(t.substr(12, 2));
}

// A name for the log: PC characters (others as ?), cut to `width`.
std::string logText(std::string_view utf8, int width) {
  std::string out;
  for (std::size_t i = 0; i < utf8.size();) {
    // The first byte tells how many bytes the character has, so é (0xC3 first) is taken as two. At
    // the end of the text substr cuts a character short rather than reading past it.
    std::size_t length = 1;
    const auto lead = static_cast<unsigned char>(utf8[i]);
    if (lead >= 0xf0) {
      length = 4;
    } else if (lead >= 0xe0) {
      length = 3;
    } else if (lead >= 0xc0) {
      length = 2;
    }
    std::string reason;
    const auto pc = platform::utf8ToCp437(utf8.substr(i, length), reason);
    // Each character becomes exactly one byte, so cutting to width afterwards cannot split one.
    // Control characters become ? like those that PC text lacks.
    out += pc && pc->size() == 1 && static_cast<unsigned char>((*pc)[0]) >= 0x20 ? *pc : "?";
    i += length;
  }
  if (out.size() > static_cast<std::size_t>(width)) out.resize(static_cast<std::size_t>(width));
  return out;
}

// The import log, made when the home has none yet (homes made before the
// log existed): created aside and linked into place, so that an import
// running at the same moment never finds it half made or emptied.
bool ensureImportLog(const HomeStore& h, const Location& log, std::string& error) {
  std::error_code ec;
  if (fileExists(h, log)) return true;
  if (platform::onServer(h.config)) {
    // The server makes a file whole in one transaction of its own.
    const int status = createFile(h, log, files::importLogLayout());
    if (status != 0) {
      error = "cannot create the import log " + log.dosPath + ": " + statusText(status);
    }
    return status == 0;
  }
  fs::path aside = log.hostPath;
  // The process number keeps two imports that start together from building the same file, and the
  // same directory lets it be hard-linked into place.
  aside += ".new-" + std::to_string(::getpid());
  const int status = createFile(aside, files::importLogLayout());
  if (status != 0) {
    error = "cannot create the import log " + log.hostPath.string() + ": " + statusText(status);
    return false;
  }
  // link refuses to replace an existing name, which a rename would do, losing the entries another
  // import had logged by then. EEXIST means that the other import was first, and its log serves as
  // well.
  const bool linked = ::link(aside.c_str(), log.hostPath.c_str()) == 0 || errno == EEXIST;
  // Kept before the removal below, which may change errno.
  const int linkError = errno;
  fs::remove(aside, ec);
  if (!linked) {
    error = "cannot create the import log " + log.hostPath.string() + ": " +
            std::error_code(linkError, std::generic_category()).message();
  }
  return linked;
}

// Refuses a CSV whose very bytes already went into the same file: a retry
// after an unclear failure must not double the records.
bool refuseRepeatedImport(OpenFile& log, const files::ImportRecord& entry, std::string& error) {
  // Returns true when the import must stop, and that includes a log that cannot be read: going on
  // without the answer could double the records.
  std::string data(static_cast<std::size_t>(files::importLogLayout().recordLength), ' ');
  // The key joins the target file and the digest of the bytes, and the target carries the company
  // code, so the same CSV may still go into another company.
  std::string key = files::importKey(entry.file, entry.sha256);
  const int status = log.call(op::getEqual, data, key, 0);
  if (status == st::keyNotFound) return false;
  if (status != st::ok) {
    error = "cannot read the import log IMPORTS: " + statusText(status);
    return true;
  }
  const files::ImportRecord before = files::decodeImportRecord(data);
  const std::string source = trimRight(platform::cp437ToUtf8(before.source));
  error = "this CSV was imported into " + entry.file + " before, on " + shownTime(before.time) +
          (source.empty() ? "" : " from " + source) + " (" + std::to_string(before.rows) +
          " records, " + std::to_string(before.size) + " bytes, sha256 " + before.sha256 +
          "); give --again to import it once more";
  return true;
}

// Must run in the transaction that writes the rows. The entry is then in the log exactly when the
// rows are in the file, which refuseRepeatedImport relies on.
bool logImport(OpenFile& log, const files::ImportRecord& entry, std::string& error) {
  std::string data = files::encodeImportRecord(entry);
  std::string key;
  const int status = log.call(op::insert, data, key, 0);
  if (status != st::ok) error = "cannot write the import log IMPORTS: " + statusText(status);
  return status == st::ok;
}

std::string encodingName(files::Encoding e) {
  using files::Encoding;
  switch (e) {
    case Encoding::text:
      return "text";
    case Encoding::digits:
      return "digits";
    case Encoding::number:
      return "number (digits, leading zeros)";
    case Encoding::int16:
      return "16-bit integer";
    case Encoding::mbfDouble:
      return "MBF double";
    case Encoding::mbfSingle:
      return "MBF single";
    case Encoding::ieeeSingle:
      return "IEEE single";
    case Encoding::bytes:
      return "bytes (hexadecimal)";
    case Encoding::unused:
      return "not used";
  }
  return {};
}

// Positions are inclusive: position 5 with width 4 is 5-8, and width 1 is the bare position.
std::string span(int position, int width) {
  return width == 1 ? std::to_string(position)
                    : std::to_string(position) + "-" + std::to_string(position + width - 1);
}

// Text longer than the column stays whole and pushes the rest of the line to the right.
std::string padded(std::string text, std::size_t width) {
  if (text.size() < width) text.resize(width, ' ');
  return text;
}

}  // namespace

namespace {

// Every record of an open file in key-0 order, one after the other.
std::optional<std::string> allRecords(OpenFile& file, int recordLength, int& status) {
  // The records are joined without separators, which works because they have one fixed length;
  // copyFile cuts them apart again by it. The whole file is held in memory.
  std::string all, data(static_cast<std::size_t>(recordLength), ' '), key(255, ' ');
  for (status = file.call(op::getFirst, data, key, 0); status == st::ok;
       status = file.call(op::getNext, data, key, 0)) {
    all += data;
  }
  // The end of the file is the normal way out of the loop, so an empty file gives an empty text;
  // nothing is returned only for a failed read.
  if (status != st::endOfFile) return std::nullopt;
  status = st::ok;
  return all;
}

// Copies one data file, in one transaction of the target, and compares.
bool copyFile(const HomeStore& source, const HomeStore& target, const Layout& layout,
              const Location& from, const Location& to, std::string& copied, std::string& error) {
  const auto failed = [&](const std::string& what, int status) {
    error = what + " " + from.dosPath + ": " + statusText(status);
    return false;
  };
  OpenFile in(*source.store);
  // The source is read to its end before the target is created, so an unreadable source leaves no
  // empty copy behind.
  int status = in.open(from.dosPath);
  if (status != st::ok) return failed("cannot open", status);
  const auto records = allRecords(in, layout.recordLength, status);
  if (!records) return failed("cannot read", status);
  status = createFile(target, to, layout);
  if (status != st::ok) return failed("cannot create the copy of", status);
  OpenFile out(*target.store);
  status = out.open(to.dosPath);
  if (status != st::ok) return failed("cannot open the copy of", status);
  const auto length = static_cast<std::size_t>(layout.recordLength);
  // The first insert that fails ends the loop, and the abort takes back the records inserted
  // before it.
  status = transaction(*target.store, op::beginTransaction);
  for (std::size_t at = 0; status == st::ok && at < records->size(); at += length) {
    std::string data = records->substr(at, length), key(255, ' ');
    status = out.call(op::insert, data, key, 0);
  }
  if (status != st::ok) {
    transaction(*target.store, op::abortTransaction);
    return failed("cannot write the copy of", status);
  }
  status = transaction(*target.store, op::endTransaction);
  if (status != st::ok) return failed("cannot commit the copy of", status);
  const auto again = allRecords(out, layout.recordLength, status);
  if (!again) return failed("cannot read back the copy of", status);
  // Compared after the commit, as one text in key order, so a lost, altered or misplaced record
  // shows. The file's line goes into copied only once this has passed.
  if (*again != *records) {
    error = "the copy of " + from.dosPath + " differs from it when read back";
    return false;
  }
  copied += to.dosPath + " " + std::to_string(records->size() / length) + " records\n";
  return true;
}

}  // namespace

// Builds the target from the source's configuration and copies the shared files, then those of
// each company. The first failure ends the run and leaves the target as far as it got, so another
// try needs a new or emptied directory.
bool copyHome(const fs::path& from, const fs::path& to, const std::optional<std::string>& store,
              std::string& copied, std::string& error) {
  auto source = openHome(from, error);
  if (!source) return false;
  // The configuration is copied with its drives unchanged. A relative drive then lies in the new
  // home, while an absolute one would lead the copy to the source's own files.
  for (const auto& [letter, directory] : source->config.drives) {
    if (directory.is_absolute()) {
      error = "drive " + std::string(1, letter) + " of " + from.string() + " is " +
              directory.string() + ", outside the home: the copy would share it";
      return false;
    }
  }
  std::error_code ec;
  if (fs::exists(to, ec) && !(fs::is_directory(to, ec) && fs::is_empty(to, ec))) {
    error = to.string() + " exists and is not empty: give a new or empty directory";
    return false;
  }
  if (store) {
    error = platform::storeEngineFault(*store);
    if (!error.empty()) return false;
  }
  fs::create_directories(to, ec);
  platform::Config config = source->config;
  config.home = fs::absolute(to, ec).lexically_normal();
  // An empty store name stands for SQLite. Without a store argument the copy is therefore a SQLite
  // home, even when the source keeps its files on a server.
  config.store = !store || *store == platform::sqliteEngine ? "" : *store;
  if (!platform::saveConfig(config, error)) return false;
  auto target = openHome(to, error);
  if (!target) return false;
  for (const Layout* layout : files::sharedFiles()) {
    auto at = locate(*source, *layout, std::nullopt, error);
    auto copy = locate(*target, *layout, std::nullopt, error);
    if (!at || !copy) return false;
    // A file the source does not have is left out and is no failure.
    if (fileExists(*source, *at) &&
        !copyFile(*source, *target, *layout, *at, *copy, copied, error)) {
      return false;
    }
  }
  for (const auto& company : listCompanies(source->config)) {
    for (const Layout* layout : files::companyFiles()) {
      auto at = locate(*source, *layout, company.code, error);
      auto copy = locate(*target, *layout, company.code, error);
      if (!at || !copy) return false;
      fs::create_directories(copy->hostPath.parent_path(), ec);
      if (fileExists(*source, *at) &&
          !copyFile(*source, *target, *layout, *at, *copy, copied, error)) {
        return false;
      }
    }
  }
  return true;
}

// Can be run again on an existing home: gl.conf and the files already there are kept, and created
// lists just what this call made.
bool initHome(const fs::path& home, std::string& created, std::string& error,
              const std::optional<std::string>& store) {
  if (store) {
    error = platform::storeEngineFault(*store);
    if (!error.empty()) return false;
  }
  const std::string engine = !store || *store == platform::sqliteEngine ? "" : *store;
  std::error_code ec;
  fs::create_directories(home, ec);
  if (ec) {
    error = "cannot create " + home.string() + ": " + ec.message();
    return false;
  }
  const fs::path absolute = fs::absolute(home, ec).lexically_normal();
  // The configuration has to be in place before openHome, which loads it.
  if (!fs::exists(absolute / "gl.conf", ec)) {
    platform::Config config = platform::defaultConfig(absolute);
    config.store = engine;
    if (!platform::saveConfig(config, error)) return false;
    created += "gl.conf\n";
  }
  auto h = openHome(home, error);
  if (!h) return false;
  // store counts only when the home is first made. Naming another engine for an existing home is
  // refused, because its files would stay where they are.
  if (store && h->config.store != engine) {
    error = "the data home " + absolute.string() + " keeps its files " +
            (h->config.store.empty() ? "in SQLite" : "on " + h->config.store) +
            " already (gl copy-home copies a home to another engine)";
    return false;
  }
  for (const Layout* layout : files::sharedFiles()) {
    auto location = locate(*h, *layout, std::nullopt, error);
    if (!location) return false;
    if (fileExists(*h, *location)) continue;  // keep what is there
    const int status = createFile(*h, *location, *layout);
    if (status != 0) {
      error = "cannot create " + location->hostPath.string() + " (status " +
              std::to_string(status) + ")";
      return false;
    }
    created += layout->name + "\n";
  }
  return true;
}

namespace {

// A date typed M/D/YY, MM/DD/YY or MMDDYY as the stored MMDDYY; nothing
// when it is not a real date (years 70-99 are 19xx, 00-69 20xx).
std::optional<std::string> storedDate(std::string_view text) {
  int m = 0, d = 0, y = 0;
  // Six characters alone do not decide the form: 3/5/24 has six as well, but with its slashes it
  // goes to the other branch.
  if (text.size() == 6 && digitsOnly(text)) {
    m = std::stoi(std::string(text.substr(0, 2)));
    d = std::stoi(std::string(text.substr(2, 2)));
    y = std::stoi(std::string(text.substr(4, 2)));
  } else {
    std::vector<std::string> parts(1);
    for (char c : text) {
      if (c == '/')
        parts.emplace_back();
      else
        parts.back() += c;
    }
    // Exactly three parts, a year of two digits, and a month and day of one or two. The digits are
    // tested before std::stoi, which would throw on an empty part such as the one in 3//24.
    if (parts.size() != 3 || parts[2].size() != 2) return std::nullopt;
    for (const auto& part : parts)
      if (!digitsOnly(part) || part.size() > 2) return std::nullopt;
    m = std::stoi(parts[0]);
    d = std::stoi(parts[1]);
    y = std::stoi(parts[2]);
  }
  char out[24];
  // Fills in the leading zeros: 3/5/24 becomes 030524. A date such as 2/30/24 gets this far and is
  // refused by the calendar.
  std::snprintf(out, sizeof out, "%02d%02d%02d", m, d, y);
  const std::string_view date(out);
  if (!isCalendarDate(date.substr(0, 2), date.substr(2, 2), date.substr(4, 2))) return std::nullopt;
  return std::string(out);
}

}  // namespace

std::span<const CompanyOption> companyOptions() {
  // Static, so the span returned stays valid after the call. The second name of each pair is the
  // one applyCompanyValues compares with, so the two must change together.
  static constexpr CompanyOption options[] = {
      {"--name", "name"},
      {"--period", "period"},
      {"--current-date", "current_date"},
      {"--fiscal-year-end", "fiscal_year_end"},
      {"--option1", "option1"},
      {"--option2", "option2"},
      {"--option3", "option3"},
      {"--option4", "option4"},
      {"--type20-account", "type20_account"},
      {"--comparison-account", "comparison_account"},
      {"--prior-period-journal", "prior_period_journal"},
      {"--status", "status"},
  };
  return options;
}

namespace {

// Messages name the option as the user typed it; a field without an option goes by its own name.
std::string optionOf(std::string_view field) {
  for (const auto& o : companyOptions())
    if (o.field == field) return std::string(o.option);
  return std::string(field);
}

}  // namespace

// Puts the values into c one after the other. On failure, those before the bad one are already in
// c, so a caller must not store the record after false.
bool applyCompanyValues(files::CompanyRecord& c, const CompanyValues& values, std::string& error) {
  for (const auto& value : values) {
    // Named references, not a structured binding: clang 14 lets no lambda
    // capture a binding.
    const std::string& field = value.first;
    const std::string& text = value.second;
    const std::string upper = [&] {
      std::string u = text;
      for (char& ch : u) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
      return u;
    }();
    auto bad = [&](const std::string& rule) {
      error = optionOf(field) + " \"" + text + "\": " + rule;
      return false;
    };
    if (field == "name") {
      std::string reason;
      const auto pcName = platform::utf8ToCp437(text, reason);
      if (!pcName) return bad(reason);
      if (pcName->size() > 50) return bad("the company name is longer than 50 characters");
      c.name = *pcName;
    } else if (field == "period") {
      // 13 is a valid period. Digits and length are tested first, so std::stoi gets one or two
      // digits; 7 is stored as 07.
      if (!digitsOnly(text) || text.size() > 2 || std::stoi(text) < 1 || std::stoi(text) > 13)
        return bad("the period is a number from 1 to 13");
      c.period = zeroPad(text, 2);
    } else if (field == "current_date" || field == "fiscal_year_end") {
      const auto date = storedDate(text);
      if (!date) return bad("not a real date in the form MM/DD/YY");
      (field == "current_date" ? c.currentDate : c.fiscalYearEnd) = *date;
    } else if (field.rfind("option", 0) == 0 && field.size() == 7) {
      if (upper != "Y" && upper != "N") return bad("an option is Y or N");
      // The seventh character of the field name picks the place: option3 gives '3' - '1' = 2, the
      // third pointer. The names in companyOptions end in 1 to 4.
      std::string* options[] = {&c.option1, &c.option2, &c.option3, &c.option4};
      *options[field[6] - '1'] = upper;
    } else if (field == "type20_account" || field == "comparison_account") {
      if (!digitsOnly(text) || text.size() > 4) return bad("an account number is up to 4 digits");
      // Adds leading zeros: 45 gives 10045, and without its first character 0045. Four digits at
      // most keep the sum at five characters.
      const std::string account = std::to_string(10000 + std::stoi(text)).substr(1);
      (field == "type20_account" ? c.type20Account : c.comparisonAccount) = account;
    } else if (field == "prior_period_journal") {
      if (upper.size() != 2 || upper == "PY")
        return bad("a journal code is 2 characters, not PY (the prior-year journal)");
      c.priorPeriodJournal = upper;
    } else if (field == "status") {
      if (upper != "1" && upper != "5" && upper != "A")
        return bad("the status is 1 (entries to prepare), 5 (prepared) or A");
      c.status = upper[0];
    } else {
      error = "there is no company value " + field;
      return false;
    }
  }
  // Tested after the loop, so the order of the values does not matter, and a single new date is
  // compared with the other one already in the record.
  if (!c.currentDate.empty() && !c.fiscalYearEnd.empty()) {
    auto yymmdd = [](const std::string& d) {
      const std::string yy = d.substr(4, 2);
      // MMDDYY does not sort by time, so both dates become YYYYMMDD, which compares correctly as
      // text: 123199 gives 19991231, before 013100 as 20000131. Equal dates are allowed.
      return (yy >= "70" ? "19" : "20") + yy + d.substr(0, 4);
    };
    if (yymmdd(c.currentDate) > yymmdd(c.fiscalYearEnd)) {
      auto shown = [](const std::string& d) {
        return d.substr(0, 2) + "/" + d.substr(2, 2) + "/" + d.substr(4, 2);
      };
      error = "the current date " + shown(c.currentDate) +
              " (--current-date) is after the fiscal " + "year end " + shown(c.fiscalYearEnd) +
              " (--fiscal-year-end)";
      return false;
    }
  }
  return true;
}

// The code is used as given, without the match of case that companyIn does. The loop stops at the
// first file it cannot locate or remove, and the files before it are gone by then.
bool removeCompanyFiles(const fs::path& home, std::string_view code, std::string& error) {
  auto h = openHome(home, error);
  if (!h) return false;
  const std::string company(code);
  for (const Layout* layout : files::companyFiles()) {
    auto location = locate(*h, *layout, company, error);
    if (!location) return false;
    if (!removeFile(*h, *location)) {
      error = "cannot remove " + layout->name + " of company " + company;
      return false;
    }
  }
  return true;
}

bool createCompany(const fs::path& home, std::string_view code, const files::CompanyRecord& values,
                   std::string& error) {
  const std::string company(code);
  if (!platform::isSafeCompanyCode(company)) {
    error = "\"" + company + "\" is not a company code (1 to 6 letters, digits, - or _)";
    return false;
  }
  // Encoded before anything is created, so a value that does not fit its field leaves no trace in
  // the home.
  std::string record;
  try {
    record = files::encodeCompany(values);
  } catch (const files::FieldError& e) {
    error = "the company record: " + e.reason();
    return false;
  }
  auto h = openHome(home, error);
  if (!h) return false;
  // A code that differs from an existing one only in case is refused here. One spelled exactly the
  // same passes and is caught by the files it already has.
  if (const auto there = companyIn(*h, company); *there != company) {
    error = "company " + *there + " already exists (codes differ only in case)";
    return false;
  }
  // The places are collected and found empty before the first file is made. undo can then remove
  // what this call created without touching files of an existing company.
  std::vector<std::pair<const Layout*, Location>> targets;
  std::error_code ec;
  for (const Layout* layout : files::companyFiles()) {
    auto location = locate(*h, *layout, company, error);
    if (!location) return false;
    if (fileExists(*h, *location)) {
      error = "company " + company + " already exists (it has " + layout->name + ")";
      return false;
    }
    targets.emplace_back(layout, *location);
  }
  // Holds only files whose creation succeeded, in the order they were made.
  std::vector<Location> made;
  auto undo = [&] {
    for (const auto& location : made) removeFile(*h, location);
  };
  for (const auto& [layout, location] : targets) {
    fs::create_directories(location.hostPath.parent_path(), ec);
    const int status = createFile(*h, location, *layout);
    if (status != 0) {
      error = "cannot create " + location.hostPath.string() + " (status " + std::to_string(status) +
              ")";
      undo();
      return false;
    }
    made.push_back(location);
  }
  const auto& namegl = *std::find_if(targets.begin(), targets.end(),
                                     [](const auto& t) { return t.first->name == "NAMEGL"; });
  OpenFile file(*h->store);
  std::string key;
  int status = file.open(namegl.second.dosPath);
  // A company without its NAMEGL record would be unusable, so a failed insert takes back the whole
  // set of files.
  if (status == 0) status = file.call(op::insert, record, key, 0);
  if (status != 0) {
    error = "cannot write the NAMEGL record (status " + std::to_string(status) + ")";
    undo();
    return false;
  }
  return true;
}

bool listCompanyNames(const fs::path& home,
                      std::vector<std::pair<std::string, std::string>>& companies,
                      std::string& error) {
  auto h = openHome(home, error);
  if (!h) return false;
  for (const auto& c : listCompanies(h->config))
    companies.emplace_back(c.code, platform::cp437ToUtf8(c.name));
  return true;
}

// Reads the stored record, changes the named values and writes it back; values not named stay as
// they were. company holds the stored result only when true comes back.
bool setCompany(const fs::path& home, std::string_view typedCode, const CompanyValues& values,
                files::CompanyRecord& company, std::string& error) {
  auto h = openHome(home, error);
  if (!h) return false;
  const std::string code = *companyIn(*h, std::string(typedCode));
  auto location = locate(*h, files::companyLayout(), code, error);
  if (!location) return false;
  OpenFile file(*h->store);
  int status = file.open(location->dosPath);
  if (status == st::fileNotFound) {
    error = "there is no company " + code + " (gl company list shows them)";
    return false;
  }
  std::string data(static_cast<std::size_t>(files::companyLayout().recordLength), ' ');
  std::string key(files::onerecKeyText);
  // Finds the record by the fixed key of single-record files. This also makes it the current
  // record, which the update below rewrites.
  if (status == 0) status = file.call(op::getEqual, data, key, 0);
  if (status != 0) {
    error = "cannot read the NAMEGL record: " + statusText(status);
    return false;
  }
  company = files::decodeCompany(data);
  // Returns before the update, so a bad value leaves the stored record untouched although company
  // is partly changed.
  if (!applyCompanyValues(company, values, error)) return false;
  try {
    data = files::encodeCompany(company);
  } catch (const files::FieldError& e) {
    error = "the company record: " + e.reason();
    return false;
  }
  status = file.call(op::update, data, key, 0);
  if (status != 0) {
    error = "cannot write the NAMEGL record: " + statusText(status);
    return false;
  }
  return true;
}

const Layout* importLayout(std::string_view file, std::string& error) {
  const Layout* layout = layoutNamed(std::string(file), error);
  // Layouts are compared by address. Rows brought into the log by hand would mislead the test for
  // repeated imports.
  if (layout && layout == &files::importLogLayout()) {
    error = layout->name + " is written by gl import itself";
    return nullptr;
  }
  return layout;
}

// Reads the header, then turns each row into a record and hands it to each, which must set error
// itself when it returns false. Rows before a fault have been handed on by then, so a caller that
// writes must be able to take them back.
bool forEachImportRow(const Layout& layout, CsvReader& csv,
                      const std::function<bool(std::string&&, int)>& each, std::string& error,
                      bool refuseRepeats, const RowOptions& options = {}) {
  error.clear();
  CsvRow row;
  int line = 0;
  // False from next means the end or a fault, and error tells which; it was cleared above for that
  // reason.
  if (!csv.next(row, line, error)) {
    if (error.empty()) error = "the CSV has no header row";
    return false;
  }
  // Spreadsheets begin a UTF-8 CSV with a byte-order mark.
  constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";
  if (!row.empty() && row[0].starts_with(byteOrderMark)) row[0].erase(0, byteOrderMark.size());
  std::vector<const files::Field*> columns;
  for (const auto& name : row) {
    // Columns may stand in any order, and fields may be left out. A field not meant for CSV is
    // refused like an unknown name.
    const files::Field* f = layout.findField(name);
    if (!f || !f->visible()) {
      error = "line 1, column " + shown(name, true) + ": unknown column for " + layout.name;
      return false;
    }
    if (std::find(columns.begin(), columns.end(), f) != columns.end()) {
      error = "line 1, column " + shown(name, true) + ": named twice";
      return false;
    }
    columns.push_back(f);
  }
  // A single-record file takes one row, whatever its keys.
  std::optional<RepeatedKeys> repeated;
  // An unset optional stands for no test; importRecords writes without it and leaves the test to
  // the file's unique index.
  if (refuseRepeats && !layout.singleRecord) repeated.emplace(layout);
  long count = 0;
  while (csv.next(row, line, error)) {
    if (row.size() != columns.size()) {
      error = "line " + std::to_string(line) + ": " + std::to_string(row.size()) +
              " values, the header names " + std::to_string(columns.size());
      return false;
    }
    std::string record;
    try {
      record = recordOf(layout, columns, row, options);
    } catch (const files::FieldError& e) {
      error = "line " + std::to_string(line) + ", field " + e.fieldName() + ": " + e.reason();
      return false;
    }
    ++count;
    if (layout.singleRecord) {
      // Further rows are checked and counted but not handed on, so the message after the loop can
      // give their true number.
      if (count > 1) continue;
    } else if (repeated && repeated->refuse(record, line, error)) {
      return false;
    }
    if (!each(std::move(record), line)) return false;
  }
  if (!error.empty()) return false;
  // The count is known only after the loop, when the first row has already been handed on;
  // importRecords finds this in its checking pass, before it writes.
  if (layout.singleRecord && count != 1) {
    error = layout.name + " holds a single record: give exactly one row (the CSV has " +
            std::to_string(count) + ")";
    return false;
  }
  return true;
}

// Keeps the records and their lines in two lists that match by index. The whole text and its
// records are in memory here, unlike in importRecords.
std::optional<ImportRows> readImportRows(std::string_view file, std::string_view csv,
                                         std::string& error) {
  const Layout* layout = importLayout(file, error);
  if (!layout) return std::nullopt;
  std::istringstream in{std::string(csv)};
  CsvReader reader(in);
  ImportRows rows{layout, {}, {}};
  const bool read = forEachImportRow(
      *layout, reader,
      [&rows](std::string&& record, int line) {
        rows.records.push_back(std::move(record));
        rows.lines.push_back(line);
        return true;
      },
      error, true);
  if (!read) return std::nullopt;
  return rows;
}

namespace {

// The CSV of a request as a stream: its file, read a chunk at a time, or
// the text it carries.
std::unique_ptr<std::istream> openCsv(const ImportRequest& request, std::string& error) {
  // Each call starts again at the first byte, which lets the same request be passed over several
  // times.
  if (request.csvFile.empty()) return std::make_unique<std::istringstream>(request.csv);
  if (!platform::checkInputFile(request.csvFile, error)) {
    error = "cannot read " + request.csvFile.string() + ": " + error;
    return nullptr;
  }
  // Binary, so the digest and the size are those of the bytes in the file.
  auto in = std::make_unique<std::ifstream>(request.csvFile, std::ios::binary);
  if (!*in) {
    error = "cannot read " + request.csvFile.string();
    return nullptr;
  }
  return in;
}

// One pass over the CSV: every row checked and given to `each`; the digest
// and size of its bytes.
struct CsvPass {
  std::string sha256;
  long size = 0;
};
std::optional<CsvPass> passOverCsv(const ImportRequest& request, const Layout& layout,
                                   const std::function<bool(std::string&&, int)>& each,
                                   std::string& error, bool refuseRepeats,
                                   const RowOptions& options = {}) {
  auto in = openCsv(request, error);
  if (!in) return std::nullopt;
  CsvPass pass;
  Sha256 digest;
  CsvReader reader(*in);
  // Sees the chunks as they are read, before they are parsed. A successful pass has read to the
  // end, so the digest then covers the whole CSV; a failed pass returns none.
  reader.onBytes = [&](std::string_view bytes) {
    digest.add(bytes);
    pass.size += static_cast<long>(bytes.size());
  };
  if (!forEachImportRow(layout, reader, each, error, refuseRepeats, options)) return std::nullopt;
  // A read error looks like the end of the file to the CSV reader. Without this test a file cut
  // short by a bad disk would pass as complete.
  if (in->bad()) {
    error = "cannot read " + request.csvFile.string() + " to its end";
    return std::nullopt;
  }
  pass.sha256 = digest.hex();
  return pass;
}

// After the record of CSV line `line` was refused for a unique key: names
// the earlier row of the CSV that gives the same key, when there is one,
// in `error` (otherwise the file held the key before).
void nameEarlierRow(const ImportRequest& request, const Layout& layout, int line,
                    std::string& error) {
  // The refusal of the store tells the later line only. Going over the CSV once more, with the
  // keys kept this time, finds the earlier one; the memory for it is spent only after a failure.
  RepeatedKeys repeated(layout);
  std::string found, ignored;
  passOverCsv(
      request, layout,
      [&](std::string&& record, int at) {
        // Stops after the refused line, as later rows cannot be the cause. found stays empty when
        // no earlier row has the key, and the message already in error then stands.
        return at <= line && !repeated.refuse(record, at, found);
      },
      ignored, false, RowOptions{request.unchecked, {}});
  if (!found.empty()) error = found;
}

// Entry sequence numbers have four digits.
constexpr int lastSequenceNumber = 9999;

// fillDerived runs again because the record was completed while its number was still blank.
void setSequence(const Layout& layout, std::string& record, int number) {
  files::fieldFromText(layout.field("seq"), record, std::to_string(number));
  files::fillDerived(layout, record);
}

// The sequence number of JOURTRAN's last entry; 0 when it has none.
std::optional<int> lastSequence(OpenFile& file, const Layout& layout, std::string& error) {
  // Goes by the order of key 0: the last record in it is taken as the one with the highest number.
  std::string data(static_cast<std::size_t>(layout.recordLength), ' ');
  std::string key(static_cast<std::size_t>(layout.keys.front().length()), ' ');
  const int status = file.call(op::getLast, data, key, 0);
  if (status == st::endOfFile) return 0;
  if (status != st::ok) {
    error = "cannot read the last entry of " + layout.name + ": " + statusText(status);
    return std::nullopt;
  }
  const auto text = trimRight(layout.field("seq").in(data));
  // A last entry whose number is blank or not digits counts as 0, so numbering starts from the
  // CSV's own highest number or from 1.
  return digitsOnly(text) ? std::stoi(text) : 0;
}

// A single-record file's stored record (none when it has none yet).
std::optional<std::string> storedSingleRecord(OpenFile& file, const Layout& layout,
                                              std::string& error, bool& failed) {
  std::string data(static_cast<std::size_t>(layout.recordLength), ' ');
  // The key comes from an empty record, as a single-record file has the same key whatever its
  // values. failed separates a read error from a file that has no record yet, since both return
  // nothing.
  std::string key = layout.keys.front().of(layout.emptyRecord());
  const int status = file.call(op::getEqual, data, key, 0);
  failed = status != st::ok && status != st::keyNotFound;
  if (failed) error = "cannot read the record of " + layout.name + ": " + statusText(status);
  if (status != st::ok) return std::nullopt;
  return data;
}

}  // namespace

// The checking pass runs before the home is opened. From the begin of the transaction on, a
// failure leads to an abort, and result.outcome is set only after the commit has been tried.
ImportResult importRecords(const fs::path& home, const ImportRequest& request) {
  ImportResult result;
  std::string& error = result.message;
  const Layout* layout = importLayout(request.file, error);
  if (!layout) return result;
  // Every row is read and checked before anything is written, and nothing
  // of it is kept: the rows are read again, a chunk at a time, to be
  // written. Two rows with the same unique key are found by the file's own
  // unique index as they are written; only with --replace, where the
  // second would silently take the first one's place, does the first pass
  // keep the keys to find them.
  long rows = 0, unnumbered = 0;
  // Together with unnumbered, this lets prepare work out the numbers before a row is written,
  // without keeping the rows.
  int highestNumber = 0;  // of the JOURTRAN rows that give theirs
  const RowOptions checking{request.unchecked, {}};
  const auto checked = passOverCsv(
      request, *layout,
      [&](std::string&& record, int) {
        ++rows;
        if (unnumberedJournalRow(*layout, record)) {
          ++unnumbered;
        } else if (layout->name == "JOURTRAN") {
          highestNumber =
              std::max(highestNumber, files::fieldNumber(layout->field("seq").in(record)));
        }
        return true;
      },
      error, request.replace, checking);
  if (!checked) return result;
  auto h = openHome(home, error);
  if (!h) return result;
  const auto company = companyIn(*h, request.company);
  auto location = locate(*h, *layout, company, error);
  if (!location) return result;
  std::error_code ec;
  if (!fileExists(*h, *location)) {
    error = layout->name + " does not exist in " + where(company) +
            (company ? " (gl company create " + *company + ")" : " (gl init)");
    return result;
  }
  // SQLite writes its journal beside the data file, so the directory must be writable as well as
  // the file. Asking first gives a clear message; other errors are left to the open below. A home
  // on a server has no such directory to ask about.
  if (!platform::onServer(h->config) &&
      ::access(location->hostPath.parent_path().c_str(), W_OK) != 0 &&
      (errno == EROFS || errno == EACCES)) {
    error = "the data home is read-only: " + location->hostPath.parent_path().string() +
            " cannot be written";
    return result;
  }
  // The log must exist before the transaction begins, because the test for a repeated import reads
  // it and the last step writes to it.
  auto logLocation = locate(*h, files::importLogLayout(), std::nullopt, error);
  if (!logLocation || !ensureImportLog(*h, *logLocation, error)) return result;

  OpenFile file(*h->store), log(*h->store);
  int status = file.open(location->dosPath);
  if (status != 0) {
    error = "cannot open " + layout->name + ": " + statusText(status);
    return result;
  }
  status = log.open(logLocation->dosPath);
  if (status != 0) {
    error = "cannot open the import log IMPORTS: " + statusText(status);
    return result;
  }
  status = transaction(*h->store, op::beginTransaction);
  if (status != 0) {
    error = "cannot begin the transaction: " + statusText(status);
    return result;
  }
  files::ImportRecord entry;
  // Names the target as the log does: ELM\CHART for a company file, the bare name for a shared
  // one. This is half of the key by which a repeated import is found.
  entry.file = company ? *company + "\\" + layout->name : layout->name;
  entry.sha256 = checked->sha256;
  entry.size = checked->size;
  entry.rows = rows;
  entry.time = timestamp();
  entry.source = logText(request.source, files::importLogLayout().field("source").width);
  // Rows without a sequence number follow the last entry, the file's or the
  // CSV's own; a single-record file's row keeps the columns it leaves out.
  // Both are read inside the transaction.
  int next = 0;
  std::optional<std::string> stored;
  auto prepare = [&] {
    bool failed = false;
    if (layout->singleRecord) stored = storedSingleRecord(file, *layout, error, failed);
    if (failed || unnumbered == 0) return !failed;
    const auto last = lastSequence(file, *layout, error);
    if (!last) return false;
    // Numbering goes on after the higher of the two: with 120 last in the file and 125 highest in
    // the CSV, three unnumbered rows get 126, 127 and 128. After 9998 one such row fits and two
    // are refused, before a row is written.
    next = std::max(highestNumber, *last);
    if (next + unnumbered <= lastSequenceNumber) return true;
    error = std::to_string(unnumbered) + " rows without seq do not fit after entry " +
            std::to_string(next) + ": JOURTRAN numbers its entries up to " +
            std::to_string(lastSequenceNumber);
    return false;
  };
  auto writeRows = [&] {
    int refusedLine = 0;
    // The record read by prepare is the base, so the columns the CSV leaves out keep their stored
    // values. stored is declared outside the lambda and outlives the view.
    const RowOptions writing{request.unchecked, stored ? std::string_view(*stored) : ""};
    const auto written = passOverCsv(
        request, *layout,
        [&](std::string&& record, int line) {
          // Numbers are given in the order of the CSV rows; next starts at the value prepare left.
          if (unnumberedJournalRow(*layout, record)) setSequence(*layout, record, ++next);
          const int status =
              writeRecord(file, *layout, std::move(record), line, request.replace, error);
          if (status == st::duplicateKey) refusedLine = line;
          return status == st::ok;
        },
        error, false, writing);
    if (refusedLine > 0) nameEarlierRow(request, *layout, refusedLine, error);
    // The count of rows and the highest number come from the first pass. Other bytes in the second
    // pass would make them wrong, so the import is given up and its rows are taken back.
    if (written && written->sha256 != checked->sha256) {
      error = "the CSV changed while it was imported";
      return false;
    }
    return written.has_value();
  };
  // The order counts, and the first failure skips the rest: the test for a repeat, the numbers,
  // the rows, then the log entry. --again skips the test, but the import is still logged.
  const bool written = (request.again || !refuseRepeatedImport(log, entry, error)) && prepare() &&
                       writeRows() && logImport(log, entry, error);
  if (!written) {
    transaction(*h->store, op::abortTransaction);
    return result;
  }
  status = transaction(*h->store, op::endTransaction);
  result.count = static_cast<int>(rows);
  switch (status) {
    case st::ok:
      result.outcome = ImportOutcome::written;
      break;
    case platform::storeStatus::committedWithError:
      result.outcome = ImportOutcome::written;
      error = "the disk reported an I/O error just after the commit: the records are in " +
              layout->name + ", but check the disk (and the books with gl check) before going on";
      break;
    // The transaction is not aborted here, as it may have been committed. The log entry shares its
    // fate with the rows, so the same import run again finds the entry if they went in.
    case platform::storeStatus::commitUnknown:
      result.outcome = ImportOutcome::unknown;
      error = "the commit failed with an I/O error, and whether the " + std::to_string(rows) +
              " records went into " + layout->name +
              " is not known: run the same import again, which is refused if they did (gl " +
              "export " + layout->name + " shows them)";
      break;
    // The commit was refused for certain, so the transaction is closed with an abort and the count
    // goes back to 0.
    default:
      transaction(*h->store, op::abortTransaction);
      result.count = 0;
      error = "cannot commit: " + statusText(status);
      break;
  }
  return result;
}

// Hands over the records in the order of key 0, one at a time. After a read error false comes back
// although each has already been given the records before it.
bool forEachRecord(const fs::path& home, const std::optional<std::string>& typedCompany,
                   std::string_view fileName, const std::function<void(std::string_view)>& each,
                   std::string& error) {
  const Layout* layout = layoutNamed(std::string(fileName), error);
  if (!layout) return false;
  auto h = openHome(home, error);
  if (!h) return false;
  const auto company = companyIn(*h, typedCompany);
  auto location = locate(*h, *layout, company, error);
  if (!location) return false;
  OpenFile file(*h->store);
  int status = file.open(location->dosPath);
  if (status == st::fileNotFound) {
    error = layout->name + " does not exist in " + where(company);
    return false;
  }
  if (status != 0) {
    error = "cannot open " + layout->name + ": " + statusText(status);
    return false;
  }
  // One buffer serves the whole loop: the view given to each is overwritten by the next read, so a
  // caller that keeps a record must copy it.
  std::string data(static_cast<std::size_t>(layout->recordLength), ' ');
  std::string key(static_cast<std::size_t>(layout->keys.front().length()), ' ');
  for (status = file.call(op::getFirst, data, key, 0); status == st::ok;
       status = file.call(op::getNext, data, key, 0))
    each(data);
  if (status != st::endOfFile) {
    error = "cannot read " + layout->name + ": " + statusText(status);
    return false;
  }
  return true;
}

// Works out the path without looking whether the file is there. The home is opened afresh for each
// call.
std::optional<fs::path> dataFilePath(const fs::path& home,
                                     const std::optional<std::string>& company,
                                     const Layout& layout, std::string& error) {
  auto h = openHome(home, error);
  if (!h) return std::nullopt;
  auto location = locate(*h, layout, companyIn(*h, company), error);
  if (!location) return std::nullopt;
  return location->hostPath;
}

bool exportRecords(const fs::path& home, const std::optional<std::string>& company,
                   std::string_view fileName, std::string& csv, std::string& error) {
  const Layout* layout = layoutNamed(std::string(fileName), error);
  if (!layout) return false;
  std::vector<const files::Field*> columns;
  CsvRow header;
  // Leaves out the fields that forEachImportRow would refuse, so the header of an export is
  // accepted by an import into the same file.
  for (const auto& f : layout->fields) {
    if (!f.visible()) continue;
    columns.push_back(&f);
    header.push_back(f.name);
  }
  csv = csvLine(header);
  // Records are added to csv as they are read, so after false the text may be incomplete and must
  // not be used.
  return forEachRecord(
      home, company, fileName,
      [&](std::string_view record) {
        CsvRow row;
        for (const auto* f : columns)
          row.push_back(platform::cp437ToUtf8(files::fieldToText(*f, record)));
        csv += csvLine(row);
      },
      error);
}

// The text is built from the layout alone, so no home is needed. Work files are described too,
// without a page size.
std::string describeLayout(const Layout& layout) {
  std::string out = layout.name + ": ";
  switch (layout.placement) {
    case Placement::company:
      out += "company file, file code " + std::to_string(layout.fileCode);
      break;
    case Placement::shared:
      out += "shared file in the data home";
      break;
    case Placement::work:
      out += "work file of the programs, not a data file";
      break;
  }
  out += "\nrecord length " + std::to_string(layout.recordLength);
  if (layout.placement != Placement::work) out += ", page size " + std::to_string(layout.pageSize);
  if (layout.singleRecord) out += ", a single record with key \"ONEREC\"";
  out += "\n\n" + padded("field", 22) + padded("positions", 11) + padded("width", 7) + "encoding\n";
  for (const auto& f : layout.fields) {
    // A fixed value takes the place of the note about a copy, while the remark that a field is not
    // a CSV column is added to either.
    std::string note;
    if (!f.copyOf.empty()) note = ", copy of " + f.copyOf;
    if (!f.fixed.empty()) note = ", always the same";
    if (!f.visible()) note += " (not a CSV column)";
    out += padded(f.name, 22) + padded(span(f.position, f.width), 11) +
           padded(std::to_string(f.width), 7) + encodingName(f.encoding) + note + "\n";
  }
  if (!layout.keys.empty()) out += "\n";
  for (std::size_t k = 0; k < layout.keys.size(); ++k) {
    const auto& key = layout.keys[k];
    out += "key " + std::to_string(k) + ": ";
    for (std::size_t s = 0; s < key.segments.size(); ++s) {
      if (s > 0) out += " + ";
      out += span(key.segments[s].position, key.segments[s].length);
    }
    out += key.duplicates ? ", duplicates" : ", unique";
    if (key.modifiable) out += ", modifiable";
    out += "\n";
  }
  return out;
}

}  // namespace gl::front
