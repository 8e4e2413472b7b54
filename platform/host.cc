#include "platform/host.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/clock.h"
#include "platform/devices.h"
#include "platform/drives.h"
#include "platform/input_file.h"
#include "platform/locks.h"
#include "platform/record_store.h"
#include "platform/scripted_console.h"
#include "platform/session_store.h"
#include "platform/terminal_console.h"
#include "platform/work_files.h"

namespace gl::platform {
namespace {

std::optional<std::string> variable(const char* name) {
  const char* value = std::getenv(name);
  if (!value) return std::nullopt;
  return std::string(value);
}

// The scripted console, counting the keys read so that the unread part of
// the script can be left for whoever started the program.
class ScriptConsole : public Console {
 public:
  ScriptConsole(std::string script, std::optional<std::filesystem::path> screenFile,
                std::optional<std::filesystem::path> restFile)
      : script_(script),
        inner_(makeScriptedConsole(std::move(script), std::move(screenFile))),
        restFile_(std::move(restFile)) {}
  ~ScriptConsole() override { close(); }

  void show(const VideoBuffer& screen) override { inner_->show(screen); }
  std::optional<RawKey> readKey(bool wait) override {
    auto key = inner_->readKey(wait);
    if (key) ++read_;
    return key;
  }
  void flushKeys() override { inner_->flushKeys(); }
  void beep() override { inner_->beep(); }
  void close() override {
    inner_->close();
    if (!restFile_ || closed_) return;
    closed_ = true;
    std::ofstream(*restFile_, std::ios::binary | std::ios::trunc) << unreadScript();
  }

 private:
  // The script text after the keys read: it starts at the shortest prefix
  // that parses to exactly that many keys (so a marker such as <Poll> stays
  // with the key it marks).
  std::string unreadScript() const {
    std::string ignored;
    for (std::size_t at = 0; at <= script_.size(); ++at) {
      auto keys = parseKeyScript(std::string_view(script_).substr(0, at), ignored);
      if (keys && keys->size() == read_) return script_.substr(at);
      if (keys && keys->size() > read_) break;
    }
    return {};
  }

  std::string script_;
  std::unique_ptr<Console> inner_;
  std::optional<std::filesystem::path> restFile_;
  std::size_t read_ = 0;
  bool closed_ = false;
};

// A program's console, keeping the screen last shown so that a wait for a
// file another process is writing (a long import) can be shown over it, as
// the program's own waits are, and taken away again.
class NoticeConsole : public Console {
 public:
  explicit NoticeConsole(std::unique_ptr<Console> inner) : inner_(std::move(inner)) {}

  void show(const VideoBuffer& screen) override {
    shown_ = screen;
    inner_->show(screen);
  }
  std::optional<RawKey> readKey(bool wait) override { return inner_->readKey(wait); }
  void flushKeys() override { inner_->flushKeys(); }
  void beep() override { inner_->beep(); }
  void pause(int milliseconds) override { inner_->pause(milliseconds); }
  bool interactive() const override { return inner_->interactive(); }
  std::string_view pauseKeyName() const override { return inner_->pauseKeyName(); }
  void review(std::span<const std::string> lines) override { inner_->review(lines); }
  void close() override { inner_->close(); }

  // Who writes the file the program waits for, on rows 12-14 of the
  // screen; the screen as it was once the wait is over.
  void storeWait(const StoreWait& wait) {
    if (wait.over) {
      inner_->show(shown_);
      return;
    }
    VideoBuffer notice = shown_;
    const std::string lines[] = {
        wait.file.filename().string() + " is being written by " + writerText(wait) + ".", "",
        "Waiting for it to finish."};
    for (int row = 12; row <= 14; ++row) {
      const std::string& line = lines[row - 12];
      for (int column = 1; column <= screenColumns; ++column) {
        const auto at = static_cast<std::size_t>(column - 1);
        notice.at(row, column) =
            Cell{static_cast<std::uint8_t>(at < line.size() ? line[at] : ' '), 7};
      }
    }
    inner_->show(notice);
  }

