// What the menu and `gl run` share before a program starts: the companies
// of the data home (code and name from each company's NAMEGL), the run date
// of today, and the session choices that follow from the data home's
// configuration (shared drive, the company's drive table, printers).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ledgerlib/session_builder.h"
#include "platform/config.h"
#include "platform/platform.h"

namespace gl::front {

struct Company {
  std::string code;
  std::string name;  // from NAMEGL, trailing blanks removed; empty when unreadable
};

// The host directory of a company's file of the given file code.
std::optional<std::filesystem::path> companyFilePath(const platform::Config& config,
                                                     std::string_view code, int fileCode,
                                                     std::string_view fileName);

// The companies of the data home, by code: every directory with a safe
// company code whose NAMEGL file exists where the company's drive table puts
// it. Without `names` their names are left empty, and a home of SQLite files
// is listed without starting a record manager (gl run's check before the
// program starts, which reads the names itself).
std::vector<Company> listCompanies(const platform::Config& config, bool names = true);

// The company a code typed by the user names: the one with exactly that
// code, else the one whose code differs only in case (codes are kept in
// upper case, older homes may hold lower-case ones); nullptr when none.
const Company* findCompany(const std::vector<Company>& companies, std::string_view typed);

// The stored code of the company that `typed` names, whatever its case;
// `typed` in upper case when there is no such company.
std::string companyCodeOf(const std::vector<Company>& companies, std::string_view typed);
std::string companyCodeOf(const platform::Config& config, std::string_view typed);

// Today as MM/DD/YY.
std::string todayRunDate(platform::Clock& clock);
// A run date as typed, in the form MM/DD/YY: MM/DD/YY itself, M/D/YY with
// one-digit month or day, or the six digits MMDDYY. Nothing for any other
// text; whether the date is a real one is checkRunDate's to say.
std::optional<std::string> runDateOf(std::string_view typed);

// The choices every program gets from the configuration for a company.
SessionChoices baseChoices(const platform::Config& config, std::string_view program,
                           std::string_view companyCode, std::string_view date);

}  // namespace gl::front
