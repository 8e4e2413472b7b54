/*
 * Checks the splitting of DOS paths as a pure function over a table, then a set of drives built
 * over two temporary host directories. The second test is one running story: each step starts from
 * the current directories the earlier steps left, so moving or dropping a step changes what the
 * later ones expect.
 */
#include "platform/drives.h"

#include <gtest/gtest.h>

#include "tests/support/harness.h"

namespace gl::platform {
namespace {

TEST(DosPaths, ParsedAgainstTheCurrentDirectory) {
  struct Case {
    std::string_view path;
    char drive;
    std::vector<std::string> names;  // expected; empty with refused = true
    bool refused = false;
  };
  const std::vector<std::string> current = {"ACME", "SUB"};
  // The current directory is \ACME\SUB for all rows, so "..\OTHER" drops SUB and gives ACME,
  // OTHER, while "..\..\..\ETC" reaches the root with its second ".." and is refused at the third.
  // The row with the zero byte states its length, since a view made from the bare literal would
  // end at "NUL".
  const Case cases[] = {
      {"CHART", 'C', {"ACME", "SUB", "CHART"}},
      {"\\CHART", 'C', {"CHART"}},
      {"d:\\ACME\\CHART", 'D', {"ACME", "CHART"}},
      {"C:CHART", 'C', {"ACME", "SUB", "CHART"}},
      {"..\\OTHER", 'C', {"ACME", "OTHER"}},
      {"\\ACME\\.\\X\\..\\Y\\", 'C', {"ACME", "Y"}},
      {"\\\\ACME", 'C', {"ACME"}},
      {"", 'C', {"ACME", "SUB"}},
      {"\\", 'C', {}},
      {"..\\..\\..\\ETC", 'C', {}, true},
      {"\\..", 'C', {}, true},
      {"A/B", 'C', {}, true},
      {"C:\\ACME\\X:Y", 'C', {}, true},
      {"BAD\tNAME", 'C', {}, true},
      {std::string_view("NUL\0X", 5), 'C', {}, true},
  };
  for (const auto& c : cases) {
    auto parsed = parseDosPath(c.path, 'C', current);
    if (c.refused) {
      EXPECT_FALSE(parsed) << c.path;
      continue;
    }
    ASSERT_TRUE(parsed) << c.path;
    EXPECT_EQ(parsed->drive, c.drive) << c.path;
    EXPECT_EQ(parsed->names, c.names) << c.path;
  }
}

TEST(Drives, CurrentDirectoryPerDriveAndResolution) {
  test::TempDir home, other;
  std::filesystem::create_directories(home.path() / "ACME" / "SUB");
  std::filesystem::create_directories(other.path() / "ACME");
  // The lower-case letter must still serve "D:" paths. In the calls below 0 asks for the default
  // drive, 3 for C, 4 for D and 5 for E.
  auto drives = makeDrives({{'C', home.path()}, {'d', other.path()}}, 'C');
  EXPECT_EQ(drives->defaultDrive(), 'C');
  EXPECT_EQ(drives->currentDirectory(0), "");
  EXPECT_EQ(drives->currentDirectory(3), "");
  EXPECT_EQ(drives->currentDirectory(5), std::nullopt) << "E is not mapped";

  ASSERT_TRUE(drives->setCurrentDirectory("C:ACME"));
  EXPECT_EQ(drives->currentDirectory(0), "\\ACME");
  EXPECT_EQ(drives->currentDirectory(4), "") << "each drive keeps its own";
  ASSERT_TRUE(drives->setCurrentDirectory("SUB"));
  EXPECT_EQ(drives->currentDirectory(3), "\\ACME\\SUB");
  EXPECT_EQ(drives->resolve("CHART"), home.path() / "ACME" / "SUB" / "CHART");
  EXPECT_EQ(drives->resolve("D:CHART"), other.path() / "CHART");
  EXPECT_EQ(drives->resolve("E:CHART"), std::nullopt);
  EXPECT_EQ(drives->resolve("C:\\..\\CHART"), std::nullopt);

  // Refused changes leave the directory as it was.
  EXPECT_FALSE(drives->setCurrentDirectory("C:\\NONE"));
  EXPECT_FALSE(drives->setCurrentDirectory("C:\\..\\.."));
  EXPECT_FALSE(drives->setCurrentDirectory("C:\\ACME/SUB"));
  // The file has to exist, or the refusal would be for a missing name, as with NONE above.
  test::writeFile(home.path() / "FILE", "x");
  EXPECT_FALSE(drives->setCurrentDirectory("C:\\FILE")) << "not a directory";
  EXPECT_EQ(drives->currentDirectory(3), "\\ACME\\SUB");

  // The drive alone (the root's answer "" set back) goes to the root.
  ASSERT_TRUE(drives->setCurrentDirectory("C:"));
  EXPECT_EQ(drives->currentDirectory(3), "");
  // D is moved first so that the "" after it shows which drive goes to its root: C, the default,
  // and not the one last named.
  ASSERT_TRUE(drives->setCurrentDirectory("D:\\ACME"));
  ASSERT_TRUE(drives->setCurrentDirectory(""));
  EXPECT_EQ(drives->currentDirectory(4), "\\ACME") << "\"\" is the default drive's root";
}

}  // namespace
}  // namespace gl::platform
