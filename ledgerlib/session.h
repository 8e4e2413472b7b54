// The session block the menu leaves for every program: run date, company,
// drives, printers and report options at fixed byte offsets. Programs read
// it; the only byte they write back is the report-aborted flag.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace gl {

// Offsets of the fields the framework reads.
namespace sessionOffset {
inline constexpr std::size_t day = 3, year = 7, month = 12;
inline constexpr std::size_t companyCode = 18;  // 6 characters
inline constexpr std::size_t reportAborted = 63;
inline constexpr std::size_t sharedDrive = 67;
inline constexpr std::size_t driveTableNumber = 68;  // 1-4
inline constexpr std::size_t reportKind = 69;
inline constexpr std::size_t checkingSwitch = 121;  // "y" when on
inline constexpr std::size_t amount = 150;          // 8-byte MBF real
inline constexpr std::size_t driveTable1 = 100;     // 30 bytes per table; 130, 160, 190
inline constexpr std::size_t printer1 = 258;        // 78 bytes per printer
inline constexpr std::size_t printerRecordSize = 78;
// When the data home's last backup was made, "MM/DD/YY HH:MM" (14
// characters), zero bytes when none is known; filled by gl for the
// programs' BACKUP warnings.
inline constexpr std::size_t lastBackup = 1000, lastBackupLength = 14;
// Far addresses (offset word, then segment word) of the resident routines.
inline constexpr std::size_t printerType6Routine = 80, beforePrintingRoutine = 84,
                             afterPrintingRoutine = 88, lockRoutine = 92, unlockRoutine = 96,
                             lockRequestBlock = 126, printerType7Routine = 142,
                             printerType8Routine = 146;
}  // namespace sessionOffset

// A far address whose segment word is this names bytes of the session block
// itself (offset = position in the block), e.g. the lock request block.
inline constexpr std::uint16_t sessionBlockSegment = 0x5342;  // "SB"

class SessionBlock;
// The line a BACKUP warning adds: "Last Backup Made MM/DD/YY HH:MM", or
// "No Backup Has Been Made (gl backup)".
std::string lastBackupNotice(const SessionBlock& block);

class SessionBlock {
 public:
  SessionBlock() { bytes_.fill(0); }
  explicit SessionBlock(const platform::SessionBytes& bytes) : bytes_(bytes) {}

  std::uint8_t byte(std::size_t offset) const { return bytes_.at(offset); }
  // `length` characters from `offset`, as stored.
  std::string text(std::size_t offset, std::size_t length) const;
  // A 16-bit word, low byte first.
  std::uint16_t word(std::size_t offset) const;
  const platform::SessionBytes& bytes() const { return bytes_; }
  platform::SessionBytes& bytes() { return bytes_; }

  // Sets a byte here and in the stored block (the report-aborted flag);
  // false when the store could not write it (the copy here is set anyway).
  bool writeBack(platform::SessionStore& store, std::size_t offset, std::uint8_t value);

 private:
  platform::SessionBytes bytes_;
};

// Reads the block from the store; nothing, with the reason, when there is
// none. On this platform the block never moves, so one read at start-up
// serves the whole run.
std::optional<SessionBlock> readSessionBlock(platform::SessionStore& store, std::string& message);

}  // namespace gl
