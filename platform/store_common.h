// What both engines of the record store share: the operation codes the
// access layer passes, and the copying of records and keys into the
// caller's buffers.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/sqlite_store.h"

namespace gl::platform::store {

namespace opcode {
inline constexpr int open = 0, close = 1, insert = 2, update = 3, erase = 4, getEqual = 5,
                     getNext = 6, getPrevious = 7, getGreaterOrEqual = 9, getFirst = 12,
                     getLast = 13, create = 14, setDirectory = 17, getDirectory = 18, begin = 19,
                     end = 20, abort = 21, replace = 24, deleteFile = 25;
}

// Whether an operation writes (refused at once where nothing may be written).
inline bool writes(int operation) {
  return operation == opcode::create || operation == opcode::replace ||
         operation == opcode::deleteFile || operation == opcode::begin ||
         operation == opcode::insert || operation == opcode::update || operation == opcode::erase;
}

// Text of a key buffer up to its zero byte.
inline std::string_view untilZero(std::string_view text) {
  return text.substr(0, text.find('\0'));
}

// The two names of a replace: the file replaced, a zero byte, the file that
// replaces it, a zero byte.
struct ReplaceNames {
  std::string_view target, source;
};
ReplaceNames replaceNames(std::string_view key);

// A cheap monotonic clock (a few milliseconds' resolution is plenty here).
std::int64_t coarseMilliseconds();
// Copies a record into the caller's buffer; 22 when the buffer is shorter.
int deliver(std::string_view record, std::string& data);
// Writes a key value over the start of the key buffer.
void deliverKey(std::string_view value, std::string& key);
// Writes the value of `keySpec` in `record` over the start of the key buffer.
void deliverKey(const KeySpec& keySpec, std::string_view record, std::string& key);
// The key value a get equal or get greater or equal looks for: the key's
// length of the buffer, a short buffer padded with zero bytes.
std::string soughtKey(const KeySpec& keySpec, std::string_view key);

// Records read ahead for get next / get previous: the first batch after a
// seek, doubling up to the most while a scan goes on.
inline constexpr std::size_t firstChunk = 8;
inline constexpr std::size_t maxChunk = 512;

}  // namespace gl::platform::store
