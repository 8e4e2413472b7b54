/*
 * Fixed-length record files on top of POSIX descriptors. HostFiles turns a DOS path into a host
 * path through the drives, opens it and hands back a HostRandomFile, which from then on works by
 * descriptor and keeps the DOS path just for error texts. Single-record and multi-record calls
 * meet in readBytes and writeBytes, which turn a record number into a byte offset and loop until
 * the transfer is done. Results are empty on success and hold an errno value on failure.
 */
#include "platform/work_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

namespace gl::platform {

namespace {

IoError errnoError(int code, std::string_view what) {
  return IoError{code, std::string(what)};
}

// An open file descriptor, closed when the object goes.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  // A copy would close the same descriptor twice, so copying is ruled out, which also makes
  // HostRandomFile uncopyable.
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

class HostRandomFile : public RandomFile {
 public:
  HostRandomFile(int fd, int recordLength, std::string name)
      : fd_(fd), length_(recordLength), name_(std::move(name)) {}

  std::optional<IoError> read(long recordNumber, std::span<char> record) override {
    std::fill(record.begin(), record.end(), '\0');  // also beyond the record's length
    return readBytes(recordNumber, record.first(std::min<std::size_t>(
                                       record.size(), static_cast<std::size_t>(length_))));
  }

  std::optional<IoError> readRecords(long first, std::span<char> records) override {
    return readBytes(first, records);
  }

  std::optional<IoError> write(long recordNumber, std::string_view record) override {
    // Exactly one record.
    return writeBytes(recordNumber, record.substr(0, static_cast<std::size_t>(length_)));
  }

  std::optional<IoError> writeRecords(long first, std::string_view records) override {
    return writeBytes(first, records);
  }

  long recordCount() const override {
    struct stat st {};
    if (::fstat(fd_.get(), &st) != 0) return 0;
    // Rounds up, so a partial last record counts: 14 bytes at length 4 give (14 + 3) / 4 = 4.
    return static_cast<long>((st.st_size + length_ - 1) / length_);
  }

 private:
  // Record 1 starts at byte 0; at length 6, record 3 starts at 12. The cast comes first so that
  // the product is computed as off_t.
  off_t offsetOf(long recordNumber) const { return static_cast<off_t>(recordNumber - 1) * length_; }

  // The bytes from the start of a record on; past the end they are zero.
  std::optional<IoError> readBytes(long recordNumber, std::span<char> bytes) {
    if (recordNumber < 1) return errnoError(EINVAL, "read " + name_);
    std::fill(bytes.begin(), bytes.end(), '\0');
    std::size_t done = 0;
    while (done < bytes.size()) {
      // pread may deliver less than asked, so each turn resumes at done; the explicit offset
      // leaves no file position for calls to share.
      ssize_t n = ::pread(fd_.get(), bytes.data() + done, bytes.size() - done,
                          offsetOf(recordNumber) + done);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return errnoError(errno, "read " + name_);
      if (n == 0) break;  // past the end: the rest stays zero
      done += static_cast<std::size_t>(n);
    }
    return std::nullopt;
  }

  // Whole records from the start of one on: a short last one is padded with
  // zero bytes.
  std::optional<IoError> writeBytes(long recordNumber, std::string_view records) {
    if (recordNumber < 1) return errnoError(EINVAL, "write " + name_);
    const auto length = static_cast<std::size_t>(length_);
    std::string bytes(records);
    // Rounds up to whole records: 10 bytes at length 4 become (10 + 3) / 4 * 4 = 12. The max turns
    // empty input into one record of zero bytes.
    bytes.resize((std::max<std::size_t>(bytes.size(), 1) + length - 1) / length * length, '\0');
    std::size_t done = 0;
    while (done < bytes.size()) {
      ssize_t n = ::pwrite(fd_.get(), bytes.data() + done, bytes.size() - done,
                           offsetOf(recordNumber) + done);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return errnoError(errno, "write " + name_);
      done += static_cast<std::size_t>(n);
    }
    return std::nullopt;
  }

  Descriptor fd_;
  int length_;
  std::string name_;
};

class HostFiles : public Files {
 public:
  explicit HostFiles(Drives& drives) : drives_(drives) {}

  std::unique_ptr<RandomFile> openRandom(std::string_view dosPath, int recordLength,
                                         IoError& error) override {
    auto path = drives_.resolve(dosPath);
    // A length below 1 is refused before the file is created, since recordCount and writeBytes
    // divide by it.
    if (!path || recordLength < 1) {
      error = errnoError(EINVAL, "open " + std::string(dosPath));
      return nullptr;
    }
    // Without O_TRUNC the records of an existing file survive opening; a missing file is created
    // empty.
    int fd = ::open(path->c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) {
      error = errnoError(errno, "open " + std::string(dosPath));
      return nullptr;
    }
    return std::make_unique<HostRandomFile>(fd, recordLength, std::string(dosPath));
  }

  std::optional<IoError> remove(std::string_view dosPath) override {
    auto path = drives_.resolve(dosPath);
    if (!path) return errnoError(EINVAL, "delete " + std::string(dosPath));
    if (::unlink(path->c_str()) != 0) return errnoError(errno, "delete " + std::string(dosPath));
    return std::nullopt;
  }

 private:
  Drives& drives_;
};

}  // namespace

std::unique_ptr<Files> makeHostFiles(Drives& drives) {
  return std::make_unique<HostFiles>(drives);
}

}  // namespace gl::platform
