#include "ledgerlib/posting_lock.h"

#include <gtest/gtest.h>

#include "ledgerlib/shell.h"
#include "platform/locks.h"
#include "tests/support/test_platform.h"

namespace gl {
namespace {

// Another program's hold on ACME's posting lock: a lock table of its own
// over the same data home, as another process has.
struct OtherProgram {
  explicit OtherProgram(test::TestProgram& p)
      : locks(platform::makeFileLocks(p.host.home() / ".locks", clock)) {}
  test::FixedClock clock;
  std::unique_ptr<platform::Locks> locks;
};

TEST(PostingLock, HeldByOneProgramOfTheCompanyAtATime) {
  test::TestProgram p{"journal-entry"};
  p.start();
  OtherProgram other(p);
  ASSERT_EQ(p.run([&] {
    {
      PostingLock lock(p.fw);
      EXPECT_TRUE(lock.held());
      EXPECT_FALSE(other.locks->tryLock(postingLockName("ACME"), "posting-prep"));
      EXPECT_TRUE(other.locks->tryLock(postingLockName("OTHER"), "posting-prep"))
          << "another company's lock is its own";
    }
    EXPECT_TRUE(other.locks->tryLock(postingLockName("ACME"), "posting-prep"))
        << "let go at the end of the scope";
  }),
            -1);
  EXPECT_EQ(p.row(12).find("in use"), std::string::npos) << "no waiting screen";
}

// While another program holds the lock the screen names it, its user, host
// and start; the lock is taken once the other lets go, or not at all when
// the operator presses Esc.
TEST(PostingLock, WaitsShowingWhoHoldsIt) {
  struct Case {
    const char* what;
    bool escape;
  };
  for (const Case c : {Case{"the other lets go", false}, Case{"Esc", true}}) {
    SCOPED_TRACE(c.what);
    test::TestProgram p{"journal-entry"};
    p.start();
    OtherProgram other(p);
    other.clock.time = {1991, 3, 14, 9, 5, 0};
    ASSERT_TRUE(other.locks->tryLock(postingLockName("ACME"), "posting-prep"));
    const platform::LockHolder me = other.locks->self();
    int looks = 0;
    p.host.console.beforeRead = [&](bool wait) {
      EXPECT_FALSE(wait) << "the wait only looks at the keyboard";
      if (++looks == 3) {
        if (c.escape)
          p.host.console.pushRaw("\x1b", true);
        else
          other.locks->unlock(postingLockName("ACME"));
      }
    };
    ASSERT_EQ(p.run([&] {
      PostingLock lock(p.fw);
      EXPECT_EQ(lock.held(), !c.escape);
    }),
              -1);
    EXPECT_GE(looks, 3);
    EXPECT_NE(p.row(12).find("This company's journal is in use by posting-prep"), std::string::npos)
        << p.row(12);
    EXPECT_NE(p.row(13).find("(" + me.user + " on " + me.host + " since 03/14/91 09:05)."),
              std::string::npos)
        << p.row(13);
    EXPECT_NE(p.row(15).find("Press <Esc> to stop waiting."), std::string::npos);
    if (!c.escape) {
      OtherProgram third(p);
      EXPECT_TRUE(third.locks->tryLock(postingLockName("ACME")))
          << "free again once the waiting program's scope ended";
    }
  }
}

// A lock that nobody holds but that cannot be taken (the lock files cannot
// be written) is no reason to wait: the screen says so and the program ends.
TEST(PostingLock, LockFilesThatCannotBeWrittenEndTheProgram) {
  test::TestProgram p{"posting-prep", "<Enter>"};
  test::writeFile(p.host.home() / ".locks", "not a directory");
  p.start();
  EXPECT_EQ(p.run([&] { PostingLock lock(p.fw); }), exitAfterError);
  EXPECT_NE(p.row(13).find("the data home's .locks directory cannot be written."),
            std::string::npos)
      << p.row(13);
}

}  // namespace
}  // namespace gl
