// gl run: the block and environment a program is started with, its exit
// status passed on, and the refusal of wrong options before anything runs.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "tests/front/fixture.h"

namespace gl::test {
namespace {

namespace fs = std::filesystem;

// Runs the real command line as a child process against a throwaway data home and judges it by
// exit status, output and the files the started program leaves under the home's "seen" directory.
// The fixture builds a home with one company, ACME, and a set of programs that record their
// session block, environment, working directory and starts. Tests call gl() and then read those
// records through seen(), so a record must be read before a later run in the same home replaces
// it. Refused runs are recognised by status 2 and by the absence of a "runs" record.
class GlRun : public ::testing::Test {
 protected:
  // The body runs after dir_ and bin_ are built, so home() already has a directory to sit in. The
  // company is added here because a run without --company needs exactly one to choose from.
  GlRun() : bin_({"balance-sheet", "income-statement", "trial-balance", "journal-entry"}) {
    fs::create_directories(home());
    addCompany(home(), "ACME", "Acme Properties");
  }
  fs::path home() const { return dir_.path() / "home"; }
  fs::path seen(const std::string& name) const { return home() / "seen" / name; }
  // "run" is put in front, so callers start with the program's name. emplace does nothing when the
  // key exists: a test that passes its own GL_HOME keeps it, and the others get an empty one,
  // which counts as unset. The process works in dir_.path(), the directory that relative option
  // paths are resolved against.
  RunResult gl(std::vector<std::string> args, std::map<std::string, std::string> env = {}) {
    args.insert(args.begin(), "run");
    env.emplace("GL_HOME", "");
    return runProcess(bin_.gl(), args, env, dir_.path());
  }

