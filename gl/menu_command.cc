// gl with no subcommand: the system menu on a data home, on the terminal or,
// with GL_KEYS / GL_TYPE set, headless from a key script (GL_SCREEN then
// receives the last screen).
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "gl/commands.h"
#include "gl/home.h"
#include "gl/menu.h"
#include "gl/session_setup.h"
#include "ledgerlib/screen.h"
#include "platform/config.h"
#include "platform/host.h"

namespace gl::front {
namespace {

constexpr FrameworkProfile menuProfile{"gl", " General Ledger System ", false, false, false, false};

int fail(const std::string& message) {
  std::fprintf(stderr, "gl: %s\n", message.c_str());
  return 2;
}

// The key script of a headless run: GL_KEYS (a file) or GL_TYPE (text).
std::optional<std::string> keyScript(const platform::HostEnvironment& env, std::string& error) {
  if (env.keyFile) {
    std::ifstream in(*env.keyFile, std::ios::binary);
    if (!in) {
      error = "cannot read the key script " + env.keyFile->string();
      return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  return env.keyText;
}

}  // namespace

int menuCommand(const Args& args) {
  std::optional<std::string> homeOption;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--home") {
      if (i + 1 >= args.size()) return fail("--home needs a value");
      homeOption = args[++i];
    } else {
      return fail("unknown option \"" + args[i] + "\" (gl --help lists the commands)");
    }
  }
  platform::HostEnvironment env = platform::hostEnvironment();
  env.home = resolveDataHome(homeOption);
  env.sessionFile.clear();
  env.keysRestFile.reset();  // the menu hands its keys on itself
  std::error_code ec;
  if (auto missing = missingDataHome(env.home); !missing.empty()) return fail(missing);
  env.home = std::filesystem::absolute(env.home, ec).lexically_normal();

  std::string error;
  auto script = keyScript(env, error);
  if (!error.empty()) return fail(error);
  std::unique_ptr<MenuScriptConsole> scripted;
  std::unique_ptr<MenuTerminalConsole> terminal;
  if (script) {
    auto keys = platform::parseKeyScript(*script, error);
    if (!keys) return fail(error);
    scripted = std::make_unique<MenuScriptConsole>(std::move(*keys), env.screenFile);
  }
  // The menu keeps its own console (it gives the terminal or the keys to
  // each program it starts); an empty script keeps the host's off the terminal.
  env.keyFile.reset();
  env.keyText = "";
  auto host = platform::makeHostPlatform(env, error);
  if (!host) return fail(error);
  if (auto missing = platform::missingDriveDirectory(host->config()); !missing.empty())
    return fail(missing);
  if (!scripted) {
    terminal = MenuTerminalConsole::open(error);
    if (!terminal) return fail(error);
  }
  platform::Platform& hp = host->platform();
  platform::Console& console = scripted ? static_cast<platform::Console&>(*scripted) : *terminal;
  platform::Platform p{console,    hp.clock, hp.drives, hp.recordManager,
                       hp.devices, hp.files, hp.locks,  hp.session};

  Framework fw(p, menuProfile);
  fw.programTitle = std::string(menuProfile.title);
  buildKeyTable(fw);
  MenuState menu{fw, env.home, host->config(), scripted.get(), {}, {}, todayRunDate(hp.clock)};
  fw.sessionDate = menu.date;
  int status = 0;
  try {
    status = runMenu(menu);
  } catch (const std::runtime_error& e) {
    p.console.close();
    return fail(e.what());
  } catch (const platform::KeysExhausted&) {
    p.console.close();
    std::fprintf(stderr, "gl: the key script is used up while the menu waits for a key\n");
    return 3;
  }
  clearScreen(fw);
  refreshScreen(fw);
  p.console.close();
  return status;
}

}  // namespace gl::front
