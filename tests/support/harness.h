// Helpers for end-to-end tests: temporary directories, running the built
// programs as real processes, reading and writing whole files.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace gl::test {

// A fresh directory under the system's temporary directory, removed with
// everything in it when the object goes.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

struct RunResult {
  int status = -1;  // exit status, or 128 + signal number
  std::string out;  // standard output
  std::string err;  // standard error
};

// Runs a program with arguments; `env` entries are added to (or replace) the
// environment. Standard input is empty. Runs in `cwd` when given.
RunResult runProcess(const std::filesystem::path& program, const std::vector<std::string>& args,
                     const std::map<std::string, std::string>& env = {},
                     const std::filesystem::path& cwd = {});

// Runs a program under strace with one fault injected into the `when`-th
// call of `syscall` (and its children's): `fault` is strace's injection,
// e.g. "error=EIO" or "signal=SIGKILL". Skip the test when strace is
// missing (hasStrace()).
RunResult runWithFault(const std::string& syscall, const std::string& fault, int when,
                       const std::filesystem::path& program, const std::vector<std::string>& args,
                       const std::map<std::string, std::string>& env = {});
bool hasStrace();

// Starts a program without waiting for it (waitpid ends it); standard
// input, output and error are the test's. `env` as for runProcess.
pid_t startProcess(const std::filesystem::path& program, const std::vector<std::string>& args,
                   const std::map<std::string, std::string>& env = {});
// The first child process of a process (the program `gl run` started); 0
// when it has none.
pid_t firstChildOf(pid_t parent);

// A run of `program` killed (SIGKILL) in the middle of its transaction:
// once the rollback journal SQLite keeps beside a data file while a
// transaction writes it exists ("COMPANY/CHART-journal"), `delay` later,
// the first child of the started process (the program `gl run` started) is
// killed. Nothing is killed when the run ends first; `status` is then its
// wait status.
struct KilledRun {
  bool killed = false;
  int status = 0;
};
KilledRun killWhileWriting(const std::filesystem::path& program,
                           const std::vector<std::string>& args,
                           const std::filesystem::path& rollbackJournal,
                           std::chrono::microseconds delay);

// A built executable ("gl", "trial-balance", ...).
std::filesystem::path binary(const std::string& name);
// A file of the source tree, e.g. "tests/fixtures/...".
std::filesystem::path sourceFile(const std::string& relative);

std::string readFile(const std::filesystem::path& path);
void writeFile(const std::filesystem::path& path, const std::string& content);

}  // namespace gl::test
