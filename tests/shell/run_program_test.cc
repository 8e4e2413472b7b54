// A program's life as a process: runProgram from the session block check to
// the exit status, with the real host platform built from the environment.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>

#include "ledgerlib/recordmanager.h"
#include "ledgerlib/screen.h"
#include "ledgerlib/shell.h"
#include "platform/session_store.h"
#include "tests/support/harness.h"

namespace gl {
namespace {

using test::readFile;
using test::TempDir;
using test::writeFile;

// How a child run came out. The -1 stands only until run() has waited for the child; a child
// killed by a signal gives 128 plus the signal number.
struct Ended {
  int status = -1;
  std::string err;
};

// Runs runProgram in a child process with the given environment (every other
// GL_ variable removed) and the data home as its current directory.
Ended run(std::string_view program, const std::map<std::string, std::string>& env,
          const std::filesystem::path& home, const std::function<void(Framework&)>& mainPart) {
  const auto errFile = home / "stderr.txt";
  // The fork keeps the test process alive when the program exits, and gives each run its own
  // environment, directory and stderr. The main part runs in the child's copy of memory, so
  // changes it makes to captured variables never reach the test; results have to come back through
  // files.
  const pid_t pid = ::fork();
  if (pid == 0) {
    // Clearing comes before setting, so a value inherited from the shell that started the tests
    // cannot leak in and the case's own values survive.
    for (const char* name : {"GL_SESSION", "GL_HOME", "GL_TIME", "GL_KEYS", "GL_TYPE", "GL_SCREEN"})
      ::unsetenv(name);
    for (const auto& [name, value] : env) ::setenv(name.c_str(), value.c_str(), 1);
    // Status 100 keeps a failed set-up apart from the 0 to 3 the tests expect. The home must be an
    // absolute path, because errFile is opened after this change of directory.
    if (::chdir(home.c_str()) != 0) ::_exit(100);
    // Truncating matters where a test calls run() several times on one home: each call reads back
    // only its own messages.
    const int fd = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(fd, 2);
    ::_exit(runProgram(program, mainPart));
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  Ended ended;
  // An abort (signal 6) becomes 134, for example, which no test here takes for an expected status.
  ended.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  ended.err = readFile(errFile);
  return ended;
}

// Builds a session block with text at fixed offsets and zeros elsewhere. The company is padded to
// six characters, so "ACME" gets two blanks; a longer code than six would make the unsigned
// subtraction wrap. The 01 at 12, 05 at 3 and 86 at 7 come back as the session date 01/05/86.
platform::SessionBytes sessionBytes(std::string_view company) {
  platform::SessionBytes b{};
  // Copies the characters alone, with no terminator and no bounds check, so the offset plus the
  // length must stay within the block.
  const auto put = [&](std::size_t at, std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) b[at + i] = static_cast<std::uint8_t>(text[i]);
  };
  put(3, "05");
  put(7, "86");
  put(12, "01");
  put(18, std::string(company) + std::string(6 - company.size(), ' '));
  put(67, "C");
  b[68] = 1;
  put(100, std::string(30, 'C'));
  return b;
}

struct RunProgramTest : ::testing::Test {
  TempDir home;
  // Uses home, as env below uses session, so the three members must stay declared in this order.
  std::filesystem::path session = home.path() / "session.bin";
  std::map<std::string, std::string> env{{"GL_SESSION", session.string()}, {"GL_TYPE", ""}};

