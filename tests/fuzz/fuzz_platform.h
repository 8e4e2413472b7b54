// A platform for fuzz targets that does nothing: no screen, no files, no
// store; its session store hands out whatever bytes the target puts in.
#pragma once

#include <algorithm>
#include <memory>
#include <string>

#include "platform/platform.h"

namespace gl::fuzz {

// Gives code under test a complete platform whose services refuse or do nothing, so a run depends
// only on the bytes the target supplies. The target fills session.bytes, then hands the platform
// member to the code, which reads those bytes back through the session store. No stub changes any
// state, so one instance can serve many inputs as long as the bytes are replaced each time.
class QuietPlatform {
 public:
  struct Console : platform::Console {
    void show(const platform::VideoBuffer&) override {}
    // Throws whatever the flag says, so code that asks for a key is ended and cannot loop waiting
    // for one.
    std::optional<platform::RawKey> readKey(bool) override { throw platform::KeysExhausted{}; }
    void flushKeys() override {}
    void beep() override {}
  } console_;
  struct Clock : platform::Clock {
    // A fixed time keeps a run repeatable for the same input.
    platform::LocalTime now() override { return {1991, 3, 15, 10, 30, 0}; }
  } clock_;
  struct Drives : platform::Drives {
    char defaultDrive() const override { return 'C'; }
    std::optional<std::string> currentDirectory(int) const override { return std::nullopt; }
    bool setCurrentDirectory(std::string_view) override { return false; }
    std::optional<std::filesystem::path> resolve(std::string_view) const override {
      return std::nullopt;
    }
  } drives_;
  struct Store : platform::RecordManager {
    // Every operation gets the same status, and the position block and both strings are left as
    // the caller passed them.
    int call(int, std::unique_ptr<platform::PositionBlock>&, std::string&, std::string&,
             int) override {
      return 20;
    }
  } store_;
  struct Devices : platform::Devices {
    platform::OpenResult open(std::string_view, const platform::ReportJob&) override {
      return {nullptr, {5, "no device"}};
    }
  } devices_;
  struct Files : platform::Files {
    std::unique_ptr<platform::RandomFile> openRandom(std::string_view, int,
                                                     platform::IoError& error) override {
      error = {5, "no files"};
      return nullptr;
    }
    std::optional<platform::IoError> remove(std::string_view) override {
      return platform::IoError{5, "no files"};
    }
  } files_;
  struct Locks : platform::Locks {
    bool tryLock(std::string_view, std::string_view) override { return false; }
    // Fails at once, without using up the time allowed.
    bool lockWithin(std::string_view, std::string_view, std::chrono::milliseconds) override {
      return false;
    }
    void unlock(std::string_view) override {}
    std::optional<platform::LockHolder> holderOf(std::string_view) override { return std::nullopt; }
    platform::LockHolder self() override { return {}; }
  } locks_;

  struct Session : platform::SessionStore {
    std::string bytes;
    std::optional<platform::SessionBytes> read(std::string& message) override {
      // The copy below has no bound of its own, so the exact size must be settled first. Three
      // bytes, for example, are refused with "the session block holds 3 bytes"; on success the
      // message is left alone.
      if (bytes.size() != platform::sessionBlockSize) {
        message = "the session block holds " + std::to_string(bytes.size()) + " bytes";
        return std::nullopt;
      }
      platform::SessionBytes out{};
      std::copy(bytes.begin(), bytes.end(), out.begin());
      return out;
    }
    bool writeByte(std::size_t, std::uint8_t) override { return false; }
  };

  Session session;
  // Stays last: members are initialised in declaration order, and this one is built from all the
  // others.
  platform::Platform platform{console_, clock_, drives_, store_, devices_, files_, locks_, session};
};

}  // namespace gl::fuzz
