#include "ledgerlib/report.h"

#include <gtest/gtest.h>

#include "ledgerlib/shell.h"
#include "platform/config.h"
#include "tests/support/test_platform.h"

namespace gl {
namespace {

using test::TestProgram;
using K = OutputKind;

constexpr std::size_t printerBase(int p) {
  return 258 + 78 * static_cast<std::size_t>(p - 1);
}

// Writes a printer record into the framework's session block: the type and
// the two sequences as cells ending with a cell whose high byte is set.
void setPrinter(TestProgram& p, int printer, int type, std::string_view normal = {},
                std::string_view wide = {}) {
  auto& b = p.fw.session.bytes();
  const std::size_t base = printerBase(printer);
  std::fill(b.begin() + static_cast<long>(base), b.begin() + static_cast<long>(base + 78), 0);
  b[base] = static_cast<std::uint8_t>(type);
  auto cells = [&](std::size_t at, std::string_view seq) {
    for (std::size_t i = 0; i < seq.size(); ++i) b[at + 2 * i] = static_cast<std::uint8_t>(seq[i]);
    if (seq.size() < 19) b[at + 2 * seq.size() + 1] = 1;
  };
  cells(base + 2, normal);
  cells(base + 40, wide);
}

// Printers 1-3 of type 0 (LPT1), 4 (COM2) and 2 (LPT3), each with its own
// setup sequences.
void threePrinters(TestProgram& p) {
  setPrinter(p, 1, 0, "N1", "W1");
  setPrinter(p, 2, 4, "N2", "W2");
  setPrinter(p, 3, 2, "N3", "W3");
}

TEST(PrinterSetup, ReadsTypesAndSequencesFromTheSessionBlock) {
  TestProgram p("trial-balance");
  setPrinter(p, 1, 3,
             "\x1b"
             "E",
             "");
  setPrinter(p, 2, 7, "", std::string(19, 'w'));
  auto& b = p.fw.session.bytes();
  // Printer 3: the high byte of the second cell ends the sequence; a zero
  // character in a cell is part of it.
  b[printerBase(3)] = 9;
  b[printerBase(3) + 2] = 0;
  b[printerBase(3) + 3] = 0;
  b[printerBase(3) + 4] = 'x';
  b[printerBase(3) + 5] = 2;
  loadPrinterSetup(p.fw);
  const auto& r = p.fw.report;
  EXPECT_EQ(r.printerType[0], 3);
  EXPECT_EQ(r.printerType[1], 7);
  EXPECT_EQ(r.printerType[2], 9);
  EXPECT_EQ(r.setupNormal[0],
            "\x1b"
            "E");
  EXPECT_EQ(r.setupWide[0], "");
  EXPECT_EQ(r.setupNormal[1], "");
  EXPECT_EQ(r.setupWide[1], std::string(19, 'w'));
  EXPECT_EQ(r.setupNormal[2], std::string(1, '\0'));
}

TEST(DestinationDialog, ScreenAsDrawn) {
  TestProgram p("trial-balance", "<Esc>");
  threePrinters(p);
  EXPECT_EQ(p.run([&] { selectReportDestination(p.fw); }), 0);
  ASSERT_FALSE(p.host.console.shown.empty());
  const auto& v = p.host.console.shown.front();
  auto row = [&](int r) { return test::rowText(v, r); };
  auto blanks = [](int n) { return std::string(static_cast<std::size_t>(n), ' '); };
  std::string rule;
  for (int i = 0; i < 77; ++i) rule += "─";
  EXPECT_EQ(row(1), blanks(27) + " Working Trial Balance " + blanks(30));
  EXPECT_EQ(row(2), blanks(34) + "03/15/91" + blanks(38));
  EXPECT_EQ(row(10), blanks(80));
  EXPECT_EQ(row(11), "┌" + rule + "┐ ");
  EXPECT_EQ(row(12), "│" + blanks(77) + "│ ");
  EXPECT_EQ(row(13), "│" + blanks(8) + "Report Destination   : 1 / 2 / 3 / Screen / Disk File" +
                         blanks(16) + "│ ");
  EXPECT_EQ(row(14), "│" + blanks(8) + "Disk File Name       :" + blanks(47) + "│ ");
  EXPECT_EQ(row(15), "│" + blanks(8) + "Suggested Paper Type : 8 1/2'' X 11''" + blanks(32) + "│ ");
  EXPECT_EQ(row(16), "│" + blanks(77) + "│ ");
  EXPECT_EQ(row(17), "└" + rule + "┘ ");
  EXPECT_EQ(row(18), blanks(15) + "Press <F10> to start printing.    <Esc> to quit." + blanks(17));
  EXPECT_EQ(v.at(18, 16).attr, 15);
  // Choice 1 blinks in black on white; the others are normal.
  EXPECT_EQ(v.at(13, 33).attr, 240);
  for (int column : {37, 41, 45, 50, 54, 62}) EXPECT_EQ(v.at(13, column).attr, 7) << column;
}

TEST(DestinationDialog, PaperTexts) {
  struct Case {
    std::string_view paper, text;
  } cases[] = {{"W", "Standard 132 Columns"},
               {"S", "Special"},
               {"", "8 1/2'' X 11''"},
               {"x", "8 1/2'' X 11''"}};
  for (const auto& c : cases) {
    TestProgram p("trial-balance", "<Esc>");
    p.fw.report.paperType = std::string(c.paper);
    p.run([&] { selectReportDestination(p.fw); });
    EXPECT_EQ(test::rowText(p.host.console.shown.front(), 15).substr(3 + 8, 23 + c.text.size()),
              "Suggested Paper Type : " + std::string(c.text));
  }
}

TEST(DestinationDialog, KeysChooseTheDestination) {
  // Printers: 1 = LPT1, 2 = COM2 (type 4), 3 = LPT3 (type 2).
  struct Case {
    std::string_view keys;
    OutputKind outputKind;
    std::string_view opened;  // empty: nothing opened
    int destination;
  } cases[] = {
      {"<F10>", K::printer, "LPT1", 1},
      {"2<F10>", K::printer, "COM2:1200,N,8", 2},
      {"2<Enter>3<Enter><F10>", K::printer, "LPT3", 3},    // Enter starts only from Disk File
      {"<Left><Left><Left><F10>", K::printer, "LPT3", 3},  // 1 -> Disk File -> Screen -> 3
      {"D<Tab><F10>", K::printer, "LPT1", 1},              // after Disk File comes 1
      {"<Tab> <Right><F10>", K::screen, "", 4},            // 1 -> 2 -> 3 -> Screen
      {"s<Enter><F10>", K::screen, "", 4},
      {"x9<Up><F1>S<F10>", K::screen, "", 4},  // other keys are ignored
      {"d<Enter>mylist<Enter>", K::diskFile, "C:MYLIST.OUT", 3},
      {"<Left><F10>report1<Enter>", K::diskFile, "C:REPORT1.OUT", 3},
      {"D<Enter><Esc>2<F10>", K::printer, "COM2:1200,N,8", 2},  // Esc at the name: the dialog again
      {"D<Enter><Enter>AB<Enter>", K::diskFile, "C:AB.OUT", 3},  // an empty name asks again
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.keys));
    TestProgram p("trial-balance", c.keys);
    std::filesystem::create_directory(p.host.home() / "ACME");
    threePrinters(p);
    p.fw.data.fileDrive = "C:";
    EXPECT_EQ(p.run([&] { selectReportDestination(p.fw); }), -1);
    EXPECT_EQ(p.fw.report.outputKind, c.outputKind);
    EXPECT_EQ(p.fw.report.destination, destinationFromCode(c.destination));
    EXPECT_EQ(p.fw.report.linesPerPage, c.outputKind == K::screen ? 22 : 60);
    if (c.opened.empty()) {
      EXPECT_TRUE(p.host.devices.opened.empty());
    } else {
      ASSERT_EQ(p.host.devices.opened.size(), 1u);
      EXPECT_EQ(p.host.devices.opened[0], c.opened);
      // The setup sequence of the printer (printer 3's for a disk file).
      EXPECT_EQ(p.host.devices.sent[std::string(c.opened)], "N" + std::to_string(c.destination));
      EXPECT_EQ(p.row(18), std::string(35, ' ') + "Printing" + std::string(37, ' '));
      EXPECT_EQ(p.video().at(18, 36).attr, 143);
    }
    EXPECT_EQ(p.host.console.keysLeft(), 0u);
  }
}

