/*
 * Runs the file-backed session store against real files in a temporary directory. The first test
 * writes a block, reads it back, changes one byte through the store and compares the whole file;
 * the second goes through the kinds of path that must be refused, checking the reason given for
 * each failed read.
 */
#include "platform/session_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "tests/support/harness.h"

namespace gl::platform {
namespace {

TEST(SessionStore, ReadsTheBlockAndWritesOneByteInPlace) {
  test::TempDir dir;
  const auto path = dir.path() / "session.bin";
  SessionBytes bytes{};
  // The product wraps at 256, so neighbouring bytes differ and a shifted block would not compare
  // equal. Byte 63 starts as 441 - 256 = 185, so writing 1 there is a real change.
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 7);
  ASSERT_TRUE(writeSessionFile(path, bytes));
  auto store = makeFileSessionStore(path);
  std::string message;
  auto read = store->read(message);
  ASSERT_TRUE(read) << message;
  EXPECT_EQ(*read, bytes);
  ASSERT_TRUE(store->writeByte(63, 1));
  bytes[63] = 1;
  const std::string onDisk = test::readFile(path);
  ASSERT_EQ(onDisk.size(), sessionBlockSize);
  // Comparing the whole file shows that the other 1023 bytes were left alone.
  EXPECT_EQ(onDisk, std::string(bytes.begin(), bytes.end()));
  EXPECT_FALSE(store->writeByte(sessionBlockSize, 1));
}

TEST(SessionStore, MissingOrShortBlockIsRefusedWithAReason) {
  test::TempDir dir;
  std::string message;
  EXPECT_FALSE(makeFileSessionStore("")->read(message));
  EXPECT_NE(message.find("GL_SESSION"), std::string::npos);
  EXPECT_FALSE(makeFileSessionStore(dir.path() / "absent")->read(message));
  EXPECT_NE(message.find("absent"), std::string::npos);
  test::writeFile(dir.path() / "short", std::string(1000, 'x'));
  EXPECT_FALSE(makeFileSessionStore(dir.path() / "short")->read(message));
  EXPECT_NE(message.find("1000 bytes"), std::string::npos);
  test::writeFile(dir.path() / "long", std::string(2000, 'x'));
  EXPECT_FALSE(makeFileSessionStore(dir.path() / "long")->read(message));
  EXPECT_NE(message.find("longer than 1024"), std::string::npos);
  // A block that is no file is refused at once with its name.
  const auto fifo = dir.path() / "fifo";
  // Nothing ever opens the other end of this pipe, so a plain blocking open for reading would hang
  // the test instead of failing it.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_FALSE(makeFileSessionStore(fifo)->read(message));
  EXPECT_NE(message.find(fifo.string() + ": it is a FIFO (named pipe), not a file"),
            std::string::npos)
      << message;
  EXPECT_FALSE(makeFileSessionStore(dir.path())->read(message));
  EXPECT_NE(message.find("it is a directory, not a file"), std::string::npos) << message;
  // A write to a missing block must fail without leaving a new file behind.
  EXPECT_FALSE(makeFileSessionStore(dir.path() / "absent")->writeByte(63, 1));
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "absent"));
}

}  // namespace
}  // namespace gl::platform
