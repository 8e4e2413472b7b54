/*
 * Checks how gl.conf is read, written and refused, and what the helpers make of a Config. Tests
 * that touch files use a temporary directory of their own as the data home, so none depends on
 * what another left behind. The parser sits in an unnamed namespace and cannot be called from
 * here, so its rules are tested through loadConfig, by the Config it returns or the message it
 * leaves. The remaining helpers are called directly.
 */
#include "platform/config.h"

#include <gtest/gtest.h>

#include "tests/support/harness.h"

namespace gl::platform {
namespace {

using test::TempDir;
using test::writeFile;

TEST(Config, DefaultsWithoutAFile) {
  TempDir home;
  std::string error;
  auto config = loadConfig(home.path(), error);
  ASSERT_TRUE(config) << error;
  EXPECT_EQ(config->defaultDrive, 'C');
  EXPECT_EQ(config->sharedDrive, 'C');
  const auto drives = hostDriveMap(*config);
  ASSERT_EQ(drives.size(), 26u);
  for (const auto& [letter, dir] : drives) EXPECT_EQ(dir, home.path().lexically_normal()) << letter;
  EXPECT_EQ(companyDriveTable(*config, "ACME"), std::string(30, 'C'));
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(config->printers[i].type, 0);
    EXPECT_EQ(config->printers[i].output.kind, PrinterOutput::Kind::spool);
    EXPECT_EQ(config->printers[i].output.target, "spool/printer" + std::to_string(i + 1) + ".txt");
  }
  EXPECT_EQ(config->ports[1].kind, PortConfig::Kind::file);
  EXPECT_EQ(config->ports[1].target, "spool/com2.txt");
  EXPECT_EQ(config->store, "") << "SQLite";
}

// The text mixes forms the parser must treat alike: both comment marks, a drive with and without
// its colon, lower-case letters, a CRLF line end, and relative and absolute directories.
TEST(Config, ReadsEverySetting) {
  TempDir home;
  writeFile(home.path() / "gl.conf",
            "# a comment\n"
            "; another\n"
            "[drives]\n"
            "default = d:\n"
            "shared = E\n"
            "D = data/d\r\n"
            "E = /srv/shared\n"
            "\n"
            "[company ACME]\n"
            "drives = cdE\n"
            "[printer 2]\n"
            "type = 7\n"
            "setup-normal = \\x1B@\\x00\n"
            "setup-wide = a\\\\b\\x20\n"
            "output = command lpr -P \"front office\"\n"
            "[printer 3]\n"
            "output = device /dev/usb/lp0\n"
            "[port COM1]\n"
            "output = device /dev/ttyS0\n");
  std::string error;
  auto config = loadConfig(home.path(), error);
  ASSERT_TRUE(config) << error;
  EXPECT_EQ(config->defaultDrive, 'D');
  EXPECT_EQ(config->sharedDrive, 'E');
  const auto drives = hostDriveMap(*config);
  EXPECT_EQ(drives.at('D'), home.path() / "data/d");
  EXPECT_EQ(drives.at('E'), "/srv/shared");
  EXPECT_EQ(drives.at('C'), home.path().lexically_normal());
  // Short tables are filled up with the default drive.
  EXPECT_EQ(companyDriveTable(*config, "ACME"), "CDE" + std::string(27, 'D'));
  // OTHER has no section, so its letters show the default D set in this file and not the built-in
  // C.
  EXPECT_EQ(companyDriveTable(*config, "OTHER"), std::string(30, 'D'));
  const PrinterConfig& p2 = config->printers[1];
  EXPECT_EQ(p2.type, 7);
  // The explicit length is needed because the zero byte would end a plain C string: the bytes are
  // 1B, 40 and 00.
  EXPECT_EQ(p2.setupNormal, std::string("\x1b@\0", 3));
  // The final blank survives trimming because the file spells it \x20.
  EXPECT_EQ(p2.setupWide, "a\\b ");
  EXPECT_EQ(p2.output.kind, PrinterOutput::Kind::command);
  // The target keeps its quotes in the Config; commandWords takes them off when it splits the
  // command.
  EXPECT_EQ(commandWords(p2.output.target),
            (std::vector<std::string>{"lpr", "-P", "front office"}));
  EXPECT_EQ(config->printers[2].output.kind, PrinterOutput::Kind::device);
  EXPECT_EQ(config->printers[2].output.target, "/dev/usb/lp0");
  EXPECT_EQ(config->printers[0].output.target, "spool/printer1.txt");  // untouched default
  EXPECT_EQ(config->ports[0].kind, PortConfig::Kind::device);
  EXPECT_EQ(config->ports[0].target, "/dev/ttyS0");
}

TEST(Config, SaveThenLoadGivesTheSameSettings) {
  TempDir home;
  Config config = defaultConfig(home.path());
  config.defaultDrive = 'F';
  config.drives['F'] = "books";
  // Already 30 letters long, so the filling at load adds nothing and the tables can be compared
  // for equality below.
  config.companyDrives["ACME"] = "CCCCCFFFFFCCCCCFFFFFCCCCCFFFFF";
  config.printers[0].type = 6;
  // Seven bytes: escape, '@', zero, blank, backslash, '#' and '='. The escape byte, zero, blank
  // and backslash must be written as escapes, while '#' and '=' have to pass unescaped inside a
  // value.
  config.printers[0].setupNormal = std::string("\x1b\x40\x00 \\#=", 7);
  config.printers[0].setupWide = "\x0f";
  config.printers[0].output = {PrinterOutput::Kind::file, "out/p1.prn"};
  config.printers[2].output = {PrinterOutput::Kind::pdf, "reports/pdf"};
  config.ports[1] = {PortConfig::Kind::device, "/dev/ttyUSB0"};
  // The '=' signs in the connection string check that a line is split at its first one.
  config.store = "postgresql:host=/run/postgresql dbname=books";
  std::string error;
  ASSERT_TRUE(saveConfig(config, error)) << error;
  // A leftover here would mean that the temporary file was not renamed into place.
  EXPECT_FALSE(std::filesystem::exists(home.path() / "gl.conf.new"));
  auto loaded = loadConfig(home.path(), error);
  ASSERT_TRUE(loaded) << error;
  EXPECT_EQ(loaded->defaultDrive, 'F');
  EXPECT_EQ(hostDriveMap(*loaded), hostDriveMap(config));
  EXPECT_EQ(loaded->companyDrives, config.companyDrives);
  EXPECT_EQ(loaded->printers[0].type, 6);
  EXPECT_EQ(loaded->printers[0].setupNormal, config.printers[0].setupNormal);
  EXPECT_EQ(loaded->printers[0].setupWide, "\x0f");
  EXPECT_EQ(loaded->printers[0].output.kind, PrinterOutput::Kind::file);
  EXPECT_EQ(loaded->printers[0].output.target, "out/p1.prn");
  EXPECT_EQ(loaded->printers[1].output.target, "spool/printer2.txt");
  EXPECT_EQ(loaded->printers[2].output.kind, PrinterOutput::Kind::pdf);
  EXPECT_EQ(loaded->printers[2].output.target, "reports/pdf");
  EXPECT_EQ(loaded->ports[1].kind, PortConfig::Kind::device);
  EXPECT_EQ(loaded->ports[1].target, "/dev/ttyUSB0");
  EXPECT_EQ(loaded->store, config.store);
}

TEST(Config, MalformedFilesAreRefusedNamingTheLine) {
  // Each pair is a whole file and a part of the message it must produce, line number included.
  // Several cases lie just past a limit: "01234567890123456789" is 20 bytes where 19 are allowed,
  // "type = 10" has one digit too many, and "\x1" one hexadecimal digit too few.
  const std::pair<const char*, const char*> cases[] = {
      {"default = C\n", "line 1: setting outside a section"},
      {"[drives]\nnonsense\n", "line 2: expected"},
      {"[drives]\ndefault = CC\n", "line 2: a drive is one letter"},
      {"[drives]\nAA = x\n", "line 2: unknown drive setting"},
      {"[drives]\nD =\n", "line 2: drive D needs a directory"},
      {"[printers]\n", "line 1: unknown section"},
      {"[printer 4]\n", "line 1: unknown section"},
      {"[drives\n", "line 1: a section header ends"},
      {"[company ../x]\n", "line 1: a company code"},
      {"[company ACME]\ndrives = C1\n", "line 2: a drive table holds only letters"},
      {"[company ACME]\ndrives = "
       "CCCCCCCCCCCCCCCCCCCCCCCCCCCCCCC\n",
       "line 2: a drive table is 1 to 30"},
      {"[printer 1]\ntype = 10\n", "line 2: a printer type is 0-9"},
      {"[printer 1]\nsetup-normal = \\x1\n", "line 2: bad escape"},
      {"[printer 1]\nsetup-normal = \\n\n", "line 2: bad escape"},
      {"[printer 1]\nsetup-wide = 01234567890123456789\n", "line 2: a setup sequence holds"},
      {"[printer 1]\noutput = lpt1\n", "line 2: printer output is spool"},
      {"[printer 1]\noutput = device\n", "line 2: printer output needs a target"},
      {"[port COM3]\n", "line 1: unknown section"},
      {"[port COM1]\noutput = command x\n", "line 2: port output is device or file"},
      {"[store]\nengine = mysql:x\n", "line 2: a store engine is sqlite or postgresql:"},
      {"[store]\nserver = x\n", "line 2: unknown store setting"},
      {"[store]\nengine = postgresql:host=db password=secret\n",
       "line 2: the PostgreSQL connection string: it names a password"},
      {"[store]\nengine = postgresql:postgresql://gl:secret@db/gl\n",
       "line 2: the PostgreSQL connection string: it names a password"},
  };
  for (auto [text, message] : cases) {
    // A new home for each case, so that no gl.conf of an earlier case can be read.
    TempDir home;
    writeFile(home.path() / "gl.conf", text);
    std::string error;
    EXPECT_FALSE(loadConfig(home.path(), error)) << text;
    // Looks for a part of the text, because the message begins with the path of the temporary
    // home.
    EXPECT_NE(error.find(message), std::string::npos) << text << " -> " << error;
  }
}

TEST(Config, UnreadableFileIsAnError) {
  TempDir home;
  // The path exists, so the rule that a missing file gives the defaults must not apply. Whether
  // the open or the first read fails, loadConfig has to report it.
  std::filesystem::create_directory(home.path() / "gl.conf");  // a directory, not a file
  std::string error;
  EXPECT_FALSE(loadConfig(home.path(), error));
  EXPECT_FALSE(error.empty());
}

// A drive mapped to a directory that is not there is named with the
// directory, for the files that live on it.
TEST(Config, AMissingDriveDirectoryIsNamed) {
  test::TempDir home;
  Config config = defaultConfig(home.path());
  config.drives['D'] = "archive";  // relative to the home, and missing
  // The second letter belongs to file code 1, which is among the 17 codes checked, so the missing
  // directory of D is found.
  config.companyDrives["ACME"] = "CDCCCCCCCCCCCCCCCCCCCCCCCCCCCC";  // CHART on D
  const std::string message = "drive D: is mapped to " + (home.path() / "archive").string() +
                              ", which does not exist (see [drives] in " +
                              (home.path() / "gl.conf").string() + ")";
  EXPECT_EQ(missingDriveDirectory(config, "ACME"), message);
  // BETA has no table, so its files fall on the default drive C, which is the home itself and
  // exists.
  EXPECT_EQ(missingDriveDirectory(config, "BETA"), "");
  EXPECT_EQ(missingDriveDirectory(config), "");
  config.sharedDrive = 'D';
  // The shared drive is checked without a company code too, so the same message now comes from
  // that letter.
  EXPECT_EQ(missingDriveDirectory(config), message);
  std::filesystem::create_directory(home.path() / "archive");
  EXPECT_EQ(missingDriveDirectory(config, "ACME"), "");
}

TEST(Config, CommandWords) {
  EXPECT_EQ(commandWords("  lp   -d x  "), (std::vector<std::string>{"lp", "-d", "x"}));
  // Quotes inside a word join its parts, so "b c" followed directly by d is one word, and an empty
  // pair still counts as a word.
  EXPECT_EQ(commandWords("a \"b c\"d \"\""), (std::vector<std::string>{"a", "b cd", ""}));
  EXPECT_TRUE(commandWords("").empty());
}

TEST(Config, SafeCompanyCodes) {
  // Covers both sides of the length limit, six characters passing and seven failing. The letter
  // outside ASCII is refused because none of its bytes is in the allowed ranges.
  const std::pair<const char*, bool> cases[] = {
      {"ACME", true},     {"a1_-b", true},  {"123456", true}, {"", false},
      {"1234567", false}, {"-ACME", false}, {"..", false},    {"A/B", false},
      {"A B", false},     {"A\\B", false},  {"ÄB", false},    {"AB:", false},
  };
  for (auto [code, safe] : cases) EXPECT_EQ(isSafeCompanyCode(code), safe) << code;
}

}  // namespace
}  // namespace gl::platform
