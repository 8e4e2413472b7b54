/*
 * Ties a company's lock to an object's lifetime: the constructor takes it, the destructor lets it
 * go. A first try that succeeds draws nothing. Otherwise a loop reads the holder, redraws the
 * waiting screen when the holder's details change, waits briefly for the lock, then looks at the
 * keyboard.
 */
#include "ledgerlib/posting_lock.h"

#include <chrono>
#include <cstdio>

#include "ledgerlib/screen.h"
#include "ledgerlib/shell.h"

namespace gl {

namespace {

// How long one look at the lock waits before the keyboard is looked at.
constexpr std::chrono::milliseconds lookInterval{250};

std::string twoDigits(int n) {
  char text[8];
  // The second remainder keeps negatives within 00 to 99: 1991 gives 91, -5 gives 95.
  std::snprintf(text, sizeof text, "%02d", ((n % 100) + 100) % 100);
  return text;
}

}  // namespace

std::string postingLockName(std::string_view companyCode) {
  return "posting " + std::string(companyCode);
}

std::string holderText(const platform::LockHolder& h) {
  std::string text = h.user.empty() ? std::string("another user") : h.user;
  if (!h.host.empty()) text += " on " + h.host;
  const auto& t = h.since;
  // Year 0 stands for an unknown start, so the text then ends after the user and host.
  if (t.year != 0)
    text += " since " + twoDigits(t.month) + "/" + twoDigits(t.day) + "/" + twoDigits(t.year) +
            " " + twoDigits(t.hour) + ":" + twoDigits(t.minute);
  return text;
}

PostingLock::PostingLock(Framework& fw) : fw_(fw), name_(postingLockName(fw.companyCode)) {
  auto& locks = fw_.platform.locks;
  const std::string_view program = fw_.profile.program;
  if (locks.tryLock(name_, program)) {
    held_ = true;
    return;
  }
  std::string shown;
  for (;;) {
    // Read before the wait and again after a refusal: only two empty answers count as failure, so
    // a holder leaving or arriving in between just costs another round.
    const auto holder = locks.holderOf(name_);
    // The purpose is added for comparison only, so a new program of the same user within the same
    // minute still redraws.
    const std::string text = holder ? holderText(*holder) + holder->purpose : std::string();
    if (holder && text != shown) {
      waited_ = true;
      showWaiting(*holder);
      shown = text;
    }
    if (locks.lockWithin(name_, program, lookInterval)) {
      held_ = true;
      return;
    }
    // Refused while nobody holds it: the lock files cannot be written.
    if (!holder && !locks.holderOf(name_)) lockServiceFailed();
    if (isEscape(fw_, pollKey(fw_))) return;
  }
}

void PostingLock::lockServiceFailed() {
  fw_.exitStatus = exitAfterError;
  fw_.msg.title = true;
  showMessageAt(fw_, "The company's lock cannot be taken:", 12, 0);
  showMessageAt(fw_, "the data home's .locks directory cannot be written.", 13, 0);
  fw_.msg.wait = true;
  showMessageAt(fw_, "Press <Enter> to return to the menu.", 15, 0,
                fw_.profile.compactScreens ? 0 : 1);
  exitToMenu(fw_);
}

PostingLock::~PostingLock() {
  // After Esc the lock still belongs to another program, so only an own hold is released.
  if (held_) fw_.platform.locks.unlock(name_);
}

void PostingLock::showWaiting(const platform::LockHolder& holder) {
  const std::string program = holder.purpose.empty() ? "another program" : holder.purpose;
  fw_.msg.title = true;
  showMessageAt(fw_, "This company's journal is in use by " + program, 12, 0);
  showMessageAt(fw_, '(' + holderText(holder) + ").", 13, 0);
  showMessageAt(fw_, "Waiting for it to finish. Press <Esc> to stop waiting.", 15, 0);
  refreshScreen(fw_);
}

}  // namespace gl
