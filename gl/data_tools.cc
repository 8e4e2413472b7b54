// The data tools of the front command: gl init, gl company create, gl
// import, gl export, gl fields and gl pdf. This file reads their command
// lines and prints; the work is in data_files.cc (and pdf_report.cc).
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <sstream>

#include "gl/backup.h"
#include "gl/check.h"
#include "gl/commands.h"
#include "gl/data_files.h"
#include "gl/home.h"
#include "gl/session_setup.h"
#include "ledgerlib/files/layout.h"
#include "platform/clock.h"
#include "platform/config.h"
#include "platform/cp437.h"
#include "platform/input_file.h"
#include "platform/pdf_report.h"

namespace gl::front {
namespace {

// Turns the words after a gl subcommand into calls on the data layer, and the outcome into printed
// text and an exit status. parse sorts the words into a Parsed, value looks an option up in it,
// and the command function checks the number of positional words before it resolves the data home
// and does its work. Results go to stdout and complaints to stderr. Status 0 means done, 1 a
// refusal with its reason and 2 a command line that does not fit; check and import give some
// statuses a meaning of their own. The commands share no state beyond these helpers.
struct Parsed {
  std::map<std::string, std::string> values;  // --home DIR and the like
  std::set<std::string> flags;                // --replace
  std::vector<std::string> positional;
};

// Splits arguments into options that take a value, flags and the rest.
// Nothing, after a message on stderr, for an unknown option or a missing
// value.
std::optional<Parsed> parse(const char* command, const Args& args,
                            const std::set<std::string>& valued,
                            const std::set<std::string>& flags = {}) {
  Parsed p;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // A lone "-" is a positional word, since import takes it for standard input. Options may stand
    // before, between or after the positional words.
    if (a.size() > 1 && a[0] == '-' && a != "-") {
      if (valued.count(a)) {
        if (i + 1 >= args.size()) {
          std::fprintf(stderr, "gl %s: %s needs a value\n", command, a.c_str());
          return std::nullopt;
        }
        // The next word is taken as the value whatever it looks like, so "--home --again" makes
        // "--again" the home. An option given twice keeps its last value.
        p.values[a] = args[++i];
      } else if (flags.count(a)) {
        p.flags.insert(a);
      } else {
        std::fprintf(stderr, "gl %s: unknown option %s\n", command, a.c_str());
        return std::nullopt;
      }
    } else {
      p.positional.push_back(a);
    }
  }
  return p;
}

// Nothing means the option was not typed; an option typed with an empty value comes back as an
// empty string, and callers can tell the two apart.
std::optional<std::string> value(const Parsed& p, const std::string& name) {
  auto it = p.values.find(name);
  if (it == p.values.end()) return std::nullopt;
  return it->second;
}

// Returns the exit status so that a command can end with "return usage(...)". After a failed parse
// the usage line follows the message parse has already printed.
int usage(const char* text) {
  std::fprintf(stderr, "usage: gl %s\n", text);
  return 2;
}

// Returns 1 for the same kind of one-line ending as usage. The text gets its newline here, so
// messages are passed without one.
int failed(const char* command, const std::string& error) {
  // Written whole: a zero byte in a message must not cut it short.
  const std::string line = "gl " + std::string(command) + ": " + error + "\n";
  std::fwrite(line.data(), 1, line.size(), stderr);
  return 1;
}

}  // namespace

int initCommand(const Args& args) {
  auto p = parse("init", args, {"--home", "--store"});
  if (!p || !p->positional.empty()) return usage("init [--home DIR] [--store ENGINE]");
  const auto home = resolveDataHome(value(*p, "--home"));
  std::string created, error;
  if (!initHome(home, created, error, value(*p, "--store"))) return failed("init", error);
  std::printf("data home %s\n", home.string().c_str());
  // initHome reports one name a line in a single string, which is split here only to indent each
  // name.
  std::istringstream lines(created);
  for (std::string line; std::getline(lines, line);) std::printf("  created %s\n", line.c_str());
  if (created.empty()) std::printf("  nothing to create: everything was there\n");
  return 0;
}

