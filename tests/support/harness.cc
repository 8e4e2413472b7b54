/*
 * Runs programs as child processes and collects how they ended, and gives tests scratch
 * directories and whole-file access. Both ways of starting a program build a Command before the
 * fork, so the child has little left to do but exec. runProcess collects the output and then the
 * exit status, while startProcess leaves the waiting to its caller, as killWhileWriting does.
 * runWithFault is runProcess with strace placed in front of the program.
 */
#include "tests/support/harness.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace gl::test {

TempDir::TempDir() {
  // mkdtemp overwrites the XXXXXX in place, so this must be a writable string; afterwards it holds
  // the real path.
  std::string pattern = (std::filesystem::temp_directory_path() / "gl-test-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDir::~TempDir() {
  // A destructor must not throw, so a failed removal is dropped here.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

namespace {

// Reads both pipes to their end without letting either fill up.
void drain(int outFd, int errFd, std::string& out, std::string& err) {
  pollfd fds[2] = {{outFd, POLLIN, 0}, {errFd, POLLIN, 0}};
  std::string* sinks[2] = {&out, &err};
  int open = 2;
  char buffer[65536];
  while (open > 0) {
    if (poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    for (int i = 0; i < 2; ++i) {
      // poll ignores negative descriptors, which is how a finished pipe drops out. A hang-up also
      // sets revents, and the read below then returns the remaining data or the end of file.
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        sinks[i]->append(buffer, static_cast<std::size_t>(n));
      } else if (n == 0 || errno != EINTR) {
        close(fds[i].fd);
        fds[i].fd = -1;
        --open;
      }
    }
  }
}

}  // namespace

namespace {

// The argument and environment vectors of a program to execute: `env`
// entries added to (or replacing) the test's environment.
struct Command {
  // argv and envp point into the strings this object owns, so it must stay alive until the exec
  // and must not be copied: a copy's pointers would still lead to the first object's strings.
  Command(const std::filesystem::path& program, const std::vector<std::string>& args,
          const std::map<std::string, std::string>& env)
      : path(program.string()), strings(args) {
    for (char** e = environ; *e != nullptr; ++e) {
      std::string entry(*e);
      // Replaced names are left out so that none appears twice: with LANG=C in env, an inherited
      // LANG=de_DE is skipped and LANG=C is added below.
      if (env.count(entry.substr(0, entry.find('='))) == 0) envStrings.push_back(entry);
    }
    for (const auto& [name, value] : env) envStrings.push_back(name + "=" + value);
    argv.push_back(path.data());
    for (auto& a : strings) argv.push_back(a.data());
    argv.push_back(nullptr);
    // Taken only once envStrings is complete, since growing the vector could move the strings and
    // leave these pointers dangling.
    for (auto& e : envStrings) envp.push_back(e.data());
    envp.push_back(nullptr);
  }
  std::string path;
  std::vector<std::string> strings, envStrings;
  std::vector<char*> argv, envp;
};

}  // namespace

pid_t startProcess(const std::filesystem::path& program, const std::vector<std::string>& args,
                   const std::map<std::string, std::string>& env) {
  Command command(program, args, env);
  pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    execve(command.path.c_str(), command.argv.data(), command.envp.data());
    // Reached only when execve fails. _exit avoids running the test's exit handlers and flushing
    // its copied stdio buffers in the child; 127 is the shell's status for a command not found.
    _exit(127);
  }
  return pid;
}

pid_t firstChildOf(pid_t parent) {
  std::ifstream in("/proc/" + std::to_string(parent) + "/task/" + std::to_string(parent) +
                   "/children");
  // Stays 0 when the list cannot be opened or is empty.
  pid_t child = 0;
  in >> child;
  return child;
}

KilledRun killWhileWriting(const std::filesystem::path& program,
                           const std::vector<std::string>& args,
                           const std::filesystem::path& rollbackJournal,
                           std::chrono::microseconds delay) {
  KilledRun run;
  const pid_t started = startProcess(program, args);
  if (started <= 0) throw std::runtime_error("cannot start " + program.string());
  bool ended = false;
  // Limits only the wait for the journal; after it passes, the last waitpid still blocks until the
  // program ends.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!ended && std::chrono::steady_clock::now() < deadline) {
    if (std::filesystem::exists(rollbackJournal)) {
      std::this_thread::sleep_for(delay);
      const pid_t child = firstChildOf(started);
      // The check for a positive pid matters: kill with pid 0 would signal the test's own process
      // group.
      run.killed = child > 0 && kill(child, SIGKILL) == 0;
      break;
    }
    ended = waitpid(started, &run.status, WNOHANG) == started;
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  // Skipped when the loop has already reaped the process, as a pid can be waited for only once.
  if (!ended) waitpid(started, &run.status, 0);
  return run;
}

RunResult runProcess(const std::filesystem::path& program, const std::vector<std::string>& args,
                     const std::map<std::string, std::string>& env,
                     const std::filesystem::path& cwd) {
  Command command(program, args, env);

  int outPipe[2], errPipe[2];
  if (pipe2(outPipe, O_CLOEXEC) != 0 || pipe2(errPipe, O_CLOEXEC) != 0)
    throw std::runtime_error("pipe failed");
  pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    int devNull = open("/dev/null", O_RDONLY);
    dup2(devNull, 0);
    // dup2 clears close-on-exec on the copy, so descriptors 1 and 2 survive the exec.
    dup2(outPipe[1], 1);
    dup2(errPipe[1], 2);
    // Keep only the duplicates: a stray copy of a write end would hold the
    // pipe open after the program ends.
    close(outPipe[0]);
    close(errPipe[0]);
    close(outPipe[1]);
    close(errPipe[1]);
    if (devNull > 2) close(devNull);
    // 126 tells a failed chdir from a failed exec, which gives 127.
    if (!cwd.empty() && chdir(cwd.c_str()) != 0) _exit(126);
    execve(command.path.c_str(), command.argv.data(), command.envp.data());
    _exit(127);
  }
  // While the parent holds a write end, drain would never see the end of file.
  close(outPipe[1]);
  close(errPipe[1]);
  RunResult result;
  // Must come before waitpid: a program that writes more than a pipe holds would block, and both
  // sides would wait forever.
  drain(outPipe[0], errPipe[0], result.out, result.err);
  int wstatus = 0;
  while (waitpid(pid, &wstatus, 0) < 0 && errno == EINTR) {
  }
  // An exit with 3 gives 3; death by SIGKILL, signal 9, gives 137.
  result.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
  return result;
}

