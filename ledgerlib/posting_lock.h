// The company's posting lock: the programs that write a company's journal
// or its processing status (recording journal entries, posting preparation,
// the prior period update, the inventory adjustment, consolidation) hold it
// while they do, one program at a time per company. Each thus sees the
// others' work whole: posting preparation never checks half a recorded
// session, nor grants posting over lines recorded during its run, and two
// recordings never mix their lines.
//
//   PostingLock lock(fw);
//   if (!lock.held()) return;  // the operator stopped waiting
//   ... record, check, post ...
#pragma once

#include <string>
#include <string_view>

#include "platform/platform.h"

namespace gl {

class Framework;

// The lock's name for a company (one name per company of the data home).
std::string postingLockName(std::string_view companyCode);
// "anna on office-pc since 03/15/91 10:30": who holds a lock, as far as it
// is known.
std::string holderText(const platform::LockHolder& holder);

class PostingLock {
 public:
  // Takes the posting lock of the session's company for the running
  // program. While another program holds it, the screen says which, who
  // runs it and since when, and the lock is waited for until it comes free
  // or the operator presses Esc (then held() is false).
  explicit PostingLock(Framework& fw);
  ~PostingLock();  // lets the lock go
  PostingLock(const PostingLock&) = delete;
  PostingLock& operator=(const PostingLock&) = delete;

  bool held() const { return held_; }
  // The waiting screen was shown (the caller's screen needs drawing again).
  bool waited() const { return waited_; }

 private:
  void showWaiting(const platform::LockHolder& holder);
  [[noreturn]] void lockServiceFailed();

  Framework& fw_;
  std::string name_;
  bool held_ = false;
  bool waited_ = false;
};

}  // namespace gl
