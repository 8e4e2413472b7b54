/*
 * Keeps named locks between processes as one file each in a shared directory. The kernel's lock on
 * the open file is what counts, and it lasts as long as the descriptor kept in held_; the text
 * inside only tells others who holds it. tryLock opens, locks and then writes that text with
 * holderText, while holderOf tests the lock and reads the text back with parseHolder. Lock files
 * stay behind after release, so the presence of one says nothing about whether the lock is held.
 */
#include "platform/locks.h"

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <map>
#include <sstream>
#include <thread>

#include "platform/clock.h"
#include "platform/ofd_lock.h"

namespace gl::platform {
namespace {

// The whole lock file is locked (an open-file-description lock), so that it
// can be tested without being taken (F_OFD_GETLK): asking who holds a lock
// never makes another process's tryLock fail.
int lockFile(int fd, int command, short type, struct flock* answer = nullptr) {
  return ofdLock(fd, command, type, 0, 0, answer);
}

std::string userName() {
  std::array<char, 4096> buffer{};
  passwd entry{};
  passwd* found = nullptr;
  // A user without an entry gives result 0 with `found` null, so both are tested; the name is then
  // the number, as in "uid 1000".
  if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
      found->pw_name && *found->pw_name)
    return found->pw_name;
  return "uid " + std::to_string(::geteuid());
}

std::string hostName() {
  std::array<char, 256> name{};
  // The last byte is kept out of the call and stays zero, so a name cut short still ends.
  if (::gethostname(name.data(), name.size() - 1) != 0) return {};
  return name.data();
}

}  // namespace

// One field a line: user, host, process, since (YYYY-MM-DD HH:MM:SS),
// purpose. Line ends inside a field would break the format: they become
// blanks.
std::string holderText(const LockHolder& h) {
  auto field = [](std::string text) {
    for (char& c : text)
      if (c == '\n' || c == '\r') c = ' ';
    return text + '\n';
  };
  char since[32];
  // The remainders bound the width of each number: even with minus signs the text takes 25
  // characters, which fits `since`.
  std::snprintf(since, sizeof since, "%04d-%02d-%02d %02d:%02d:%02d", h.since.year % 10000,
                h.since.month % 100, h.since.day % 100, h.since.hour % 100, h.since.minute % 100,
                h.since.second % 100);
  return field(h.user) + field(h.host) + field(std::to_string(h.process)) + field(since) +
         field(h.purpose);
}

LockHolder parseHolder(const std::string& text) {
  std::istringstream in(text);
  LockHolder h;
  std::string process, since;
  std::getline(in, h.user);
  std::getline(in, h.host);
  std::getline(in, process);
  std::getline(in, since);
  std::getline(in, h.purpose);
  h.process = std::strtol(process.c_str(), nullptr, 10);
  LocalTime& t = h.since;
  // Fewer than six numbers may leave the time half filled, so it is reset as a whole.
  if (std::sscanf(since.c_str(), "%d-%d-%d %d:%d:%d", &t.year, &t.month, &t.day, &t.hour, &t.minute,
                  &t.second) != 6)
    t = LocalTime{};
  return h;
}

LockHolder thisProcess() {
  LockHolder me;
  me.user = userName();
  me.host = hostName();
  me.process = static_cast<long>(::getpid());
  return me;
}

