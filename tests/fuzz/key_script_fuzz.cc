// The key-script parser on any text: an answer or a message, never a crash.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/scripted_console.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string script(reinterpret_cast<const char*>(data), size);
  std::string error;
  const auto keys = gl::platform::parseKeyScript(script, error);
  if (!keys && error.empty()) __builtin_trap();  // a refusal always says why
  return 0;
}