  void SetUp() override {
    std::filesystem::create_directory(home.path() / "ACME");
    // A fatal failure here keeps the test body from running without a session block.
    ASSERT_TRUE(platform::writeSessionFile(session, sessionBytes("ACME")));
  }
  // A file, since the main part runs in another process. Its absence shows that the main part was
  // never reached.
  std::filesystem::path marker() const { return home.path() / "main-part-ran"; }
};

TEST_F(RunProgramTest, WithoutASessionBlockOneLineAndStatusTwo) {
  const auto mark = [&](Framework&) { writeFile(marker(), "ran"); };
  struct Case {
    std::map<std::string, std::string> env;
    const char* reason;
  };
  // Too short on purpose: sessionBytes fills positions up to 129, so a block has at least 130
  // bytes.
  writeFile(home.path() / "short.bin", std::string(100, 'x'));
  const Case cases[] = {
      {{}, "GL_SESSION"},
      {{{"GL_SESSION", (home.path() / "absent.bin").string()}}, "absent.bin"},
      {{{"GL_SESSION", (home.path() / "short.bin").string()}}, "100 bytes"},
  };
  for (const auto& c : cases) {
    // Passes the case's environment rather than the fixture's, which would point to the good
    // session file.
    const Ended ended = run("trial-balance", c.env, home.path(), mark);
    EXPECT_EQ(ended.status, 2) << c.reason;
    EXPECT_NE(ended.err.find(c.reason), std::string::npos) << ended.err;
    EXPECT_NE(ended.err.find("gl menu"), std::string::npos) << ended.err;
    EXPECT_NE(ended.err.find("gl run trial-balance"), std::string::npos) << ended.err;
    // The first newline must also be the last character. Empty text would pass as well, since npos
    // equals 0 - 1 in unsigned arithmetic; the searches above rule that out.
    EXPECT_EQ(ended.err.find('\n'), ended.err.size() - 1) << "one line: " << ended.err;
    EXPECT_FALSE(std::filesystem::exists(marker()));
  }
}

// Starts the real executables instead of calling runProgram in a fork, so each program's own
// start-up is covered too.
TEST(Programs, EveryBuiltProgramRefusesToStartWithoutASessionBlock) {
  TempDir home;
  int built = 0;
  for (const FrameworkProfile& p : allProfiles()) {
    const auto program = test::binary(std::string(p.program));
    // A partial build still tests the programs it has; with none at all the test is skipped rather
    // than passed.
    if (!std::filesystem::exists(program)) continue;
    ++built;
    const auto result = test::runProcess(program, {}, {{"GL_SESSION", ""}}, home.path());
    EXPECT_EQ(result.status, 2) << p.program;
    EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << p.program << ": " << result.err;
    EXPECT_NE(result.err.find("gl run " + std::string(p.program)), std::string::npos) << result.err;
  }
  if (built == 0) GTEST_SKIP() << "no program is built yet";
}

TEST_F(RunProgramTest, ReachesItsMainPartAndEndsThroughExitToMenu) {
  const Ended ended = run("journal-entry", env, home.path(), [&](Framework& fw) {
    // Written before exitToMenu, which ends the process.
    writeFile(marker(), fw.programTitle + "|" + fw.sessionDate + "|" + fw.companyCode + "|" +
                            fw.startDirectory + "|" + fw.homePath.substr(0, 2));
    exitToMenu(fw);
  });
  EXPECT_EQ(ended.status, 0) << ended.err;
  EXPECT_EQ(ended.err, "");
  // The title keeps its surrounding blanks, the company has lost its padding, and the start
  // directory is empty.
  EXPECT_EQ(readFile(marker()), " Enter Journal Transactions |01/05/86|ACME||C:");
}

TEST_F(RunProgramTest, ExitStatusFollowsHowTheProgramEnded) {
  // A main part that simply returns has ended normally.
  EXPECT_EQ(run("trial-balance", env, home.path(), [](Framework&) {}).status, 0);
  // After an error screen.
  EXPECT_EQ(run("trial-balance", env, home.path(),
                [](Framework& fw) {
                  // exitToMenu takes the process status from this field, so it must be set first.
                  fw.exitStatus = exitAfterError;
                  exitToMenu(fw);
                })
                .status,
            1);
}

TEST_F(RunProgramTest, UsedUpKeyScriptWritesTheScreenAndExitsThree) {
  auto headless = env;
  headless["GL_TYPE"] = "x";
  headless["GL_SCREEN"] = (home.path() / "screen.txt").string();
  std::string first;
  const Ended ended = run("trial-balance", headless, home.path(), [&](Framework& fw) {
    writeDirect(fw, "WAITING", 5, 10, 7);
    // The script's single key is used here. The next getKey ends the process with status 3, so the
    // marker keeps "x" and is not overwritten.
    writeFile(marker(), getKey(fw));  // "x"
    getKey(fw);                       // nothing left
    writeFile(marker(), "not reached");
  });
  EXPECT_EQ(ended.status, 3);
  EXPECT_NE(ended.err.find("key script"), std::string::npos) << ended.err;
  EXPECT_EQ(readFile(marker()), "x");
  const std::string screen = readFile(home.path() / "screen.txt");
  // Nine blanks precede the text because it was drawn at row 5, column 10.
  EXPECT_NE(screen.find(std::string(9, ' ') + "WAITING"), std::string::npos) << screen;
}

TEST_F(RunProgramTest, TheScreenFileHoldsWhatWasDrawnAfterTheLastKeyWait) {
  // Every way a program ends shows its final screen before the console closes.
  struct Case {
    const char* name;
    std::function<void(Framework&)> end;
    int status;
  };
  const Case cases[] = {
      {"main part returns", [](Framework&) {}, 0},
      {"exitToMenu", [](Framework& fw) { exitToMenu(fw); }, 0},
      {"exit after an error",
       [](Framework& fw) {
         fw.exitStatus = exitAfterError;
         exitToMenu(fw);
       },
       1},
  };
  for (const auto& c : cases) {
    auto headless = env;
    headless["GL_TYPE"] = "x";
    const auto screenFile = home.path() / "screen.txt";
    // Removes the previous case's screen, so a case that writes none cannot pass on old contents.
    std::filesystem::remove(screenFile);
    headless["GL_SCREEN"] = screenFile.string();
    const Ended ended = run("trial-balance", headless, home.path(), [&](Framework& fw) {
      writeDirect(fw, "BEFORE THE KEY", 5, 10, 7);
      getKey(fw);
      // The trailing blank makes this 14 characters, as long as the text it replaces, so nothing
      // of the earlier line stays behind.
      writeDirect(fw, "AFTER THE KEY ", 5, 10, 7);
      writeDirect(fw, "LAST LINE", 20, 1, 7);
      c.end(fw);
    });
    EXPECT_EQ(ended.status, c.status) << c.name << ": " << ended.err;
    const std::string screen = readFile(screenFile);
    EXPECT_NE(screen.find(std::string(9, ' ') + "AFTER THE KEY "), std::string::npos)
        << c.name << ":\n"
        << screen;
    EXPECT_NE(screen.find("\nLAST LINE"), std::string::npos) << c.name << ":\n" << screen;
    EXPECT_EQ(screen.find("BEFORE"), std::string::npos) << c.name << ":\n" << screen;
  }
}

TEST_F(RunProgramTest, ExitDeletesTheJournalWorkFile) {
  const Ended ended = run("journal-entry", env, home.path(), [&](Framework& fw) {
    fw.data.fileSlot = 1;
    fw.data.files[1].name = "TRAN.TMP";
    openWorkFile(fw, 60);
    fw.data.files[1].workFileOpen = true;
    // Records that the file existed while the program ran; otherwise its absence afterwards could
    // mean it was never created.
    writeFile(marker(), std::filesystem::exists(home.path() / "ACME" / "TRAN.TMP") ? "y" : "n");
    exitToMenu(fw);
  });
  EXPECT_EQ(ended.status, 0) << ended.err;
  EXPECT_EQ(readFile(marker()), "y");
  EXPECT_FALSE(std::filesystem::exists(home.path() / "ACME" / "TRAN.TMP"));
}

TEST_F(RunProgramTest, MalformedConfigurationIsASetUpError) {
  // The bad type is on the second line, which the message has to name. The file lies in the data
  // home, the child's current directory.
  writeFile(home.path() / "gl.conf", "[printer 1]\ntype = X\n");
  const Ended ended =
      run("trial-balance", env, home.path(), [&](Framework&) { writeFile(marker(), "ran"); });
  EXPECT_EQ(ended.status, 2);
  EXPECT_NE(ended.err.find("gl.conf line 2"), std::string::npos) << ended.err;
  EXPECT_FALSE(std::filesystem::exists(marker()));
}

TEST_F(RunProgramTest, AnyOtherFailureShowsTheErrorScreenAndExitsOne) {
  auto headless = env;
  // Answers the error screen's prompt. Without a key left, the wait would end the program with
  // status 3 instead of 1.
  headless["GL_TYPE"] = "<Enter>";
  headless["GL_SCREEN"] = (home.path() / "screen.txt").string();
  // The exception leaves the main part, and runProgram must turn its text into the error screen;
  // uncaught, it would abort the child and give 134.
  const Ended ended = run("trial-balance", headless, home.path(),
                          [](Framework&) { throw std::runtime_error("totals out of range"); });
  EXPECT_EQ(ended.status, 1) << ended.err;
  const std::string screen = readFile(home.path() / "screen.txt");
  EXPECT_NE(screen.find("totals out of range"), std::string::npos) << screen;
  EXPECT_NE(screen.find("Press ENTER to return to the system menu"), std::string::npos) << screen;
}

}  // namespace
}  // namespace gl
