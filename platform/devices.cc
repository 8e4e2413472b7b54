#include "platform/devices.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

#include "platform/clock.h"
#include "platform/pdf_report.h"
#include "platform/printer_text.h"

namespace gl::platform {

namespace {

namespace fs = std::filesystem;

IoError errnoError(int code, const std::string& what) {
  return IoError{code, what + ": " + std::strerror(code)};
}

// Opens a file descriptor for a channel; -1 with errno set on failure.
using Opener = std::function<int()>;

// Output to one file descriptor, with the retry bookkeeping: when a write
// fails part way, the bytes that got out are remembered and skipped when the
// same bytes are written again.
class FdChannel : public OutputChannel {
 public:
  FdChannel(int fd, std::string what, std::chrono::milliseconds timeout, Opener reopen = {})
      : fd_(fd), what_(std::move(what)), timeout_(timeout), reopen_(std::move(reopen)) {}
  ~FdChannel() override {
    if (fd_ >= 0) ::close(fd_);
  }

  std::optional<IoError> write(std::string_view bytes) override {
    std::size_t done = 0;
    if (!failed_.empty() && bytes == failed_) done = failedDone_;
    failed_.clear();
    if (fd_ < 0 && canReopen()) {
      fd_ = reopen();
      if (fd_ < 0) return remember(bytes, done, errno);
    }
    if (fd_ < 0) return remember(bytes, done, EBADF);
    while (done < bytes.size()) {
      const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
      if (n > 0) {
        done += static_cast<std::size_t>(n);
        continue;
      }
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
        pollfd p{fd_, POLLOUT, 0};
        const int ready = ::poll(&p, 1, static_cast<int>(timeout_.count()));
        if (ready > 0 && !(p.revents & (POLLERR | POLLHUP))) continue;
        if (ready > 0) return failAndReset(bytes, done, EPIPE);
        if (ready == 0) return failAndReset(bytes, done, ETIMEDOUT);
        if (errno == EINTR) continue;
      }
      return failAndReset(bytes, done, n < 0 ? errno : EIO);
    }
    return std::nullopt;
  }

  std::optional<IoError> close() override {
    if (fd_ < 0) return finish(std::nullopt);
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0 && errno != EINTR) return finish(errnoError(errno, what_));
    return finish(std::nullopt);
  }

 protected:
  // What happens after the descriptor is closed (a command waits for its
  // program here).
  virtual std::optional<IoError> finish(std::optional<IoError> error) { return error; }
  // A channel that can be opened again after a failure (a device, a print
  // command) and what it does when its failed descriptor is dropped.
  virtual bool canReopen() const { return static_cast<bool>(reopen_); }
  virtual int reopen() { return reopen_(); }
  virtual void dropped() {}

 private:
  std::optional<IoError> remember(std::string_view bytes, std::size_t done, int code) {
    failed_ = std::string(bytes);
    failedDone_ = done;
    return errnoError(code, what_);
  }
  // A device channel drops a descriptor that failed and opens the device
  // again on the next write.
  std::optional<IoError> failAndReset(std::string_view bytes, std::size_t done, int code) {
    if (canReopen() && fd_ >= 0) {
      ::close(fd_);
      fd_ = -1;
      dropped();
    }
    return remember(bytes, done, code);
  }

  int fd_;
  std::string what_;
  std::chrono::milliseconds timeout_;
  Opener reopen_;
  std::string failed_;
  std::size_t failedDone_ = 0;
};

// The standard input of a print command; closing waits for the command and
// reports a failing exit. After a failed write the command is started again
// for the rest of the report.
class CommandChannel : public FdChannel {
 public:
  CommandChannel(int fd, pid_t pid, std::vector<std::string> words, std::string what,
                 std::chrono::milliseconds timeout)
      : FdChannel(fd, what, timeout),
        pid_(pid),
        words_(std::move(words)),
        command_(std::move(what)) {}
  ~CommandChannel() override { FdChannel::close(); }

 protected:
  std::optional<IoError> finish(std::optional<IoError> error) override {
    auto ended = waitForCommand();
    return error ? error : ended;
  }
  bool canReopen() const override { return true; }
  int reopen() override;
  void dropped() override { waitForCommand(); }

 private:
  std::optional<IoError> waitForCommand() {
    if (pid_ <= 0) return std::nullopt;
    int status = 0;
    pid_t r;
    do {
      r = ::waitpid(pid_, &status, 0);
    } while (r < 0 && errno == EINTR);
    pid_ = -1;
    if (r < 0) return errnoError(errno, command_);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return std::nullopt;
    const std::string how = WIFEXITED(status)
                                ? "exited with status " + std::to_string(WEXITSTATUS(status))
                                : "ended by signal " + std::to_string(WTERMSIG(status));
    return IoError{EIO, command_ + " " + how};
  }

