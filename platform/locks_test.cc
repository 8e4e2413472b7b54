#include "platform/locks.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/support/harness.h"

namespace gl::platform {
namespace {

// Runs `body` in a child process and returns its exit status; the child
// has its own lock table, as another program would.
template <typename Body>
int inChild(Body body) {
  const pid_t pid = ::fork();
  if (pid == 0) ::_exit(body());
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(Locks, AnotherProcessIsRefusedUntilUnlock) {
  test::TempDir home;
  const auto dir = home.path() / ".locks";
  auto locks = makeFileLocks(dir);
  const std::string name = "CHK 000001  ";
  ASSERT_TRUE(locks->tryLock(name));
  EXPECT_TRUE(locks->tryLock(name));  // held already: still granted to us
  const auto otherTries = [&] { return makeFileLocks(dir)->tryLock(name) ? 1 : 0; };
  EXPECT_EQ(inChild(otherTries), 0);
  // Another name is independent.
  EXPECT_EQ(inChild([&] { return makeFileLocks(dir)->tryLock("OTHER") ? 1 : 0; }), 1);
  locks->unlock(name);
  EXPECT_EQ(inChild(otherTries), 1);
  locks->unlock("never locked");  // harmless
}

TEST(Locks, ReleasedWhenTheHolderDies) {
  test::TempDir home;
  const auto dir = home.path() / ".locks";
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t holder = ::fork();
  if (holder == 0) {
    auto locks = makeFileLocks(dir);
    const char ok = locks->tryLock("ACCT") ? 'y' : 'n';
    (void)!::write(ready[1], &ok, 1);
    ::pause();  // killed below, never unlocks
    ::_exit(0);
  }
  char ok = 0;
  ASSERT_EQ(::read(ready[0], &ok, 1), 1);
  ASSERT_EQ(ok, 'y');
  auto locks = makeFileLocks(dir);
  EXPECT_FALSE(locks->tryLock("ACCT"));
  ::kill(holder, SIGKILL);
  ::waitpid(holder, nullptr, 0);
  EXPECT_TRUE(locks->tryLock("ACCT"));
  ::close(ready[0]);
  ::close(ready[1]);
}

// A refusal can say who holds the lock: the holder leaves its user, host,
// process, time and purpose; asking takes nothing, so the holder's lock and
// a third process's try are untouched by it.
TEST(Locks, WhoHoldsALockIsKnownToTheOthers) {
  test::TempDir home;
  const auto dir = home.path() / ".locks";
  struct Fixed : Clock {
    LocalTime now() override { return {1991, 3, 15, 10, 30, 5}; }
  } clock;
  int ready[2], done[2];
  ASSERT_EQ(::pipe(ready), 0);
  ASSERT_EQ(::pipe(done), 0);
  const pid_t holder = ::fork();
  if (holder == 0) {
    auto locks = makeFileLocks(dir, clock);
    const char ok = locks->tryLock("posting ACME", "posting-prep") ? 'y' : 'n';
    (void)!::write(ready[1], &ok, 1);
    char end = 0;
    (void)!::read(done[0], &end, 1);
    locks->unlock("posting ACME");
    (void)!::write(ready[1], &ok, 1);
    ::pause();
    ::_exit(0);
  }
  char ok = 0;
  ASSERT_EQ(::read(ready[0], &ok, 1), 1);
  ASSERT_EQ(ok, 'y');

  auto locks = makeFileLocks(dir, clock);
  const LockHolder me = locks->self();
  EXPECT_FALSE(me.user.empty());
  EXPECT_EQ(me.process, static_cast<long>(::getpid()));
  const auto held = locks->holderOf("posting ACME");
  ASSERT_TRUE(held);
  EXPECT_EQ(held->user, me.user);
  EXPECT_EQ(held->host, me.host);
  EXPECT_EQ(held->process, static_cast<long>(holder));
  EXPECT_EQ(held->purpose, "posting-prep");
  EXPECT_EQ(held->since.hour, 10);
  EXPECT_EQ(held->since.second, 5);
  EXPECT_EQ(held->since.year, 1991);
  EXPECT_FALSE(locks->holderOf("never locked"));
  EXPECT_FALSE(locks->tryLock("posting ACME")) << "asking took nothing from the holder";

  // Waiting for a lock: granted as soon as the holder lets go, refused
  // when it holds on for longer than the wait.
  EXPECT_FALSE(locks->lockWithin("posting ACME", "journal-entry", std::chrono::milliseconds(50)));
  const char end = 'e';
  ASSERT_EQ(::write(done[1], &end, 1), 1);
  EXPECT_TRUE(locks->lockWithin("posting ACME", "journal-entry", std::chrono::seconds(20)));
  ASSERT_EQ(::read(ready[0], &ok, 1), 1);
  const auto mine = locks->holderOf("posting ACME");
  ASSERT_TRUE(mine);
  EXPECT_EQ(mine->process, static_cast<long>(::getpid()));
  EXPECT_EQ(mine->purpose, "journal-entry");
  locks->unlock("posting ACME");
  EXPECT_FALSE(locks->holderOf("posting ACME")) << "unlocked: nobody holds it";
  ::kill(holder, SIGKILL);
  ::waitpid(holder, nullptr, 0);
  for (int fd : {ready[0], ready[1], done[0], done[1]}) ::close(fd);
}

TEST(Locks, AnyNameBytesMakeASafeFileName) {
  EXPECT_EQ(lockFileName("AB"), "lock-4142");
  EXPECT_EQ(lockFileName(std::string("../\0\xff", 5)), "lock-2e2e2f00ff");
  test::TempDir home;
  auto locks = makeFileLocks(home.path() / ".locks");
  EXPECT_TRUE(locks->tryLock("../../etc/x"));
  EXPECT_TRUE(std::filesystem::exists(home.path() / ".locks" / lockFileName("../../etc/x")));
}

TEST(Locks, UnusableDirectoryRefuses) {
  test::TempDir home;
  test::writeFile(home.path() / "file", "");
  auto locks = makeFileLocks(home.path() / "file" / "locks");
  EXPECT_FALSE(locks->tryLock("X"));
}

}  // namespace
}  // namespace gl::platform
