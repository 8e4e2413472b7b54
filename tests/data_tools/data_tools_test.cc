// The data tools through the gl command: creating homes and companies,
// importing and exporting CSV, listing fields.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "tests/support/harness.h"
#include "tests/support/tmux.h"

namespace gl::test {
namespace {

namespace fs = std::filesystem;

class DataTools : public ::testing::Test {
 protected:
  void SetUp() override {
    home_ = dir_.path() / "home";
    ASSERT_EQ(gl({"init"}).status, 0);
    ASSERT_EQ(
        gl({"company", "create", "ACME", "--name", "Acme Properties", "--current-date", "03/31/88"})
            .status,
        0);
  }

  // Runs gl with --home of the test's data home after the subcommand.
  RunResult gl(std::vector<std::string> args) {
    if (args[0] == "fields") return runProcess(binary("gl"), args);
    std::size_t at = args[0] == "company" ? 2 : 1;
    args.insert(args.begin() + static_cast<long>(std::min(at, args.size())),
                {"--home", home_.string()});
    return runProcess(binary("gl"), args);
  }

  RunResult import(const std::string& file, const std::string& csv,
                   std::vector<std::string> options = {"--company", "ACME"}) {
    const fs::path source = dir_.path() / "in.csv";
    writeFile(source, csv);
    std::vector<std::string> args = {"import"};
    args.insert(args.end(), options.begin(), options.end());
    args.push_back(file);
    args.push_back(source.string());
    return gl(args);
  }

  std::string exported(const std::string& file, const std::string& company = "ACME") {
    RunResult r =
        company.empty() ? gl({"export", file}) : gl({"export", "--company", company, file});
    EXPECT_EQ(r.status, 0) << r.err;
    return r.out;
  }

