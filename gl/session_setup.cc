/*
 * Finds the companies of a data home and prepares what a session needs before a program starts.
 * Candidate codes come from the configuration and from the directories on the drives, and each is
 * kept only if its NAMEGL file is found through the company's drive table. That table, one drive
 * letter per file code, also leads from a company to the host path of a file. Typed codes and
 * dates are brought to their stored form here, and baseChoices gathers the configured values into
 * one set of choices.
 */
#include "gl/session_setup.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <set>

#include "gl/backup.h"
#include "ledgerlib/files/company.h"
#include "ledgerlib/recordmanager.h"
#include "platform/drives.h"
#include "platform/record_store.h"

namespace gl::front {
namespace {

namespace fs = std::filesystem;

constexpr int nameFileCode = 5;  // NAMEGL
constexpr int nameRecordLength = 255;

// The company name from its NAMEGL record, read through the record manager
// as the programs read it; empty when the record cannot be read, nothing
// when the file cannot be opened.
std::optional<std::string> companyName(platform::RecordManager& store, char drive,
                                       std::string_view code) {
  std::unique_ptr<platform::PositionBlock> block;
  std::string data(nameRecordLength, ' ');
  // For drive C and code ACME the key is C:\ACME\NAMEGL followed by a zero byte.
  std::string key = std::string(1, drive) + ":\\" + std::string(code) + "\\NAMEGL";
  key.push_back('\0');
  if (store.call(op::open, block, data, key, 0) != status::ok) return std::nullopt;
  std::string onerec(files::onerecKeyText);
  std::string name;
  if (store.call(op::getEqual, block, data, onerec, 0) == status::ok) {
    name = files::decodeCompany(data).companyName();
  }
  std::string none;
  // Reached whether or not the record was found, so a file that was opened is closed again; after
  // a failed open there is nothing to close.
  store.call(op::close, block, data, none, 0);
  return name;
}

}  // namespace

// The file code is a position in the drive table, counted from 0, and at() throws when the table
// is too short. Nothing is returned when the letter has no host directory; whether the file exists
// is not checked.
std::optional<fs::path> companyFilePath(const platform::Config& config, std::string_view code,
                                        int fileCode, std::string_view fileName) {
  std::string table = platform::companyDriveTable(config, code);
  auto drives = platform::hostDriveMap(config);
  auto drive = drives.find(table.at(static_cast<std::size_t>(fileCode)));
  if (drive == drives.end()) return std::nullopt;
  return drive->second / std::string(code) / std::string(fileName);
}

std::vector<Company> listCompanies(const platform::Config& config, bool names) {
  auto driveMap = platform::hostDriveMap(config);
  // A set, so a code both configured and found on disk is listed once, and the result is in code
  // order.
  std::set<std::string> candidates;
  for (const auto& [code, table] : config.companyDrives) candidates.insert(code);
  // Two drive letters may share a directory; collecting the paths in a set scans it once.
  std::set<fs::path> roots;
  for (const auto& [letter, path] : driveMap) roots.insert(path);
  for (const auto& root : roots) {
    std::error_code ec;
    // With the error code, a root that is missing or cannot be read ends its own scan and the
    // others go on, instead of an exception ending the listing.
    for (fs::directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
      std::string name = it->path().filename().string();
      if (it->is_directory(ec) && platform::isSafeCompanyCode(name)) candidates.insert(name);
    }
  }
  // A company is a directory with a NAMEGL file: on the disk, or on the
  // server for a home whose files are there.
  const bool server = platform::onServer(config);
  auto drives = platform::makeDrives(driveMap, config.defaultDrive);
  std::unique_ptr<platform::RecordManager> store;
  if (names || server) store = platform::makeRecordManager(config, *drives);
  std::vector<Company> companies;
  for (const auto& code : candidates) {
    auto path = companyFilePath(config, code, nameFileCode, "NAMEGL");
    std::error_code ec;
    if (!path || (!server && !fs::is_regular_file(*path, ec))) continue;
    std::optional<std::string> name;
    if (store) {
      const char drive = platform::companyDriveTable(config, code).at(nameFileCode);
      name = companyName(*store, drive, code);
      // On the server no file test was made above, so a failed open is what rules the company out.
      // On disk the company stays, with an empty name.
      if (server && !name) continue;
    }
    companies.push_back({code, names ? name.value_or(std::string()) : std::string()});
  }
  return companies;
}

namespace {

std::string upperCase(std::string_view text) {
  std::string out(text);
  // The cast to unsigned char is needed because toupper is undefined for negative values, which a
  // plain char may hold.
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

// The exact pass runs over the whole list first, so a home with both ACME and acme can reach
// either one. The pointer refers into the caller's vector and is valid only as long as that is
// unchanged.
const Company* findCompany(const std::vector<Company>& companies, std::string_view typed) {
  for (const auto& c : companies)
    if (c.code == typed) return &c;
  for (const auto& c : companies)
    if (upperCase(c.code) == upperCase(typed)) return &c;
  return nullptr;
}

std::string companyCodeOf(const std::vector<Company>& companies, std::string_view typed) {
  const Company* found = findCompany(companies, typed);
  return found ? found->code : upperCase(typed);
}

std::string companyCodeOf(const platform::Config& config, std::string_view typed) {
  return companyCodeOf(listCompanies(config), typed);
}

std::string todayRunDate(platform::Clock& clock) {
  platform::LocalTime now = clock.now();
  char text[16];
  // The remainders keep each part to two digits, so 2031 becomes 31 and the text always fits.
  std::snprintf(text, sizeof text, "%02d/%02d/%02d", now.month % 100, now.day % 100,
                now.year % 100);
  return text;
}

std::optional<std::string> runDateOf(std::string_view typed) {
  const auto digits = [](std::string_view part) {
    return !part.empty() && std::all_of(part.begin(), part.end(), [](char c) {
      return std::isdigit(static_cast<unsigned char>(c));
    });
  };
  // Six digits are cut in pairs: 070431 becomes 07/04/31.
  if (typed.size() == 6 && digits(typed)) {
    return std::string(typed.substr(0, 2)) + "/" + std::string(typed.substr(2, 2)) + "/" +
           std::string(typed.substr(4, 2));
  }
  const auto first = typed.find('/');
  const auto second = first == std::string_view::npos ? first : typed.find('/', first + 1);
  if (second == std::string_view::npos) return std::nullopt;
  std::string_view month = typed.substr(0, first);
  std::string_view day = typed.substr(first + 1, second - first - 1);
  std::string_view year = typed.substr(second + 1);
  // A third slash ends up in the year and fails the digit test, and 7/4/2031 fails on the year's
  // length; 7/4/31 passes and becomes 07/04/31.
  if (!digits(month) || !digits(day) || !digits(year) || month.size() > 2 || day.size() > 2 ||
      year.size() != 2)
    return std::nullopt;
  const auto twoDigits = [](std::string_view part) {
    return part.size() == 1 ? '0' + std::string(part) : std::string(part);
  };
  return twoDigits(month) + "/" + twoDigits(day) + "/" + std::string(year);
}

SessionChoices baseChoices(const platform::Config& config, std::string_view program,
                           std::string_view companyCode, std::string_view date) {
  SessionChoices choices;
  choices.program = std::string(program);
  choices.date = std::string(date);
  choices.companyCode = std::string(companyCode);
  choices.sharedDrive = config.sharedDrive;
  choices.driveTable = platform::companyDriveTable(config, companyCode);
  choices.lastBackup = lastBackup(config.home).value_or("");
  for (std::size_t p = 0; p < choices.printers.size(); ++p)
    choices.printers[p] = config.printers[p];
  return choices;
}

}  // namespace gl::front