  pid_t pid_;
  std::vector<std::string> words_;
  std::string command_;
};

int openDevicePath(const std::string& path) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  return fd;
}

int openSerial(const std::string& path) {
  const int fd = openDevicePath(path);
  if (fd < 0) return fd;
  termios t{};
  if (::tcgetattr(fd, &t) == 0) {  // a terminal line: 1200 baud, no parity, 8 data bits
    ::cfmakeraw(&t);
    t.c_cflag &= ~static_cast<tcflag_t>(PARENB | CSTOPB | CSIZE | CRTSCTS);
    t.c_cflag |= CS8 | CLOCAL;
    ::cfsetispeed(&t, B1200);
    ::cfsetospeed(&t, B1200);
    if (::tcsetattr(fd, TCSANOW, &t) != 0) {
      const int e = errno;
      ::close(fd);
      errno = e;
      return -1;
    }
  }
  return fd;
}

// Spool and port files get their directory made; a disk file's directory
// (the company's) must exist.
int openFile(const std::filesystem::path& path, bool append, bool makeDirectory) {
  std::error_code ec;
  if (makeDirectory && path.has_parent_path())
    std::filesystem::create_directories(path.parent_path(), ec);
  const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (append ? O_APPEND : O_TRUNC);
  return ::open(path.c_str(), flags, 0644);
}

struct Spawned {
  int fd = -1;
  pid_t pid = -1;
  int error = 0;
};

// Starts a print command with a pipe on its standard input. The command is
// run directly (no shell); a program that cannot be started is reported at
// once through a close-on-exec pipe that carries exec's errno.
Spawned spawnCommand(const std::vector<std::string>& words) {
  if (words.empty()) return {-1, -1, EINVAL};
  int input[2], report[2];
  if (::pipe2(input, O_CLOEXEC) != 0) return {-1, -1, errno};
  if (::pipe2(report, O_CLOEXEC) != 0) {
    const int e = errno;
    ::close(input[0]);
    ::close(input[1]);
    return {-1, -1, e};
  }
  std::vector<char*> argv;
  for (const auto& w : words) argv.push_back(const_cast<char*>(w.c_str()));
  argv.push_back(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(input[0], STDIN_FILENO);
    ::signal(SIGPIPE, SIG_DFL);
    ::execvp(argv[0], argv.data());
    const int e = errno;
    ssize_t ignored = ::write(report[1], &e, sizeof e);
    (void)ignored;
    ::_exit(127);
  }
  const int forkErrno = errno;
  ::close(input[0]);
  ::close(report[1]);
  if (pid < 0) {
    ::close(input[1]);
    ::close(report[0]);
    return {-1, -1, forkErrno};
  }
  int execErrno = 0;
  ssize_t n;
  do {
    n = ::read(report[0], &execErrno, sizeof execErrno);
  } while (n < 0 && errno == EINTR);
  ::close(report[0]);
  if (n == static_cast<ssize_t>(sizeof execErrno)) {
    ::close(input[1]);
    int status;
    ::waitpid(pid, &status, 0);
    return {-1, -1, execErrno};
  }
  ::fcntl(input[1], F_SETFL, ::fcntl(input[1], F_GETFL) | O_NONBLOCK);
  return {input[1], pid, 0};
}

int CommandChannel::reopen() {
  Spawned s = spawnCommand(words_);
  if (s.fd < 0) {
    errno = s.error;
    return -1;
  }
  pid_ = s.pid;
  return s.fd;
}

OpenResult startCommand(const std::vector<std::string>& words, const std::string& what,
                        std::chrono::milliseconds timeout) {
  Spawned s = spawnCommand(words);
  if (s.fd < 0) {
    const std::string name = words.empty() ? std::string("no command configured") : words[0];
    return {nullptr, errnoError(s.error, what + " (" + name + ")")};
  }
  return {std::make_unique<CommandChannel>(s.fd, s.pid, words, what, timeout), {}};
}