  TempDir dir_;
  fs::path home_;
};

const std::string chartHeader =
    "account,sub,description,type,statement_code,amount1,amount2,amount3,amount4,amount5,"
    "index_field\r\n";

const std::string nameglHeader =
    "name,address,city,state,zip,period,current_date,fiscal_year_end,option1,option2,option3,"
    "option4,type20_account,comparison_account,dept_form,prior_period_journal,status\r\n";

TEST_F(DataTools, InitAndCompanyCreateMakeEveryFile) {
  for (const char* name : {"gl.conf", "PORT", "PREL", "CHKACCT", "CHKTRAN", "CHKXREF"})
    EXPECT_TRUE(fs::is_regular_file(home_ / name)) << name;
  for (const char* name :
       {"CHART", "NAMEGL", "JOURTRAN", "JOURHIST", "JOURNAME", "CHARTHST", "LASTYEAR", "BUDGL",
        "INCTITL", "BALTITL", "CNGTITL", "SPECIAL", "DEPTNAME", "SCHEDULE", "GRSSCALC"})
    EXPECT_TRUE(fs::is_regular_file(home_ / "ACME" / name)) << name;
  const std::string company =
      nameglHeader + "Acme Properties,,,,,03,033188,123188,Y,N,Y,Y,,,,PP,1\r\n";
  EXPECT_EQ(exported("NAMEGL"), company);
  EXPECT_EQ(exported("CHART"), chartHeader);

  // A second init keeps the shared files' records; a second create refuses.
  ASSERT_EQ(import("PORT", "number,name\nP1,Downtown\n", {}).status, 0);
  EXPECT_EQ(gl({"init"}).status, 0);
  EXPECT_EQ(exported("PORT", ""), "number,name\r\nP1,Downtown\r\n");
  const RunResult again = gl({"company", "create", "ACME"});
  EXPECT_EQ(again.status, 1);
  EXPECT_NE(again.err.find("already exists"), std::string::npos) << again.err;
  EXPECT_EQ(exported("NAMEGL"), company);
}

// A new company takes its values from the command line, with defaults that
// work (amounts typed with a decimal point, status 1); gl company set
// changes single values, checked, and shows the record back.
TEST_F(DataTools, CompanyValuesAreSetAndChecked) {
  RunResult r = gl({"company", "create", "palm", "--name", "Palm Court", "--current-date",
                    "4/30/88", "--fiscal-year-end", "06/30/88", "--type20-account", "3900",
                    "--comparison-account", "4000", "--option2", "y"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("company PALM created"), std::string::npos) << r.out;
  EXPECT_EQ(exported("NAMEGL", "PALM"),
            nameglHeader + "Palm Court,,,,,10,043088,063088,Y,Y,Y,Y,3900,4000,,PP,1\r\n");
  EXPECT_EQ(gl({"company", "create", "Palm"}).status, 1);

  r = gl({"company", "set", "palm", "--period", "11", "--current-date", "053188", "--status", "5"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("period 11  current date 05/31/88"), std::string::npos) << r.out;
  EXPECT_EQ(exported("NAMEGL", "PALM"),
            nameglHeader + "Palm Court,,,,,11,053188,063088,Y,Y,Y,Y,3900,4000,,PP,5\r\n");

  // Each message names the option as it was typed.
  const std::vector<std::pair<std::vector<std::string>, std::string>> refused = {
      {{"--period", "14"}, "--period \"14\": the period is a number from 1 to 13"},
      {{"--period", "0"}, "--period \"0\": the period is a number from 1 to 13"},
      {{"--current-date", "02/30/88"},
       "--current-date \"02/30/88\": not a real date in the form MM/DD/YY"},
      {{"--current-date", "13/01/88"}, "--current-date \"13/01/88\": not a real date"},
      {{"--current-date", "07/31/88"},
       "the current date 07/31/88 (--current-date) is after the fiscal year end 06/30/88 "
       "(--fiscal-year-end)"},
      {{"--option1", "X"}, "--option1 \"X\": an option is Y or N"},
      {{"--status", "7"}, "--status \"7\": the status is 1"},
      {{"--type20-account", "12345"}, "--type20-account \"12345\": an account number is up to"},
      {{"--prior-period-journal", "PY"}, "--prior-period-journal \"PY\": a journal code is 2"},
  };
  for (const auto& [values, message] : refused) {
    std::vector<std::string> args = {"company", "set", "PALM"};
    args.insert(args.end(), values.begin(), values.end());
    r = gl(args);
    EXPECT_EQ(r.status, 1) << values[0];
    EXPECT_NE(r.err.find(message), std::string::npos) << values[0] << ": " << r.err;
  }
  EXPECT_EQ(exported("NAMEGL", "PALM"),
            nameglHeader + "Palm Court,,,,,11,053188,063088,Y,Y,Y,Y,3900,4000,,PP,5\r\n");
  EXPECT_EQ(gl({"company", "set", "NONE", "--period", "2"}).status, 1);

  r = gl({"company", "list"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "ACME    Acme Properties\nPALM    Palm Court\n");
  r = gl({"company", "--help"});
  EXPECT_NE(r.out.find("--option1 Y|N"), std::string::npos) << r.out;
}

// Codes are kept in upper case, and every command finds a company whatever
// the case the code is typed in; a company of an older home with a
// lower-case code is found by its upper-case code, and no second company
// that differs only in case can be made beside it.
TEST_F(DataTools, CompanyCodesAreFoundWhateverTheirCase) {
  const std::string journal = "journal,seq,date,account,sub,amount\nGJ,1,880301,1010,0000,5\n";
  const RunResult in = import("JOURTRAN", journal, {"--company", "acme"});
  ASSERT_EQ(in.status, 0) << in.err;
  EXPECT_EQ(exported("JOURTRAN", "Acme"),
            "journal,seq,date,reference,description,account,sub,amount\r\n"
            "GJ,0001,880301,,,1010,0000,5\r\n");
  const RunResult check = gl({"check", "--company", "acme"});
  EXPECT_EQ(check.err.find("no company"), std::string::npos) << check.err;
  const RunResult set = gl({"company", "set", "acme", "--period", "4"});
  ASSERT_EQ(set.status, 0) << set.err;
  EXPECT_NE(set.out.find("company ACME"), std::string::npos) << set.out;

  fs::rename(home_ / "ACME", home_ / "acme");
  EXPECT_EQ(exported("NAMEGL", "ACME"),
            nameglHeader + "Acme Properties,,,,,04,033188,123188,Y,N,Y,Y,,,,PP,1\r\n");
  const RunResult twin = gl({"company", "create", "ACME"});
  EXPECT_EQ(twin.status, 1);
  EXPECT_NE(twin.err.find("company acme already exists"), std::string::npos) << twin.err;
  EXPECT_FALSE(fs::exists(home_ / "ACME"));
}

// Every command that works on a data home, run where there is none, says
// so and names the command that makes one.
TEST_F(DataTools, CommandsOutsideADataHomeSaySoAndHowToMakeOne) {
  const fs::path none = dir_.path() / "none";
  const fs::path csv = dir_.path() / "in.csv";
  writeFile(csv, "code,name\nGJ,General\n");
  const std::vector<std::vector<std::string>> commands = {
      {"company", "list"},
      {"company", "create", "ACME"},
      {"company", "set", "ACME", "--period", "2"},
      {"import", "--company", "ACME", "JOURNAME", csv.string()},
      {"export", "--company", "ACME", "JOURNAME"},
      {"check"},
      {"backup"},
      {"run", "trial-balance"},
      {},  // the menu
  };
  for (auto args : commands) {
    args.insert(args.end(), {"--home", none.string()});
    SCOPED_TRACE(args.front());
    const RunResult r = runProcess(binary("gl"), args);
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.err.find("there is no data home at " + none.string() +
                         ": make one with gl init --home " + none.string()),
              std::string::npos)
        << r.err;
    EXPECT_FALSE(fs::exists(none));
  }
}

TEST_F(DataTools, UnsafeCompanyCodesAreRefused) {
  for (const char* code : {"", "SEVENCH", "../UP", "A/B", "A\\B", "A B", "C:", ".."}) {
    const RunResult r = gl({"company", "create", code});
    EXPECT_EQ(r.status, 1) << code;
    EXPECT_NE(r.err.find("is not a company code"), std::string::npos) << code << ": " << r.err;
  }
  const RunResult longName = gl({"company", "create", "LONG", "--name", std::string(51, 'n')});
  EXPECT_EQ(longName.status, 1);
  EXPECT_NE(longName.err.find("longer than 50 characters"), std::string::npos) << longName.err;
  EXPECT_FALSE(fs::exists(home_ / "LONG"));
  EXPECT_FALSE(fs::exists(dir_.path() / "UP"));
  EXPECT_FALSE(fs::exists(home_ / "A"));
  const RunResult r = import("CHART", "account\n1010\n", {"--company", "../ACME"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("is not a company code"), std::string::npos) << r.err;
}

// Two good rows before a bad one: the bad one is reported with its line,
// field and reason, and the file stays as it was.
TEST_F(DataTools, ImportRefusedOnABadRowWritesNothing) {
  ASSERT_EQ(import("CHART", "account,sub,description,type\n9000,0000,Before,8\n").status, 0);
  const std::string before = exported("CHART");
  struct Case {
    std::string file, csv, message;
  };
  const std::string good = "1010,0000,Cash\n1020,0000,Bank\n";
  std::string manyAccounts;
  for (int i = 0; i < 5000; ++i) {
    manyAccounts +=
        std::to_string(1000 + i / 10) + ",000" + std::to_string(i % 10) + ",An account of many\n";
  }
  const Case cases[] = {
      {"CHART", "account,sub,description\n" + good + "1030,0000,Twenty-six characters long!\n",
       "line 4, field description: longer than 25 characters"},
      {"CHART", "account,sub,description,amount1\n" + good + "1030,0000,X,12,50\n",
       "line 2: 3 values, the header names 4"},
      {"CHART", "account,sub,amount1\n1010,0000,1\n1020,0000,2\n1030,0000,12.5x\n",
       "line 4, field amount1: not a number"},
      {"CHART", "account,sub,colour\n1010,0000,red\n", "line 1, column \"colour\": unknown column"},
      {"CHART", "account,sub,description\n" + good + "1030,0000,\"Open\n",
       "line 4: a quoted field is not closed"},
      {"CHART", "account,sub,description\n" + good + "1030,0000,\"Shut\"x\n",
       "line 4: text after a closing quote"},
      {"CHART", "account,sub,description\n" + good + "1010,0000,Again\n", "line 4: duplicate key"},
      // Far more than one chunk of the reader: the last row is refused.
      {"CHART",
       "account,sub,description\n" + manyAccounts + "9999,0009,Twenty-six characters long!\n",
       "line 5002, field description: longer than 25 characters"},
      // A record already in the file is named as the CSV writes it.
      {"CHART", "account,sub,description\n" + good + "9000,0000,Before\n",
       "line 4: account 9000-0000 is already in CHART; use --replace to overwrite"},
      // Account numbers are exactly four digits (a short one used to be
      // stored as "101 ", an account no entry can reach).
      {"CHART", "account,sub,description\n" + good + "101,0000,Short\n",
       "line 4, field account: an account number is exactly 4 digits: \"101\""},
      {"CHART", "account,sub,description\n" + good + "1030,1,Short sub\n",
       "line 4, field sub: an account number is exactly 4 digits: \"1\""},
      {"JOURTRAN", "journal,seq,account,sub,amount\nGJ,1,1O10,0000,1\n",
       "line 2, field account: an account number is exactly 4 digits: \"1O10\""},
      {"NAMEGL", "name,type20_account\nAcme,39\n",
       "line 2, field type20_account: an account number is exactly 4 digits: \"39\""},
      // Dates are real dates in the form the file stores: YYMMDD in the
      // journal files, MMDDYY in the company record.
      {"JOURTRAN",
       "journal,seq,date,account,sub,amount\nGJ,1,880301,1010,0000,1\nGJ,2,880302,1010,0000,-1\n"
       "GJ,3,8803x5,1010,0000,1\n",
       "line 4, field date: not a real date in the form YYMMDD: \"8803x5\""},
      {"JOURTRAN", "journal,seq,date,amount\nGJ,1,880230,1\n",
       "line 2, field date: not a real date in the form YYMMDD: \"880230\""},
      {"JOURTRAN", "journal,seq,date,amount\nGJ,1,033188,1\n",
       "line 2, field date: not a real date in the form YYMMDD: \"033188\""},
      {"JOURHIST", "account,sub,date,amount\n1010,0000,881301,1\n",
       "line 2, field date: not a real date in the form YYMMDD: \"881301\""},
      {"NAMEGL", "name,current_date\nAcme,880331\n",
       "line 2, field current_date: not a real date in the form MMDDYY: \"880331\""},
      {"NAMEGL", "name,fiscal_year_end\nAcme,022989\n",
       "line 2, field fiscal_year_end: not a real date in the form MMDDYY: \"022989\""},
      // A character outside code page 437 is named.
      {"JOURNAME", "code,name\nGJ,General \xe2\x82\xac\n",
       "line 2, field name: the character \"\xe2\x82\xac\" (U+20AC) at byte 9 is not in code page "
       "437"},
      // A zero byte in a value does not cut the message short; a long value
      // is cut.
      {"JOURTRAN", std::string("journal,seq,amount\nGJ,1,12\0x\n", 28),
       "line 2, field amount: not a number: \"12\\x00x\"; nothing was written"},
      {"JOURTRAN", "journal,seq,amount\nGJ,1," + std::string(100000, '7') + "x\n",
       "line 2, field amount: not a number: \"" + std::string(40, '7') + "...\"; nothing"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.csv);
    const RunResult r = import(c.file, c.csv);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("nothing was written"), std::string::npos) << r.err;
  }
  EXPECT_EQ(exported("CHART"), before);
  EXPECT_EQ(exported("JOURTRAN"), "journal,seq,date,reference,description,account,sub,amount\r\n");
  EXPECT_EQ(exported("NAMEGL"),
            nameglHeader + "Acme Properties,,,,,03,033188,123188,Y,N,Y,Y,,,,PP,1\r\n");
  EXPECT_EQ(exported("JOURNAME"), "code,name\r\n");

  // --unchecked takes older books' dates and accounts as they stand, for
  // the posting preparation to report.
  const RunResult unchecked =
      import("JOURTRAN", "journal,seq,date,account,amount\nGJ,1,860400,1010,1\n",
             {"--company", "ACME", "--unchecked"});
  ASSERT_EQ(unchecked.status, 0) << unchecked.err;
  EXPECT_NE(exported("JOURTRAN").find("GJ,0001,860400,,,1010,,1\r\n"), std::string::npos)
      << exported("JOURTRAN");
}

// Two rows with the same unique key in one CSV: with --replace the second
// would silently take the first one's place (a balanced pair becoming one
// line), without it one would be refused against the other. Either way the
// import stops with both lines and writes nothing.
TEST_F(DataTools, RowsRepeatingAKeyInOneCsvAreRefusedWithBothLines) {
  const std::string journal = "journal,seq,date,account,sub,amount\r\n";
  ASSERT_EQ(import("JOURTRAN", journal + "GJ,7,880301,1010,0000,5\n").status, 0);
  const std::string before = exported("JOURTRAN");
  struct Case {
    std::string file, csv, message;
  };
  const Case cases[] = {
      {"JOURTRAN", journal + "GJ,1,880301,1010,0000,100\nGJ,1,880301,4000,0000,-100\n",
       "line 3: duplicate key: lines 2 and 3 both give JOURTRAN key 0 \"0001\""},
      {"JOURTRAN",
       journal + "GJ,1,880301,1010,0000,1\nGJ,2,880301,1010,0000,1\nGJ,0002,880302,1010,0000,2\n",
       "line 4: duplicate key: lines 3 and 4 both give JOURTRAN key 0 \"0002\""},
      // Another unique key than key 0: the chart's departmental order.
      {"CHART", chartHeader + "1010,0000,A,1,0,0,0,0,0,0,X\n2020,0000,B,1,0,0,0,0,0,0,X\n",
       "line 3: duplicate key: lines 2 and 3 both give CHART key 2 \"X       \""},
  };
  for (const auto& c : cases) {
    for (const bool replace : {false, true}) {
      SCOPED_TRACE(c.csv + (replace ? " with --replace" : ""));
      std::vector<std::string> options = {"--company", "ACME"};
      if (replace) options.push_back("--replace");
      const RunResult r = import(c.file, c.csv, options);
      EXPECT_EQ(r.status, 1);
      EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
      EXPECT_NE(r.err.find("nothing was written"), std::string::npos) << r.err;
    }
  }
  EXPECT_EQ(exported("JOURTRAN"), before);
  EXPECT_EQ(exported("CHART"), chartHeader);
  // JOURHIST's key 0 takes duplicates: such rows are all kept.
  ASSERT_EQ(import("JOURHIST", "account,sub,date,amount\n1010,0000,880301,1\n1010,0000,880301,-1\n",
                   {"--company", "ACME", "--replace"})
                .status,
            0);
  const std::string history = exported("JOURHIST");
  EXPECT_EQ(std::count(history.begin(), history.end(), '\n'), 3) << history;
}

TEST_F(DataTools, ExportedTextIsWorkedOutFromTheRecords) {
  ASSERT_EQ(import("JOURTRAN",
                   "journal,seq,date,reference,description,account,sub,amount\n"
                   "GJ,2,880315,R-7,\"Rent, \"\"March\"\"\",5010,0000,-1250.5\n"
                   "GJ,1,880301,,Caf\xc3\xa9 supplies,1010,0000,0.1\n")
                .status,
            0);
  // Key 0 order (sequence), sequence with leading zeros, quotes doubled.
  EXPECT_EQ(exported("JOURTRAN"),
            "journal,seq,date,reference,description,account,sub,amount\r\n"
            "GJ,0001,880301,,Caf\xc3\xa9 supplies,1010,0000,0.1\r\n"
            "GJ,0002,880315,R-7,\"Rent, \"\"March\"\"\",5010,0000,-1250.5\r\n");
}

TEST_F(DataTools, ExportImportRoundTrip) {
  const std::string chart =
      chartHeader +
      "1010,0000,\"Cash, operating\",1,256,1234567.89,-0.01,0.5,1e-9,-98765.4321,\r\n"
      "1010,0701,\"  Two\nlines \"\"quoted\"\"\",21,-3,1,2,3,4,5,\r\n"
      "4000,0000,\xc2\xbd price \xe2\x94\x80 sales,8,0,0,0,0,0,0,CUSTOM0001\r\n"
      "5000,0000,Largest,8,0,-1.7014118346046923e+38,0,0,0,0,\r\n";
  ASSERT_EQ(import("CHART", chart).status, 0);
  const std::string first = exported("CHART");
  ASSERT_EQ(gl({"company", "create", "COPY"}).status, 0);
  ASSERT_EQ(import("CHART", first, {"--company", "COPY"}).status, 0) << first;
  EXPECT_EQ(exported("CHART", "COPY"), first);
  EXPECT_NE(first.find("\"  Two\nlines \"\"quoted\"\"\",21,-3,1,2,3,4,5,0701101007\r\n"),
            std::string::npos)
      << first;
  EXPECT_NE(first.find(",08,0,0,0,0,0,0,CUSTOM0001\r\n"), std::string::npos) << first;
  // The largest amount MBF holds, -2^127 as it reads back.
  EXPECT_NE(first.find("Largest,08,0,-170141183460469231731687303715884105728,0,"),
            std::string::npos)
      << first;
  // A CSV a spreadsheet wrote, with a UTF-8 byte-order mark.
  const RunResult r = import("JOURNAME",
                             "\xEF\xBB\xBF"
                             "code,name\r\nGJ,General\r\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(exported("JOURNAME"), "code,name\r\nGJ,General\r\n");
}

TEST_F(DataTools, ReplaceAndSingleRecordFiles) {
  ASSERT_EQ(import("JOURNAME", "code,name\nGJ,General\nCD,Cash\n").status, 0);
  EXPECT_EQ(import("JOURNAME", "code,name\nGJ,General journal\n").status, 1);
  ASSERT_EQ(import("JOURNAME", "code,name\nGJ,General journal\nPP,Prior period\n",
                   {"--company", "ACME", "--replace"})
                .status,
            0);
  EXPECT_EQ(exported("JOURNAME"),
            "code,name\r\nCD,Cash\r\nGJ,General journal\r\nPP,Prior period\r\n");

  // A single-record file's row sets only the columns it names: the
  // company's options, dates and journal code stay.
  ASSERT_EQ(import("NAMEGL", "name,period,city\nAcme Two,4,Portland\n").status, 0);
  EXPECT_EQ(exported("NAMEGL"),
            nameglHeader + "Acme Two,,Portland,,,04,033188,123188,Y,N,Y,Y,,,,PP,1\r\n");
  const RunResult two = import("NAMEGL", "name\nOne\nTwo\n");
  EXPECT_EQ(two.status, 1);
  EXPECT_NE(two.err.find("single record"), std::string::npos) << two.err;
  // A file without its record yet takes the row as the whole record.
  ASSERT_EQ(import("INCTITL", "line1,line2\nIncome,Statement\n").status, 0);
  ASSERT_EQ(import("INCTITL", "line2,line3\nand Expenses,for 1988\n").status, 0);
  EXPECT_EQ(exported("INCTITL"),
            "line1,line2,line3,line4,line5\r\nIncome,and Expenses,for 1988,,\r\n");
  ASSERT_EQ(import("GRSSCALC", "journal,percentage\nIA,25\n").status, 0);
  ASSERT_EQ(import("GRSSCALC", "inventory_account,inventory_sub\n1300,0\n").status, 0);
  EXPECT_NE(exported("GRSSCALC").find(",1300,0,0,0,25,IA\r\n"), std::string::npos)
      << exported("GRSSCALC");
}

// A row whose unique key the file holds already is refused, the record
// named as a bookkeeper writes it, with --replace offered where it applies.
TEST_F(DataTools, ARowWhoseKeyIsInTheFileNamesTheRecord) {
  ASSERT_EQ(import("CHART", chartHeader + "1010,0000,Cash,1,0,0,0,0,0,0,X\n").status, 0);
  ASSERT_EQ(import("JOURNAME", "code,name\nGJ,General\n").status, 0);
  ASSERT_EQ(import("PORT", "number,name\nP1,Downtown\n", {}).status, 0);
  struct Case {
    std::string file, csv;
    std::vector<std::string> options;
    std::string message;
  };
  const std::vector<std::string> acme = {"--company", "ACME"};
  const std::vector<std::string> replacing = {"--company", "ACME", "--replace"};
  const Case cases[] = {
      {"CHART", "account,sub,description\n1010,0000,Again\n", acme,
       "line 2: account 1010-0000 is already in CHART; use --replace to overwrite"},
      {"JOURNAME", "code,name\nGJ,Again\n", acme,
       "line 2: code GJ is already in JOURNAME; use --replace to overwrite"},
      {"PORT",
       "number,name\nP1,Again\n",
       {},
       "line 2: number P1 is already in PORT; use --replace to overwrite"},
      // --replace replaces by key 0 only: another unique key still clashes.
      {"CHART", chartHeader + "2020,0000,Bank,1,0,0,0,0,0,0,X\n", replacing,
       "line 2: account 2020-0000 has the same index_field as account 1010-0000 in CHART (key 2 "
       "takes no duplicates)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.csv);
    const RunResult r = import(c.file, c.csv, c.options);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find(c.message + "; nothing was written"), std::string::npos) << r.err;
  }
  EXPECT_EQ(exported("CHART"), chartHeader + "1010,0000,Cash,01,0,0,0,0,0,0,X\r\n");
}

// JOURTRAN rows that leave out the sequence number are numbered after the
// last entry: the file's, or the CSV's own when it gives higher ones.
TEST_F(DataTools, JournalRowsWithoutSequenceFollowTheLastEntry) {
  const std::string header = "journal,seq,date,reference,description,account,sub,amount\r\n";
  ASSERT_EQ(
      import("JOURTRAN", "journal,seq,date,account,sub,amount\nGJ,7,880301,1010,0000,5\n").status,
      0);
  RunResult r = import("JOURTRAN",
                       "journal,date,account,sub,amount\nGJ,880302,1010,0000,10\n"
                       "GJ,880302,4000,0000,-10\n");
  ASSERT_EQ(r.status, 0) << r.err;
  r = import("JOURTRAN",
             "journal,seq,date,account,sub,amount\nGJ,,880303,1010,0000,1\n"
             "GJ,20,880303,4000,0000,-1\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(exported("JOURTRAN"), header +
                                      "GJ,0007,880301,,,1010,0000,5\r\n"
                                      "GJ,0008,880302,,,1010,0000,10\r\n"
                                      "GJ,0009,880302,,,4000,0000,-10\r\n"
                                      "GJ,0020,880303,,,4000,0000,-1\r\n"
                                      "GJ,0021,880303,,,1010,0000,1\r\n");
  // The numbers end at 9999.
  ASSERT_EQ(import("JOURTRAN", "journal,seq,amount\nGJ,9998,0\n").status, 0);
  r = import("JOURTRAN", "journal,amount\nGJ,1\nGJ,-1\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("2 rows without seq do not fit after entry 9998: JOURTRAN numbers its "
                       "entries up to 9999; nothing was written"),
            std::string::npos)
      << r.err;
}

TEST_F(DataTools, CompanyAndSharedFilesAreNamedRightly) {
  const RunResult shared = import("PORT", "number,name\nP1,X\n");
  EXPECT_EQ(shared.status, 1);
  EXPECT_NE(shared.err.find("leave out --company"), std::string::npos) << shared.err;
  const RunResult company = import("CHART", "account\n1010\n", {});
  EXPECT_EQ(company.status, 1);
  EXPECT_NE(company.err.find("--company CODE"), std::string::npos) << company.err;
  const RunResult missing = import("CHART", "account\n1010\n", {"--company", "NONE"});
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.err.find("does not exist"), std::string::npos) << missing.err;
  const RunResult work = import("TRAN.TMP", "journal\nGJ\n");
  EXPECT_EQ(work.status, 1);
  EXPECT_NE(work.err.find("work file"), std::string::npos) << work.err;
}

// gl import without a CSV reads standard input; on a terminal it says so
// first, instead of seeming to hang.
TEST_F(DataTools, ImportFromATerminalSaysItReadsStandardInput) {
  if (!Tmux::available()) GTEST_SKIP() << "tmux is not installed";
  const fs::path exitFile = dir_.path() / "exit";
  Tmux tmux(binary("gl").string() + " import --home " + home_.string() +
                " --company ACME JOURNAME; echo $? > " + exitFile.string() + "; sleep 60",
            160);
  ASSERT_TRUE(
      tmux.waitFor("gl import: reading the CSV for JOURNAME from standard input (the "
                   "terminal); end it with Ctrl-D, or give the CSV file after JOURNAME"))
      << tmux.screen();
  tmux.text("code,name");
  tmux.keys({"Enter"});
  tmux.text("GJ,General");
  tmux.keys({"Enter", "C-d"});
  EXPECT_EQ(waitForExitFile(exitFile), "0\n") << tmux.screen();
  EXPECT_EQ(exported("JOURNAME"), "code,name\r\nGJ,General\r\n");
  // From a pipe or a file nothing is said.
  const RunResult piped = import("JOURNAME", "code,name\nCD,Cash\n");
  EXPECT_EQ(piped.err, "");
}

TEST_F(DataTools, FieldsDescribesALayout) {
  const RunResult r = gl({"fields", "journame"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out,
            "JOURNAME: company file, file code 13\n"
            "record length 27, page size 512\n"
            "\n"
            "field                 positions  width  encoding\n"
            "code                  1-2        2      text\n"
            "name                  3-27       25     text\n"
            "\n"
            "key 0: 1-2, unique\n");
  EXPECT_EQ(gl({"fields", "NOSUCH"}).status, 1);
}

}  // namespace
}  // namespace gl::test