TEST(DestinationDialog, EscEndsTheProgramAndOddPrinterTypes) {
  TestProgram p("trial-balance", "<Esc>");
  EXPECT_EQ(p.run([&] { selectReportDestination(p.fw); }), 0);
  EXPECT_EQ(p.fw.report.outputKind, K::none);

  // Type 9 cannot be chosen; type 5 is the screen; types 6-8 print on the
  // printer's own port through the resident routines; wide paper takes the
  // wide sequence.
  TestProgram q("trial-balance", "<F10>2<F10>");
  setPrinter(q, 1, 9, "N1");
  setPrinter(q, 2, 5, "N2");
  q.run([&] { selectReportDestination(q.fw); });
  EXPECT_EQ(q.fw.report.outputKind, K::screen);
  EXPECT_TRUE(q.host.devices.opened.empty());

  TestProgram r("trial-balance", "3<F10>");
  setPrinter(r, 3, 7, "N3", "W3");
  r.fw.report.paperType = "W";
  r.run([&] { selectReportDestination(r.fw); });
  EXPECT_TRUE(r.fw.report.residentPrinting);
  EXPECT_EQ(r.host.devices.opened, std::vector<std::string>{"LPT3"});
  EXPECT_EQ(r.host.devices.sent["LPT3"], "W3");
  finishReport(r.fw);
  EXPECT_FALSE(r.fw.report.residentPrinting);
}

