/*
 * Feeds readPrinterBytes short strings of printer bytes and checks the pages, wide flag, widest
 * line and longest page it returns. A table covers page breaks, overprinting, tabs and ESC/P and
 * PCL commands, while two further tests cover the measurements and the order configuredSetups
 * gives. The last test passes the sorted setups back to the reader, which takes the first setup
 * that matches.
 */
#include "platform/printer_text.h"

#include <gtest/gtest.h>

namespace gl::platform {
namespace {

using namespace std::string_literals;

using Pages = std::vector<PrintedPage>;

TEST(PrinterText, PagesBreakAtFormFeedsAndCommandsNeverPrint) {
  const std::vector<KnownSetup> setups = {{"\x1b\x0f", true}, {"\x1b@", false}};
  struct Case {
    std::string_view name;
    // A plain literal converts only up to its first zero byte. The case whose ESC $ has a 00
    // parameter therefore carries the s suffix; without it the bytes would stop before the C.
    std::string bytes;
    Pages pages;
    bool wide;
  } cases[] = {
      {"lines and pages", "A\r\nB\r\n\fC\r\n", {{"A", "B"}, {"C"}}, false},
      {"pages that begin with a form feed", "\x1b@\fA\r\n\fB\r\n", {{"A"}, {"B"}}, false},
      {"a form feed at the end", "A\r\n\f", {{"A"}}, false},
      {"two form feeds leave a blank page", "A\r\n\f\fB\r\n", {{"A"}, {}, {"B"}}, false},
      {"blank lines and trailing blanks", "A  \r\n\r\n  B\r\n", {{"A", "", "  B"}}, false},
      {"a last line without its line end", "A\r\nB", {{"A", "B"}}, false},
      {"lines ended by a line feed alone", "A\nB\n", {{"A", "B"}}, false},
      {"the configured wide setup",
       "\x1b\x0f"
       "A\r\n",
       {{"A"}},
       true},
      {"the configured normal setup", "\x1b@A\r\n", {{"A"}}, false},
      {"shift-in alone is condensed",
       "\x0f"
       "A\x12\r\n",
       {{"A"}},
       true},
      {"ESC/P commands with parameters",
       "\x1bW\x01"
       "A\x1b!\x01"
       "B\x1b$\x10\x00"
       "C\r\n"s,
       {{"ABC"}},
       false},
      {"ESC/P master select with condensed",
       "\x1b!\x04"
       "A\r\n",
       {{"A"}},
       true},
      {"PCL landscape and pitch",
       "\x1b&l1O\x1b(s16.66H"
       "A\r\n",
       {{"A"}},
       true},
      {"PCL portrait at ten characters an inch",
       "\x1b&l0O\x1b(s10H"
       "A\r\n",
       {{"A"}},
       false},
      {"tab stops of eight", "A\tB\r\n", {{"A       B"}}, false},
      {"an overprint keeps what is printed",
       "TOTAL\r_____ X\r\nA\b_\r\n",
       {{"TOTAL X", "A"}},
       false},
      {"underscores printed over", "___\rABC\r\n", {{"ABC"}}, false},
      {"PC characters kept as they are", "\xc4\xc4\xab\x82\r\n", {{"\xc4\xc4\xab\x82"}}, false},
      {"bell and device controls print nothing",
       "A\x07\x11\x13\x14"
       "B\r\n",
       {{"AB"}},
       false},
      {"an escape at the very end", "A\r\n\x1b", {{"A"}}, false},
  };
  // Each call starts a new reader, so a mode one case switches on cannot carry over to the next.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const PrintedReport r = readPrinterBytes(c.bytes, setups);
    EXPECT_EQ(r.pages, c.pages);
    EXPECT_EQ(r.wide, c.wide);
  }
}

TEST(PrinterText, WidestLineAndLongestPage) {
  std::string bytes;
  // Lengths cycle from 0 to 6, so nine of the 61 lines are empty and must still count towards the
  // page length.
  for (int i = 0; i < 61; ++i) bytes += std::string(static_cast<std::size_t>(i % 7), 'x') + "\r\n";
  // The form feed closes the 61-line page. The three blanks are trimmed before measuring, so the
  // widest line is 131 columns, not 134.
  bytes += "\f" + std::string(131, '-') + "   \r\n";
  const PrintedReport r = readPrinterBytes(bytes, {});
  ASSERT_EQ(r.pages.size(), 2u);
  EXPECT_EQ(r.longestPage, 61u);
  EXPECT_EQ(r.widest, 131u);
  EXPECT_FALSE(r.wide);  // wide print is for the page layout to judge from the width
}

TEST(PrinterText, ConfiguredSetupsLongestFirst) {
  Config config = defaultConfig("/tmp");
  // This lone ESC begins both sequences below, so tried first it would match either of them.
  config.printers[0].setupWide = std::string(1, '\x1b');
  config.printers[1].setupNormal = "\x1b@";
  config.printers[2].setupWide =
      "\x1b\x0f\x1b"
      "0";
  const auto setups = configuredSetups(config);
  // Three entries also means configuredSetups skipped the setups left empty.
  ASSERT_EQ(setups.size(), 3u);
  EXPECT_EQ(setups[0].bytes,
            "\x1b\x0f\x1b"
            "0");
  EXPECT_EQ(setups[1].bytes, "\x1b@");
  EXPECT_FALSE(setups[1].wide);
  // "ESC @" is the normal setup, not the one-byte wide setup and a letter.
  EXPECT_FALSE(readPrinterBytes("\x1b@A\r\n", setups).wide);
  EXPECT_EQ(readPrinterBytes("\x1b@A\r\n", setups).pages, (Pages{{"A"}}));
}

}  // namespace
}  // namespace gl::platform
