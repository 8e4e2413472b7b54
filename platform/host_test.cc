/*
 * Builds hosts from environments filled in by hand, so the GL_ variables of the test process play
 * no part, each over a temporary data home. Where a host is expected its keys come from a script,
 * and the refusals come before the terminal would be opened, so no test takes over a terminal.
 */
#include "platform/host.h"

#include <gtest/gtest.h>

#include "tests/support/harness.h"

namespace gl::platform {
namespace {

using test::readFile;
using test::TempDir;
using test::writeFile;

TEST(HostPlatform, RefusesAnUnusableEnvironment) {
  TempDir home;
  writeFile(home.path() / "keys.txt", "abc");
  const auto in = [&](auto change) {
    HostEnvironment env;
    env.home = home.path();
    change(env);
    return env;
  };
  struct Case {
    const char* what;
    HostEnvironment env;
    const char* reason;
  };
  const Case cases[] = {
      {"no home", in([&](auto& e) { e.home = home.path() / "absent"; }),
       "absent is not a directory"},
      {"bad time", in([](auto& e) { e.fixedTime = "25:00"; }), "GL_TIME must be HH:MM:SS"},
      {"bad script", in([](auto& e) { e.keyText = "ab<Nope>"; }), "key script"},
      {"no key file", in([&](auto& e) { e.keyFile = home.path() / "absent.txt"; }), "absent.txt"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(makeHostPlatform(c.env, error)) << c.what;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
  }
  // Written after the loop because the rows share this home: gl.conf is loaded before the time and
  // the key script are looked at, so a bad one would hide their reasons.
  writeFile(home.path() / "gl.conf", "[drives]\ndefault = 7\n");
  std::string error;
  EXPECT_FALSE(makeHostPlatform(in([](auto&) {}), error));
  EXPECT_NE(error.find("gl.conf line 2"), std::string::npos) << error;
}

TEST(HostPlatform, BuildsTheServicesOfTheHome) {
  TempDir home;
  writeFile(home.path() / "gl.conf", "[drives]\ndefault = D\nD = books\n");
  std::filesystem::create_directories(home.path() / "books" / "ACME");
  writeFile(home.path() / "keys.txt", "k");
  HostEnvironment env;
  env.home = home.path();
  env.fixedTime = "09:30:05";
  env.keyFile = home.path() / "keys.txt";
  std::string error;
  auto host = makeHostPlatform(env, error);
  ASSERT_TRUE(host) << error;
  Platform& p = host->platform();
  EXPECT_EQ(p.drives.defaultDrive(), 'D');
  EXPECT_TRUE(p.drives.setCurrentDirectory("\\ACME"));
  EXPECT_EQ(p.drives.resolve("CHART"), home.path() / "books" / "ACME" / "CHART");
  const LocalTime now = p.clock.now();
  EXPECT_EQ(now.hour * 10000 + now.minute * 100 + now.second, 93005);
  EXPECT_EQ(p.console.readKey(true), RawKey("k"));
  // The one-key script is used up, and a waiting read then throws instead of blocking.
  EXPECT_THROW(p.console.readKey(true), KeysExhausted);
  EXPECT_TRUE(p.locks.tryLock("X"));
  // The file name spells the lock's name in hex: "X" is byte 0x58.
  EXPECT_TRUE(std::filesystem::exists(home.path() / ".locks" / "lock-58"));
}

// The rest starts after the shortest part of the script that parses to the number of keys read.
// With two keys read from "ab<Poll><Esc>c" that part is "ab", so the marker stays with its key;
// the poll then takes <Esc> as the third key and leaves "c".
TEST(HostPlatform, LeavesTheUnreadKeysOnClose) {
  struct Case {
    const char* script;
    int waitingReads;
    bool pollAfter;
    const char* rest;
  };
  const Case cases[] = {
      {"ab<Poll><Esc>c", 1, false, "b<Poll><Esc>c"},
      {"ab<Poll><Esc>c", 2, false, "<Poll><Esc>c"},
      {"ab<Poll><Esc>c", 2, true, "c"},
      {"<F10>x\ny", 1, false, "x\ny"},
      {"abc", 0, false, "abc"},
      {"abc", 3, false, ""},
  };
  for (const auto& c : cases) {
    TempDir home;
    HostEnvironment env;
    env.home = home.path();
    env.keyText = c.script;
    env.keysRestFile = home.path() / "rest.txt";
    std::string error;
    auto host = makeHostPlatform(env, error);
    ASSERT_TRUE(host) << error;
    Console& console = host->platform().console;
    for (int i = 0; i < c.waitingReads; ++i) ASSERT_TRUE(console.readKey(true)) << c.script;
    if (c.pollAfter) {
      ASSERT_TRUE(console.readKey(false)) << c.script;
    }
    // Closing writes the rest file, which is read below while the host is still alive; its
    // destructor closes the console again without a second write.
    console.close();
    EXPECT_EQ(readFile(home.path() / "rest.txt"), c.rest) << c.script << " " << c.waitingReads;
  }
}

}  // namespace
}  // namespace gl::platform