// Every parallel type prints on the chosen printer's own port: printers 2
// and 3 of the default type 0 do not land on printer 1's.
TEST(DestinationDialog, EachParallelPrinterUsesItsOwnPort) {
  struct Case {
    std::string_view keys;
    int printer, type;
    std::string_view opened;
  } cases[] = {{"2<F10>", 2, 0, "LPT2"}, {"3<F10>", 3, 0, "LPT3"},
               {"<F10>", 1, 2, "LPT1"},  {"2<F10>", 2, 1, "LPT2"},
               {"3<F10>", 3, 6, "LPT3"}, {"2<F10>", 2, 3, "COM1:1200,N,8"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.keys) + " type " + std::to_string(c.type));
    TestProgram p("trial-balance", c.keys);
    for (int printer = 1; printer <= 3; ++printer) setPrinter(p, printer, 0);
    setPrinter(p, c.printer, c.type, "N" + std::to_string(c.printer));
    p.run([&] { selectReportDestination(p.fw); });
    EXPECT_EQ(p.host.devices.opened, std::vector<std::string>{std::string(c.opened)});
    EXPECT_EQ(p.host.devices.sent[std::string(c.opened)], "N" + std::to_string(c.printer));
  }
}

TEST(DestinationDialog, RefusesNamesThatLeaveTheCompanyDirectory) {
  for (std::string_view bad : {"..\\\\X", "A/B", "C:X", "A.B", "A B", "*"}) {
    SCOPED_TRACE(std::string(bad));
    TestProgram p("trial-balance", "D<Enter>" + std::string(bad) + "<Enter>OK<Enter>");
    std::filesystem::create_directory(p.host.home() / "ACME");
    p.fw.data.fileDrive = "C:";
    p.run([&] { selectReportDestination(p.fw); });
    EXPECT_EQ(p.host.devices.opened, std::vector<std::string>{"C:OK.OUT"});
    EXPECT_EQ(p.fw.report.diskFileName, "OK.OUT");
    // The refusal was shown on row 16 before the second answer.
    bool refused = false;
    for (const auto& v : p.host.console.shown)
      refused = refused || test::rowText(v, 16).find(
                               "Use a plain name of up to 8 letters or "
                               "digits") != std::string::npos;
    EXPECT_TRUE(refused);
  }
  EXPECT_EQ(diskFileBaseName("MyList_1"), "MYLIST_1");
  EXPECT_EQ(diskFileBaseName("TOOLONGXY"), std::nullopt);
  EXPECT_EQ(diskFileBaseName(""), std::nullopt);
}

TEST(DestinationDialog, DiskFileIsCreatedInTheCompanyDirectory) {
  TestProgram p("trial-balance", "D<Enter>mylist<Enter>");
  std::filesystem::create_directory(p.host.home() / "ACME");
  p.host.useHostDevices(platform::defaultConfig(p.host.home()));
  threePrinters(p);
  p.fw.data.fileDrive = "C:";
  p.run([&] { selectReportDestination(p.fw); });
  reportLine(p.fw, "line one");
  finishReport(p.fw);
  EXPECT_EQ(test::readFile(p.host.home() / "ACME" / "MYLIST.OUT"), "N3line one\r\n");
  EXPECT_EQ(p.host.drives().currentDirectory(3), "");  // back where it was
}