namespace {

// The text is kept by hand, while the options accepted come from companyOptions() and the defaults
// in brackets from companyCommand. A change in either place needs the same change here.
const char* companyHelp =
    "usage: gl company create CODE [--home DIR] [VALUES]\n"
    "       gl company set CODE [--home DIR] VALUES\n"
    "       gl company list [--home DIR]\n"
    "values (create's default in brackets):\n"
    "  --name TEXT                  the company name, up to 50 characters [blank]\n"
    "  --period N                   the current period, 1 to 13 [the period of the current date]\n"
    "  --current-date MM/DD/YY      the current period's date [today]\n"
    "  --fiscal-year-end MM/DD/YY   the fiscal year end [12/31 of the current date's year]\n"
    "  --option1 Y|N                amounts are typed with a decimal point (Y) or in cents [Y]\n"
    "  --option2 Y|N                reports show whole units (Y) or cents (N) [N]\n"
    "  --option3 Y|N                the period update keeps the chart history [Y]\n"
    "  --option4 Y|N                the period update keeps the journal history [Y]\n"
    "  --type20-account NNNN        the first type-20 account of the chart [blank]\n"
    "  --comparison-account NNNN    the account that is 100% on the income statement [blank]\n"
    "  --prior-period-journal JJ    the journal code of prior-period entries [PP]\n"
    "  --status 1|5|A               the processing status [1]\n"
    "Company codes are kept in upper case.\n";

// For a wrong command line: the same text as --help, but on stderr and with status 2.
int companyUsage() {
  std::fputs(companyHelp, stderr);
  return 2;
}

std::string upperCode(std::string code) {
  // The cast to unsigned char is needed because std::toupper is undefined for negative values,
  // which a plain char above 127 can be.
  for (char& c : code) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return code;
}

// Takes the stored form of six digits, so "123124" is shown as "12/31/24". Text of any other
// length, such as an empty date, is shown as it stands.
std::string shownDate(const std::string& mmddyy) {
  if (mmddyy.size() != 6) return mmddyy;
  return mmddyy.substr(0, 2) + "/" + mmddyy.substr(2, 2) + "/" + mmddyy.substr(4, 2);
}

// Both an empty field and one filled with blanks count as none.
std::string orNone(const std::string& text) {
  return text.find_first_not_of(' ') == std::string::npos ? "(none)" : text;
}

void showCompany(const std::string& code, const files::CompanyRecord& c) {
  // The record holds the name in code page 437, so it is converted for the terminal; the other
  // fields are printed as stored.
  std::printf("company %s  %s\n", code.c_str(), platform::cp437ToUtf8(c.companyName()).c_str());
  std::printf("  period %s  current date %s  fiscal year end %s\n", c.period.c_str(),
              shownDate(c.currentDate).c_str(), shownDate(c.fiscalYearEnd).c_str());
  std::printf("  options %s %s %s %s  type-20 account %s  comparison account %s\n",
              c.option1.c_str(), c.option2.c_str(), c.option3.c_str(), c.option4.c_str(),
              orNone(c.type20Account).c_str(), orNone(c.comparisonAccount).c_str());
  std::printf("  prior-period journal %s  status %c\n", orNone(c.priorPeriodJournal).c_str(),
              c.status);
}

}  // namespace