std::filesystem::path binary(const std::string& name) {
  return std::filesystem::path(GL_BIN_DIR) / name;
}

std::filesystem::path sourceFile(const std::string& relative) {
  return std::filesystem::path(GL_SOURCE_DIR) / relative;
}

std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

void writeFile(const std::filesystem::path& path, const std::string& content) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) throw std::runtime_error("cannot write " + path.string());
  out << content;
}

namespace {
const std::filesystem::path strace = "/usr/bin/strace";
}

bool hasStrace() {
  return std::filesystem::exists(strace);
}

RunResult runWithFault(const std::string& syscall, const std::string& fault, int when,
                       const std::filesystem::path& program, const std::vector<std::string>& args,
                       const std::map<std::string, std::string>& env) {
  // The trace itself goes to /dev/null, so err holds the program's own messages. For fdatasync,
  // error=EIO and 2, the injection reads inject=fdatasync:error=EIO:when=2.
  std::vector<std::string> all = {
      "-f",
      "-qq",
      "-o",
      "/dev/null",
      "-e",
      "trace=" + syscall,
      "-e",
      "inject=" + syscall + ":" + fault + ":when=" + std::to_string(when),
      program.string()};
  all.insert(all.end(), args.begin(), args.end());
  return runProcess(strace, all, env);
}

}  // namespace gl::test
