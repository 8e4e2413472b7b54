// The process around a program: checks the session block, builds the host
// platform, runs start-up and the main part, and turns every way the program
// ends into an exit status, with the last screen drawn shown and the console
// restored first.
#include <csignal>
#include <cstdio>
#include <exception>

#include "ledgerlib/errors.h"
#include "ledgerlib/paged_report.h"
#include "ledgerlib/screen.h"
#include "ledgerlib/shell.h"
#include "platform/host.h"
#include "platform/session_store.h"

namespace gl {
namespace {

// The console to restore when a signal ends the process. A signal handler
// can reach nothing else, so this one pointer lives outside the framework.
platform::Console* consoleForSignals = nullptr;

extern "C" void restoreConsoleAndDie(int signal) {
  if (consoleForSignals) consoleForSignals->close();
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

// Restores the console on every way out of runProgram, signals included.
class ConsoleGuard {
 public:
  explicit ConsoleGuard(platform::Console& console) : console_(console) {
    consoleForSignals = &console_;
    struct sigaction action {};
    action.sa_handler = restoreConsoleAndDie;
    sigemptyset(&action.sa_mask);
    for (int s : {SIGINT, SIGTERM, SIGHUP}) sigaction(s, &action, nullptr);
  }
  ~ConsoleGuard() {
    close();
    for (int s : {SIGINT, SIGTERM, SIGHUP}) std::signal(s, SIG_DFL);
    consoleForSignals = nullptr;
  }
  ConsoleGuard(const ConsoleGuard&) = delete;
  ConsoleGuard& operator=(const ConsoleGuard&) = delete;
  void close() { console_.close(); }

 private:
  platform::Console& console_;
};

void line(std::string_view program, const std::string& text) {
  std::fprintf(stderr, "%.*s: %s\n", static_cast<int>(program.size()), program.data(),
               text.c_str());
}

// Runs `body`, turning the ends of a program into its exit status.
template <typename Body>
int guarded(Framework& fw, ConsoleGuard& guard, Body body) {
  const std::string_view program = fw.profile.program;
  try {
    try {
      body();
    } catch (const ReportAborted&) {
      // Esc stopped a report the program left to end it: a normal end.
    }
    exitToMenu(fw);  // a main part that returns has ended normally
  } catch (const ProgramEnd& end) {
    // What the program drew after its last key wait is its final screen.
    refreshScreen(fw);
    guard.close();
    return end.status;
  } catch (const platform::KeysExhausted&) {
    refreshScreen(fw);
    guard.close();
    line(program, "the key script ran out while the program waited for a key");
    return exitKeysExhausted;
  } catch (const SetupError& e) {
    guard.close();
    line(program,
         e.message + ". Start it from the gl menu or with: gl run " + std::string(program));
    return exitSetupError;
  }
  return exitNormal;  // not reached: exitToMenu always throws
}

}  // namespace

int runProgram(std::string_view program, const std::function<void(Framework&)>& mainPart) {
  const FrameworkProfile& profile = profileOf(program);
  const platform::HostEnvironment env = platform::hostEnvironment();
  std::string message;
  if (!platform::makeFileSessionStore(env.sessionFile)->read(message)) {
    line(program, message + ". Start it from the gl menu or with: gl run " + std::string(program));
    return exitSetupError;
  }
  auto host = platform::makeHostPlatform(env, message);
  if (!host) {
    line(program, message);
    return exitSetupError;
  }
  ConsoleGuard guard(host->platform().console);
  Framework fw(host->platform(), profile);
  std::string failure;
  const int status = [&] {
    try {
      return guarded(fw, guard, [&] {
        startProgram(fw, profile.title);
        mainPart(fw);
      });
    } catch (const std::exception& e) {
      failure = e.what();
    }
    // Any other failure: the error trap's screen, then the way out.
    try {
      return guarded(fw, guard, [&] {
        fw.exitStatus = exitAfterError;
        errorTrap(fw, platform::IoError{0, failure}, false);
      });
    } catch (const std::exception& e) {
      refreshScreen(fw);
      guard.close();
      line(program, "failed: " + failure + "; then: " + e.what());
      return exitAfterError;
    }
  }();
  return status;
}

}  // namespace gl
