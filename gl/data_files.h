// The data tools' work on a data home, apart from their command lines:
// creating a home with its shared files, creating a company with every
// company file, loading CSV into a data file in one transaction, writing a
// data file out as CSV and describing a layout. Each returns false with a
// message in `error` when it cannot do its work; nothing is half done.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ledgerlib/files/company.h"
#include "ledgerlib/files/layout.h"

namespace gl::front {

// Creates the home directory, its gl.conf (the default configuration) when
// it has none, and every shared file that does not exist yet. `created`
// lists what was made, one name a line. `store` names the engine of a new
// home ("sqlite", or "postgresql:" and a connection string); a home that
// has a gl.conf already must name the same engine.
bool initHome(const std::filesystem::path& home, std::string& created, std::string& error,
              const std::optional<std::string>& store = std::nullopt);

// Copies the data home `from` into a new home `to` (absent or an empty
// directory) on the engine `store` names (as for initHome; SQLite when
// none): its gl.conf but for the engine, each company's directory, and
// every data file record for record, each file in one transaction, then
// read back from both homes and compared record for record. `copied` lists
// each file with its count of records. Refuses a home whose drives map to
// directories outside it (the copy would share them).
bool copyHome(const std::filesystem::path& from, const std::filesystem::path& to,
              const std::optional<std::string>& store, std::string& copied, std::string& error);

// Values of a company record as a user types them, by NAMEGL field name
// ("name", "period", "current_date" as MM/DD/YY, "option1", ...).
using CompanyValues = std::vector<std::pair<std::string, std::string>>;

// The command-line option of each company value ("--current-date" sets
// "current_date"); messages about a value name its option.
struct CompanyOption {
  std::string_view option, field;
};
std::span<const CompanyOption> companyOptions();

// Checks each value and sets it in the record: a period 1-13, real dates
// typed MM/DD/YY (or MMDDYY), options Y or N, accounts of up to four
// digits, a status "1", "5" or "A". False with a message naming the value.
bool applyCompanyValues(files::CompanyRecord& company, const CompanyValues& values,
                        std::string& error);

// Creates company CODE: its directory on each file's drive, every company
// file empty with its keys, and the NAMEGL record ("ONEREC") `company`.
// Refuses an unsafe code and a company that already has files.
bool createCompany(const std::filesystem::path& home, std::string_view code,
                   const files::CompanyRecord& company, std::string& error);

// Removes every data file of company CODE (on SQLite the files and what
// SQLite keeps beside them, on a server the files' tables); files that are
// not there are passed over. Its directories and report files stay.
bool removeCompanyFiles(const std::filesystem::path& home, std::string_view code,
                        std::string& error);

// Reads company CODE's record, applies `values` and writes it back; the
// record as written in `company`.
bool setCompany(const std::filesystem::path& home, std::string_view code,
                const CompanyValues& values, files::CompanyRecord& company, std::string& error);

// The companies of the home, code and name, in code order.
bool listCompanyNames(const std::filesystem::path& home,
                      std::vector<std::pair<std::string, std::string>>& companies,
                      std::string& error);

struct ImportRequest {
  std::optional<std::string> company;  // none: a shared file
  std::string file;                    // "CHART", "PORT", ...
  std::string csv;                     // the whole CSV text, UTF-8, unless csvFile
  bool replace = false;                // records whose key 0 exists are replaced
  bool again = false;                  // load a CSV already loaded into the file
  std::string source;                  // the CSV's name, for the import log
  std::filesystem::path csvFile{};     // the CSV file, read a chunk at a time
  bool unchecked = false;              // dates and account numbers as they stand
};

// The records a CSV makes for a file, each with the CSV line it came from.
struct ImportRows {
  const files::Layout* layout = nullptr;
  std::vector<std::string> records;
  std::vector<int> lines;
};

// Everything an import checks before it writes: the file, the header (a
// UTF-8 byte-order mark before it is passed over), every value of every row
// (dates real dates in the form the file stores, account numbers four
// digits, characters of code page 437), a single-record file's one row, no
// two rows with the same unique key. Nothing, with `error` naming the line,
// field and reason, when the CSV is refused.
std::optional<ImportRows> readImportRows(std::string_view file, std::string_view csv,
                                         std::string& error);

enum class ImportOutcome { written, notWritten, unknown };

struct ImportResult {
  ImportOutcome outcome = ImportOutcome::notWritten;
  int count = 0;        // records written
  std::string message;  // not written: why; written: a warning or nothing;
                        // unknown: what happened and what to check
};

// Loads the rows of the CSV into the file in one transaction, which also
// logs the load in the home's import log IMPORTS (file, CSV size and hash,
// rows, time, source). On any bad value nothing is written and the message
// names the CSV line, the field and the reason; so it is when the same CSV
// bytes went into the same file before, unless `again`; `unchecked` leaves
// out the date and account number rules (for older books, whose bad values
// the posting preparation is to report). A CHART row with an empty index
// field gets chartIndexField's, which keys 2 and 3 need to stay unique; a
// JOURTRAN row without a sequence number gets the next one after the last
// entry (the file's, or the CSV's own). A single-record file takes exactly
// one row, which sets the columns it names and keeps the others; with
// `replace`, a row whose key 0 is in a file with a unique key 0 replaces
// that record. A row whose unique key the file holds is refused with both
// records named as a bookkeeper writes them. After a failed commit the
// outcome says whether the records are in the file, as the store found out.
ImportResult importRecords(const std::filesystem::path& home, const ImportRequest& request);

// Calls `each` with every record of the file in key 0 order; false, with
// `error`, when the file cannot be opened or read to its end.
bool forEachRecord(const std::filesystem::path& home, const std::optional<std::string>& company,
                   std::string_view file, const std::function<void(std::string_view)>& each,
                   std::string& error);

// The host path of a data file of the home (company file or shared file).
std::optional<std::filesystem::path> dataFilePath(const std::filesystem::path& home,
                                                  const std::optional<std::string>& company,
                                                  const files::Layout& layout, std::string& error);

// Every record of the file in key 0 order as CSV with a header row.
bool exportRecords(const std::filesystem::path& home, const std::optional<std::string>& company,
                   std::string_view file, std::string& csv, std::string& error);

// What `gl fields` shows for a file: where it lives, its record length,
// every field with positions, width and encoding, and its keys.
std::string describeLayout(const files::Layout& layout);

}  // namespace gl::front
