#include "tests/support/locked_terminal.h"

#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <thread>

#include "ledgerlib/posting_lock.h"
#include "platform/locks.h"
#include "tests/support/harness.h"

namespace gl::test {

namespace {
// Long enough to read the screen a few times, short enough for a test.
constexpr const char* commitDelayMicroseconds = "3000000";
}  // namespace

LockedTerminalRun::LockedTerminalRun(const Books& books, const std::string& program,
                                     const std::string& date, const std::string& heldFile)
    : locks_(platform::makeFileLocks(books.home() / ".locks")),
      lockName_(postingLockName(books.company())),
      exitFile_(books.scratch() / (program + ".exit")) {
  if (!locks_->tryLock(lockName_, "posting-prep"))
    throw std::runtime_error("the posting lock is taken");
  // strace -P traces (and so holds up) only the calls on that file.
  const std::string onlyFile =
      heldFile.empty() ? "" : "-P " + (books.home() / books.company() / heldFile).string() + " ";
  const std::string command =
      "env LANG=C.UTF-8 TERM=xterm-256color /usr/bin/strace -f -qq -o /dev/null " + onlyFile +
      "-e trace=fdatasync -e inject=fdatasync:delay_enter=" + std::string(commitDelayMicroseconds) +
      ":when=1 " + binary("gl").string() + " run " + program + " --home " + books.home().string() +
      " --company " + books.company() + " --date " + date + "; echo $? > " + exitFile_.string() +
      "; sleep 60";
  terminal_ = std::make_unique<Tmux>(command);
}

bool LockedTerminalRun::available() {
  return Tmux::available() && hasStrace();
}

std::string LockedTerminalRun::answerThenLetGo(const std::string& question,
                                               const std::string& answer,
                                               const std::string& shown) {
  Tmux& t = *terminal_;
  if (!t.waitFor(question)) {
    ADD_FAILURE() << "no \"" << question << "\":\n" << t.screen();
    return {};
  }
  t.keys({answer, "Enter"});
  if (!t.waitFor("in use by posting-prep")) {
    ADD_FAILURE() << "no waiting screen:\n" << t.screen();
    return {};
  }
  locks_->unlock(lockName_);
  if (!t.waitFor(shown)) {
    ADD_FAILURE() << "no \"" << shown << "\":\n" << t.screen();
    return {};
  }
  // The terminal may get the new screen in more than one write: it is read
  // once it stays the same, as it does while the commit is held up.
  std::string screen = t.screen();
  for (int i = 0; i < 20; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    std::string again = t.screen();
    if (again == screen) break;
    screen = std::move(again);
  }
  return screen;
}

std::string LockedTerminalRun::exitStatus() const {
  return waitForExitFile(exitFile_);
}

}  // namespace gl::test
