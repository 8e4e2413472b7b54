// The system menu driven headless by key scripts: a whole round (company,
// run date, program, its options, the program runs, back in the menu), the
// notices after an aborted report or an error end, the refusal of wrong
// answers, the settings saved to gl.conf, and a round with a real program.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/config.h"
#include "tests/front/fixture.h"

namespace gl::test {
namespace {

namespace fs = std::filesystem;

// A screen row of 80 characters with texts placed at columns (from 1).
std::string row(std::vector<std::pair<int, std::string>> texts = {}) {
  std::string line(80, ' ');
  for (const auto& [column, text] : texts) line.replace(column - 1, text.size(), text);
  return line;
}

std::vector<std::string> rowsOf(const std::string& screen) {
  std::vector<std::string> rows;
  std::size_t start = 0;
  while (start < screen.size()) {
    auto end = screen.find('\n', start);
    if (end == std::string::npos) end = screen.size();
    rows.push_back(screen.substr(start, end - start));
    start = end + 1;
  }
  return rows;
}

// The main menu for company BETA on 03/31/91 with a notice on row 21.
std::vector<std::string> mainMenu(const std::string& notice) {
  return {
      row({{28, " General Ledger System "}}),
      row({{35, "03/31/91"}}),
      row(),
      row({{5, "Company BETA   Beta Holdings"}}),
      row(),
      row({{5, "Entry"}, {28, " 1  Enter Journal Transactions"}}),
      row({{5, "Posting preparation"}, {28, " 2  Journal Posting Preparation"}}),
      row({{5, "Inventory adjustment"}, {28, " 3  Post Inventory Adjustment"}}),
      row({{5, "Prior period update"}, {28, " 4  Prior Period Update"}}),
      row({{5, "Period close"}, {28, " 5  Period Close"}}),
      row({{5, "Reports"}, {28, " 6  Working Trial Balance"}}),
      row({{28, " 7  Year-To-Date General Ledger"}}),
      row({{28, " 8  Income Statement"}}),
      row({{28, " 9  Special Income Statement"}}),
      row({{28, "10  Balance Sheet"}}),
      row({{28, "11  Statement of Changes"}}),
      row({{28, "12  Subsidiary Schedules"}}),
      row({{5, "Consolidation"}, {28, "13  Consolidation Process"}}),
      row({{7, "C  Change company    D  Change run date    S  Settings    Q  Quit"}}),
      row(),
      notice.empty() ? row() : row({{(80 - static_cast<int>(notice.size())) / 2, notice}}),
      row(),
      row({{26, "Enter desired selection ?  .."}}),
      row(),
      row({{17, "Type a number or a letter, then press <Enter>."}}),
  };
}

class Menu : public ::testing::Test {
 protected:
  Menu() : bin_({"balance-sheet", "trial-balance", "income-statement", "posting-prep"}) {
    fs::create_directories(home());
    addCompany(home(), "ACME", "Acme Properties");
    addCompany(home(), "BETA", "Beta Holdings");
  }
  fs::path home() const { return dir_.path() / "home"; }
  fs::path seen(const std::string& name) const { return home() / "seen" / name; }
  fs::path screen() const { return dir_.path() / "screen.txt"; }
  RunResult menu(const std::string& keys, std::map<std::string, std::string> env = {}) {
    env["GL_TYPE"] = keys;
    env["GL_SCREEN"] = screen().string();
    return runProcess(bin_.gl(), {"--home", home().string()}, env, dir_.path());
  }

