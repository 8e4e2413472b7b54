#include "platform/sqlite_store_wait.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>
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

// When a long wait is first told about, and how often the writer is looked
// at from then on.
constexpr auto noticeAfter = std::chrono::seconds(1);
constexpr auto lookEvery = std::chrono::milliseconds(250);

// SQLite's lock bytes in a database file: the pending byte, the reserved
// byte and the 510 bytes of the shared range after them.
constexpr unsigned long long lockBytesFirst = 0x40000000ull, lockBytesLast = lockBytesFirst + 511;

// What changes while a file is written: the size and modification time of
// the file and of its journal (-1 for one that is not there).
void addStateOf(const std::filesystem::path& path, std::vector<std::int64_t>& state) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    state.insert(state.end(), {-1, -1});
    return;
  }
  state.push_back(static_cast<std::int64_t>(st.st_size));
  state.push_back(static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 +
                  st.st_mtim.tv_nsec);
}

std::vector<std::int64_t> stateOf(const std::vector<std::filesystem::path>& paths) {
  std::vector<std::int64_t> state;
  for (const auto& path : paths) {
    addStateOf(path, state);
    addStateOf(path.string() + "-journal", state);
  }
  return state;
}

// The command name and the user of a process, when they can be seen.
void describeProcess(long process, StoreWait& wait) {
  const std::string proc = "/proc/" + std::to_string(process);
  std::ifstream comm(proc + "/comm");
  std::getline(comm, wait.program);
  struct stat st {};
  if (::stat(proc.c_str(), &st) != 0) return;
  passwd entry{}, *found = nullptr;
  char buffer[1024];
  if (::getpwuid_r(st.st_uid, &entry, buffer, sizeof buffer, &found) == 0 && found) {
    wait.user = found->pw_name;
  } else {
    wait.user = std::to_string(st.st_uid);
  }
}

}  // namespace

long writerOf(const std::filesystem::path& file) {
  // SQLite's locks are the process's own (fcntl) locks, which a close of any
  // other descriptor of the file would drop: the file is never opened here,
  // the kernel's table says who holds what.
  struct stat st {};
  if (::stat(file.c_str(), &st) != 0) return 0;
  std::ostringstream id;
  id << std::hex;
  id.fill('0');
  id.width(2);
  id << major(st.st_dev) << ':';
  id.width(2);
  id << minor(st.st_dev) << ':' << std::dec << st.st_ino;
  std::ifstream table("/proc/locks");
  const long self = ::getpid();
  for (std::string line; std::getline(table, line);) {
    // "1: POSIX  ADVISORY  WRITE 4242 08:01:1234 1073741824 1073742335"; a
    // lock being waited for has "->" after the number.
    std::istringstream fields(line);
    std::string number, kind, mode, type, inode, end;
    long process = 0;
    unsigned long long start = 0;
    fields >> number >> kind;
    if (kind == "->") continue;
    fields >> mode >> type >> process >> inode >> start >> end;
    if (!fields || kind != "POSIX" || type != "WRITE" || inode != id.str()) continue;
    const unsigned long long last = end == "EOF" ? ~0ull : std::strtoull(end.c_str(), nullptr, 10);
    if (start <= lockBytesLast && last >= lockBytesFirst && process != self && process > 0) {
      return process;
    }
  }
  return 0;
}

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
    if (!wait.goOn()) return false;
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
  if (!wait.patient || !wait.goOn()) return 0;
  if (wait.turns) wait.turns->claim(wait.files);
  waitAMoment(count);
  return 1;
}

bool BusyWait::goOn() {
  const auto now = WaitClock::now();
  if (started_ == WaitClock::time_point{}) {
    started_ = now;
    looked_ = {};
    wrote_ = now;
    writer_ = 0;
    seen_ = stateOf(paths);
    return true;
  }
  // The writer is looked at from the first notice on, or from the deadline
  // for a short wait, often enough to see it write within each `timeout`.
  const auto waited = now - started_;
  const auto every = std::min<WaitClock::duration>(lookEvery, timeout / 4);
  if ((waited >= noticeAfter || waited >= timeout) && now - looked_ >= every) {
    look(now, waited >= noticeAfter);
  }
  if (waited < timeout) return true;
  return now - wrote_ < timeout && waited < writerWait;
}

void BusyWait::look(WaitClock::time_point now, bool tell) {
  looked_ = now;
  const long before = writer_;
  writer_ = 0;
  for (std::size_t i = 0; i < paths.size() && !writer_; ++i) {
    writer_ = writerOf(paths[i]);
    writing_ = i;
  }
  // A writer that wrote since the last look, or one that has just let go
  // of the file (which the next try then gets), keeps the wait going.
  auto state = stateOf(paths);
  if ((writer_ && state != seen_) || (before && !writer_)) wrote_ = now;
  seen_ = std::move(state);
  if (!writer_ || !tell || !onWait || !*onWait) return;
  if (writer_ != told_.process || paths[writing_] != told_.file) {
    told_ = StoreWait{};
    told_.file = paths[writing_];
    told_.process = writer_;
    describeProcess(writer_, told_);
  }
  told_.waited = std::chrono::duration_cast<std::chrono::milliseconds>(now - started_);
  (*onWait)(told_);
}

void BusyWait::finish() {
  if (told_.process == 0) return;
  told_.over = true;
  if (onWait && *onWait) (*onWait)(told_);
  told_ = StoreWait{};
}

void waitAMoment(int count) {
  // A few quick looks first (most waits are for one commit), then one a
  // millisecond: often enough not to miss a file's free moments.
  timespec pause{0, count < 10 ? 200'000 : 1'000'000};
  while (::nanosleep(&pause, &pause) != 0 && errno == EINTR) {
  }
}

}  // namespace gl::platform::store

namespace gl::platform {

std::string writerText(const StoreWait& wait) {
  std::string text = wait.program.empty() ? std::string("another program") : wait.program;
  text += " (process " + std::to_string(wait.process);
  if (!wait.user.empty()) text += " of " + wait.user;
  return text + ")";
}

}  // namespace gl::platform
