// The working trial balance on a real terminal beside the same run headless:
// 10,000 accounts and 10,000 unposted JOURTRAN lines, the report to a disk
// file with the current transactions included. The terminal run is `gl run`
// on a pseudo-terminal of 80 x 25 (ncurses draws the screens, the answers
// are typed into it once the first prompt is up); the headless run is `gl
// run --type` with the same answers. Both are timed from start to exit in
// the same iteration. Counters: both times, their ratio (the goal: at most
// 1.2), and the bytes the terminal run sent to the terminal. Beside it the
// same report headless on the screen against the disk file.
#include <benchmark/benchmark.h>
#include <poll.h>
#include <pty.h>
#include <unistd.h>

#include <cstring>

#include "bench/bench_data.h"
#include "ledgerlib/files/journal.h"
#include "tests/support/records.h"

namespace {

namespace fs = std::filesystem;
using gl::bench::check;
using gl::bench::ChildRun;

constexpr int unpostedLines = 10'000;
constexpr const char* answers = "December 31, 2026\rN\rN\rN\rY\rD\rBENCH\r";

// One unposted line on each account of the bench chart's general accounts,
// amounts growing with the line.
void writeUnposted(const fs::path& home) {
  gl::bench::Loader journal(home, gl::bench::benchCompany, gl::files::journalTransactionLayout(),
                            true);
  for (int n = 0; n < unpostedLines; ++n) {
    const int i = n % gl::bench::chartAccounts;
    journal.insert(gl::files::encodeJournalTransaction(gl::test::journalLine(
        n, gl::bench::benchAccount(i) + gl::bench::benchSub(i), "261215", 1.0 + n % 97)));
  }
}

const fs::path& home() {
  return gl::bench::benchHome("terminal-tb", fs::path(gl::bench::benchCompany) / "JOURTRAN",
                              [](const fs::path& h) {
                                gl::bench::writeBenchChart(h);
                                gl::bench::writeBenchCompany(h);
                                writeUnposted(h);
                              });
}

std::vector<std::string> runArgs() {
  return {"run",       "trial-balance",         "--home", home().string(),
          "--company", gl::bench::benchCompany, "--date", "12/31/26"};
}

struct TerminalRun {
  double seconds = 0;
  long bytesShown = 0;
  int status = -1;
};

// `gl run` on a pseudo-terminal: the answers go in when the first prompt
// is on the screen; everything the program sends is read (and counted) so
// that it never waits on a full terminal.
TerminalRun runOnTerminal() {
  const std::string gl = gl::test::binary("gl").string();
  std::vector<std::string> args = runArgs();
  args.insert(args.begin(), gl);
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  const auto start = std::chrono::steady_clock::now();
  int master = -1;
  const pid_t pid = forkpty(&master, nullptr, nullptr, &size);
  check(pid >= 0, "forkpty");
  if (pid == 0) {
    setenv("TERM", "xterm-256color", 1);
    setenv("LANG", "C.UTF-8", 1);
    setenv("GL_TIME", "10:30:00", 1);
    execv(gl.c_str(), argv.data());
    _exit(127);
  }
  TerminalRun run;
  std::string seen;
  bool typed = false;
  char buffer[65536];
  for (;;) {
    pollfd p{master, POLLIN, 0};
    if (poll(&p, 1, 10'000) <= 0) break;
    const ssize_t n = read(master, buffer, sizeof buffer);
    if (n <= 0) break;  // EIO once the program has ended
    run.bytesShown += n;
    if (!typed) {
      seen.append(buffer, static_cast<std::size_t>(n));
      if (seen.find("Enter report date Line.") != std::string::npos) {
        check(write(master, answers, std::strlen(answers)) ==
                  static_cast<ssize_t>(std::strlen(answers)),
              "typing the answers");
        typed = true;
      }
    }
  }
  int status = 0;
  check(waitpid(pid, &status, 0) == pid, "waitpid");
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  close(master);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return run;
}

// Headless, the report to the disk file or (`toScreen`) to the screen,
// where nothing waits.
ChildRun runHeadless(bool toScreen = false) {
  std::vector<std::string> args = runArgs();
  const std::string options = "December 31, 2026<Enter>N<Enter>N<Enter>N<Enter>Y<Enter>";
  args.insert(args.end(), {"--type", options + (toScreen ? "S<F10>" : "D<Enter>BENCH<Enter>")});
  return gl::bench::runGl(args);
}

void BM_TrialBalanceOnATerminal(benchmark::State& state) {
  home();
  double terminalSeconds = 0, headlessSeconds = 0;
  long bytes = 0;
  for (auto _ : state) {
    const TerminalRun terminal = runOnTerminal();
    const ChildRun headless = runHeadless();
    if (terminal.status != 0 || headless.status != 0) {
      state.SkipWithError("trial-balance did not end normally");
      return;
    }
    state.SetIterationTime(terminal.seconds);
    terminalSeconds += terminal.seconds;
    headlessSeconds += headless.seconds;
    bytes = terminal.bytesShown;
  }
  const auto n = static_cast<double>(state.iterations());
  state.counters["terminal_s"] = terminalSeconds / n;
  state.counters["headless_s"] = headlessSeconds / n;
  state.counters["ratio"] = terminalSeconds / headlessSeconds;
  state.counters["terminal_bytes"] = static_cast<double>(bytes);
}

// The same report headless on the screen beside the disk file: the screen's
// cost (its lines drawn into the cells, the screen file written at the end
// only) over the disk file's.
void BM_TrialBalanceHeadlessOnTheScreen(benchmark::State& state) {
  home();
  double screenSeconds = 0, diskSeconds = 0;
  for (auto _ : state) {
    const ChildRun screen = runHeadless(true);
    const ChildRun disk = runHeadless();
    if (screen.status != 0 || disk.status != 0) {
      state.SkipWithError("trial-balance did not end normally");
      return;
    }
    state.SetIterationTime(screen.seconds);
    screenSeconds += screen.seconds;
    diskSeconds += disk.seconds;
  }
  const auto n = static_cast<double>(state.iterations());
  state.counters["screen_s"] = screenSeconds / n;
  state.counters["disk_s"] = diskSeconds / n;
  state.counters["ratio"] = screenSeconds / diskSeconds;
}

BENCHMARK(BM_TrialBalanceHeadlessOnTheScreen)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

BENCHMARK(BM_TrialBalanceOnATerminal)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