int companyCommand(const Args& args) {
  // Help is recognised only as the first word. Later on, "--help" goes through parse and is
  // refused as an unknown option.
  if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
    std::fputs(companyHelp, stdout);
    return 0;
  }
  // The accepted options are built from the same table that maps them to fields below, so an
  // option added to companyOptions() is both parsed and passed on without a change here.
  std::set<std::string> valued = {"--home"};
  for (const auto& [option, field] : companyOptions()) valued.insert(std::string(option));
  auto p = parse("company", args, valued);
  if (!p || p->positional.empty()) return companyUsage();
  const std::string& verb = p->positional[0];
  const auto home = resolveDataHome(value(*p, "--home"));
  CompanyValues values;
  // The values come out in the order of the table, not in the order typed.
  for (const auto& [option, field] : companyOptions())
    if (auto v = value(*p, std::string(option))) values.emplace_back(field, *v);
  std::string error;
  if (verb == "list" && p->positional.size() == 1) {
    // list takes no company values; refusing them keeps a mistyped create or set from passing as a
    // listing.
    if (!values.empty()) return companyUsage();
    std::vector<std::pair<std::string, std::string>> companies;
    if (!listCompanyNames(home, companies, error)) return failed("company list", error);
    if (companies.empty()) std::printf("no company yet: add one with gl company create CODE\n");
    for (const auto& [code, name] : companies)
      std::printf("%-6s  %s\n", code.c_str(), name.c_str());
    return 0;
  }
  if (p->positional.size() != 2 || (verb != "create" && verb != "set")) return companyUsage();
  const std::string code = upperCode(p->positional[1]);
  files::CompanyRecord company;
  if (verb == "set") {
    if (values.empty()) return companyUsage();
    // setCompany fills `company` with the record as written, so what is shown includes the fields
    // the user did not name.
    if (!setCompany(home, code, values, company, error)) return failed("company set", error);
    showCompany(code, company);
    return 0;
  }
  // A new company's defaults: amounts with a decimal point, a year ending
  // 12/31, today's date and its period, both histories kept, status 1.
  const std::string today = todayRunDate(*platform::makeHostClock(std::nullopt));
  // The fiscal year end and the period are missing on purpose: they depend on the current date,
  // which a typed value may still change.
  CompanyValues defaults = {{"current_date", today}, {"option1", "Y"},
                            {"option2", "N"},        {"option3", "Y"},
                            {"option4", "Y"},        {"prior_period_journal", "PP"},
                            {"status", "1"}};
  // Looks only at what the user typed, not at the defaults. An empty typed value still counts as
  // given.
  auto given = [&](const std::string& field) {
    for (const auto& v : values)
      if (v.first == field) return std::optional<std::string>(v.second);
    return std::optional<std::string>();
  };
  // The defaults go in first so that typed values overwrite them. The second call runs only if the
  // first succeeds, so `error` belongs to the call that failed.
  if (!applyCompanyValues(company, defaults, error) || !applyCompanyValues(company, values, error))
    return failed("company create", error);
  // The fiscal year end and the period follow the current date unless given.
  if (!given("fiscal_year_end")) company.fiscalYearEnd = "1231" + company.currentDate.substr(4, 2);
  // Must come after the fiscal year end is settled, because its month decides where period 1
  // falls.
  if (!given("period")) {
    const int month = std::stoi(company.currentDate.substr(0, 2));
    const int endMonth = std::stoi(company.fiscalYearEnd.substr(0, 2));
    // Period 1 is the month after the fiscal year end. With a year ending in June, July gives (7 -
    // 6 - 1 + 24) % 12 + 1 = 1 and June gives 23 % 12 + 1 = 12. Adding 24 keeps the left side of %
    // from going negative, as it would for January with a December end. The result is 1 to 12;
    // period 13 is set only when typed.
    const int period = (month - endMonth - 1 + 24) % 12 + 1;
    // The record keeps the period as two characters, so 3 becomes "03".
    company.period = (period < 10 ? "0" : "") + std::to_string(period);
  }
  // Runs on the record once the derived fields are in it, with no further values to set. A refusal
  // here ends the command before createCompany makes anything.
  if (!applyCompanyValues(company, {}, error)) return failed("company create", error);
  if (!createCompany(home, code, company, error)) return failed("company create", error);
  std::printf("company %s created\n", code.c_str());
  showCompany(code, company);
  return 0;
}

