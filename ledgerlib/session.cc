/*
 * Reads text and 16-bit words from the session block by offset, loads the block from the store and
 * writes single bytes back to both copies. Offsets go through at(), so one past the end throws.
 */
#include "ledgerlib/session.h"

namespace gl {

std::string SessionBlock::text(std::size_t offset, std::size_t length) const {
  std::string out;
  for (std::size_t i = 0; i < length; ++i) out.push_back(static_cast<char>(bytes_.at(offset + i)));
  return out;
}

std::uint16_t SessionBlock::word(std::size_t offset) const {
  return static_cast<std::uint16_t>(bytes_.at(offset) | (bytes_.at(offset + 1) << 8));
}

bool SessionBlock::writeBack(platform::SessionStore& store, std::size_t offset,
                             std::uint8_t value) {
  bytes_.at(offset) = value;
  return store.writeByte(offset, value);
}

std::optional<SessionBlock> readSessionBlock(platform::SessionStore& store, std::string& message) {
  auto bytes = store.read(message);
  if (!bytes) return std::nullopt;
  return SessionBlock(*bytes);
}

std::string lastBackupNotice(const SessionBlock& block) {
  const std::string when = block.text(sessionOffset::lastBackup, sessionOffset::lastBackupLength);
  // The explicit length keeps the zero byte in the set; a plain literal would end before it.
  if (when.find_first_not_of(std::string(" \0", 2)) == std::string::npos)
    return "No Backup Has Been Made (gl backup)";
  return "Last Backup Made " + when;
}

}  // namespace gl
