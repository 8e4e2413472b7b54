// Calls of the resident routines the session block names by far address.
// On this platform the routines are the platform's own: the printer hooks
// have nothing to do, the lock service is the platform's named locks.
#include <string>

#include "ledgerlib/shell.h"

namespace gl {
namespace {

constexpr std::size_t requestBlockSize = 13;

// The request block the routine works on: the caller's, or the one the
// session block names inside itself.
std::span<std::uint8_t> requestBlockOf(Framework& fw, std::span<std::uint8_t> given) {
  if (!given.empty()) return given;
  const std::uint16_t offset = fw.session.word(sessionOffset::lockRequestBlock);
  const std::uint16_t segment = fw.session.word(sessionOffset::lockRequestBlock + 2);
  auto& bytes = fw.session.bytes();
  if (segment != sessionBlockSegment || offset + requestBlockSize > bytes.size()) return {};
  return std::span<std::uint8_t>(bytes).subspan(offset, requestBlockSize);
}

std::string lockName(std::span<const std::uint8_t> block) {
  return std::string(block.begin() + 1, block.begin() + requestBlockSize);
}

}  // namespace

void callResidentRoutine(Framework& fw, std::size_t offsetOfFarAddress,
                         std::span<std::uint8_t> requestBlock) {
  const std::uint16_t offset = fw.session.word(offsetOfFarAddress);
  const std::uint16_t segment = fw.session.word(offsetOfFarAddress + 2);
  if (segment != platform::routineSegment) return;  // 0:0 or unknown: nothing to call
  switch (static_cast<platform::Routine>(offset)) {
    case platform::Routine::lock: {
      auto block = requestBlockOf(fw, requestBlock);
      if (block.size() < requestBlockSize) return;
      block[0] = fw.platform.locks.tryLock(lockName(block)) ? 1 : 0;
      return;
    }
    case platform::Routine::unlock: {
      auto block = requestBlockOf(fw, requestBlock);
      if (block.size() < requestBlockSize) return;
      fw.platform.locks.unlock(lockName(block));
      return;
    }
    default:  // printer hooks (and unknown numbers): return at once
      return;
  }
}

}  // namespace gl
