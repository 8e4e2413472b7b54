/*
 * Tries the file locks on odd names and an unusable place, using real temporary directories.
 */
#include "platform/locks.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/support/harness.h"

namespace gl::platform {
namespace {

TEST(Locks, AnyNameBytesMakeASafeFileName) {
  EXPECT_EQ(lockFileName("AB"), "lock-4142");
  // The length 5 is given because the bytes include a NUL, which would otherwise end the string.
  EXPECT_EQ(lockFileName(std::string("../\0\xff", 5)), "lock-2e2e2f00ff");
  test::TempDir home;
  auto locks = makeFileLocks(home.path() / ".locks");
  EXPECT_TRUE(locks->tryLock("../../etc/x"));
  EXPECT_TRUE(std::filesystem::exists(home.path() / ".locks" / lockFileName("../../etc/x")));
}

TEST(Locks, UnusableDirectoryRefuses) {
  test::TempDir home;
  // A regular file cannot hold a subdirectory.
  test::writeFile(home.path() / "file", "");
  auto locks = makeFileLocks(home.path() / "file" / "locks");
  EXPECT_FALSE(locks->tryLock("X"));
}

}  // namespace
}  // namespace gl::platform