// A disk report reaches its file in large pieces: nothing of its first
// lines until 64 KiB are gathered, everything, the abort line too, once the
// report is finished. A printer gets every line at once.
TEST(ReportOutput, DiskFileOutputIsGatheredPrinterOutputIsNot) {
  TestProgram p("trial-balance", "D<Enter>mylist<Enter>");
  std::filesystem::create_directory(p.host.home() / "ACME");
  threePrinters(p);
  p.fw.data.fileDrive = "C:";
  p.run([&] { selectReportDestination(p.fw); });
  const std::string& sent = p.host.devices.sent["C:MYLIST.OUT"];
  EXPECT_EQ(sent, "N3");  // the setup sequence as the dialog ends
  const std::string line(78, 'x');
  std::string all = "N3";
  for (int i = 0; i < 1000; ++i) {
    reportLine(p.fw, line);
    all += line + "\r\n";
    if (i == 10) {
      EXPECT_EQ(sent, "N3");
    }
  }
  EXPECT_GE(sent.size(), diskWriteBytes);
  EXPECT_LT(sent.size(), all.size());
  EXPECT_EQ(all.substr(0, sent.size()), sent);
  p.fw.msg.lastKey = "\x1b";
  finishReport(p.fw);
  EXPECT_EQ(sent, all + "** PRINTING ABORTED **\r\n\f");

  TestProgram q("trial-balance", "<F10>");
  threePrinters(q);
  q.run([&] { selectReportDestination(q.fw); });
  reportLine(q.fw, "line one");
  EXPECT_EQ(q.host.devices.sent["LPT1"], "N1line one\r\n");
}

TEST(CompactDestination, FromTheSessionBlock) {
  struct Case {
    int destination;
    std::string_view diskName;
    OutputKind outputKind;
    std::string_view opened;
  } cases[] = {
      {1, "", K::printer, "LPT1"},
      {0, "", K::printer, "LPT1"},  // outside 1-5 counts as 1
      {7, "", K::printer, "LPT1"},
      {2, "", K::printer, "COM2:1200,N,8"},
      {3, "", K::printer, "LPT3"},
      {4, "", K::screen, ""},
      {5, std::string_view("MYLIST\0\0", 8), K::diskFile, "C:MYLIST.OUT"},
      {5, "BS      ", K::diskFile, "C:BS.OUT"},
      {6, "BS      ", K::diskFile, "C:BS.pdf"},  // a PDF file
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.destination);
    TestProgram p("balance-sheet");
    std::filesystem::create_directory(p.host.home() / "ACME");
    threePrinters(p);
    p.fw.data.fileDrive = "C:";
    p.fw.msg.lastKey = "\x1b";  // a key of an earlier prompt
    p.fw.report.compactDestination = destinationFromCode(c.destination);
    p.fw.report.compactDiskFileName = std::string(c.diskName);
    EXPECT_EQ(p.run([&] { selectReportDestination(p.fw); }), -1);
    EXPECT_EQ(p.fw.report.outputKind, c.outputKind);
    if (c.opened.empty()) {
      EXPECT_TRUE(p.host.devices.opened.empty());
      continue;
    }
    EXPECT_EQ(p.host.devices.opened, std::vector<std::string>{std::string(c.opened)});
    EXPECT_EQ(p.host.devices.pdfOpened.size(), c.destination == 6 ? 1u : 0u);
    const int d = static_cast<int>(p.fw.report.destination);
    EXPECT_EQ(p.host.devices.sent[std::string(c.opened)], "N" + std::to_string(d));
    // "Printing Property/Company ACME" (30 characters) blinking from column
    // 25 of the error row (23).
    EXPECT_EQ(p.row(23),
              std::string(24, ' ') + "Printing Property/Company ACME" + std::string(26, ' '));
    EXPECT_EQ(p.video().at(23, 25).attr, 143);
    finishReport(p.fw);  // the stale Esc does not abort this report
    EXPECT_TRUE(p.host.session.writes.empty());
  }
}

TEST(CompactDestination, TypeNineAndARefusedName) {
  TestProgram p("income-statement");
  setPrinter(p, 1, 9);
  p.fw.report.compactDestination = Destination::printer1;
  EXPECT_EQ(p.run([&] { selectReportDestination(p.fw); }), -1);
  EXPECT_EQ(p.fw.report.outputKind, K::none);
  EXPECT_TRUE(p.host.devices.opened.empty());

  TestProgram q("income-statement", "x");
  q.fw.report.compactDestination = Destination::diskFile;
  q.fw.report.compactDiskFileName = "..\\ETC  ";
  EXPECT_EQ(q.run([&] { selectReportDestination(q.fw); }), exitAfterError);
  EXPECT_TRUE(q.host.devices.opened.empty());
  EXPECT_NE(q.row(25).find("is not a plain name of up to 8 characters"), std::string::npos);
}

