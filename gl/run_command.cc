// gl run PROGRAM: one program without the menu, for batch runs and tests.
// Builds the same session block the menu would from the options, runs the
// program on the terminal or headless, and exits with the program's status.
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <optional>
#include <string>

#include "gl/commands.h"
#include "gl/home.h"
#include "gl/launch.h"
#include "gl/session_setup.h"
#include "ledgerlib/session_builder.h"
#include "ledgerlib/session_options.h"
#include "ledgerlib/shell.h"
#include "platform/clock.h"
#include "platform/config.h"
#include "platform/input_file.h"

namespace gl::front {
namespace {

namespace fs = std::filesystem;

// The status of bad arguments and of everything else refused before the program has started; once
// it has started, runCommand returns the program's own status.
constexpr int usageError = 2;

// An unset optional means the option was not given, and runCommand picks the default then. A value
// given as an empty text still counts as given.
struct RunOptions {
  std::string program;
  std::optional<std::string> home, company, date, dest, file, keys, type, screen;
  bool checking = false;
  bool help = false;
  std::map<std::string, std::string> set;
};

// Returns the status as well as printing, so that a check can end the command with a single return
// statement.
int refuse(const std::string& message) {
  std::fprintf(stderr, "gl run: %s\n", message.c_str());
  return usageError;
}

std::string programList() {
  std::string out;
  for (const auto& p : sessionPrograms()) {
    if (!out.empty()) out += ", ";
    out += p.program;
  }
  return out;
}

// The programs whose session block has a place for a report destination, the only ones that accept
// --dest and --file.
std::string compactProgramList() {
  std::string out;
  for (const auto& p : sessionPrograms()) {
    if (!p.destinationOffset) continue;
    if (!out.empty()) out += ", ";
    out += p.program;
  }
  return out;
}

// Parses the arguments after PROGRAM; an error message when they are wrong.
std::string parse(const Args& args, RunOptions& run) {
  // Leaves i on the value it took, so the loop's own step moves on to the next option. The value
  // is taken as it stands, even when it looks like an option: --home --help makes the home
  // "--help".
  auto valued = [&](std::size_t& i, std::optional<std::string>& into) -> std::string {
    if (i + 1 >= args.size()) return args[i] + " needs a value";
    if (into) return args[i] + " is given twice";
    into = args[++i];
    return {};
  };
  // Pointers to members let one branch of the loop fill whichever field belongs to the option; a
  // new option with a value needs its field and an entry here.
  const std::map<std::string, std::optional<std::string> RunOptions::*> valuedOptions = {
      {"--home", &RunOptions::home}, {"--company", &RunOptions::company},
      {"--date", &RunOptions::date}, {"--dest", &RunOptions::dest},
      {"--file", &RunOptions::file}, {"--keys", &RunOptions::keys},
      {"--type", &RunOptions::type}, {"--screen", &RunOptions::screen},
  };
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (auto it = valuedOptions.find(a); it != valuedOptions.end()) {
      if (auto e = valued(i, run.*(it->second)); !e.empty()) return e;
    } else if (a == "--checking") {
      run.checking = true;
    } else if (a == "--help" || a == "-h") {
      // Parsing goes on after --help, so a wrong argument later on the line is still refused and
      // no help is printed.
      run.help = true;
    } else if (a == "--set") {
      if (i + 1 >= args.size()) return "--set needs NAME=VALUE";
      const std::string& pair = args[++i];
      // The first equals sign divides name from value: A=B=C sets A to "B=C", A= sets A to an
      // empty value, and =B is refused for having no name.
      auto eq = pair.find('=');
      if (eq == std::string::npos || eq == 0) return "--set needs NAME=VALUE, not \"" + pair + "\"";
      std::string name = pair.substr(0, eq);
      if (run.set.count(name)) return "the option " + name + " is set twice";
      run.set[name] = pair.substr(eq + 1);
    } else {
      return "unknown option \"" + a + "\" (see gl run " + run.program + " --help)";
    }
  }
  return {};
}

void printHelp(const ProgramSessionOptions& program) {
  // The texts are printed with an explicit length because a string view need not end in a zero
  // byte.
  std::printf("usage: gl run %.*s [--home DIR] [--company CODE] [--date MM/DD/YY]",
              static_cast<int>(program.program.size()), program.program.data());
  if (program.destinationOffset) std::printf(" [--dest DEST] [--file NAME]");
  if (program.checkingInterface) std::printf(" [--checking]");
  if (!program.options.empty()) std::printf(" [--set NAME=VALUE ...]");
  std::printf(" [--keys FILE | --type KEYS] [--screen FILE]\n\n");
  std::printf("%.*s\n\n", static_cast<int>(program.menuTitle.size()), program.menuTitle.data());
  std::printf("  --home DIR        the data home (default $GL_HOME, else ~/.local/share/gl)\n");
  std::printf("  --company CODE    the company (may be left out when the home has one)\n");
  std::printf("  --date MM/DD/YY   the run date (default today)\n");
  if (program.destinationOffset) {
    std::printf(
        "  --dest DEST       printer1, printer2, printer3, screen, disk or pdf (default "
        "printer1)\n");
    std::printf(
        "  --file NAME       file name, 1 to 8 characters: NAME.OUT, or NAME.pdf with --dest "
        "pdf\n");
  }
  if (program.checkingInterface) {
    std::printf("  --checking        post to the checking-account interface\n");
  }
  std::printf("  --keys FILE       run headless, keys from a key script file\n");
  std::printf("  --type KEYS       run headless, keys from this text\n");
  std::printf("  --screen FILE     headless: write the last screen to FILE\n");
  if (!program.options.empty()) {
    std::printf("\nReport options (--set NAME=VALUE):\n");
    for (const auto& o : program.options) {
      std::string def(o.defaultValue);
      // A default may hold the placeholder {date}, six characters long; the help shows <run date>
      // in its place, as the real date is not known here.
      if (auto at = def.find("{date}"); at != std::string::npos) def.replace(at, 6, "<run date>");
      std::printf("  %-13.*s %.*s; %s (default \"%s\")\n", static_cast<int>(o.name.size()),
                  o.name.data(), static_cast<int>(o.prompt.size()), o.prompt.data(),
                  allowedText(o).c_str(), def.c_str());
    }
  }
}

// Resolves a path against the current directory. A failure gives an empty path rather than an
// exception.
fs::path absoluteFromHere(const std::string& path) {
  std::error_code ec;
  return fs::absolute(path, ec);
}

}  // namespace

