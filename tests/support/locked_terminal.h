// A program run on small books in a real terminal (tmux) while the test
// holds the company's posting lock, as another program would, and with its
// first durable write (the start of its commit) held up by strace: the
// waiting screen shows first, and once the lock is let go what the program
// shows before it commits stays in sight for a while.
//
//   LockedTerminalRun run(books, "period-update", "04/30/86");
//   const std::string shown =
//       run.answerThenLetGo("Type 'UPDATE'", "UPDATE", "Processing Account No.");
//   ASSERT_FALSE(shown.empty());
#pragma once

#include <memory>
#include <string>

#include "platform/platform.h"
#include "tests/support/books.h"
#include "tests/support/tmux.h"

namespace gl::test {

class LockedTerminalRun {
 public:
  // Holds the lock, then starts `gl run program` for the books' company.
  // With `heldFile` (a data file of the company, "JOURTRAN") the write held
  // up is that file's first instead: for a program that writes work files
  // before it commits to the books.
  LockedTerminalRun(const Books& books, const std::string& program, const std::string& date,
                    const std::string& heldFile = {});

  // Both tmux and strace are needed; skip the test without them.
  static bool available();

  Tmux& terminal() { return *terminal_; }
  // Once `question` shows, types `answer` and Enter; once the program waits
  // for the lock, lets it go; returns the screen as soon as it shows
  // `shown`. Empty, with a test failure showing the screen, when one of
  // them does not come.
  std::string answerThenLetGo(const std::string& question, const std::string& answer,
                              const std::string& shown);
  // The program's exit status as text ("0\n"), once it has ended.
  std::string exitStatus() const;

 private:
  std::unique_ptr<platform::Locks> locks_;
  std::string lockName_;
  std::filesystem::path exitFile_;
  std::unique_ptr<Tmux> terminal_;
};

}  // namespace gl::test
