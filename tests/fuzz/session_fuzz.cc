// The session block reader on any bytes: the block is refused unless it has
// its exact size, and any block of that size gives every program its state
// (date, company, drives, printers, compact destination) without a crash.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "ledgerlib/report.h"
#include "ledgerlib/session.h"
#include "ledgerlib/shell.h"
#include "tests/fuzz/fuzz_platform.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static gl::fuzz::QuietPlatform host;
  host.session.bytes.assign(reinterpret_cast<const char*>(data), size);
  std::string message;
  const auto block = gl::readSessionBlock(host.session, message);
  if (block.has_value() != (size == gl::platform::sessionBlockSize)) __builtin_trap();
  if (!block) return 0;
  for (const auto& profile : gl::allProfiles()) {
    gl::Framework fw(host.platform, profile);
    fw.session = *block;
    gl::buildSessionState(fw);
    for (int code = 0; code <= 16; ++code) (void)gl::dataDrive(fw, code);
    gl::loadPrinterSetup(fw);
  }
  return 0;
}
