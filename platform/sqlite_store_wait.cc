#include "platform/sqlite_store_wait.h"

#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>

#include "platform/ofd_lock.h"

namespace gl::platform::store {

namespace {

// Turns are open-file-description locks: they belong to this open of the
// turns file (two stores in one process take turns like two processes) and
// go when it is closed, however the process ends.
int lockByte(int fd, int command, short type, std::uint32_t byte, struct flock* answer = nullptr) {
  return ofdLock(fd, command, type, static_cast<off_t>(byte), 1, answer);
}

}  // namespace

Turns::~Turns() {
  if (fd_ >= 0) ::close(fd_);
}

void Turns::start(const std::filesystem::path& directory) {
  if (fd_ >= 0) return;
  const auto path = directory / ".glstore-turns";
  fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
}

std::uint32_t Turns::byteOf(const std::filesystem::path& file) {
  // FNV-1a over the path; two files sharing a byte only share their turns.
  std::uint32_t hash = 2166136261u;
  for (unsigned char c : file.string()) hash = (hash ^ c) * 16777619u;
  return hash % 65536u;
}

bool Turns::othersHold(std::uint32_t file) const {
  struct flock answer {};
  if (lockByte(fd_, F_OFD_GETLK, F_RDLCK, file, &answer) != 0) return false;
  return answer.l_type != F_UNLCK;
}

bool Turns::free(const std::vector<std::uint32_t>& files) const {
  return fd_ < 0 ||
         std::none_of(files.begin(), files.end(), [&](std::uint32_t f) { return othersHold(f); });
}

bool Turns::pass(const std::vector<std::uint32_t>& files, BusyWait& wait) const {
  for (int count = 0;; ++count) {
    if (free(files)) return true;
    if (WaitClock::now() >= wait.deadline()) return false;
    waitAMoment(count);
  }
}

void Turns::claim(const std::vector<std::uint32_t>& files) {
  if (fd_ < 0) return;
  for (std::uint32_t f : files) {
    if (std::find(held_.begin(), held_.end(), f) != held_.end()) continue;
    if (lockByte(fd_, F_OFD_SETLK, F_WRLCK, f) == 0) held_.push_back(f);
  }
}

void Turns::release() {
  for (std::uint32_t f : held_) lockByte(fd_, F_OFD_SETLK, F_UNLCK, f);
  held_.clear();
}

int BusyWait::onBusy(void* self, int count) {
  auto& wait = *static_cast<BusyWait*>(self);
  if (!wait.patient || WaitClock::now() >= wait.deadline()) return 0;
  if (wait.turns) wait.turns->claim(wait.files);
  waitAMoment(count);
  return 1;
}

void waitAMoment(int count) {
  // A few quick looks first (most waits are for one commit), then one a
  // millisecond: often enough not to miss a file's free moments.
  timespec pause{0, count < 10 ? 200'000 : 1'000'000};
  while (::nanosleep(&pause, &pause) != 0 && errno == EINTR) {
  }
}

}  // namespace gl::platform::store