int importCommand(const Args& args) {
  const char* text =
      "import [--home DIR] [--company CODE] [--replace] [--again] [--unchecked] FILE [CSV|-]";
  auto p = parse("import", args, {"--home", "--company"}, {"--replace", "--again", "--unchecked"});
  if (!p || p->positional.empty() || p->positional.size() > 2) return usage(text);
  ImportRequest request;
  // Left empty when --company is not given, which importRecords takes to mean a shared file.
  request.company = value(*p, "--company");
  request.file = p->positional[0];
  request.replace = p->flags.count("--replace") > 0;
  request.again = p->flags.count("--again") > 0;
  request.unchecked = p->flags.count("--unchecked") > 0;
  // Leaving the CSV out means the same as "-".
  const std::string source = p->positional.size() == 2 ? p->positional[1] : "-";
  std::string error;
  if (source == "-") {
    // A terminal gives no sign that gl waits for the CSV to be typed.
    if (::isatty(STDIN_FILENO))
      std::fprintf(stderr,
                   "gl import: reading the CSV for %s from standard input (the terminal); end it "
                   "with Ctrl-D, or give the CSV file after %s\n",
                   request.file.c_str(), request.file.c_str());
    // Stream buffer iterators hand over every byte; the formatted istream_iterator would skip
    // blanks and line ends, which a CSV needs.
    request.csv.assign(std::istreambuf_iterator<char>(std::cin), {});
    request.source = "standard input";
  } else {
    // Only the path is passed on and `csv` stays empty, since importRecords reads the file itself.
    request.csvFile = source;
    std::error_code ec;
    // The import log gets a full path that does not depend on the current directory:
    // "../chart.csv" typed in /books/new becomes /books/chart.csv. With `ec` a failure leaves the
    // name empty instead of throwing, and the import still goes on.
    request.source = std::filesystem::absolute(source, ec).lexically_normal().string();
  }
  const ImportResult result = importRecords(resolveDataHome(value(*p, "--home")), request);
  switch (result.outcome) {
    case ImportOutcome::written:
      std::printf("%d record%s written to %s\n", result.count, result.count == 1 ? "" : "s",
                  request.file.c_str());
      // A message beside a successful load is a warning, so it goes to stderr and the status stays
      // 0.
      if (!result.message.empty()) std::fprintf(stderr, "gl import: %s\n", result.message.c_str());
      return 0;
    case ImportOutcome::notWritten:
      return failed("import", result.message + "; nothing was written");
    // The records may or may not be in the file, so this case must not claim that nothing was
    // written. Its own status 3 lets a script tell it from a plain refusal.
    case ImportOutcome::unknown:
      std::fprintf(stderr, "gl import: %s\n", result.message.c_str());
      return 3;
  }
  return 1;
}

int exportCommand(const Args& args) {
  auto p = parse("export", args, {"--home", "--company"});
  if (!p || p->positional.size() != 1) return usage("export [--home DIR] [--company CODE] FILE");
  std::string csv, error;
  // The whole CSV is built in memory before the first byte is printed, so a failed export leaves
  // stdout empty.
  if (!exportRecords(resolveDataHome(value(*p, "--home")), value(*p, "--company"), p->positional[0],
                     csv, error))
    return failed("export", error);
  std::fwrite(csv.data(), 1, csv.size(), stdout);
  return 0;
}

int checkCommand(const Args& args) {
  auto p = parse("check", args, {"--home", "--company"});
  if (!p || !p->positional.empty()) return usage("check [--home DIR] [--company CODE]");
  std::string error;
  const auto findings =
      checkBooks(resolveDataHome(value(*p, "--home")), value(*p, "--company"), error);
  // No list at all means the check could not be done, while an empty list means nothing was found.
  // Status 1 is taken by findings, so the 1 from failed is dropped and 2 returned.
  if (!findings) {
    failed("check", error);
    return 2;
  }
  for (const auto& f : *findings) {
    const std::string line = f + "\n";
    std::fwrite(line.data(), 1, line.size(), stdout);
  }
  if (findings->empty()) std::printf("no findings: the books are sound\n");
  return findings->empty() ? 0 : 1;
}

int backupCommand(const Args& args) {
  auto p = parse("backup", args, {"--home"});
  if (!p || p->positional.size() > 1) return usage("backup [--home DIR] [DIRECTORY]");
  const auto home = resolveDataHome(value(*p, "--home"));
  // Without a directory argument the backup goes to the default place, which is worked out from
  // the home.
  const std::filesystem::path directory = p->positional.empty()
                                              ? defaultBackupDirectory(home)
                                              : std::filesystem::path(p->positional[0]);
  BackupResult result;
  std::string error;
  if (!backupHome(home, directory, result, error)) return failed("backup", error);
  std::printf("%s: %d data files and gl.conf\n", result.archive.c_str(), result.dataFiles);
  return 0;
}

int copyHomeCommand(const Args& args) {
  auto p = parse("copy-home", args, {"--store"});
  if (!p || p->positional.size() != 2) return usage("copy-home [--store ENGINE] FROM TO");
  std::string copied, error;
  // Both homes are named outright, so there is no --home option here and resolveDataHome is not
  // used.
  if (!copyHome(p->positional[0], p->positional[1], value(*p, "--store"), copied, error)) {
    return failed("copy-home", error);
  }
  std::printf("copied %s to %s, every record read back and compared\n", p->positional[0].c_str(),
              p->positional[1].c_str());
  std::istringstream lines(copied);
  for (std::string line; std::getline(lines, line);) std::printf("  %s\n", line.c_str());
  return 0;
}

