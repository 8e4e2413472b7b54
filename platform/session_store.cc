/*
 * Reads a whole session block from a file, overwrites single bytes of it and appends note lines to
 * a second file. FileSessionStore keeps nothing but the path: its methods open the file anew on
 * each call, so they share no descriptor or position. An empty path stands for no session, which
 * read reports in its message, writeByte answers with false and noteForMenu ignores.
 */
#include "platform/session_store.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/input_file.h"

namespace gl::platform {
namespace {

// An open file descriptor, closed on every way out.
class Fd {
 public:
  // Takes over the descriptor. A negative one from a failed open is accepted too, so callers test
  // get() before use.
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  // A copy would close the same number twice, and by then it may belong to another open file.
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  // Closes now, reporting a failure.
  bool close() {
    const int fd = fd_;
    // Cleared before the close, so that the destructor does not close it again, even after a
    // failure.
    fd_ = -1;
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

class FileSessionStore : public SessionStore {
 public:
  explicit FileSessionStore(std::filesystem::path path) : path_(std::move(path)) {}

  std::optional<SessionBytes> read(std::string& message) override {
    if (path_.empty()) {
      message = "no session block (GL_SESSION is not set)";
      return std::nullopt;
    }
    std::string why;
    const auto text = readInputFile(path_, why, sessionBlockSize);
    if (!text) {
      message = "cannot read the session block " + path_.string() + ": " + why;
      return std::nullopt;
    }
    // Only an exact size passes, which also keeps the copy below within the array: 1000 bytes give
    // "holds 1000 bytes, not 1024".
    if (text->size() != sessionBlockSize) {
      message = "the session block " + path_.string() +
                (text->size() > sessionBlockSize
                     ? " is longer than " + std::to_string(sessionBlockSize) + " bytes"
                     : " holds " + std::to_string(text->size()) + " bytes, not " +
                           std::to_string(sessionBlockSize));
      return std::nullopt;
    }
    SessionBytes bytes{};
    std::copy(text->begin(), text->end(), bytes.begin());
    return bytes;
  }

  bool writeByte(std::size_t offset, std::uint8_t value) override {
    // The last valid offset is 1023; a byte written at 1024 would lengthen the file, and read
    // would then refuse it.
    if (offset >= sessionBlockSize || path_.empty()) return false;
    // Without O_CREAT a missing block stays missing, and without O_TRUNC the other bytes stay as
    // they are.
    Fd fd(::open(path_.c_str(), O_WRONLY | O_CLOEXEC));
    if (fd.get() < 0) return false;
    ssize_t n;
    do {
      n = ::pwrite(fd.get(), &value, 1, static_cast<off_t>(offset));
    } while (n < 0 && errno == EINTR);
    return n == 1 && fd.close();
  }

  void noteForMenu(std::string_view line) override {
    if (path_.empty()) return;
    Fd fd(::open(sessionNotesPath(path_).c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600));
    if (fd.get() < 0) return;  // a lost note loses nothing of the books
    std::string text(line);
    // Keeps one note on one line: "a\nb" is stored as "a b" and a line break.
    std::replace(text.begin(), text.end(), '\n', ' ');
    text += '\n';
    std::size_t done = 0;
    // A write may take only part of the text; done marks where the next one goes on.
    while (done < text.size()) {
      const ssize_t n = ::write(fd.get(), text.data() + done, text.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return;
      done += static_cast<std::size_t>(n);
    }
  }

 private:
  std::filesystem::path path_;
};

}  // namespace

std::unique_ptr<SessionStore> makeFileSessionStore(std::filesystem::path path) {
  return std::make_unique<FileSessionStore>(std::move(path));
}

std::filesystem::path sessionNotesPath(const std::filesystem::path& sessionPath) {
  // Appending with += extends the file name itself, so session.bin gives session.bin.notes, where
  // /= would name an entry below it.
  std::filesystem::path notes = sessionPath;
  notes += ".notes";
  return notes;
}

bool writeSessionFile(const std::filesystem::path& path, const SessionBytes& bytes) {
  Fd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
  if (fd.get() < 0) return false;
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd.get(), bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    // The file was emptied on opening, so stopping here leaves it shorter than a block, and read
    // refuses it by its size.
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return fd.close();
}

}  // namespace gl::platform