  // Members are built in this order and destroyed in reverse, so the directory outlives bin_.
  TempDir dir_;
  FrontBin bin_;
};

// The cast keeps bytes above 127 from turning negative where char is signed. bytes.at throws on an
// offset past the end instead of reading beyond the string.
int at(const std::string& bytes, std::size_t offset) {
  return static_cast<unsigned char>(bytes.at(offset));
}

TEST_F(GlRun, StartsTheProgramInTheHomeWithItsBlock) {
  // The doubled backslash puts the four characters \x1B into the file, so gl itself has to decode
  // the escape to one byte.
  writeFile(home() / "gl.conf",
            "[drives]\nshared = D\nD = .\n\n[company ACME]\ndrives = CCCCCD\n\n"
            "[printer 2]\ntype = 4\nsetup-normal = \\x1B@\n");
  RunResult r =
      gl({"balance-sheet", "--home", home().string(), "--company", "ACME", "--date", "12/31/90",
          "--dest", "disk", "--file", "BAL90", "--set", "period=12", "--set", "zeros=Y"},
         {{"GL_TIME", "10:11:12"}});
  ASSERT_EQ(r.status, 0) << r.err;
  std::string block = readFile(seen("session.bin"));
  // Fatal on purpose: the fixed offsets below would throw on a shorter block.
  ASSERT_EQ(block.size(), 1024u);
  EXPECT_EQ(block.substr(3, 2), "31");
  EXPECT_EQ(block.substr(7, 2), "90");
  EXPECT_EQ(block.substr(12, 2), "12");
  // The company code is padded with blanks to six characters.
  EXPECT_EQ(block.substr(18, 6), "ACME  ");
  EXPECT_EQ(block[67], 'D');
  EXPECT_EQ(at(block, 68), 1);
  // The configuration gives six letters and the block holds eight, the last two being filled with
  // C. Code 5 counts from 0, so its D is at offset 100 + 5 = 105.
  EXPECT_EQ(block.substr(100, 8), "CCCCCDCC");  // the company's table, NAMEGL (code 5) on D
  // printer 2: type 4, setup ESC "@" and the end cell; printer 1 left at type 0
  EXPECT_EQ(block.substr(336, 8), std::string("\x04\x00\x1b\x00\x40\x00\x00\x01", 8));
  EXPECT_EQ(at(block, 258), 0);
  // balance sheet: source 0, period 12, zeros y, disk, heading, file name
  EXPECT_EQ(block.substr(506, 5), std::string("\x00\x0c\x00y\x05", 5));
  // No heading was set, so this is the default built from the run date: 14 characters and 36
  // blanks fill the 50.
  EXPECT_EQ(block.substr(511, 50), "As of 12/31/90" + std::string(36, ' '));
  EXPECT_EQ(block.substr(561, 8), "BAL90   ");

  EXPECT_EQ(readFile(seen("mode")), "600\n");
  // The working directory is compared with symbolic links resolved, while GL_HOME below is merely
  // made absolute and normalised, so the two can differ for the same home.
  EXPECT_EQ(readFile(seen("cwd")), fs::canonical(home()).string() + "\n");
  // Standard input here is not a terminal: the program runs headless with
  // an empty key script.
  EXPECT_EQ(readFile(seen("env")), "GL_HOME=" + fs::absolute(home()).lexically_normal().string() +
                                       "\nGL_TIME=10:11:12\nGL_TYPE=\n");
  std::string sessionPath = readFile(seen("path"));
  // Drops the newline that ends the record, which would otherwise become part of the file name.
  sessionPath.pop_back();
  EXPECT_EQ(fs::path(sessionPath).parent_path(), fs::absolute(home()).lexically_normal());
  EXPECT_FALSE(fs::exists(sessionPath)) << "the block's file is removed after the run";
}

TEST_F(GlRun, PassesTheProgramsStatusAndTellsOfAnAbortedReport) {
  // A failing program's status comes through unchanged and gl adds no message of its own.
  RunResult failed = gl({"trial-balance", "--home", home().string()}, {{"FAKE_STATUS", "1"}});
  EXPECT_EQ(failed.status, 1);
  EXPECT_EQ(failed.err, "");
  RunResult aborted = gl({"trial-balance", "--home", home().string()}, {{"FAKE_ABORT", "1"}});
  // An aborted report still counts as status 0, so the line on standard error is what tells it
  // from a finished one.
  EXPECT_EQ(aborted.status, 0);
  EXPECT_EQ(aborted.err, "gl run: trial-balance: the report was aborted\n");
}

TEST_F(GlRun, HeadlessRunsGetTheKeysAndScreenWithAbsolutePaths) {
  writeFile(dir_.path() / "keys.txt", "1<Enter>");
  RunResult r = gl({"journal-entry", "--home", home().string(), "--checking", "--keys", "keys.txt",
                    "--screen", "out/screen.txt"});
  ASSERT_EQ(r.status, 0) << r.err;
  fs::path here = fs::absolute(dir_.path());
  // The whole record is compared, so a stray GL_TYPE or GL_TIME would fail here too. The screen
  // file's directory was never made by this test; its path is still passed on.
  EXPECT_EQ(readFile(seen("env")), "GL_HOME=" + fs::absolute(home()).lexically_normal().string() +
                                       "\nGL_KEYS=" + (here / "keys.txt").string() +
                                       "\nGL_SCREEN=" + (here / "out/screen.txt").string() + "\n");
  EXPECT_EQ(readFile(seen("session.bin"))[121], 'y');

  // The inherited GL_KEYS must not reach the program beside the GL_TYPE made from --type, or it
  // would have two key sources.
  r = gl({"trial-balance", "--home", home().string(), "--type", "<Esc>"},
         {{"GL_KEYS", "/elsewhere"}});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(readFile(seen("env")),
            "GL_HOME=" + fs::absolute(home()).lexically_normal().string() + "\nGL_TYPE=<Esc>\n");
}

TEST_F(GlRun, RefusesWrongOptionsBeforeStartingAnything) {
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  std::string h = home().string();
  // A key script that is no file is refused at once (a FIFO would block).
  const fs::path fifo = dir_.path() / "keys.fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // Each row pairs arguments with a part of the expected message. Some differ in a small point:
  // 02/30/91 has the right form but is no real day, while 1/1/91 fails on its form; ABCDEFG is one
  // character longer than the six-character company field, while NOPE is well formed but does not
  // exist.
  const std::vector<Case> cases = {
      {{"payroll"}, "there is no program \"payroll\""},
      {{"trial-balance", "--home", h, "--colour"}, "unknown option \"--colour\""},
      {{"income-statement", "--home", h, "--set", "kind=9"},
       "The value \"9\" is not allowed for kind: use 1 to 6."},
      {{"income-statement", "--home", h, "--set", "zeros=yes"},
       "The value \"yes\" is not allowed for zeros: use y or n."},
      {{"income-statement", "--home", h, "--set", "colour=red"},
       "income-statement has no option \"colour\""},
      {{"income-statement", "--home", h, "--set", "kind"}, "--set needs NAME=VALUE"},
      {{"income-statement", "--home", h, "--set"}, "--set needs NAME=VALUE"},
      {{"trial-balance", "--home", h, "--date", "02/30/91"}, "no such day"},
      {{"trial-balance", "--home", h, "--date", "13/01/91"}, "has no month 13"},
      {{"trial-balance", "--home", h, "--date", "1/1/91"}, "type it as MM/DD/YY"},
      {{"trial-balance", "--home", h, "--date"}, "--date needs a value"},
      {{"trial-balance", "--home", h, "--company", "../x"}, "company code \"../x\" is not allowed"},
      {{"trial-balance", "--home", h, "--company", "ABCDEFG"}, "is not allowed"},
      {{"trial-balance", "--home", h, "--company", "NOPE"}, "there is no company NOPE"},
      {{"balance-sheet", "--home", h, "--dest", "printer4"}, "unknown destination \"printer4\""},
      {{"balance-sheet", "--home", h, "--dest", "disk"}, "--dest disk needs --file NAME"},
      {{"balance-sheet", "--home", h, "--file", "BAL"},
       "--file NAME is for --dest disk or pdf: only then does the report go to NAME.OUT or "
       "NAME.pdf"},
      {{"balance-sheet", "--home", h, "--dest", "printer2", "--file", "BAL"},
       "--file NAME is for --dest disk or pdf"},
      {{"balance-sheet", "--home", h, "--dest", "disk", "--file", "A.B"},
       "disk file name \"A.B\" is not allowed"},
      {{"balance-sheet", "--home", h, "--dest", "disk", "--file", "../../x"}, "is not allowed"},
      {{"trial-balance", "--home", h, "--dest", "screen"}, "asks for its report destination"},
      {{"trial-balance", "--home", h, "--checking"}, "--checking is for journal-entry only"},
      {{"trial-balance", "--home", h, "--keys", "k", "--type", "x"}, "not both"},
      {{"trial-balance", "--home", h, "--keys", "missing-file"}, "cannot read the key script"},
      {{"trial-balance", "--home", h, "--keys", fifo.string()},
       "cannot read the key script " + fifo.string() + ": it is a FIFO (named pipe), not a file"},
      {{"trial-balance", "--home", h, "--keys", h},
       "cannot read the key script " + h + ": it is a directory, not a file"},
      {{"trial-balance", "--home", (dir_.path() / "none").string()},
       "there is no data home at " + (dir_.path() / "none").string() + ": make one with gl init"},
      {{"schedules", "--home", h}, "the program schedules is not built"},
  };
  for (const auto& c : cases) {
    std::string shown;
    for (const auto& a : c.args) shown += a + " ";
    SCOPED_TRACE(shown);
    RunResult r = gl(c.args);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    // The first newline must also be the last character, which proves a single line. Empty output
    // would pass this check, since both sides become npos, but the message check above fails on
    // it.
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "one line: " << r.err;
    // The cases share one home, so a program started there by one case would also fail those after
    // it.
    EXPECT_FALSE(fs::exists(seen("runs")));
  }
}

TEST_F(GlRun, CompanyMayBeLeftOutOnlyWhenTheHomeHasOne) {
  ASSERT_EQ(gl({"trial-balance", "--home", home().string()}).status, 0);
  EXPECT_EQ(readFile(seen("session.bin")).substr(18, 6), "ACME  ");
  // With a second company the choice is no longer clear, and the same command that just succeeded
  // must now be refused.
  addCompany(home(), "BETA", "Beta Holdings");
  RunResult r = gl({"trial-balance", "--home", home().string()});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("several companies"), std::string::npos) << r.err;
  ASSERT_EQ(gl({"trial-balance", "--home", home().string(), "--company", "BETA"}).status, 0);
  EXPECT_EQ(readFile(seen("session.bin")).substr(18, 6), "BETA  ");
  // Codes are kept in upper case; the one typed in any case is found.
  ASSERT_EQ(gl({"trial-balance", "--home", home().string(), "--company", "beta"}).status, 0);
  EXPECT_EQ(readFile(seen("session.bin")).substr(18, 6), "BETA  ");
}

// The data home: --home, else $GL_HOME, else $XDG_DATA_HOME/gl, else
// ~/.local/share/gl; an empty variable counts as unset.
TEST_F(GlRun, FindsTheDataHomeInItsOrder) {
  const fs::path option = dir_.path() / "option";
  const fs::path variable = dir_.path() / "variable";
  const fs::path xdg = dir_.path() / "xdg";
  const fs::path user = dir_.path() / "user";
  // All four homes get the company, so a wrong choice would still start the program and show up as
  // records in the wrong place.
  for (const fs::path& h : {option, variable, xdg / "gl", user / ".local/share/gl"}) {
    fs::create_directories(h);
    addCompany(h, "ACME", "Acme Properties");
  }
  struct Case {
    std::vector<std::string> args;
    std::map<std::string, std::string> env;
    fs::path expected;
  };
  // Each row takes away the source that won in the row before, leaving the lower ones set, so the
  // next in order has to win.
  const std::vector<Case> cases = {
      {{"--home", option.string()},
       {{"GL_HOME", variable.string()}, {"XDG_DATA_HOME", xdg.string()}, {"HOME", user.string()}},
       option},
      {{},
       {{"GL_HOME", variable.string()}, {"XDG_DATA_HOME", xdg.string()}, {"HOME", user.string()}},
       variable},
      {{}, {{"GL_HOME", ""}, {"XDG_DATA_HOME", xdg.string()}, {"HOME", user.string()}}, xdg / "gl"},
      {{},
       {{"GL_HOME", ""}, {"XDG_DATA_HOME", ""}, {"HOME", user.string()}},
       user / ".local/share/gl"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected.string());
    std::vector<std::string> args{"trial-balance"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    RunResult r = gl(args, c.env);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(readFile(c.expected / "seen" / "cwd"), fs::canonical(c.expected).string() + "\n");
    // Starts are recorded as lines of program paths; an exact match with one line rules out a
    // second start in this home.
    EXPECT_EQ(readFile(c.expected / "seen" / "runs"),
              (bin_.bin() / "trial-balance").string() + "\n")
        << "started once, from this home only";
  }
}

TEST_F(GlRun, HelpListsTheProgramsOptions) {
  RunResult r = gl({"income-statement", "--help"});
  ASSERT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("  --dest DEST       printer1, printer2, printer3, screen, disk or pdf"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("  kind          Report kind (1 statement, 2 wide, 3/4 budget, 5/6 last "
                       "year); 1 to 6 (default \"1\")\n"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("  heading       Period line of the heading; up to 50 characters "
                       "(default \"For the Period Ended <run date>\")\n"),
            std::string::npos)
      << r.out;
  // trial-balance has no settings and asks for its destination itself, so its help must not offer
  // either option.
  RunResult plain = gl({"trial-balance", "--help"});
  EXPECT_EQ(plain.out.find("--set"), std::string::npos) << plain.out;
  EXPECT_EQ(plain.out.find("--dest"), std::string::npos) << plain.out;
}

}  // namespace
}  // namespace gl::test
