// Report output through the host's real devices: printers that fail and
// recover, print commands, serial ports and a disk that fills up.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cstring>

#include "ledgerlib/report.h"
#include "ledgerlib/shell.h"
#include "platform/config.h"
#include "tests/support/test_platform.h"

namespace gl {
namespace {

using test::TestProgram;

// Looks through every screen the console recorded, not just the last, so a prompt that has since
// been cleared still counts. Rows run from 1 to 25 and each is searched by itself; text that runs
// over a row's end is not found.
bool screenShows(const TestProgram& p, std::string_view text) {
  for (const auto& v : p.host.console.shown)
    for (int r = 1; r <= 25; ++r)
      if (test::rowText(v, r).find(text) != std::string::npos) return true;
  return false;
}

// Counts recorded screens, not separate prompts: the same message recorded twice on this row
// counts twice.
int countScreens(const TestProgram& p, int row, std::string_view text) {
  int n = 0;
  for (const auto& v : p.host.console.shown)
    if (test::rowText(v, row).find(text) != std::string::npos) ++n;
  return n;
}

// Reads whatever a non-blocking descriptor holds.
void drain(int fd, std::string& into) {
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    // Zero means that no writer is left, and a negative result that nothing is waiting or the read
    // failed; either ends the loop. A blocking descriptor with a live writer would hang here
    // instead.
    if (n <= 0) return;
    into.append(buffer, static_cast<std::size_t>(n));
  }
}

// Fills printer 1's 78-byte record, leaving type 0 (LPT1). Each character takes a two-byte cell,
// and a cell with a nonzero high byte ends the sequence. For "S1" the characters go to bytes 260
// and 262 and the end mark to 265. The wide sequence at offset 40 is ended at once, so it is
// empty.
void setPrinter1(TestProgram& p, std::string_view setup) {
  auto& b = p.fw.session.bytes();
  const std::size_t base = 258;
  std::fill(b.begin() + base, b.begin() + base + 78, 0);
  for (std::size_t i = 0; i < setup.size(); ++i) b[base + 2 + 2 * i] = setup[i];
  b[base + 2 + 2 * setup.size() + 1] = 1;
  b[base + 40 + 1] = 1;
}

// Three pages of three lines, as a report program writes them; returns the
// text it sent.
std::string writeReport(TestProgram& p) {
  std::string sent;
  for (int page = 1; page <= 3; ++page) {
    // Polls once per page, which lets a test act at a chosen page by counting polls. After Esc
    // only the text sent so far is returned.
    if (escapePendingAtPageStart(p.fw)) return sent;
    if (page > 1) {
      startNextPage(p.fw);
      sent += "\f";
    }
    for (int line = 1; line <= 3; ++line) {
      const std::string text = "page " + std::to_string(page) + " line " + std::to_string(line);
      reportLine(p.fw, text);
      sent += text + "\r\n";
    }
  }
  return sent;
}

// F10 starts the report and the two Enters answer two printer prompts: one because nobody has the
// fifo open yet, one after the reader is closed at page 2.
TEST(PrinterRecovery, FifoWithoutReaderThenReaderGoneContinuesWhereItStopped) {
  TestProgram p("trial-balance", "<F10><Enter><Enter>");
  const auto fifo = p.host.home() / "printer.fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  auto config = platform::defaultConfig(p.host.home());
  config.printers[0].output = {platform::PrinterOutput::Kind::device, fifo.string()};
  p.host.useHostDevices(config);
  setPrinter1(p, "S1");

  int reader = -1, waits = 0, polls = 0;
  std::string received;
  p.host.console.beforeRead = [&](bool wait) {
    if (wait) {
      // Wait 1 is the dialog's F10; at every later wait (the printer
      // prompts) the printer is switched on again.
      if (++waits >= 2 && reader < 0) reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    } else if (++polls == 2) {
      // Emptied before closing, because a pipe drops its unread bytes when its last reader goes,
      // and page 1 would be missing from the comparison.
      drain(reader, received);  // the printer goes off at the second page
      ::close(reader);
      // Lets the next wait, the second printer prompt, open the fifo again.
      reader = -1;
    }
  };
  std::string sent;
  EXPECT_EQ(p.run([&] {
    selectReportDestination(p.fw);
    sent = writeReport(p);
    finishReport(p.fw);
  }),
            -1);
  ASSERT_GE(reader, 0);
  drain(reader, received);
  ::close(reader);
  // The setup sequence appears once and no line is lost or doubled, so recovery resumes the output
  // rather than restarting it.
  EXPECT_EQ(received, "S1" + sent);
  EXPECT_EQ(countScreens(p, 13, "Your printer is not ready"), 2);
  EXPECT_EQ(p.host.console.keysLeft(), 0u);
}

TEST(PrinterRecovery, ReaderThatStopsReadingTimesOutInsteadOfHanging) {
  TestProgram p("trial-balance", "<F10><Esc>");
  const auto fifo = p.host.home() / "printer.fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // Opened without blocking, since no writer exists yet. It is held open but never read, so the
  // pipe has a reader and simply fills.
  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  auto config = platform::defaultConfig(p.host.home());
  config.printers[0].output = {platform::PrinterOutput::Kind::device, fifo.string()};
  p.host.useHostDevices(config, std::chrono::milliseconds(100));
  setPrinter1(p, "");
  EXPECT_EQ(p.run([&] {
    selectReportDestination(p.fw);
    const std::string line(1000, 'x');
    // Each line is 1002 bytes with its line end, about 1 MB in all, against the 64 KiB a Linux
    // pipe holds by default.
    for (int i = 0; i < 1000; ++i) reportLine(p.fw, line);  // more than a pipe holds
  }),
            exitAfterError);
  EXPECT_TRUE(screenShows(p, "Your printer is not ready"));
  ::close(reader);
}

TEST(PrintCommand, ReportOnStandardInputAndFailuresReported) {
  TestProgram p("trial-balance", "<F10>");
  const auto out = p.host.home() / "printed.txt";
  auto config = platform::defaultConfig(p.host.home());
  config.printers[0].output = {platform::PrinterOutput::Kind::command,
                               "dd \"of=" + out.string() + "\" status=none"};
  p.host.useHostDevices(config);
  // The literal is split because "\x1bE" would be read as one longer hex escape.
  setPrinter1(p,
              "\x1b"
              "E");
  p.run([&] {
    selectReportDestination(p.fw);
    reportLine(p.fw, "hello; rm -rf / $(x)");
    finishReport(p.fw);
  });
  EXPECT_EQ(test::readFile(out),
            "\x1b"
            "Ehello; rm -rf / $(x)\r\n");

  // A command that fails is a printer that is not ready; one that does not
  // exist cannot be opened.
  struct Case {
    // The first command reads all its input before it exits with 3, so its failure can only show
    // once the report closes that input.
    std::string command;
    std::string_view keys;
    int status;
  } cases[] = {{"sh -c \"cat >/dev/null; exit 3\"", "<F10><Enter>", -1},
               {"no-such-print-program-x", "<F10><Esc>", 1}};
  for (const auto& c : cases) {
    TestProgram q("trial-balance", c.keys);
    config.printers[0].output = {platform::PrinterOutput::Kind::command, c.command};
    q.host.useHostDevices(config);
    setPrinter1(q, "");
    EXPECT_EQ(q.run([&] {
      selectReportDestination(q.fw);
      reportLine(q.fw, "x");
      finishReport(q.fw);
    }),
              c.status)
        << c.command;
    EXPECT_TRUE(screenShows(q, "Your printer is not ready")) << c.command;
    EXPECT_EQ(q.host.console.keysLeft(), 0u);
  }
}

TEST(HostDevices, SpoolAppendsPortsAndSerialSettings) {
  TestProgram p("trial-balance", "<F10><F10><F10>");
  auto& b = p.fw.session.bytes();
  b[258] = 0;      // printer 1 on LPT1
  b[258 + 3] = 1;  // no setup
  b[258 + 41] = 1;
  b[336] = 3;  // printer 2 on COM1
  b[336 + 3] = 1;
  b[336 + 41] = 1;
  int master = -1, slave = -1;
  char name[256];
  // The pseudo terminal stands in for a serial line: the report writes to the named slave side and
  // the test reads the master.
  ASSERT_EQ(::openpty(&master, &slave, name, nullptr, nullptr), 0);
  auto config = platform::defaultConfig(p.host.home());
  config.ports[1] = {platform::PortConfig::Kind::device, name};
  p.host.useHostDevices(config);
  // Two separate reports, each opening and closing the printer, so the second must add to the
  // spool file and not replace it.
  for (const char* text : {"first", "second"}) {
    p.run([&] {
      selectReportDestination(p.fw);
      reportLine(p.fw, text);
      finishReport(p.fw);
    });
  }
  EXPECT_EQ(test::readFile(p.host.home() / "spool" / "printer1.txt"), "first\r\nsecond\r\n");

  b[258] = 4;  // printer 1 now on COM2: the pseudo terminal
  // Reads the changed record into the framework's report state, where the printer types are kept.
  loadPrinterSetup(p.fw);
  ::fcntl(master, F_SETFL, O_NONBLOCK);
  p.run([&] {
    selectReportDestination(p.fw);
    termios t{};
    ASSERT_EQ(::tcgetattr(slave, &t), 0);
    EXPECT_EQ(::cfgetospeed(&t), B1200);
    EXPECT_EQ(t.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
    EXPECT_EQ(t.c_cflag & PARENB, 0u);
    reportLine(p.fw, "serial");
    finishReport(p.fw);
  });
  char got[16] = {};
  // Eight bytes are "serial" plus CR LF. Had the terminal turned LF into CR LF, a second CR would
  // stand in the last place.
  ASSERT_EQ(::read(master, got, 8), 8);
  EXPECT_EQ(std::string(got, 8), "serial\r\n");
  ::close(master);
  ::close(slave);
}

TEST(DiskFull, RetryAfterRoomIsMadeContinuesTheFile) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to mount a small tmpfs";
  TestProgram p("trial-balance", "D<Enter>BIG<Enter><Enter>");
  const auto company = p.host.home() / "ACME";
  std::filesystem::create_directory(company);
  if (::mount("tmpfs", company.c_str(), "tmpfs", 0, "size=64k") != 0)
    GTEST_SKIP() << "cannot mount a tmpfs here: " << std::strerror(errno);
  struct Unmount {
    std::filesystem::path at;
    // Runs on every way out of the test, and before p is destroyed, as it is declared later. The
    // lazy detach works even while a file there is still open.
    ~Unmount() { ::umount2(at.c_str(), MNT_DETACH); }
  } unmount{company};
  const auto filler = company / "FILLER";
  // Leaves at most 8 KiB free. The 400 lines come to 19,890 bytes, too many for that but few
  // enough once the filler is gone.
  test::writeFile(filler, std::string(56 * 1024, 'f'));
  auto config = platform::defaultConfig(p.host.home());
  p.host.useHostDevices(config);
  setPrinter1(p, "");  // printer 3 (the disk file's) has no setup either
  // Printer 3's record starts at 258 + 2 * 78 = 414.
  p.fw.session.bytes()[414 + 3] = 1;
  p.fw.data.fileDrive = "C:";
  p.host.console.beforeRead = [&](bool wait) {
    // Room is made while the Disk Full screen waits.
    if (wait &&
        test::rowText(p.host.console.shown.back(), 13).find("Disk Full Error") != std::string::npos)
      std::filesystem::remove(filler);
  };
  std::string expected;
  EXPECT_EQ(p.run([&] {
    selectReportDestination(p.fw);
    for (int i = 0; i < 400; ++i) {
      const std::string line = "line " + std::to_string(i) + std::string(40, '.');
      reportLine(p.fw, line);
      expected += line + "\r\n";
    }
    finishReport(p.fw);
  }),
            -1);
  EXPECT_TRUE(screenShows(p, "Disk Full Error"));
  // An exact match shows that the retry neither repeats nor skips what was written before the disk
  // filled.
  EXPECT_EQ(test::readFile(company / "BIG.OUT"), expected);
}

}  // namespace
}  // namespace gl