std::string upper(std::string_view s) {
  std::string out(s);
  for (auto& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

class HostDevices : public Devices {
 public:
  HostDevices(const Config& config, Drives& drives, DeviceOptions options)
      : config_(config), drives_(drives), options_(options) {
    // A printer or pipe whose reader goes away must give EPIPE, not end
    // the program.
    std::signal(SIGPIPE, SIG_IGN);
  }

  OpenResult open(std::string_view dosName, const ReportJob& job) override {
    const std::string name = upper(dosName);
    std::string device = name.substr(0, name.find(':'));
    if (device.size() == 4 && device.starts_with("LPT") && device[3] >= '1' && device[3] <= '3')
      return openPrinter(device[3] - '1', device, job);
    if (device.size() == 4 && device.starts_with("COM") && (device[3] == '1' || device[3] == '2'))
      return openPort(device[3] - '1', device);
    if (device == "SCRN") return {nullptr, IoError{EINVAL, "SCRN: is the console"}};
    return openDiskFile(dosName, job);
  }

 private:
  std::filesystem::path underHome(const std::string& target) const {
    std::filesystem::path p(target);
    return p.is_absolute() ? p : config_.home / p;
  }

  // `place` is where the output goes, as the user is told.
  OpenResult fdResult(int fd, const std::string& what, const std::string& place,
                      Opener reopen = {}) {
    if (fd < 0) return {nullptr, errnoError(errno, what)};
    return {
        std::make_unique<FdChannel>(fd, what, options_.writeTimeout, std::move(reopen)), {}, place};
  }

  // A PDF of the report; the file is made when the channel closes (a PDF
  // printer's may then get a number, the channel's placeOnClose).
  OpenResult pdfResult(PdfTarget target, const ReportJob& job) {
    target.title = std::string(job.company) + " " + std::string(job.program);
    target.setups = configuredSetups(config_);
    const fs::path place =
        target.path.empty() ? target.directory / (target.stem + ".pdf") : target.path;
    return {makePdfChannel(std::move(target)), {}, place.string()};
  }

  // COMPANY-program-YYYY-MM-DD-HHMMSS, after the clock.
  std::string pdfStem(const ReportJob& job) {
    const LocalTime t = options_.clock ? options_.clock->now() : hostClock_->now();
    char when[32];
    std::snprintf(when, sizeof when, "%04d-%02d-%02d-%02d%02d%02d", t.year, t.month, t.day, t.hour,
                  t.minute, t.second);
    std::string company(job.company), program(job.program);
    if (company.empty()) company = "REPORT";
    return company + "-" + (program.empty() ? "" : program + "-") + when;
  }

  OpenResult openPrinter(int index, const std::string& device, const ReportJob& job) {
    const PrinterOutput& out = config_.printers[static_cast<std::size_t>(index)].output;
    const std::string what = device + " (" + out.target + ")";
    switch (out.kind) {
      case PrinterOutput::Kind::spool:
        return fdResult(openFile(underHome(out.target), true, true), what,
                        underHome(out.target).lexically_normal().string());
      case PrinterOutput::Kind::file:
        return fdResult(openFile(underHome(out.target), false, true), what,
                        underHome(out.target).lexically_normal().string());
      case PrinterOutput::Kind::device: {
        const std::string path = out.target;
        return fdResult(openDevicePath(path), what, path, [path] { return openDevicePath(path); });
      }
      case PrinterOutput::Kind::command: {
        OpenResult started =
            startCommand(commandWords(out.target), device + " command", options_.writeTimeout);
        started.place = "the command " + out.target;
        return started;
      }
      case PrinterOutput::Kind::pdf: {
        PdfTarget target;
        target.directory = underHome(out.target).lexically_normal();
        target.stem = pdfStem(job);
        return pdfResult(std::move(target), job);
      }
    }
    return {nullptr, IoError{EINVAL, what}};
  }

  OpenResult openPort(int index, const std::string& device) {
    const PortConfig& port = config_.ports[static_cast<std::size_t>(index)];
    const std::string what = device + " (" + port.target + ")";
    if (port.kind == PortConfig::Kind::file)
      return fdResult(openFile(underHome(port.target), true, true), what,
                      underHome(port.target).lexically_normal().string());
    const std::string path = port.target;
    return fdResult(openSerial(path), what, path, [path] { return openSerial(path); });
  }

  OpenResult openDiskFile(std::string_view dosName, const ReportJob& job) {
    const std::string what(dosName);
    auto path = drives_.resolve(dosName);
    if (!path) return {nullptr, IoError{EINVAL, what + ": not a usable file name"}};
    if (job.pdf) {
      // The company directory must exist, as for a disk file.
      std::error_code ec;
      if (!std::filesystem::is_directory(path->parent_path(), ec))
        return {nullptr, errnoError(ENOENT, what)};
      PdfTarget target;
      target.path = path->lexically_normal();
      return pdfResult(std::move(target), job);
    }
    return fdResult(openFile(*path, false, false), what, path->lexically_normal().string());
  }

  const Config& config_;
  Drives& drives_;
  DeviceOptions options_;
  std::unique_ptr<Clock> hostClock_ = makeHostClock(std::nullopt);
};

}  // namespace

std::unique_ptr<Devices> makeHostDevices(const Config& config, Drives& drives,
                                         DeviceOptions options) {
  return std::make_unique<HostDevices>(config, drives, options);
}

}  // namespace gl::platform
