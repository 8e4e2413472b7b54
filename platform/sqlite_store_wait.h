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
#include <functional>
#include <vector>

#include "platform/sqlite_store.h"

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
// taking the turns of the files the call is about. Past the deadline it
// goes on while another process holds one of the files for writing and has
// written it (its journal or the file changed) within the last `timeout`,
// up to `writerWait` in all: a bulk load that holds a file to its commit is
// waited for, a holder that has ended or stopped writing is not.
struct BusyWait {
  Turns* turns = nullptr;
  std::chrono::milliseconds timeout{0};
  std::chrono::milliseconds writerWait{0};
  std::vector<std::uint32_t> files;
  std::vector<std::filesystem::path> paths;  // the same files, to see who writes them
  const std::function<void(const StoreWait&)>* onWait = nullptr;
  bool patient = true;  // false: a busy file answers busy at once

  // Starts the wait of a call (most calls never wait, and never look at the
  // clock).
  void restart() {
    started_ = {};
    patient = true;
  }
  // Whether the wait goes on (the first call starts it).
  bool goOn();
  // Ends the wait: onWait hears that it is over when it heard of it.
  void finish();

  // sqlite3_busy_handler's callback; `self` is a BusyWait.
  static int onBusy(void* self, int count);

 private:
  void look(WaitClock::time_point now, bool tell);

  // When the wait started, the writer was last looked at, and last seen
  // writing (or letting go).
  WaitClock::time_point started_{}, looked_{}, wrote_{};
  std::vector<std::int64_t> seen_;  // sizes and times of the files and journals
  long writer_ = 0;                 // the process writing one of the files
  std::size_t writing_ = 0;         // which one
  StoreWait told_{};                // what onWait was last told
};

// The process that holds the write lock of a data file (SQLite's pending,
// reserved or exclusive lock), from the kernel's table of locks; 0 when
// none but this process's.
long writerOf(const std::filesystem::path& file);

// A short sleep between two looks at a busy file or turn.
void waitAMoment(int count);

}  // namespace gl::platform::store