 private:
  std::unique_ptr<Console> inner_;
  VideoBuffer shown_;
};

// The store's options for a program: a long wait is shown on its console.
StoreOptions programStoreOptions(NoticeConsole*& console) {
  StoreOptions options;
  options.onWait = [&console](const StoreWait& wait) {
    if (console) console->storeWait(wait);
  };
  return options;
}

class Host : public HostPlatform {
 public:
  Host(Config config, std::unique_ptr<Clock> clock, std::unique_ptr<SessionStore> session,
       std::unique_ptr<Console> console)
      : config_(std::move(config)),
        clock_(std::move(clock)),
        drives_(makeDrives(hostDriveMap(config_), config_.defaultDrive)),
        recordManager_(makeRecordManager(config_, *drives_, programStoreOptions(noticeConsole_))),
        files_(makeHostFiles(*drives_)),
        locks_(makeLocks(config_, *clock_)),
        session_(std::move(session)),
        console_(std::make_unique<NoticeConsole>(std::move(console))),
        devices_(makeHostDevices(config_, *drives_, DeviceOptions{.clock = clock_.get()})),
        platform_{*console_, *clock_, *drives_, *recordManager_,
                  *devices_, *files_, *locks_,  *session_} {
    noticeConsole_ = console_.get();
  }

  ~Host() override { noticeConsole_ = nullptr; }  // the console goes before the store

  Platform& platform() override { return platform_; }
  const Config& config() const override { return config_; }

 private:
  NoticeConsole* noticeConsole_ = nullptr;  // told of the store's long waits once built
  Config config_;
  std::unique_ptr<Clock> clock_;
  std::unique_ptr<Drives> drives_;
  std::unique_ptr<RecordManager> recordManager_;
  std::unique_ptr<Files> files_;
  std::unique_ptr<Locks> locks_;
  std::unique_ptr<SessionStore> session_;
  std::unique_ptr<NoticeConsole> console_;
  std::unique_ptr<Devices> devices_;
  Platform platform_;
};

}  // namespace

HostEnvironment hostEnvironment() {
  HostEnvironment env;
  if (auto home = variable("GL_HOME"); home && !home->empty())
    env.home = *home;
  else
    env.home = std::filesystem::current_path();
  env.sessionFile = variable("GL_SESSION").value_or("");
  env.fixedTime = variable("GL_TIME");
  if (auto keys = variable("GL_KEYS")) env.keyFile = *keys;
  env.keyText = variable("GL_TYPE");
  if (auto screen = variable("GL_SCREEN")) env.screenFile = *screen;
  if (auto rest = variable("GL_KEYS_REST")) env.keysRestFile = *rest;
  return env;
}

std::unique_ptr<HostPlatform> makeHostPlatform(const HostEnvironment& env, std::string& error) {
  std::error_code ec;
  if (!std::filesystem::is_directory(env.home, ec)) {
    error = "the data home " + env.home.string() + " is not a directory";
    return nullptr;
  }
  const auto home = std::filesystem::absolute(env.home, ec).lexically_normal();
  auto config = loadConfig(home, error);
  if (!config) return nullptr;
  std::optional<LocalTime> fixed;
  if (env.fixedTime) {
    fixed = parseTimeOfDay(*env.fixedTime);
    if (!fixed) {
      error = "GL_TIME must be HH:MM:SS, not \"" + *env.fixedTime + "\"";
      return nullptr;
    }
  }
  // Headless: the key script of GL_KEYS (a file) or else GL_TYPE (the text).
  std::unique_ptr<Console> console;
  std::optional<std::string> script = env.keyText;
  if (env.keyFile) {
    std::string why;
    script = readInputFile(*env.keyFile, why);
    if (!script) {
      error = "cannot read the key script " + env.keyFile->string() + ": " + why;
      return nullptr;
    }
  }
  if (script) {
    std::string parseError;
    if (!parseKeyScript(*script, parseError)) {
      error = "key script: " + parseError;
      return nullptr;
    }
    console = std::make_unique<ScriptConsole>(std::move(*script), env.screenFile, env.keysRestFile);
  } else {
    // Last, so that no earlier refusal leaves the terminal taken over.
    console = makeTerminalConsole(error);
    if (!console) return nullptr;
  }
  return std::make_unique<Host>(std::move(*config), makeHostClock(fixed),
                                makeFileSessionStore(env.sessionFile), std::move(console));
}

std::unique_ptr<HostPlatform> makeHostPlatform(std::string& error) {
  return makeHostPlatform(hostEnvironment(), error);
}

}  // namespace gl::platform
