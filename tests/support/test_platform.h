// A platform for tests: a console fed from a key script that keeps what it
// was shown, a fixed clock, the session block in memory, report devices that
// keep their output in memory, and the real drives, record store, work files
// and locks over a temporary data home. `TestProgram` adds a framework over
// it for a named program.
#pragma once

#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ledgerlib/session_builder.h"
#include "ledgerlib/shell.h"
#include "platform/config.h"
#include "platform/platform.h"
#include "platform/scripted_console.h"
#include "tests/support/harness.h"

namespace gl::test {

// Keys from a key script (the scripted console's syntax and poll rule); every
// screen shown is kept, beeps and flushes are counted.
class TestConsole : public platform::Console {
 public:
  // Appends keys; a malformed script fails the test at once.
  void type(std::string_view script);
  // Appends one raw key as the keyboard delivers it (also keys no script
  // names, such as Home).
  void pushRaw(platform::RawKey key, bool forPoll = false) { keys_.push_back({key, forPoll}); }
  std::size_t keysLeft() const { return keys_.size(); }

  void show(const platform::VideoBuffer& screen) override;
  std::optional<platform::RawKey> readKey(bool wait) override;
  void flushKeys() override { ++flushes; }
  void beep() override { ++beeps; }
  // With `reader` set it stands for a terminal a person reads: the pause
  // key is named as there, and each review's lines are kept.
  bool interactive() const override { return reader; }
  std::string_view pauseKeyName() const override {
    return reader ? "CTRL-S" : Console::pauseKeyName();
  }
  void review(std::span<const std::string> lines) override {
    reviewed.emplace_back(lines.begin(), lines.end());
  }

  // Called at every read, before a key is taken (wait tells which kind):
  // lets a test change the world while the program waits.
  std::function<void(bool wait)> beforeRead;

  std::vector<platform::VideoBuffer> shown;
  bool reader = false;
  std::vector<std::vector<std::string>> reviewed;
  int beeps = 0;
  int flushes = 0;

 private:
  std::deque<platform::ScriptKey> keys_;
};

class FixedClock : public platform::Clock {
 public:
  platform::LocalTime now() override { return time; }
  platform::LocalTime time{1991, 3, 15, 10, 30, 0};
};

class MemorySessionStore : public platform::SessionStore {
 public:
  std::optional<platform::SessionBytes> read(std::string& message) override;
  bool writeByte(std::size_t offset, std::uint8_t value) override;

  std::optional<platform::SessionBytes> bytes;  // nothing: no block to read
  std::vector<std::pair<std::size_t, std::uint8_t>> writes;
};

// Report devices that keep what each opened name was sent. A name listed in
// `refuse` fails to open with that errno.
class MemoryDevices : public platform::Devices {
 public:
  platform::OpenResult open(std::string_view dosName, const platform::ReportJob& job) override;

  std::vector<std::string> opened;          // names in the order opened
  std::vector<std::string> pdfOpened;       // those opened for a PDF
  std::map<std::string, std::string> sent;  // bytes sent, by name as opened
  std::map<std::string, int> refuse;
  int closes = 0;
};

// Forwards to the memory devices, or to the host's real devices once
// `TestPlatform::useHostDevices` is called.
class SwitchDevices : public platform::Devices {
 public:
  explicit SwitchDevices(platform::Devices& initial) : target(&initial) {}
  platform::OpenResult open(std::string_view dosName, const platform::ReportJob& job) override {
    return target->open(dosName, job);
  }
  platform::Devices* target;
};

// Forwards every call to the store; `beforeCall` sees each operation first,
// so that a test can act as another process at an exact point.
class HookedRecordManager : public platform::RecordManager {
 public:
  explicit HookedRecordManager(platform::RecordManager& target) : target_(target) {}
  int call(int operation, std::unique_ptr<platform::PositionBlock>& block, std::string& data,
           std::string& key, int keyNumber) override {
    if (beforeCall) beforeCall(operation);
    return target_.call(operation, block, data, key, keyNumber);
  }
  std::function<void(int operation)> beforeCall;

 private:
  platform::RecordManager& target_;
};

// The services over one temporary data home (every drive letter is the home).
class TestPlatform {
 public:
  explicit TestPlatform(std::string_view keys = {});
  TestPlatform(const TestPlatform&) = delete;
  TestPlatform& operator=(const TestPlatform&) = delete;

  const std::filesystem::path& home() const { return home_.path(); }
  platform::Platform& platform() { return platform_; }
  platform::Drives& drives() { return *drives_; }
  // Report output through the host devices (printers, ports, disk files)
  // with this configuration; its home should be home().
  void useHostDevices(const platform::Config& config,
                      std::chrono::milliseconds writeTimeout = std::chrono::milliseconds(2000));
  platform::Config& hostConfig() { return config_; }

  TestConsole console;
  FixedClock clock;
  MemorySessionStore session;
  MemoryDevices devices;

 private:
  TempDir home_;
  SwitchDevices switch_{devices};
  platform::Config config_;
  std::unique_ptr<platform::Devices> hostDevices_;
  std::unique_ptr<platform::Drives> drives_;
  std::unique_ptr<platform::RecordManager> recordManager_;

 public:
  HookedRecordManager recordManager{*recordManager_};

 private:
  std::unique_ptr<platform::Files> files_;
  std::unique_ptr<platform::Locks> locks_;
  platform::Platform platform_;
};

// A session block for tests: run date 03/15/91, company "ACME", the given
// program's defaults. Fails the test when the choices are refused.
platform::SessionBytes testSessionBlock(std::string_view program,
                                        const SessionChoices* choices = nullptr);

// A framework for a program over a test platform, with the state start-up
// builds for the screen services (title, run date, key table, company label)
// but without reading any file; `start()` runs the real startProgram.
class TestProgram {
 public:
  explicit TestProgram(std::string_view program, std::string_view keys = {});

  void start();  // startProgram over the in-memory session block
  // Runs `body`, returning the exit status when it ends the program through
  // exitToMenu (ProgramEnd), or -1 when it returns.
  int run(const std::function<void()>& body);

  // Text of a screen row (UTF-8, 80 characters) and the cells of the screen.
  std::string row(int r) const;
  const platform::VideoBuffer& video() const { return fw.screen.video; }

  TestPlatform host;
  Framework fw;
};

// Text of one row of a video buffer as UTF-8 glyphs.
std::string rowText(const platform::VideoBuffer& screen, int row);

}  // namespace gl::test
