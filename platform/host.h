// The real machine's services, built from the process environment: the
// data home (GL_HOME, else the current directory) and its gl.conf, the
// session block file (GL_SESSION), the clock (GL_TIME fixes the time of
// day), and the console: the terminal, or for headless runs a key script
// (GL_KEYS file or GL_TYPE text) with the last screen written to GL_SCREEN
// and the unread keys left in GL_KEYS_REST.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/config.h"
#include "platform/platform.h"

namespace gl::platform {

struct HostEnvironment {
  std::filesystem::path home;                       // GL_HOME, else the current directory
  std::filesystem::path sessionFile;                // GL_SESSION; empty when unset
  std::optional<std::string> fixedTime;             // GL_TIME, HH:MM:SS
  std::optional<std::filesystem::path> keyFile;     // GL_KEYS
  std::optional<std::string> keyText;               // GL_TYPE
  std::optional<std::filesystem::path> screenFile;  // GL_SCREEN
  // GL_KEYS_REST: where a headless program leaves, as key script text, the
  // keys it did not read, when its console is closed (so that one script
  // can drive the menu, a program and the menu again).
  std::optional<std::filesystem::path> keysRestFile;
};

// The environment of this process.
HostEnvironment hostEnvironment();

// Owns every service; `platform` refers to them.
class HostPlatform {
 public:
  virtual ~HostPlatform() = default;
  virtual Platform& platform() = 0;
  virtual const Config& config() const = 0;
};

// Nothing, with the reason, when the environment is unusable: a malformed
// gl.conf or GL_TIME, an unreadable key file, a missing data home. The
// session block is not read here (runProgram does that first).
std::unique_ptr<HostPlatform> makeHostPlatform(const HostEnvironment& env, std::string& error);
std::unique_ptr<HostPlatform> makeHostPlatform(std::string& error);

}  // namespace gl::platform
