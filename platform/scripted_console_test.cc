/*
 * Checks how key scripts become PC key codes, which scripts are refused, and when a console over a
 * script hands out keys and writes its screen. The parser tests mostly go through keysOf, which
 * drops the forPoll marks; here those show only in what readKey returns. The console tests are
 * sequences: a readKey may use up a key, so a later expectation depends on the calls before it.
 */
#include "platform/scripted_console.h"

#include <gtest/gtest.h>

#include "tests/support/harness.h"

namespace gl::platform {
namespace {

// An extended key is a zero byte and then its scan code, so ext(72), the up arrow, has two
// characters. The brace list keeps the zero, where a C string would end at it.
std::string ext(int scan) {
  return std::string{'\0', static_cast<char>(scan)};
}

// A refused script fails the test with the parser's message and gives an empty list, since
// EXPECT_TRUE does not stop the run.
std::vector<RawKey> keysOf(std::string_view script) {
  std::string error;
  auto parsed = parseKeyScript(script, error);
  EXPECT_TRUE(parsed) << error;
  std::vector<RawKey> keys;
  if (parsed)
    for (const auto& k : *parsed) keys.push_back(k.key);
  return keys;
}

TEST(KeyScript, NamesAndCharacters) {
  struct Case {
    std::string_view script;
    std::vector<RawKey> keys;
  } cases[] = {
      {"ab1 ", {"a", "b", "1", " "}},
      {"<Enter><Esc><Tab><Backspace>", {"\r", "\x1b", "\t", "\b"}},
      {"<Up><Down><Left><Right>", {ext(72), ext(80), ext(75), ext(77)}},
      {"<F1><F2><F9><F10>", {ext(59), ext(60), ext(67), ext(68)}},
      {"<Shift-F2><Ctrl-F7><Alt-F2><Alt-F3><Alt-F4><Alt-F10><Ctrl-Home>",
       {ext(85), ext(100), ext(105), ext(106), ext(107), ext(113), ext(119)}},
      {"<Pause>", {ext(69)}},
      {"<Home><End><PgUp><PgDn><Insert><Delete><Shift-Tab>",
       {ext(71), ext(79), ext(73), ext(81), ext(82), ext(83), ext(15)}},
      {"<lt>x<lt>", {"<", "x", "<"}},
      {"a\nb\r\nc", {"a", "b", "c"}},
      {"<enter><ESC>", {"\r", "\x1b"}},
      {"é½", {"\x82", "\xAB"}},
      {">", {">"}},
  };
  for (const auto& c : cases) EXPECT_EQ(keysOf(c.script), c.keys) << c.script;
}

TEST(KeyScript, Refusals) {
  // The euro sign has no code in the PC character set, and \xC3 is the first byte of a two-byte
  // UTF-8 character cut short.
  for (std::string_view bad : {"<Foo>", "a<b", "<F11>", "<", "x€", "\xC3"}) {
    std::string error;
    EXPECT_FALSE(parseKeyScript(bad, error)) << bad;
    EXPECT_FALSE(error.empty());
  }
  std::string error;
  // Places count from 1 and name the "<": a is 1, b is 2, so the unknown name opens at 3.
  parseKeyScript("ab<Hoem>", error);
  EXPECT_NE(error.find("character 3"), std::string::npos) << error;
  EXPECT_THROW(makeScriptedConsole("<Nope>", std::nullopt), std::invalid_argument);
}

TEST(ScriptedConsole, PollsSeeOnlyMarkedKeysAndThePause) {
  auto console = makeScriptedConsole("a<Poll>b<Pause>c", std::nullopt);
  EXPECT_EQ(console->readKey(false), std::nullopt);  // "a" waits for a waiting read
  EXPECT_EQ(console->readKey(true), "a");
  // The mark lets a poll take b, but not before a, which stands ahead of it, is gone.
  EXPECT_EQ(console->readKey(false), "b");
  EXPECT_EQ(console->readKey(false), ext(69));
  EXPECT_EQ(console->readKey(false), std::nullopt);
  EXPECT_EQ(console->readKey(true), "c");
  EXPECT_EQ(console->readKey(false), std::nullopt);
  EXPECT_THROW(console->readKey(true), KeysExhausted);
}

TEST(ScriptedConsole, WritesTheScreenAsUtf8Lines) {
  test::TempDir dir;
  const auto file = dir.path() / "screen.txt";
  auto console = makeScriptedConsole("x", file);
  VideoBuffer v;
  v.at(1, 1) = {201, 7};
  v.at(1, 2) = {205, 7};
  v.at(1, 80) = {187, 7};
  v.at(2, 1) = {'A', 112};
  v.at(25, 80) = {1, 7};
  v.at(3, 5) = {0, 7};  // drawn blank
  console->show(v);
  EXPECT_FALSE(std::filesystem::exists(file));  // a show is only kept
  EXPECT_EQ(console->readKey(false), std::nullopt);
  EXPECT_FALSE(std::filesystem::exists(file));  // and so is it at a look for a key
  EXPECT_EQ(console->readKey(true), "x");       // a waiting read writes it
  // Row 1 is two glyphs, 77 blanks and the corner: 80 characters, though more bytes.
  std::string expected = "╔═" + std::string(77, ' ') + "╗\n" + "A" + std::string(79, ' ') + "\n";
  for (int r = 3; r <= 24; ++r) expected += std::string(80, ' ') + "\n";
  expected += std::string(79, ' ') + "☺\n";
  EXPECT_EQ(test::readFile(file), expected);
  EXPECT_EQ(screenText(v), expected);

  // The screen shown last is there when the script runs out, and at close.
  v.at(2, 1) = {'B', 7};
  console->show(v);
  EXPECT_THROW(console->readKey(true), KeysExhausted);
  EXPECT_NE(test::readFile(file).find("╗\nB   "), std::string::npos);
  v.at(2, 1) = {'C', 7};
  console->show(v);
  console->close();
  EXPECT_NE(test::readFile(file).find("╗\nC   "), std::string::npos);
}

}  // namespace
}  // namespace gl::platform
