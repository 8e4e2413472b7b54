// The session block the menu leaves for every program: run date, company,
// drives, printers and report options at fixed byte offsets. Programs read
// it; the only byte they write back is the report-aborted flag.
#pragma once

#include <cstdint>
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
}  // namespace sessionOffset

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

 private:
  platform::SessionBytes bytes_;
};

}  // namespace gl
