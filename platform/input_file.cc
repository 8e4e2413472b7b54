/*
 * Reads or checks a file by way of one descriptor: openRegular opens it, refuses what is not a
 * regular file and hands the descriptor over, and the caller closes it. Failures travel as text in
 * `error`, which is left alone on success.
 */
#include "platform/input_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace gl::platform {
namespace {

std::string kindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a directory";
  if (S_ISFIFO(mode)) return "a FIFO (named pipe)";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a regular file";
}

}  // namespace

namespace {

// The file opened for reading, or -1 with the reason in `error`; only a
// regular file is opened.
int openRegular(const std::filesystem::path& path, std::string& error) {
  // Not blocking in open: a FIFO without a writer would wait there.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    error = std::strerror(errno);
    return -1;
  }
  struct stat info {};
  // The open descriptor is asked, not the path, so the file examined is the one read later even if
  // the name is replaced meanwhile.
  if (::fstat(fd, &info) != 0) {
    error = std::strerror(errno);
  } else if (!S_ISREG(info.st_mode)) {
    error = "it is " + kindOf(info.st_mode) + ", not a file";
  } else {
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
  }
  ::close(fd);
  return -1;
}

}  // namespace

bool checkInputFile(const std::filesystem::path& path, std::string& error) {
  const int fd = openRegular(path, error);
  if (fd >= 0) ::close(fd);
  return fd >= 0;
}

std::optional<std::string> readInputFile(const std::filesystem::path& path, std::string& error,
                                         std::size_t limit) {
  const int fd = openRegular(path, error);
  if (fd < 0) return std::nullopt;
  std::optional<std::string> text;
  text.emplace();
  char buffer[65536];
  // Runs to one byte past the limit. With a limit of 10, an 11-byte file ends the loop at size 11;
  // a 10-byte file leads to a request for 1 more byte, which gets 0, the end.
  while (text->size() <= limit) {
    const std::size_t want = std::min(sizeof buffer, limit + 1 - text->size());
    const ssize_t n = ::read(fd, buffer, want);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = std::strerror(errno);
      // Drops what was read so far, so that a failed read is not taken for a short file.
      text.reset();
      break;
    }
    if (n == 0) break;
    text->append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return text;
}

}  // namespace gl::platform