// Checks go from cheap to costly: the arguments by themselves, then the data home and its
// configuration, then the company. Only when all have passed is the session block built and the
// program launched, so a refusal leaves nothing started.
int runCommand(const Args& args) {
  if (args.empty() || args[0] == "--help" || args[0] == "-h") {
    // Usage that was asked for goes to standard output with status 0; a missing program name is an
    // error, with the same text on standard error and status 2.
    std::FILE* out = args.empty() ? stderr : stdout;
    std::fprintf(out, "usage: gl run PROGRAM [options]   (gl run PROGRAM --help)\n");
    std::fprintf(out, "programs: %s\n", programList().c_str());
    return args.empty() ? usageError : 0;
  }
  RunOptions run;
  run.program = args[0];
  // Looked up before the options are parsed, because the help and the checks below depend on what
  // this program supports.
  const ProgramSessionOptions* program = sessionOptionsOf(run.program);
  if (!program) {
    return refuse("there is no program \"" + run.program + "\"; the programs are " + programList());
  }
  if (auto e = parse(Args(args.begin() + 1, args.end()), run); !e.empty()) return refuse(e);
  if (run.help) {
    printHelp(*program);
    return 0;
  }
  if (run.keys && run.type) return refuse("give --keys or --type, not both");
  // Without a terminal to read keys from (cron, a pipe) and without a
  // script, the program runs headless with no keys: one that asks nothing
  // runs to its end, one that would wait ends with status 3 and says so.
  const bool noKeyboard = !run.keys && !run.type && !isatty(STDIN_FILENO);
  // --screen is also accepted when standard input is not a terminal, since that run is headless
  // too.
  if (run.screen && !run.keys && !run.type && !noKeyboard)
    return refuse("--screen is for headless runs (--keys or --type)");
  if ((run.dest || run.file) && !program->destinationOffset) {
    return refuse(run.program +
                  " asks for its report destination on its own screen; --dest and "
                  "--file are for " +
                  compactProgramList());
  }
  if (run.checking && !program->checkingInterface) {
    return refuse("--checking is for journal-entry only");
  }
  // Printer1 unless --dest says otherwise; 5 is disk and 6 is pdf, and 0 from destinationCode
  // means an unknown word. So --file REPORT without --dest keeps 1 and is refused below, while
  // --dest pdf --file REPORT passes with 6.
  int destination = 1;
  if (run.dest) {
    destination = destinationCode(*run.dest);
    if (destination == 0) {
      return refuse("unknown destination \"" + *run.dest +
                    "\": use printer1, printer2, printer3, screen, disk or pdf");
    }
  }
  if (destination == 5 && !run.file) return refuse("--dest disk needs --file NAME");
  if (destination == 6 && !run.file) return refuse("--dest pdf needs --file NAME");
  // As in the menu, a file name belongs to the disk and PDF destinations only.
  if (destination != 5 && destination != 6 && run.file)
    return refuse(
        "--file NAME is for --dest disk or pdf: only then does the report go to NAME.OUT or "
        "NAME.pdf");
  // Only options given with --set are checked here, each against the program's own table, and the
  // first bad one in name order is reported.
  for (const auto& [name, value] : run.set) {
    const SessionOption* option = findOption(*program, name);
    if (!option) {
      return refuse(run.program + " has no option \"" + name + "\" (see gl run " + run.program +
                    " --help)");
    }
    std::string error;
    if (!checkOptionValue(*option, value, error)) return refuse(error);
  }
  if (run.date) {
    if (auto e = checkRunDate(*run.date); !e.empty()) return refuse(e);
  }
  if (run.file) {
    if (auto e = checkDiskFileName(*run.file); !e.empty()) return refuse(e);
  }

  fs::path home = resolveDataHome(run.home);
  if (auto missing = missingDataHome(home); !missing.empty()) return refuse(missing);
  std::error_code ec;
  std::string error;
  // The home is made absolute and its "." and ".." parts are removed as text, without looking at
  // the disk: /data/old/../gl becomes /data/gl.
  auto config = platform::loadConfig(fs::absolute(home, ec).lexically_normal(), error);
  if (!config) return refuse(error);

  auto companies = listCompanies(*config, false);  // the codes are enough here
  std::string company;
  if (run.company) {
    // Checked before the code is used for any lookup or path, since a company's code is also the
    // name of its directory.
    if (!platform::isSafeCompanyCode(*run.company)) {
      return refuse("the company code \"" + *run.company +
                    "\" is not allowed: use 1 to 6 letters, digits, - or _");
    }
    // Codes are kept in upper case: --company acme names ACME.
    company = companyCodeOf(companies, *run.company);
  }
  // Comes before the companies are counted: a missing drive directory yields no companies, and the
  // user would be told to create one instead of hearing about the directory.
  if (auto missing = platform::missingDriveDirectory(
          *config, run.company ? std::optional<std::string_view>(company) : std::nullopt);
      !missing.empty())
    return refuse(missing);
  // With exactly one company the choice is clear. None and several are both refused, each with its
  // own advice.
  if (!run.company) {
    if (companies.size() != 1) {
      return refuse(companies.empty()
                        ? "the data home has no company (gl company create CODE)"
                        : "the data home has several companies: name one with --company");
    }
    company = companies.front().code;
  }
  // Catches a named company that does not exist: companyCodeOf returns such a code in upper case
  // instead of failing. An exact comparison is enough, as a code that was found already has its
  // stored spelling.
  bool known = false;
  for (const auto& c : companies) known = known || c.code == company;
  if (!known) return refuse("there is no company " + company + " in " + home.string());

  std::string date;
  if (run.date) {
    date = *run.date;
  } else {
    auto clock = platform::makeHostClock(std::nullopt);
    date = todayRunDate(*clock);
  }
  // The configuration supplies drives, printers and last backup; the lines after it add what this
  // command line chose. All must be set before the block is built from them.
  SessionChoices choices = baseChoices(*config, run.program, company, date);
  choices.checking = run.checking;
  choices.destination = destination;
  choices.diskFile = run.file.value_or("");
  choices.options = run.set;
  SessionBuild built = buildSessionBlock(choices);
  if (!built.bytes) return refuse(built.error);

  Headless headless;
  // The script is read here only to find out whether it can be, and the content is dropped; the
  // launch gets the path. An unreadable script is thus refused before the program starts.
  if (run.keys) {
    headless.keyFile = absoluteFromHere(*run.keys);
    std::string why;
    if (!platform::readInputFile(*headless.keyFile, why))
      return refuse("cannot read the key script " + headless.keyFile->string() + ": " + why);
  }
  headless.keyText = run.type;
  // Sets a key text with no keys in it, which differs from leaving it unset. Nothing is
  // overwritten, because noKeyboard is true only when --type was not given.
  if (noKeyboard) headless.keyText = "";
  if (run.screen) headless.screenFile = absoluteFromHere(*run.screen);

  LaunchResult result = launchProgram(run.program, home, *built.bytes, headless);
  // A program that could not be started counts as a refusal with status 2, not as a result of the
  // program.
  if (!result.started()) return refuse(result.error);
  for (const auto& note : result.notes)
    std::fprintf(stderr, "gl run: %s: %s\n", run.program.c_str(), note.c_str());
  // The notes and this message go to standard error and leave the returned status as it is.
  if (result.after && reportAborted(*result.after)) {
    std::fprintf(stderr, "gl run: %s: the report was aborted\n", run.program.c_str());
  }
  // The hint is for runs that had no script by accident of their input; a script from --keys or
  // --type that runs out gets only the status.
  if (noKeyboard && result.status == exitKeysExhausted) {
    std::fprintf(stderr,
                 "gl run: standard input is not a terminal, so %s ran without keys; give its "
                 "answers with --keys FILE or --type KEYS\n",
                 run.program.c_str());
  }
  return result.status;
}

}  // namespace gl::front
