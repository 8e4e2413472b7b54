// The lock service's rule on both services, the file locks of a data home
// on one machine and the advisory locks of a home on a PostgreSQL server:
// granted or refused at once, released on unlock and when the holder dies,
// and the holder's word for the others.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/clock.h"
#include "platform/locks.h"
#include "platform/pg_locks.h"
#include "tests/support/harness.h"
#include "tests/support/pg_cluster.h"

namespace gl::platform {
namespace {

enum class Service { files, server };

// Where one test's locks are: a .locks directory, or a fresh schema on the
// test cluster.
class LockHome {
 public:
  explicit LockHome(Service service) : service_(service) {
    if (service != Service::server) return;
    std::string reason;
    connection_ = test::freshServerSchema(reason).value_or("");
  }
  // A lock service as one process has it.
  std::unique_ptr<Locks> locks(Clock& clock) const {
    if (service_ == Service::files) return makeFileLocks(dir_.path() / ".locks", clock);
    return makeServerLocks(connection_, clock);
  }
  std::unique_ptr<Locks> locks() const { return locks(*hostClock_); }

 private:
  Service service_;
  test::TempDir dir_;
  std::string connection_;
  std::unique_ptr<Clock> hostClock_ = makeHostClock(std::nullopt);
};

// Kills and reaps a child process when the test ends, however it ends.
struct Reaped {
  pid_t pid;
  ~Reaped() {
    if (::waitpid(pid, nullptr, WNOHANG) != 0) return;  // reaped already
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
  }
};

class LockServices : public testing::TestWithParam<Service> {
 protected:
  void SetUp() override {
    std::string unused;
    if (GetParam() == Service::server) GL_SERVER_SCHEMA_OR_SKIP(unused);
  }
};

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

TEST_P(LockServices, AnotherProcessIsRefusedUntilUnlock) {
  LockHome home(GetParam());
  auto locks = home.locks();
  const std::string name = "CHK 000001  ";
  ASSERT_TRUE(locks->tryLock(name));
  EXPECT_TRUE(locks->tryLock(name));  // held already: still granted to us
  const auto otherTries = [&] { return home.locks()->tryLock(name) ? 1 : 0; };
  EXPECT_EQ(inChild(otherTries), 0);
  // Another name is independent.
  EXPECT_EQ(inChild([&] { return home.locks()->tryLock("OTHER") ? 1 : 0; }), 1);
  locks->unlock(name);
  EXPECT_EQ(inChild(otherTries), 1);
  locks->unlock("never locked");  // harmless
}

TEST_P(LockServices, ReleasedWhenTheHolderDies) {
  LockHome home(GetParam());
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t holder = ::fork();
  if (holder == 0) {
    auto locks = home.locks();
    const char ok = locks->tryLock("ACCT") ? 'y' : 'n';
    (void)!::write(ready[1], &ok, 1);
    ::pause();  // killed below, never unlocks
    ::_exit(0);
  }
  const Reaped reaped{holder};
  char ok = 0;
  ASSERT_EQ(::read(ready[0], &ok, 1), 1);
  ASSERT_EQ(ok, 'y');
  auto locks = home.locks();
  EXPECT_FALSE(locks->tryLock("ACCT"));
  ::kill(holder, SIGKILL);
  ::waitpid(holder, nullptr, 0);
  // The server lets go once it has seen the connection close.
  EXPECT_TRUE(locks->lockWithin("ACCT", {}, std::chrono::seconds(5)));
  ::close(ready[0]);
  ::close(ready[1]);
}

// A refusal can say who holds the lock: the holder leaves its user, host,
// process, time and purpose; asking takes nothing, so the holder's lock and
// a third process's try are untouched by it.
TEST_P(LockServices, WhoHoldsALockIsKnownToTheOthers) {
  LockHome home(GetParam());
  struct Fixed : Clock {
    LocalTime now() override { return {1991, 3, 15, 10, 30, 5}; }
  } clock;
  int ready[2], done[2];
  ASSERT_EQ(::pipe(ready), 0);
  ASSERT_EQ(::pipe(done), 0);
  const pid_t holder = ::fork();
  if (holder == 0) {
    auto locks = home.locks(clock);
    const char ok = locks->tryLock("posting ACME", "posting-prep") ? 'y' : 'n';
    (void)!::write(ready[1], &ok, 1);
    char end = 0;
    (void)!::read(done[0], &end, 1);
    locks->unlock("posting ACME");
    (void)!::write(ready[1], &ok, 1);
    ::pause();
    ::_exit(0);
  }
  const Reaped reaped{holder};
  char ok = 0;
  ASSERT_EQ(::read(ready[0], &ok, 1), 1);
  ASSERT_EQ(ok, 'y');

  auto locks = home.locks(clock);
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

INSTANTIATE_TEST_SUITE_P(BothServices, LockServices,
                         testing::Values(Service::files, Service::server), [](const auto& info) {
                           return info.param == Service::files ? "Files" : "Server";
                         });

}  // namespace
}  // namespace gl::platform
