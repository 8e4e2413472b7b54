/*
 * Runs ledger programs without a terminal, a real clock or real printers. TestPlatform wires the
 * scripted console, fixed clock, memory session and devices together with the real drives, record
 * store, files and locks over one temporary directory. TestProgram puts a framework on top and
 * fills in its session state and key table. Keys flow from the script through readKey(), and
 * report output collects in MemoryDevices::sent unless the host devices are switched in.
 */
#include "tests/support/test_platform.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "platform/cp437.h"
#include "platform/devices.h"
#include "platform/drives.h"
#include "platform/locks.h"
#include "platform/sqlite_store.h"
#include "platform/work_files.h"

namespace gl::test {

void TestConsole::type(std::string_view script) {
  std::string error;
  auto keys = platform::parseKeyScript(script, error);
  if (!keys) {
    ADD_FAILURE() << error;
    return;
  }
  // Added behind the keys still waiting, so a test can type in several steps.
  keys_.insert(keys_.end(), keys->begin(), keys->end());
}

void TestConsole::show(const platform::VideoBuffer& screen) {
  shown.push_back(screen);
}

// The hook runs before the queue is looked at, so it may type the key that this very read returns.
// A poll takes the front key if it is marked forPoll and otherwise returns nothing, leaving the
// key for a later read. A waiting read takes the front key whatever its mark, and throws when the
// queue is empty instead of hanging the test.
std::optional<platform::RawKey> TestConsole::readKey(bool wait) {
  if (beforeRead) beforeRead(wait);
  if (!wait && (keys_.empty() || !keys_.front().forPoll)) return std::nullopt;
  if (keys_.empty()) throw platform::KeysExhausted{};
  auto key = keys_.front().key;
  keys_.pop_front();
  return key;
}

std::optional<platform::SessionBytes> MemorySessionStore::read(std::string& message) {
  if (!bytes) message = "no session block";
  return bytes;
}

bool MemorySessionStore::writeByte(std::size_t offset, std::uint8_t value) {
  if (!bytes || offset >= bytes->size()) return false;
  (*bytes)[offset] = value;
  // Logged after the checks, so `writes` lists accepted writes and no refused ones.
  writes.emplace_back(offset, value);
  return true;
}

namespace {

class MemoryChannel : public platform::OutputChannel {
 public:
  MemoryChannel(MemoryDevices& devices, std::string name) : devices_(devices), name_(name) {}
  std::optional<platform::IoError> write(std::string_view bytes) override {
    // Keyed by name, so a device opened twice has both outputs joined in one string. The channel
    // refers to the MemoryDevices object, which must outlive it.
    devices_.sent[name_].append(bytes);
    return std::nullopt;
  }
  std::optional<platform::IoError> close() override {
    ++devices_.closes;
    return std::nullopt;
  }

 private:
  MemoryDevices& devices_;
  std::string name_;
};

std::map<char, std::filesystem::path> everyDriveAt(const std::filesystem::path& home) {
  std::map<char, std::filesystem::path> map;
  for (char c = 'A'; c <= 'Z'; ++c) map[c] = home;
  return map;
}

}  // namespace

platform::OpenResult MemoryDevices::open(std::string_view dosName, const platform::ReportJob& job) {
  const std::string name(dosName);
  // Refused names return before anything is recorded, so they appear in neither `opened` nor
  // `sent`.
  if (auto it = refuse.find(name); it != refuse.end())
    return {nullptr, platform::IoError{it->second, "cannot open " + name}};
  opened.push_back(name);
  if (job.pdf) pdfOpened.push_back(name);
  sent[name];  // an opened name is listed even when nothing is sent
  return {std::make_unique<MemoryChannel>(*this, name), {}};
}

// Members are initialised in the order the class declares them, not the order written here. home_
// must precede drives_, and recordManager_ must come before the public recordManager hook that
// binds to it; keep that when moving declarations.
TestPlatform::TestPlatform(std::string_view keys)
    : drives_(platform::makeDrives(everyDriveAt(home_.path()), 'C')),
      recordManager_(platform::makeSqliteRecordManager(*drives_)),
      files_(platform::makeHostFiles(*drives_)),
      locks_(platform::makeFileLocks(home_.path() / ".locks", clock)),
      platform_{console, clock, *drives_, recordManager, switch_, *files_, *locks_, session} {
  console.type(keys);
}

void TestPlatform::useHostDevices(const platform::Config& config,
                                  std::chrono::milliseconds writeTimeout) {
  // The devices are made from the member copy, which does not depend on how long the caller keeps
  // its configuration.
  config_ = config;
  platform::DeviceOptions options;
  options.writeTimeout = writeTimeout;
  options.clock = &clock;
  hostDevices_ = platform::makeHostDevices(config_, *drives_, std::move(options));
  switch_.target = hostDevices_.get();
}

// Given choices replace the defaults as a whole, so `program` then has no effect. A refused build
// marks the test failed but still returns an empty block, and the caller carries on.
platform::SessionBytes testSessionBlock(std::string_view program, const SessionChoices* choices) {
  SessionChoices defaults;
  defaults.program = std::string(program);
  defaults.date = "03/15/91";
  defaults.companyCode = "ACME";
  SessionBuild built = buildSessionBlock(choices ? *choices : defaults);
  if (!built.bytes) {
    ADD_FAILURE() << "session block refused: " << built.error;
    return {};
  }
  return *built.bytes;
}

TestProgram::TestProgram(std::string_view program, std::string_view keys)
    : host(keys), fw(host.platform(), profileOf(program)) {
  // The same bytes go to the store and to the framework, so both start out in agreement. Session
  // and title are set before the two build calls that work on the framework.
  host.session.bytes = testSessionBlock(program);
  fw.session = SessionBlock(*host.session.bytes);
  fw.programTitle = std::string(fw.profile.title);
  buildSessionState(fw);
  buildKeyTable(fw);
}

void TestProgram::start() {
  startProgram(fw, fw.profile.title);
}

// Catches ProgramEnd and nothing else: running out of keys, for instance, passes through to the
// test.
int TestProgram::run(const std::function<void()>& body) {
  try {
    body();
  } catch (const ProgramEnd& end) {
    return end.status;
  }
  return -1;
}

// Trailing blanks stay in the result. Glyphs beyond ASCII take several bytes, so a position in the
// string need not be the screen column.
std::string rowText(const platform::VideoBuffer& screen, int row) {
  std::string out;
  for (int c = 1; c <= platform::screenColumns; ++c)
    platform::appendUtf8(out, platform::cp437Glyph(screen.at(row, c).ch));
  return out;
}

std::string TestProgram::row(int r) const {
  return rowText(fw.screen.video, r);
}

}  // namespace gl::test
