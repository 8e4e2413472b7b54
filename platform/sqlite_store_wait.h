// Bounded, fair waits for files that other processes hold.
//
// SQLite locks whole files and, when a file is busy, calls a busy handler
// that may retry. Retrying alone is not fair: a process committing one
// transaction after another leaves the file free only for moments between
// its commits, and a waiter that wakes up now and then can miss every one
// of them until its wait runs out. So a process that has to wait for a file
// also takes a turn on it: a lock on one byte of a small file shared by
// every process of the data home (`.glstore-turns` beside the store's own
// database), one byte per data file. A process about to take a file's lock
// afresh (outside a transaction, holding no lock of the store) first waits
// while another process holds the file's turn. Whoever holds a file now
// finishes what it is doing, then waits at the turn, and the waiter gets in.
//
// Nobody waits for a turn while holding a lock of the store, and a turn is
// held only by a process that is itself waiting, within one call: so turns
// add no deadlock, and every wait stays within the call's deadline.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <vector>

namespace gl::platform::store {

using WaitClock = std::chrono::steady_clock;

struct BusyWait;

class Turns {
 public:
  Turns() = default;
  ~Turns();
  Turns(const Turns&) = delete;
  Turns& operator=(const Turns&) = delete;

  // Opens (creating) the turns file in `directory`; without it (a directory
  // that cannot be written) waits still work, only without turns.
  void start(const std::filesystem::path& directory);

  // The byte of a data file (by its canonical path) in the turns file.
  static std::uint32_t byteOf(const std::filesystem::path& file);

  // Whether nobody else holds the turn of any of `files` (never waits).
  bool free(const std::vector<std::uint32_t>& files) const;
  // Waits while another process holds the turn of one of `files`; false
  // when that lasts until the wait's deadline.
  bool pass(const std::vector<std::uint32_t>& files, BusyWait& wait) const;
  // Takes the turns of `files` that nobody holds yet (never waits).
  void claim(const std::vector<std::uint32_t>& files);
  // Gives back every turn taken.
  void release();

 private:
  bool othersHold(std::uint32_t file) const;

  int fd_ = -1;
  std::vector<std::uint32_t> held_;
};

// The busy handler: retries every millisecond or so until the deadline,
// taking the turns of the files the call is about.
struct BusyWait {
  Turns* turns = nullptr;
  std::chrono::milliseconds timeout{0};
  std::vector<std::uint32_t> files;
  bool patient = true;  // false: a busy file answers busy at once

  // Starts the wait of a call; its deadline is `timeout` after the first
  // look at the clock (most calls never wait, and never look).
  void restart() {
    deadline_ = {};
    patient = true;
  }
  WaitClock::time_point deadline() {
    if (deadline_ == WaitClock::time_point{}) deadline_ = WaitClock::now() + timeout;
    return deadline_;
  }

  // sqlite3_busy_handler's callback; `self` is a BusyWait.
  static int onBusy(void* self, int count);

 private:
  WaitClock::time_point deadline_{};
};

// A short sleep between two looks at a busy file or turn.
void waitAMoment(int count);

}  // namespace gl::platform::store
