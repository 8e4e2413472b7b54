// gl: the front command. With no subcommand it opens the system menu on the
// data home; the subcommands set up data homes and companies, move data in
// and out as CSV, and run one program in batch.
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "gl/commands.h"

namespace {

struct Subcommand {
  std::string_view name;
  int (*run)(const gl::front::Args&);
  std::string_view usage;
  // The command prints a fuller help of its own for --help; for the others
  // gl prints their line below.
  bool ownHelp = false;
};

constexpr Subcommand subcommands[] = {
    {"run", gl::front::runCommand,
     "run PROGRAM [options]   run one program (gl run PROGRAM --help)", true},
    {"init", gl::front::initCommand, "init [--home DIR] [--store ENGINE]   create a data home"},
    {"company", gl::front::companyCommand,
     "company create|set|list [CODE] [--home DIR] [VALUES]   add, change or list companies "
     "(gl company --help)",
     true},
    {"import", gl::front::importCommand,
     "import [--home DIR] [--company CODE] [--replace] [--again] [--unchecked] FILE [CSV|-]   "
     "load records"},
    {"export", gl::front::exportCommand,
     "export [--home DIR] [--company CODE] FILE   write records as CSV"},
    {"check", gl::front::checkCommand,
     "check [--home DIR] [--company CODE]   look the books over; one line per finding"},
    {"backup", gl::front::backupCommand,
     "backup [--home DIR] [DIRECTORY]   archive the whole data home at one instant"},
    {"restore", gl::front::restoreCommand,
     "restore [--home DIR] ARCHIVE   put an archive's home in place (the old one kept aside)"},
    {"copy-home", gl::front::copyHomeCommand,
     "copy-home [--store ENGINE] FROM TO   copy a data home to a new one, on either engine"},
    {"fields", gl::front::fieldsCommand,
     "fields [FILE]            list the data files, or one file's fields"},
    {"pdf", gl::front::pdfCommand,
     "pdf FILE.OUT [-o FILE.pdf] [--home DIR]   a disk report as a PDF"},
    {"demo", gl::front::demoCommand,
     "demo [--home DIR] [--store ENGINE] [--force]   create the demo data home", true},
};

void usage(std::FILE* out) {
  std::fprintf(out, "usage: gl [--home DIR]            open the system menu\n");
  for (const auto& s : subcommands) {
    std::fprintf(out, "       gl %.*s\n", static_cast<int>(s.usage.size()), s.usage.data());
  }
}

}  // namespace

int main(int argc, char** argv) {
  gl::front::Args args(argv + 1, argv + argc);
  if (!args.empty() && (args[0] == "--help" || args[0] == "-h" || args[0] == "help")) {
    usage(stdout);
    return 0;
  }
  if (!args.empty() && !args[0].starts_with("-")) {
    for (const auto& s : subcommands) {
      if (args[0] != s.name) continue;
      if (!s.ownHelp && args.size() == 2 && (args[1] == "--help" || args[1] == "-h")) {
        std::printf("usage: gl %.*s\n", static_cast<int>(s.usage.size()), s.usage.data());
        return 0;
      }
      return s.run(gl::front::Args(args.begin() + 1, args.end()));
    }
    std::fprintf(stderr, "gl: unknown command '%s'\n", args[0].c_str());
    usage(stderr);
    return 2;
  }
  return gl::front::menuCommand(args);
}