  TempDir dir_;
  FrontBin bin_;
};

constexpr const char* toBalanceSheet =
    "BETA<Enter>D<Enter>03/31/91<Enter>10<Enter>"
    "<Enter>12<Enter>y<Enter><Enter>D<Enter>BAL<Enter>";

TEST_F(Menu, AWholeRoundStartsTheProgramWithTheChosenBlockAndReturns) {
  RunResult r = menu(toBalanceSheet);
  ASSERT_EQ(r.status, 3) << r.err;  // back in the menu, waiting for a key
  std::string block = readFile(seen("session.bin"));
  ASSERT_EQ(block.size(), 1024u);
  EXPECT_EQ(block.substr(3, 2), "31");
  EXPECT_EQ(block.substr(7, 2), "91");
  EXPECT_EQ(block.substr(12, 2), "03");
  EXPECT_EQ(block.substr(18, 6), "BETA  ");
  EXPECT_EQ(block.substr(506, 5), std::string("\x00\x0c\x00y\x05", 5));
  EXPECT_EQ(block.substr(511, 50), "As of 03/31/91" + std::string(36, ' '));
  EXPECT_EQ(block.substr(561, 8), "BAL     ");
  EXPECT_EQ(rowsOf(readFile(screen())), mainMenu(""));
  EXPECT_EQ(readFile(seen("mode")), "600\n");
}

TEST_F(Menu, KeysTheProgramLeavesDriveTheMenuOn) {
  RunResult r = menu(std::string(toBalanceSheet) + "Q<Enter>");
  EXPECT_EQ(r.status, 0) << r.err;
  std::string env = readFile(seen("env"));
  EXPECT_NE(env.find("GL_TYPE=Q<Enter>\n"), std::string::npos) << env;
  auto restAt = env.find("GL_KEYS_REST=");
  ASSERT_NE(restAt, std::string::npos) << env;
  std::string rest = env.substr(restAt + 13, env.find('\n', restAt) - restAt - 13);
  EXPECT_FALSE(fs::exists(rest));
  EXPECT_EQ(readFile(seen("runs")), (bin_.bin() / "balance-sheet").string() + "\n");
}

TEST_F(Menu, TellsOfAnAbortedReportOrAnErrorEnd) {
  struct Case {
    std::map<std::string, std::string> env;
    std::string notice;
  };
  const Case cases[] = {
      {{{"FAKE_ABORT", "1"}}, "Working Trial Balance: the report was aborted."},
      {{{"FAKE_STATUS", "1"}}, "Working Trial Balance ended with an error (status 1)."},
      {{{"FAKE_STATUS", "1"}, {"FAKE_ABORT", "1"}},
       "Working Trial Balance ended with an error (status 1); the report was aborted."},
      {{}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.notice);
    RunResult r = menu("BETA<Enter>D<Enter>03/31/91<Enter>6<Enter>", c.env);
    ASSERT_EQ(r.status, 3) << r.err;
    EXPECT_EQ(rowsOf(readFile(screen())), mainMenu(c.notice));
  }
}

// A program that is not installed is refused before its options are asked.
TEST_F(Menu, RefusesAProgramThatIsNotInstalled) {
  RunResult r = menu("BETA<Enter>D<Enter>03/31/91<Enter>12<Enter>");
  ASSERT_EQ(r.status, 3) << r.err;
  EXPECT_EQ(rowsOf(readFile(screen())), mainMenu("Subsidiary Schedules is not installed yet."));
  EXPECT_FALSE(fs::exists(seen("runs")));
}

TEST_F(Menu, RefusesWrongAnswersAndAsksAgain) {
  struct Case {
    std::string keys;
    std::string error;
  };
  const std::vector<Case> cases = {
      {"ZZZ<Enter>", "There is no company ZZZ in this data home."},
      {"../x<Enter>", "A company code is 1 to 6 letters, digits, - or _."},
      {"ACME<Enter>D<Enter>02/30/91<Enter>", "The date 02/30/91 has no such day in its month."},
      {"ACME<Enter>D<Enter>13/01/91<Enter>", "The date 13/01/91 has no month 13."},
      {"ACME<Enter>D<Enter>3-1-91<Enter>",
       "The date \"3-1-91\" is not a date: type it as MM/DD/YY, M/D/YY or MMDDYY."},
      {"ACME<Enter>D<Enter>023091<Enter>", "The date 02/30/91 has no such day in its month."},
      {"ACME<Enter>8<Enter>9<Enter>", "The value \"9\" is not allowed for kind: use 1 to 6."},
      {"ACME<Enter>8<Enter><Enter><Enter><Enter>x<Enter>",
       "The value \"x\" is not allowed for zeros: use y or n."},
      {"ACME<Enter>8<Enter><Enter><Enter><Enter><Enter><Enter><Enter>-5<Enter>",
       "The value \"-5\" is not allowed for sqft: use 0 to 99999999."},
      {"ACME<Enter>8<Enter><Enter><Enter><Enter><Enter><Enter><Enter><Enter><Enter>X<Enter>",
       "Answer 1, 2 or 3 for a printer, S screen, D disk file or P PDF file."},
      {"ACME<Enter>2<Enter>D<Enter>A.B<Enter>",
       "Not allowed: a file name is 1 to 8 letters, digits, - or _."},
      // A name longer than eight is refused whole, never cut to eight.
      {"ACME<Enter>2<Enter>D<Enter>LONGREPORT<Enter>",
       "Not allowed: a file name is 1 to 8 letters, digits, - or _."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    RunResult r = menu(c.keys);
    ASSERT_EQ(r.status, 3) << r.err;
    auto rows = rowsOf(readFile(screen()));
    ASSERT_EQ(rows.size(), 25u);
    EXPECT_EQ(rows[23], row({{(80 - static_cast<int>(c.error.size())) / 2, c.error}}));
    EXPECT_FALSE(fs::exists(seen("runs")));
  }
}

// A selection that is no program, a number past the last program among
// them, names the numbers there are (one for each program the menu lists).
TEST_F(Menu, ASelectionThatIsNoProgramNamesTheNumbers) {
  for (const std::string selection : {"14", "0", "X"}) {
    SCOPED_TRACE(selection);
    RunResult r = menu("ACME<Enter>" + selection + "<Enter>");
    ASSERT_EQ(r.status, 3) << r.err;
    const std::string shown = readFile(screen());
    EXPECT_NE(shown.find("13  Consolidation Process"), std::string::npos) << shown;
    EXPECT_NE(shown.find("Choose 1 to 13, C, D, S or Q."), std::string::npos) << shown;
    EXPECT_FALSE(fs::exists(seen("runs")));
  }
}

// The menu's prompts: Backspace erases, the key after a refused answer is
// the first of the next one, and the run date takes M/D/YY and MMDDYY.
TEST_F(Menu, PromptsEraseWithBackspaceAndKeepEveryKeyAfterAnError) {
  struct Case {
    std::string name, keys;  // each ends at the main menu of BETA on 03/31/91
  };
  const Case cases[] = {
      {"backspace in the company code", "BETX<Backspace>A<Enter>D<Enter>03/31/91<Enter>"},
      {"backspace in the date", "BETA<Enter>D<Enter>03/31/97<Backspace><Backspace>91<Enter>"},
      {"the key after a wrong code", "ZZZ<Enter>BETA<Enter>D<Enter>03/31/91<Enter>"},
      {"the key after a wrong date", "BETA<Enter>D<Enter>02/30/91<Enter>03/31/91<Enter>"},
      {"one-digit month", "BETA<Enter>D<Enter>3/31/91<Enter>"},
      {"six digits", "BETA<Enter>D<Enter>033191<Enter>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RunResult r = menu(c.keys);
    ASSERT_EQ(r.status, 3) << r.err;
    EXPECT_EQ(rowsOf(readFile(screen())), mainMenu(""));
  }
}

TEST_F(Menu, EscOnTheMainMenuAsksBeforeLeaving) {
  const std::string start = "BETA<Enter>D<Enter>03/31/91<Enter><Esc>";
  RunResult r = menu(start);
  ASSERT_EQ(r.status, 3) << r.err;
  auto rows = rowsOf(readFile(screen()));
  ASSERT_EQ(rows.size(), 25u);
  EXPECT_EQ(rows[22], row({{32, "Leave gl? (Y/N)  ."}}));

  for (const char* stay : {"N<Enter>", "<Esc>"}) {
    SCOPED_TRACE(stay);
    r = menu(start + stay);
    ASSERT_EQ(r.status, 3) << r.err;
    EXPECT_EQ(rowsOf(readFile(screen())), mainMenu(""));
  }
  r = menu(start + "x<Enter>Y<Enter>");
  EXPECT_EQ(r.status, 0) << r.err;
  r = menu("BETA<Enter>Q<Enter>");
  EXPECT_EQ(r.status, 0) << r.err;
}

const std::string printerOneEdited =
    "S<Enter>1<Enter>6<Enter>\\x1B@<Enter><Enter>file out/p1.txt<Enter>"
    "4<Enter>D<Enter>archive<Enter><Enter>";

TEST_F(Menu, SettingsAreSavedToTheConfigurationOnRequest) {
  fs::create_directories(home() / "archive");
  for (const char* save : {"<F10>", "S<Enter>"}) {
    SCOPED_TRACE(save);
    fs::remove(home() / "gl.conf");
    RunResult r = menu("BETA<Enter>D<Enter>03/31/91<Enter>" + printerOneEdited + save);
    ASSERT_EQ(r.status, 3) << r.err;
    const fs::path conf = fs::absolute(home()).lexically_normal() / "gl.conf";
    ASSERT_LE(conf.string().size(), 62u) << "the notice fits its row";
    EXPECT_EQ(rowsOf(readFile(screen())), mainMenu("Settings saved to " + conf.string()));
    std::string error;
    auto config = platform::loadConfig(fs::absolute(home()).lexically_normal(), error);
    ASSERT_TRUE(config) << error;
    EXPECT_EQ(config->printers[0].type, 6);
    EXPECT_EQ(config->printers[0].setupNormal, "\x1b@");
    EXPECT_EQ(config->printers[0].setupWide, "");
    EXPECT_EQ(config->printers[0].output.kind, platform::PrinterOutput::Kind::file);
    EXPECT_EQ(config->printers[0].output.target, "out/p1.txt");
    EXPECT_EQ(config->drives.at('D'), "archive");
    EXPECT_EQ(config->drives.at('C'), ".");
  }
}

// Esc leaves the settings without saving, and the menu says so; Esc inside
// one printer's form drops that printer's changes only.
TEST_F(Menu, EscLeavesTheSettingsWithoutSaving) {
  fs::create_directories(home() / "archive");
  RunResult r = menu("BETA<Enter>D<Enter>03/31/91<Enter>" + printerOneEdited + "<Esc>");
  ASSERT_EQ(r.status, 3) << r.err;
  EXPECT_EQ(rowsOf(readFile(screen())), mainMenu("The settings were not saved."));
  EXPECT_FALSE(fs::exists(home() / "gl.conf"));
  // A printer gone through with every value kept is no change.
  r = menu("BETA<Enter>D<Enter>03/31/91<Enter>S<Enter>1<Enter><Enter><Enter><Enter><Enter><Esc>");
  ASSERT_EQ(r.status, 3) << r.err;
  EXPECT_EQ(rowsOf(readFile(screen())), mainMenu(""));

  r = menu("BETA<Enter>S<Enter>2<Enter>7<Enter><Esc>3<Enter>4<Enter><Enter><Enter><Enter><F10>");
  ASSERT_EQ(r.status, 3) << r.err;
  std::string error;
  auto config = platform::loadConfig(fs::absolute(home()).lexically_normal(), error);
  ASSERT_TRUE(config) << error;
  EXPECT_EQ(config->printers[1].type, 0);
  EXPECT_EQ(config->printers[2].type, 4);
}

// A value longer than its row is cut with "..." on the settings screen and
// on the printer's form, never wrapped over the row below.
TEST_F(Menu, LongSettingsAreCutWithAnEllipsis) {
  const std::string target = "reports/" + std::string(50, 'q') + "/printer-one.txt";
  const std::string keys =
      "BETA<Enter>S<Enter>1<Enter><Enter><Enter><Enter>file " + target + "<Enter>";
  RunResult r = menu(keys);
  ASSERT_EQ(r.status, 3) << r.err;
  auto rows = rowsOf(readFile(screen()));
  ASSERT_EQ(rows.size(), 25u);
  const std::string line = "1  Printer 1   type 0   file " + target;
  EXPECT_EQ(rows[5], row({{10, line.substr(0, 67) + "..."}}));
  EXPECT_EQ(rows[6], row({{10, "2  Printer 2   type 0   spool spool/printer2.txt"}}));
  EXPECT_EQ(rows[20], row({{29, "Changes not saved yet."}}));

  r = menu(keys + "1<Enter><Enter><Enter><Enter>");
  ASSERT_EQ(r.status, 3) << r.err;
  rows = rowsOf(readFile(screen()));
  ASSERT_EQ(rows.size(), 25u);
  const std::string label =
      "Output (spool FILE, file FILE, device PATH, command PROGRAM, pdf DIR)  [file " + target +
      "]";
  EXPECT_EQ(rows[13], row({{3, label.substr(0, 75) + "..."}}));
  EXPECT_EQ(rows[14].substr(0, 8), "    :  .");
}

TEST_F(Menu, NoCompanyMeansNothingToRun) {
  TempDir empty;
  RunResult r = runProcess(bin_.gl(), {"--home", empty.path().string()},
                           {{"GL_TYPE", "<Enter>"}, {"GL_SCREEN", screen().string()}});
  EXPECT_EQ(r.status, 2);
  r = runProcess(bin_.gl(), {"--home", empty.path().string()},
                 {{"GL_TYPE", ""}, {"GL_SCREEN", screen().string()}});
  EXPECT_EQ(r.status, 3);
  auto rows = rowsOf(readFile(screen()));
  ASSERT_EQ(rows.size(), 25u);
  EXPECT_EQ(rows[10], row({{23, "This data home has no company yet:"}}));
}

// With several companies the menu first lists them, code and name, and asks
// for the code (the run date on row 2 is today's, so it is not compared).
TEST_F(Menu, ListsTheCompaniesToChooseFrom) {
  RunResult r = menu("");
  ASSERT_EQ(r.status, 3) << r.err;
  auto rows = rowsOf(readFile(screen()));
  ASSERT_EQ(rows.size(), 25u);
  rows.erase(rows.begin() + 1);
  std::vector<std::string> expected(24, row());
  expected[0] = row({{28, " General Ledger System "}});
  expected[2] = row({{35, "Companies"}});
  expected[4] = row({{15, "ACME    Acme Properties"}});
  expected[5] = row({{15, "BETA    Beta Holdings"}});
  expected[21] = row({{30, "Company code ?  ......"}});  // centred on text and field
  expected[23] = row({{29, "<Esc> leaves the menu."}});
  EXPECT_EQ(rows, expected);
}

// Wrong arguments to gl itself are refused with one line and status 2,
// before any screen is drawn.
TEST_F(Menu, RefusesWrongArguments) {
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  const std::vector<Case> cases = {
      {{"--colour"}, "gl: unknown option \"--colour\""},
      {{"--home"}, "gl: --home needs a value\n"},
      {{"--home", (dir_.path() / "none").string()},
       "make one with gl init --home " + (dir_.path() / "none").string()},
      {{"payroll"}, "gl: unknown command 'payroll'\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    RunResult r =
        runProcess(bin_.gl(), c.args, {{"GL_TYPE", "Q<Enter>"}, {"GL_SCREEN", screen().string()}});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(screen()));
  }
}

// The real trial-balance program: Esc at its first prompt ends it, and the
// menu (not the program) is what the rest of the script then meets.
TEST(MenuWithPrograms, TrialBalanceRunsAndTheMenuComesBack) {
  TempDir dir;
  fs::path home = dir.path() / "home";
  ASSERT_NO_FATAL_FAILURE(createHomeWithAcme(home));
  fs::path screen = dir.path() / "screen.txt";
  RunResult r = runProcess(binary("gl"), {"--home", home.string()},
                           {{"GL_TYPE", "6<Enter><Esc>"}, {"GL_SCREEN", screen.string()}});
  ASSERT_EQ(r.status, 3) << r.err;
  auto rows = rowsOf(readFile(screen));
  ASSERT_EQ(rows.size(), 25u);
  EXPECT_EQ(rows[3], row({{5, "Company ACME   Acme Properties"}}));
  EXPECT_EQ(rows[20], row());
  EXPECT_EQ(rows[22], row({{26, "Enter desired selection ?  .."}}));
}

// The real schedules program from the menu: its dialogue, the destination
// and a report to disk; the menu comes back with one line that says where
// the report went.
TEST(MenuWithPrograms, SchedulesPrintsToDiskAndTheMenuComesBack) {
  TempDir dir;
  fs::path home = dir.path() / "home";
  ASSERT_NO_FATAL_FAILURE(createHomeWithAcme(home));
  const auto load = [&](const std::string& file, const std::string& csv) {
    const fs::path path = dir.path() / (file + ".csv");
    writeFile(path, csv);
    ASSERT_EQ(runProcess(binary("gl"), {"import", "--company", "ACME", file, path.string(),
                                        "--home", home.string()})
                  .status,
              0);
  };
  load("CHART", "account,sub,description,type,amount1\n1010,0000,Cash in Bank,1,125\n");
  load("SCHEDULE", "number,title,first_account,last_account\n0010,Cash,1000,1999\n");
  fs::path screen = dir.path() / "screen.txt";
  RunResult r = runProcess(binary("gl"), {"--home", home.string()},
                           {{"GL_TYPE", "12<Enter>N<Enter>Y<Enter><Enter>D<Enter>SCHED<Enter>"},
                            {"GL_SCREEN", screen.string()}});
  ASSERT_EQ(r.status, 3) << r.err;
  auto rows = rowsOf(readFile(screen));
  ASSERT_EQ(rows.size(), 25u);
  const std::string where =
      "Report to disk file: " + (fs::absolute(home) / "ACME" / "SCHED.OUT").string();
  ASSERT_LE(where.size(), 80u);
  EXPECT_EQ(rows[20], row({{(80 - static_cast<int>(where.size())) / 2, where}}));
  EXPECT_EQ(rows[22], row({{26, "Enter desired selection ?  .."}}));
  EXPECT_NE(readFile(home / "ACME" / "SCHED.OUT").find(" 1010 0000  Cash in Bank"),
            std::string::npos);
}

// The real journal-entry from the menu with the checking interface on: it
// takes the keys of an empty session and its cancel, ends normally (no
// notice), and the keys it leaves drive the menu on.
TEST(MenuWithPrograms, JournalEntryTakesItsKeysAndLeavesTheRestToTheMenu) {
  TempDir dir;
  fs::path home = dir.path() / "home";
  ASSERT_NO_FATAL_FAILURE(createHomeWithAcme(home));
  fs::path screen = dir.path() / "screen.txt";
  const std::string session = "1<Enter>y<Enter>N<Enter><Esc>5<Enter>Y<Enter>N<Enter>";
  auto menu = [&](const std::string& keys) {
    return runProcess(binary("gl"), {"--home", home.string()},
                      {{"GL_TYPE", keys}, {"GL_SCREEN", screen.string()}});
  };

  RunResult back = menu(session);
  ASSERT_EQ(back.status, 3) << back.err;
  EXPECT_EQ(back.err, "gl: the key script is used up while the menu waits for a key\n");
  auto rows = rowsOf(readFile(screen));
  ASSERT_EQ(rows.size(), 25u);
  EXPECT_EQ(rows[5], row({{5, "Entry"}, {28, " 1  Enter Journal Transactions"}}));
  EXPECT_EQ(rows[20], row()) << "no notice: the program ended normally";
  EXPECT_EQ(rows[22], row({{26, "Enter desired selection ?  .."}}));

  RunResult quit = menu(session + "Q<Enter>");
  EXPECT_EQ(quit.status, 0) << quit.err;
  EXPECT_EQ(quit.err, "");
}

}  // namespace
}  // namespace gl::test
