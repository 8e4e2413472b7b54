// A data home that cannot be written: reports and export still read it, and
// whatever would write says that the home is read-only.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "tests/support/harness.h"

namespace gl::test {
namespace {

namespace fs = std::filesystem;

// Builds a company with one journal on a writable home, then runs the gl binary over it with
// writing barred and checks exit status, messages and screen files. SetUp has to finish its init,
// create and import first: for an ordinary user the first readOnly() call strips the write bits
// from the home, and they stay off until TearDown. Under root each readOnly() call has a mount
// namespace of its own, so plain gl() still sees a writable home. Key scripts, CSV inputs and
// screen files lie beside the home in dir_, where they can still be written.
class ReadOnlyHome : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(gl({"init", "--home", home().string()}).status, 0);
    ASSERT_EQ(gl({"company", "create", "ACME", "--home", home().string(), "--name", "Acme"}).status,
              0);
    writeFile(dir_.path() / "journal.csv", "code,name\nGJ,General\n");
    ASSERT_EQ(gl({"import", "--home", home().string(), "--company", "ACME", "JOURNAME",
                  (dir_.path() / "journal.csv").string()})
                  .status,
              0);
    // As root, write permissions are no obstacle: the home is mounted
    // read-only over itself in a mount namespace of the command's own.
    if (geteuid() == 0) {
      // A trial of the kind of bind mount that readOnly() depends on. Even root may be refused it,
      // in a container for instance, and the test is then skipped, not failed; 2>&1 brings the
      // mount's own message into the skip text.
      const RunResult probe =
          runProcess("/usr/bin/unshare", {"-m", "/bin/sh", "-c", "mount --bind -o ro / / 2>&1"});
      if (probe.status != 0) GTEST_SKIP() << "no read-only mount here: " << probe.out;
    }
  }
  void TearDown() override {
    // An ordinary user cannot remove entries from a directory without write permission, so the
    // bits come back while dir_ still exists.
    if (geteuid() != 0) runProcess("/bin/chmod", {"-R", "u+w", home().string()});
  }

  fs::path home() const { return dir_.path() / "home"; }
  RunResult gl(const std::vector<std::string>& args) const {
    return runProcess(binary("gl"), args);
  }
  // gl with the home read-only.
  RunResult readOnly(const std::vector<std::string>& args) const {
    if (geteuid() != 0) {
      runProcess("/bin/chmod", {"-R", "a-w", home().string()});
      return gl(args);
    }
    // sh -c takes the first argument after the script as $0, here the home, and the rest as "$@",
    // here gl and its arguments. The && keeps gl from running on a writable home when the mount
    // fails, and exec makes the status gl's own.
    std::vector<std::string> all = {"-m",
                                    "/bin/sh",
                                    "-c",
                                    "mount --bind -o ro \"$0\" \"$0\" && exec \"$@\"",
                                    home().string(),
                                    binary("gl").string()};
    all.insert(all.end(), args.begin(), args.end());
    return runProcess("/usr/bin/unshare", all);
  }

  TempDir dir_;
};

TEST_F(ReadOnlyHome, IsReadAndRefusesWritesSayingSo) {
  const RunResult exported =
      readOnly({"export", "--home", home().string(), "--company", "ACME", "JOURNAME"});
  EXPECT_EQ(exported.status, 0) << exported.err;
  EXPECT_EQ(exported.out, "code,name\r\nGJ,General\r\n");

  writeFile(dir_.path() / "more.csv", "code,name\nCD,Cash\n");
  const RunResult imported = readOnly({"import", "--home", home().string(), "--company", "ACME",
                                       "JOURNAME", (dir_.path() / "more.csv").string()});
  EXPECT_EQ(imported.status, 1);
  EXPECT_NE(imported.err.find("the data home is read-only"), std::string::npos) << imported.err;

  // A program reading the books runs; one that writes says why it cannot.
  writeFile(dir_.path() / "keys.txt", "<Esc>");
  const fs::path screen = dir_.path() / "screen.txt";
  const RunResult report =
      readOnly({"run", "trial-balance", "--home", home().string(), "--company", "ACME", "--keys",
                (dir_.path() / "keys.txt").string(), "--screen", screen.string()});
  EXPECT_NE(readFile(screen).find("Enter report date"), std::string::npos) << report.err;
  writeFile(dir_.path() / "keys.txt", "<Enter>");
  const RunResult entry =
      readOnly({"run", "journal-entry", "--home", home().string(), "--company", "ACME", "--keys",
                (dir_.path() / "keys.txt").string(), "--screen", screen.string()});
  EXPECT_NE(entry.status, 0);
  EXPECT_NE(readFile(screen).find("The data home is read-only: nothing can be written to it."),
            std::string::npos)
      << readFile(screen);
  // Exported once more to show that the refused runs left nothing behind: CD from more.csv must
  // not appear.
  EXPECT_EQ(gl({"export", "--home", home().string(), "--company", "ACME", "JOURNAME"}).out,
            "code,name\r\nGJ,General\r\n");
}

}  // namespace
}  // namespace gl::test