// Tries before looking at the deadline, so a wait of zero still makes one attempt. The end can
// overrun by a sleep: with 12 ms the tries fall at about 0, 5, 10 and 15 ms.
bool lockByRetrying(Locks& locks, std::string_view name, std::string_view purpose,
                    std::chrono::milliseconds wait) {
  const auto deadline = std::chrono::steady_clock::now() + wait;
  for (;;) {
    if (locks.tryLock(name, purpose)) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

namespace {

class FileLocks : public Locks {
 public:
  FileLocks(std::filesystem::path directory, Clock& clock)
      : directory_(std::move(directory)), clock_(clock) {}
  ~FileLocks() override {
    for (auto& [name, fd] : held_) ::close(fd);
  }
  FileLocks(const FileLocks&) = delete;
  FileLocks& operator=(const FileLocks&) = delete;

  bool tryLock(std::string_view name, std::string_view purpose) override {
    const std::string key(name);
    // Locks are not counted: a second tryLock changes nothing, not even the purpose on file, and a
    // single unlock releases the name.
    if (held_.count(key)) return true;  // already ours
    std::error_code ec;
    // The error is not looked at, since without the directory the open below fails and gives
    // false.
    std::filesystem::create_directories(directory_, ec);
    const auto path = directory_ / lockFileName(name);
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    if (lockFile(fd, F_OFD_SETLK, F_WRLCK) < 0) {
      ::close(fd);
      return false;
    }
    held_[key] = fd;
    LockHolder me = self();
    me.since = clock_.now();
    me.purpose = std::string(purpose);
    // Written with the lock already held, so two holders never mix their texts. The file is
    // emptied first because a shorter text would leave the end of the previous one behind.
    const std::string text = holderText(me);
    // Word of the holder only: a failure here leaves the lock as good.
    if (::ftruncate(fd, 0) == 0) (void)!::pwrite(fd, text.data(), text.size(), 0);
    return true;
  }

  bool lockWithin(std::string_view name, std::string_view purpose,
                  std::chrono::milliseconds wait) override {
    return lockByRetrying(*this, name, purpose, wait);
  }

  // A name not held here is ignored. The file is not deleted: otherwise one process could hold the
  // removed file while another locks a new one of the same name.
  void unlock(std::string_view name) override {
    const auto found = held_.find(std::string(name));
    if (found == held_.end()) return;
    ::close(found->second);  // closing the descriptor releases the lock
    held_.erase(found);
  }

  std::optional<LockHolder> holderOf(std::string_view name) override {
    const auto path = directory_ / lockFileName(name);
    // Closing this second descriptor leaves a lock of our own in place, because such locks belong
    // to the open file description and not to the process.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct flock answer {};
    const bool held =
        held_.count(std::string(name)) ||
        (lockFile(fd, F_OFD_GETLK, F_WRLCK, &answer) == 0 && answer.l_type != F_UNLCK);
    std::string text;
    if (held) {
      // A longer text is cut at 1024 bytes, which costs the purpose first, as it is the last
      // field.
      char buffer[1024];
      const ssize_t n = ::pread(fd, buffer, sizeof buffer, 0);
      if (n > 0) text.assign(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    // The file may still name its last holder, but that text counts only while the lock is held.
    if (!held) return std::nullopt;
    return parseHolder(text);
  }

  LockHolder self() override { return thisProcess(); }

 private:
  std::filesystem::path directory_;
  Clock& clock_;
  std::map<std::string, int> held_;
};

// Locks that keep the clock they were given with them.
class FileLocksWithClock : public FileLocks {
 public:
  // The base is built before the member takes over the pointer, so `*clock` is still valid there;
  // the move leaves the clock itself where it is, and the base's reference holds.
  FileLocksWithClock(std::filesystem::path directory, std::unique_ptr<Clock> clock)
      : FileLocks(std::move(directory), *clock), clock_(std::move(clock)) {}

 private:
  std::unique_ptr<Clock> clock_;
};

}  // namespace

// The clock is kept by reference and must outlive the locks.
std::unique_ptr<Locks> makeFileLocks(std::filesystem::path directory, Clock& clock) {
  return std::make_unique<FileLocks>(std::move(directory), clock);
}

std::unique_ptr<Locks> makeFileLocks(std::filesystem::path directory) {
  return std::make_unique<FileLocksWithClock>(std::move(directory), makeHostClock(std::nullopt));
}

// Two hex digits a byte turn a name with separators into one plain file name, and different names
// into different files: "A/B" gives "lock-412f42".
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