TEST(FinishReport, AbortLineFormFeedAndFlagOnlyAfterEsc) {
  TestProgram p("trial-balance", "<F10>");
  p.run([&] { selectReportDestination(p.fw); });
  reportLine(p.fw, "page one");
  p.fw.msg.lastKey = "\x1b";
  finishReport(p.fw);
  EXPECT_EQ(p.host.devices.sent["LPT1"], "page one\r\n** PRINTING ABORTED **\r\n\f");
  EXPECT_EQ(p.host.session.writes, (std::vector<std::pair<std::size_t, std::uint8_t>>{{63, 1}}));
  EXPECT_EQ(p.fw.session.byte(63), 1);
  EXPECT_EQ(p.host.console.flushes, 1);
  EXPECT_EQ(p.fw.report.outputKind, K::none);
  EXPECT_EQ(p.host.devices.closes, 1);
  finishReport(p.fw);  // nothing open: nothing happens
  EXPECT_EQ(p.host.session.writes.size(), 1u);
  EXPECT_EQ(p.host.devices.closes, 1);

  TestProgram q("trial-balance", "<F10>");
  q.run([&] { selectReportDestination(q.fw); });
  reportLine(q.fw, "all of it");
  finishReport(q.fw);
  EXPECT_EQ(q.host.devices.sent["LPT1"], "all of it\r\n");
  EXPECT_TRUE(q.host.session.writes.empty());
  EXPECT_EQ(q.fw.session.byte(63), 0);
}

TEST(ReportPaging, PageStartKeys) {
  struct Case {
    std::string_view keys;
    bool escape;
    std::size_t left;
  } cases[] = {
      {"", false, 0},
      {"<Poll><Esc>", true, 0},
      {"<Esc>", false, 1},  // a key for the next prompt is left alone
      {"<Poll>q<Esc>", false, 1},
      {"<Pause>x", false, 0},  // paused until any key
      {"<Pause><Esc>", true, 0},
  };
  for (const auto& c : cases) {
    TestProgram p("trial-balance", c.keys);
    EXPECT_EQ(escapePendingAtPageStart(p.fw), c.escape) << c.keys;
    EXPECT_EQ(p.host.console.keysLeft(), c.left) << c.keys;
    if (c.escape) {
      EXPECT_EQ(p.fw.msg.lastKey, "\x1b");
    }
  }
}

TEST(ReportPaging, ScreenOutputHintAndPages) {
  TestProgram p("trial-balance", "S<F10>");
  p.run([&] { selectReportDestination(p.fw); });
  showReportHint(p.fw);
  startFirstPage(p.fw);
  EXPECT_EQ(p.row(25), std::string(reportHint) + "  ");
  EXPECT_EQ(p.video().at(25, 1).attr, 112);
  EXPECT_EQ(p.video().at(25, 78).attr, 112);
  EXPECT_EQ(p.video().at(25, 79).attr, 7);
  for (int i = 1; i <= 26; ++i) reportLine(p.fw, "line " + std::to_string(i));
  // 26 lines on rows 1-24: the first two scrolled away; the last line end
  // waits for more text, so "line 26" stays on row 24.
  EXPECT_EQ(p.row(1).substr(0, 7), "line 3 ");
  EXPECT_EQ(p.row(24).substr(0, 7), "line 26");
  reportLine(p.fw, "line 27");  // now the line end is taken
  EXPECT_EQ(p.row(1).substr(0, 7), "line 4 ");
  EXPECT_EQ(p.row(23).substr(0, 7), "line 26");
  EXPECT_EQ(p.row(24).substr(0, 7), "line 27");
  // A line of exactly 80 columns and its line end take one row.
  reportLine(p.fw, std::string(80, '='));
  reportLine(p.fw, "next");
  EXPECT_EQ(p.row(23), std::string(80, '='));
  EXPECT_EQ(p.row(24).substr(0, 5), "next ");
  EXPECT_EQ(p.row(25), std::string(reportHint) + "  ");
  startNextPage(p.fw);
  EXPECT_EQ(p.row(1), std::string(80, ' '));
  EXPECT_EQ(p.row(25), std::string(reportHint) + "  ");
  EXPECT_TRUE(p.host.devices.opened.empty());

  TestProgram q("trial-balance", "<F10>");
  threePrinters(q);
  q.run([&] { selectReportDestination(q.fw); });
  reportLine(q.fw, "a");
  startNextPage(q.fw);
  reportLine(q.fw, "b");
  EXPECT_EQ(q.host.devices.sent["LPT1"], "N1a\r\n\fb\r\n");
}

TEST(ReportPaging, TimeOfDayFromThePlatformClock) {
  TestProgram p("trial-balance");
  p.host.clock.time.hour = 9;
  p.host.clock.time.minute = 5;
  p.host.clock.time.second = 7;
  EXPECT_EQ(reportTime(p.fw), "09:05:07");
}

}  // namespace
}  // namespace gl
