// gl demo [--home DIR] [--force]: a complete data home with the demo books.
// The books are CSV files in the folder $GL_DEMO_DIR names, else in the
// installed share/gl/demo, else in the source tree's demo/ folder:
// shared/ holds the shared files, every other folder is one company named by
// its code and holds that company's files, one FILE.csv each. They go in
// through the data tools' own work: initHome, createCompany, importRecords,
// exactly as gl init, gl company create and gl import would load them.
//
// An existing data home is left alone unless --force is given; then the
// demo companies are made again from scratch (their files removed first,
// on a server home their tables)
// and the demo's rows replace those of the same keys in the shared files.
// Other companies and the configuration stay as they are.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "gl/commands.h"
#include "gl/data_files.h"
#include "gl/home.h"
#include "gl/launch.h"
#include "ledgerlib/files/layout.h"
#include "platform/config.h"

namespace gl::front {
namespace {

namespace fs = std::filesystem;

constexpr const char* sharedFolder = "shared";

struct DemoOptions {
  std::optional<std::string> home;
  std::optional<std::string> store;
  bool force = false;
};

std::optional<DemoOptions> parseDemo(const Args& args) {
  DemoOptions o;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--home" && i + 1 < args.size()) {
      o.home = args[++i];
    } else if (args[i] == "--store" && i + 1 < args.size()) {
      o.store = args[++i];
    } else if (args[i] == "--force") {
      o.force = true;
    } else {
      return std::nullopt;
    }
  }
  return o;
}

// $GL_DEMO_DIR, else the installed demo books (share/gl/demo beside bin/),
// else demo/ of the source tree: the executable is <tree>/<build>/bin/gl.
fs::path demoFolder() {
  if (const char* dir = std::getenv("GL_DEMO_DIR"); dir != nullptr && *dir != '\0') return dir;
  const fs::path bin = programPath("gl").parent_path();
  const fs::path installed = (bin / GL_DEMO_FROM_BIN).lexically_normal();
  std::error_code ec;
  if (fs::is_directory(installed / sharedFolder, ec)) return installed;
  return (bin / ".." / ".." / "demo").lexically_normal();
}

// The CSV files of a folder, by name, as (file name, path).
std::vector<std::pair<std::string, fs::path>> csvFiles(const fs::path& folder) {
  std::vector<std::pair<std::string, fs::path>> files;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (it->is_regular_file(ec) && it->path().extension() == ".csv") {
      files.emplace_back(it->path().stem().string(), it->path());
    }
  }
  std::sort(files.begin(), files.end());
  return files;
}

// The company folders of the demo, by code.
std::vector<std::string> demoCompanies(const fs::path& folder) {
  std::vector<std::string> codes;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (it->is_directory(ec) && name != sharedFolder) codes.push_back(name);
  }
  std::sort(codes.begin(), codes.end());
  return codes;
}

bool importFolder(const fs::path& home, const fs::path& folder,
                  const std::optional<std::string>& company, bool replace, std::string& error) {
  for (const auto& [file, path] : csvFiles(folder)) {
    const files::Layout* layout = files::findLayout(file);
    const bool companyFile = layout && layout->placement == files::Placement::company;
    if (!layout || layout->keys.empty() || companyFile != company.has_value()) {
      error = path.string() + ": " + file + " is not a " + (company ? "company" : "shared") +
              " data file";
      return false;
    }
    // The demo's rows go in again with --force: not a doubled import.
    ImportRequest request{company, file, {}, replace, true, path.string(), path};
    const ImportResult result = importRecords(home, request);
    if (result.outcome != ImportOutcome::written) {
      error = path.string() + ": " + result.message;
      return false;
    }
  }
  return true;
}

bool isEmptyDirectory(const fs::path& path) {
  std::error_code ec;
  return fs::is_directory(path, ec) && fs::is_empty(path, ec);
}

int refuse(const std::string& message) {
  std::fprintf(stderr, "gl demo: %s\n", message.c_str());
  return 1;
}

}  // namespace

int demoCommand(const Args& args) {
  constexpr const char* usageText = "usage: gl demo [--home DIR] [--store ENGINE] [--force]\n";
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
    std::printf("%s", usageText);
    std::printf(
        "Creates a data home with the demo books (docs/demo.md) from the CSV files in\n"
        "$GL_DEMO_DIR, else in the installed share/gl/demo, else in demo/ of the source\n"
        "tree. --force replaces the demo companies of an existing data home. --store\n"
        "postgresql:CONNECTION keeps a new home's files on a PostgreSQL server.\n");
    return 0;
  }
  auto options = parseDemo(args);
  if (!options) {
    std::fprintf(stderr, "%s", usageText);
    return 2;
  }
  const fs::path source = demoFolder();
  std::error_code ec;
  if (!fs::is_directory(source / sharedFolder, ec)) {
    return refuse("no demo books in " + source.string() +
                  " (set GL_DEMO_DIR to a folder of demo books)");
  }
  const std::vector<std::string> companies = demoCompanies(source);
  for (const auto& code : companies) {
    if (!platform::isSafeCompanyCode(code)) {
      return refuse(source.string() + ": \"" + code + "\" is not a company code");
    }
  }

  const fs::path home = resolveDataHome(options->home);
  const bool existed = fs::exists(home, ec);
  const bool fresh = !existed || isEmptyDirectory(home);
  if (!fresh) {
    if (!fs::exists(home / "gl.conf", ec)) {
      return refuse(home.string() +
                    " is not empty and is not a data home; give an empty or new "
                    "directory");
    }
    if (!options->force) {
      return refuse("the data home " + home.string() +
                    " already exists; gl demo --force replaces its demo companies");
    }
  }
  // A home made here is removed again when the demo cannot be loaded.
  auto fail = [&](const std::string& message) {
    if (fresh) {
      for (fs::directory_iterator it(home, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code ignored;
        fs::remove_all(it->path(), ignored);
      }
      if (!existed) fs::remove(home, ec);
    }
    return refuse(message);
  };

  std::string created, error;
  if (!initHome(home, created, error, options->store)) return fail(error);
  if (!fresh) {
    for (const auto& code : companies)
      if (!removeCompanyFiles(home, code, error)) return fail(error);
  }
  for (const auto& code : companies) {
    files::CompanyRecord record;
    record.name = code;
    if (!createCompany(home, code, record, error)) return fail(error);
    if (!importFolder(home, source / code, code, false, error)) return fail(error);
  }
  if (!importFolder(home, source / sharedFolder, std::nullopt, !fresh, error)) return fail(error);

  std::printf("demo data home %s\n", home.string().c_str());
  for (const auto& code : companies) std::printf("company %s\n", code.c_str());
  std::printf("open the menu with: gl --home %s\n", home.string().c_str());
  return 0;
}

}  // namespace gl::front
