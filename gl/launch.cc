/*
 * Runs one program as a child process and passes the session block to it and back through a file.
 * launchProgram finds the executable, writes the block through a SessionFile, builds the child's
 * environment, forks and waits, then reads the block and the notes before the SessionFile's
 * destructor removes both files. A failure before the fork comes back as error text; a failed
 * chdir or execve in the child shows only as exit status 127. The strings and pointer arrays are
 * built before the fork, so the child has little left to do but system calls.
 */
#include "gl/launch.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <string_view>
#include <vector>

#include "ledgerlib/session.h"
#include "platform/session_store.h"

extern char** environ;

namespace gl::front {
namespace {

namespace fs = std::filesystem;

// The session block's file: created private, removed when it goes.
class SessionFile {
 public:
  // Failure is reported through `error`, which the caller must check before using the object. When
  // no file could be made, path_ stays empty and the destructor has nothing to remove.
  SessionFile(const fs::path& home, const platform::SessionBytes& block, std::string& error) {
    std::string pattern = (home / ".gl-session-XXXXXX").string();
    // mkstemp writes the chosen name over the X's in place, so the pattern has to be a writable
    // string.
    int fd = ::mkstemp(pattern.data());  // mode 0600
    if (fd < 0 && (errno == EROFS || errno == EACCES)) {
      // A read-only data home can still be read: the block goes to the
      // temporary directory.
      pattern = (fs::temp_directory_path() / ".gl-session-XXXXXX").string();
      fd = ::mkstemp(pattern.data());
    }
    if (fd < 0) {
      error =
          "cannot create the session block file in " + home.string() + ": " + std::strerror(errno);
      return;
    }
    // Set before the first write, so that a file left incomplete by a failed write is removed as
    // well.
    path_ = pattern;
    std::size_t done = 0;
    // write may take fewer bytes than asked, so the loop goes on from `done`; a call interrupted
    // by a signal is repeated.
    while (done < block.size()) {
      ssize_t n = ::write(fd, block.data() + done, block.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        error =
            "cannot write the session block file " + path_.string() + ": " + std::strerror(errno);
        break;
      }
      done += static_cast<std::size_t>(n);
    }
    // close can be the first call to report a failed write. An earlier error is kept, as it is
    // nearer the cause.
    if (::close(fd) != 0 && error.empty()) {
      error = "cannot write the session block file " + path_.string() + ": " + std::strerror(errno);
    }
  }
  ~SessionFile() {
    if (!path_.empty()) {
      std::error_code ec;
      fs::remove(path_, ec);
      // The program may have left no notes; the error code absorbs that.
      fs::remove(platform::sessionNotesPath(path_), ec);
    }
  }
  SessionFile(const SessionFile&) = delete;
  SessionFile& operator=(const SessionFile&) = delete;

  const fs::path& path() const { return path_; }

  // Gives nothing when the file is missing or shorter than a whole block, so a partial block is
  // not handed on.
  std::optional<platform::SessionBytes> read() const {
    std::ifstream in(path_, std::ios::binary);
    platform::SessionBytes bytes{};
    if (!in.read(reinterpret_cast<char*>(bytes.data()), bytes.size())) return std::nullopt;
    return bytes;
  }

  // The lines the program left for the menu.
  std::vector<std::string> notes() const {
    // A missing notes file simply yields no lines.
    std::ifstream in(platform::sessionNotesPath(path_));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
      if (!line.empty()) lines.push_back(line);
    return lines;
  }

 private:
  fs::path path_;
};

// Keeps SIGINT and SIGQUIT away from this process while a child runs, as a
// shell does for its foreground job.
class IgnoreInterrupts {
 public:
  // The previous handling of both signals is saved here and put back by the destructor, whatever
  // it was.
  IgnoreInterrupts() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGINT, &ignore, &oldInt_);
    sigaction(SIGQUIT, &ignore, &oldQuit_);
  }
  ~IgnoreInterrupts() {
    sigaction(SIGINT, &oldInt_, nullptr);
    sigaction(SIGQUIT, &oldQuit_, nullptr);
  }
  IgnoreInterrupts(const IgnoreInterrupts&) = delete;
  IgnoreInterrupts& operator=(const IgnoreInterrupts&) = delete;

 private:
  struct sigaction oldInt_ {};
  struct sigaction oldQuit_ {};
};

constexpr std::string_view ownVariables[] = {"GL_SESSION", "GL_HOME",   "GL_KEYS",
                                             "GL_TYPE",    "GL_SCREEN", "GL_KEYS_REST"};

bool isOwnVariable(std::string_view entry) {
  for (auto name : ownVariables) {
    // The '=' must follow the name directly. In "GL_KEYS_REST=f" the character after GL_KEYS is
    // '_', so that entry matches only the longer name.
    if (entry.size() > name.size() && entry.starts_with(name) && entry[name.size()] == '=') {
      return true;
    }
  }
  return false;
}

