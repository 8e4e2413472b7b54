// The manual page gl(1) against the help gl prints, so the two cannot drift:
// every usage line of gl --help and of gl COMMAND --help, every option and
// value line those and gl run PROGRAM --help show, and every program with
// its title must be in the formatted page; groff formats it without a
// warning and man-db finds its NAME line.
#include <gtest/gtest.h>

#include <cctype>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/harness.h"

namespace gl::test {
namespace {

const char* const groff = "/usr/bin/groff";

std::filesystem::path page() {
  return sourceFile("docs/man/gl.1");
}

// Every run of white space as one blank: the page wraps and indents its
// text, the help aligns it in columns.
std::string collapsed(const std::string& text) {
  std::string out;
  bool blank = false;
  for (const char c : text) {
    if (std::isspace(static_cast<unsigned char>(c))) {
      blank = true;
      continue;
    }
    if (blank) out += ' ';
    blank = false;
    out += c;
  }
  if (blank) out += ' ';
  return out;
}

// The options a usage line names: "--name" and, where one follows, its
// value word in capitals ("--dest KIND").
std::vector<std::string> optionsOf(const std::string& line) {
  const auto lower = [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
  };
  const auto upper = [](char c) { return c >= 'A' && c <= 'Z'; };
  const auto valueChar = [&](char c) {
    return upper(c) || (c >= '0' && c <= '9') || c == '/' || c == '=' || c == '|';
  };
  std::vector<std::string> out;
  for (std::size_t at = line.find("--"); at != std::string::npos; at = line.find("--", at)) {
    std::size_t end = at + 2;
    while (end < line.size() && lower(line[end])) ++end;
    if (end == at + 2) {
      at = end;
      continue;
    }
    if (end + 1 < line.size() && line[end] == ' ' && upper(line[end + 1])) {
      std::size_t value = end + 2;
      while (value < line.size() && valueChar(line[value])) ++value;
      end = value;
    }
    out.push_back(line.substr(at, end - at));
    at = end;
  }
  return out;
}

// The page as man shows it, in plain ASCII on lines long enough that only
// paragraphs wrap.
const std::string& formattedPage() {
  static const std::string text = [] {
    const RunResult r =
        runProcess(groff, {"-man", "-Tascii", "-P-cbou", "-rLL=200n", page().string()});
    EXPECT_EQ(r.status, 0) << r.err;
    return collapsed(r.out);
  }();
  return text;
}

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

std::string help(const std::vector<std::string>& args) {
  const RunResult r = runProcess(binary("gl"), args);
  EXPECT_EQ(r.status, 0) << r.err;
  return r.out;
}

// "usage: gl init [--home DIR]   create a data home" gives "gl init [--home
// DIR]": the command line, without its description.
std::string synopsis(std::string line) {
  line = line.substr(line.find("gl"));
  return line.substr(0, line.find("  "));
}

// The page holds each usage line of `text` and each indented line (an
// option or a value with its description).
void expectUsageAndOptionLines(const std::string& text) {
  for (const std::string& line : lines(text)) {
    SCOPED_TRACE(line);
    if (line.starts_with("usage: gl ") || line.starts_with("       gl ")) {
      EXPECT_NE(formattedPage().find(synopsis(line)), std::string::npos);
    } else if (line.starts_with("  ")) {
      EXPECT_NE(formattedPage().find(collapsed(line.substr(2))), std::string::npos);
    }
  }
}

TEST(ManualPage, FormatsWithoutAWarningAndNamesItself) {
  for (const char* device : {"-Tascii", "-Tutf8"}) {
    SCOPED_TRACE(device);
    const RunResult r = runProcess(groff, {"-man", "-ww", "-z", device, page().string()});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
  }
  const RunResult whatis = runProcess("/usr/bin/lexgrog", {page().string()});
  EXPECT_EQ(whatis.status, 0) << whatis.out << whatis.err;
  EXPECT_NE(whatis.out.find("\"gl - multi-company general ledger"), std::string::npos)
      << whatis.out;
}

TEST(ManualPage, HoldsEveryCommandWithItsOptions) {
  const std::string top = help({"--help"});
  int commands = 0;
  for (const std::string& line : lines(top)) {
    SCOPED_TRACE(line);
    const std::string command = synopsis(line);
    EXPECT_NE(formattedPage().find(command), std::string::npos);
    if (command.starts_with("gl [")) continue;  // the menu
    // "gl import [--home DIR] ..." names the command "import".
    const std::string name = command.substr(3, command.find(' ', 3) - 3);
    const std::string own = help({name, "--help"});
    EXPECT_NE(own.find("usage: gl " + name), std::string::npos) << own;
    expectUsageAndOptionLines(own);
    ++commands;
  }
  EXPECT_GE(commands, 10) << top;
}

TEST(ManualPage, HoldsEveryProgramWithItsTitleAndOptions) {
  const std::string list = help({"run", "--help"});
  const std::size_t found = list.find("programs: ");
  ASSERT_NE(found, std::string::npos) << list;
  const std::size_t start = found + std::string_view("programs: ").size();
  std::istringstream names(list.substr(start, list.find('\n', start) - start));
  int programs = 0;
  for (std::string name; std::getline(names >> std::ws, name, ',');) {
    SCOPED_TRACE(name);
    const std::vector<std::string> text = lines(help({"run", name, "--help"}));
    ASSERT_GE(text.size(), 3u);
    // The usage line, then a blank line and the program's title.
    EXPECT_NE(formattedPage().find(name + " " + text[2]), std::string::npos);
    for (const std::string& option : optionsOf(text[0])) {
      EXPECT_NE(formattedPage().find(option), std::string::npos) << option;
    }
    std::string rest;
    for (std::size_t i = 1; i < text.size(); ++i) rest += text[i] + "\n";
    expectUsageAndOptionLines(rest);
    ++programs;
  }
  EXPECT_GE(programs, 12) << list;
}

}  // namespace
}  // namespace gl::test