int restoreCommand(const Args& args) {
  auto p = parse("restore", args, {"--home"});
  if (!p || p->positional.size() != 1) return usage("restore [--home DIR] ARCHIVE");
  RestoreResult result;
  std::string error;
  if (!restoreHome(resolveDataHome(value(*p, "--home")), p->positional[0], result, error)) {
    // `replaced` is looked at even after a failure: when it is set, the earlier home has already
    // been moved aside and the user must learn where it is. Only when it is empty may the message
    // say that nothing was changed.
    if (!result.replaced.empty())
      return failed("restore",
                    error + " (the home that was there is in " + result.replaced.string() + ")");
    return failed("restore", error + "; nothing was changed");
  }
  std::printf("restored the books of %s\n", result.taken.c_str());
  if (!result.replaced.empty())
    std::printf("the home that was there is kept in %s\n", result.replaced.c_str());
  return 0;
}

int fieldsCommand(const Args& args) {
  // No home is needed, because the layouts are part of the program and not read from the books.
  auto p = parse("fields", args, {});
  if (!p || p->positional.size() > 1) return usage("fields [FILE]");
  if (p->positional.empty()) {
    std::printf("company files:");
    for (const auto* l : files::companyFiles()) std::printf(" %s", l->name.c_str());
    std::printf("\nshared files:");
    for (const auto* l : files::sharedFiles()) std::printf(" %s", l->name.c_str());
    std::printf("\nwork files:");
    // Work files have no list of their own here, so they are picked out of all layouts by their
    // placement.
    for (const auto* l : files::allLayouts())
      if (l->placement == files::Placement::work) std::printf(" %s", l->name.c_str());
    std::printf("\n");
    return 0;
  }
  std::string name = p->positional[0];
  // Lets the user type "chart" for CHART.
  for (auto& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  const files::Layout* layout = files::findLayout(name);
  if (!layout) return failed("fields", "no data file is called " + name);
  std::fputs(describeLayout(*layout).c_str(), stdout);
  return 0;
}

// gl pdf FILE [-o OUT.pdf] [--home DIR]: a report written to a disk file
// earlier, as a PDF (FILE with the extension .pdf unless -o names another);
// the data home's printer setups tell what its setup sequences mean.
int pdfCommand(const Args& args) {
  auto p = parse("pdf", args, {"-o", "--home"});
  if (!p || p->positional.size() != 1) return usage("pdf FILE.OUT [-o FILE.pdf] [--home DIR]");
  const std::filesystem::path input = p->positional[0];
  std::filesystem::path output = value(*p, "-o").value_or("");
  // JAN.OUT becomes JAN.pdf in the same directory. An empty value for -o is treated like no -o.
  if (output.empty()) output = std::filesystem::path(input).replace_extension(".pdf");
  std::error_code ec;
  // Compares the files themselves, so another spelling of the path or a link to the report is
  // caught too, as is a report already named .pdf without -o. Usually the output does not exist
  // yet; equivalent then gives false, and the error in `ec` is deliberately not looked at.
  if (std::filesystem::equivalent(input, output, ec))
    return failed("pdf", "the PDF would replace the report " + input.string());
  std::string why;
  const auto bytes = platform::readInputFile(input, why);
  if (!bytes) return failed("pdf", "cannot read " + input.string() + ": " + why);
  std::vector<platform::KnownSetup> setups;
  const auto home = resolveDataHome(value(*p, "--home"));
  // Without a data home the conversion still goes on, with no known setups. A home that exists but
  // whose configuration cannot be loaded ends the command.
  if (std::filesystem::is_directory(home, ec)) {
    std::string error;
    const auto config = platform::loadConfig(std::filesystem::absolute(home, ec), error);
    if (!config) return failed("pdf", error);
    setups = platform::configuredSetups(*config);
  }
  // convertToPdf returns something only when it fails, so a set value here is the error.
  if (auto error = platform::convertToPdf(*bytes, setups, output, input.stem().string()))
    return failed("pdf", error->what);
  std::printf("%s\n", output.string().c_str());
  return 0;
}

}  // namespace gl::front