// This process's environment without the variables the launch sets, plus
// those it sets; GL_TIME and everything else pass on unchanged.
std::vector<std::string> childEnvironment(const fs::path& session, const fs::path& home,
                                          const Headless& headless) {
  std::vector<std::string> env;
  for (char** e = environ; e && *e; ++e) {
    // Inherited values are dropped even when `headless` sets no new one; otherwise a GL_KEYS this
    // process was started with would drive the child too.
    if (!isOwnVariable(*e)) env.emplace_back(*e);
  }
  env.push_back("GL_SESSION=" + session.string());
  env.push_back("GL_HOME=" + home.string());
  if (headless.keyFile) env.push_back("GL_KEYS=" + headless.keyFile->string());
  if (headless.keyText) env.push_back("GL_TYPE=" + *headless.keyText);
  if (headless.screenFile) env.push_back("GL_SCREEN=" + headless.screenFile->string());
  if (headless.restFile) env.push_back("GL_KEYS_REST=" + headless.restFile->string());
  return env;
}

// The null-ended array execve expects. The pointers lead into `texts`, which must stay alive and
// unchanged while they are in use.
std::vector<char*> pointers(std::vector<std::string>& texts) {
  std::vector<char*> out;
  for (auto& t : texts) out.push_back(t.data());
  out.push_back(nullptr);
  return out;
}

}  // namespace

fs::path programPath(std::string_view program) {
  std::error_code ec;
  fs::path self = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return fs::path(program);
  if (program == "gl") return self;
  // Installed, the programs sit in libexec/gl beside bin/; in the build tree
  // they sit beside gl.
  const fs::path installed =
      (self.parent_path() / GL_PROGRAMS_FROM_BIN / program).lexically_normal();
  if (fs::exists(installed, ec)) return installed;
  return self.parent_path() / program;
}

bool reportAborted(const platform::SessionBytes& block) {
  return block[sessionOffset::reportAborted] == 1;
}

LaunchResult launchProgram(std::string_view program, const fs::path& home,
                           const platform::SessionBytes& block, const Headless& headless) {
  LaunchResult result;
  fs::path executable = programPath(program);
  // Checked ahead of the fork so that a missing program gives a readable message instead of a bare
  // status 127.
  if (::access(executable.c_str(), X_OK) != 0) {
    result.error = "the program " + std::string(program) + " is not built (looked for " +
                   executable.string() + ")";
    return result;
  }
  std::error_code ec;
  // The child changes into the home, so a relative path would be resolved a second time there:
  // with home "books", GL_SESSION would point into books/books.
  fs::path absoluteHome = fs::absolute(home, ec).lexically_normal();
  SessionFile session(absoluteHome, block, result.error);
  if (!result.error.empty()) return result;

  std::vector<std::string> env = childEnvironment(session.path(), absoluteHome, headless);
  std::vector<char*> envp = pointers(env);
  std::string path = executable.string();
  std::vector<std::string> args{std::string(program)};
  std::vector<char*> argv = pointers(args);

  // In place before the fork, so an interrupt typed while the child runs does not end gl. The
  // destructor undoes it on every return below.
  IgnoreInterrupts quiet;
  pid_t child = ::fork();
  if (child < 0) {
    result.error = std::string("cannot start a process: ") + std::strerror(errno);
    return result;
  }
  // Signals set to ignore stay ignored across execve, so the child first returns both to their
  // default.
  if (child == 0) {
    ::signal(SIGINT, SIG_DFL);
    ::signal(SIGQUIT, SIG_DFL);
    if (::chdir(absoluteHome.c_str()) != 0) _exit(127);
    ::execve(path.c_str(), argv.data(), envp.data());
    // Reached only when execve failed. _exit skips the exit handlers and the flushing of output
    // buffers copied from the parent.
    _exit(127);
  }
  int wstatus = 0;
  // A wait interrupted by a signal is taken up again; other errors end the launch.
  while (::waitpid(child, &wstatus, 0) < 0) {
    if (errno != EINTR) {
      result.error = std::string("lost the program's process: ") + std::strerror(errno);
      return result;
    }
  }
  if (WIFEXITED(wstatus)) {
    result.status = WEXITSTATUS(wstatus);
  } else if (WIFSIGNALED(wstatus)) {
    // The shell's convention: a child killed by signal 9 gives status 137.
    result.status = 128 + WTERMSIG(wstatus);
  }
  // Read whatever the exit status was, and while `session` still exists, because its destructor
  // deletes the files.
  result.after = session.read();
  result.notes = session.notes();
  return result;
}

}  // namespace gl::front
