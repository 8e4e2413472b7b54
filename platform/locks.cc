#include "platform/locks.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <map>

namespace gl::platform {
namespace {

class FileLocks : public Locks {
 public:
  explicit FileLocks(std::filesystem::path directory) : directory_(std::move(directory)) {}
  ~FileLocks() override {
    for (auto& [name, fd] : held_) ::close(fd);
  }
  FileLocks(const FileLocks&) = delete;
  FileLocks& operator=(const FileLocks&) = delete;

  bool tryLock(std::string_view name) override {
    const std::string key(name);
    if (held_.count(key)) return true;  // already ours
    std::error_code ec;
    std::filesystem::create_directories(directory_, ec);
    const auto path = directory_ / lockFileName(name);
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    int rc;
    do {
      rc = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (rc < 0 && errno == EINTR);
    if (rc < 0) {
      ::close(fd);
      return false;
    }
    held_[key] = fd;
    return true;
  }

  void unlock(std::string_view name) override {
    const auto found = held_.find(std::string(name));
    if (found == held_.end()) return;
    ::close(found->second);  // closing the only descriptor releases the flock
    held_.erase(found);
  }

 private:
  std::filesystem::path directory_;
  std::map<std::string, int> held_;
};

}  // namespace

std::unique_ptr<Locks> makeFileLocks(std::filesystem::path directory) {
  return std::make_unique<FileLocks>(std::move(directory));
}

std::string lockFileName(std::string_view name) {
  static const char digits[] = "0123456789abcdef";
  std::string out = "lock-";
  for (unsigned char c : name) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

}  // namespace gl::platform
