/*
 * Moves keys and records between flat byte buffers and the segment layout of a KeySpec. A sought
 * key is first brought to the key's full length, and the binary search over read-ahead records
 * then compares it segment by segment in place. Nothing here keeps state between calls.
 */
#include "platform/store_common.h"

#include <time.h>

#include <cstring>

namespace gl::platform::store {

ReplaceNames replaceNames(std::string_view key) {
  const std::string_view target = untilZero(key);
  // The +1 steps over the zero byte: "A\0B\0" gives "A" and "B". Without a zero byte the source is
  // empty. Both names are views into `key`, so they last only as long as its buffer.
  const std::string_view rest =
      target.size() < key.size() ? key.substr(target.size() + 1) : std::string_view{};
  return {target, untilZero(rest)};
}

std::int64_t coarseMilliseconds() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC_COARSE, &ts);
  return static_cast<std::int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

// Copies a record into the caller's buffer; 22 when the buffer is shorter.
int deliver(std::string_view record, std::string& data) {
  // A short buffer keeps its size and gets the record's first bytes along with the error; a longer
  // one keeps its own bytes after the record.
  if (data.size() < record.size()) {
    data.assign(record.substr(0, data.size()));
    return storeStatus::dataBufferLength;
  }
  std::memcpy(data.data(), record.data(), record.size());
  return storeStatus::ok;
}

// Writes a key value over the start of the key buffer.
void deliverKey(std::string_view value, std::string& key) {
  if (key.size() >= value.size()) {
    std::memcpy(key.data(), value.data(), value.size());
  } else {
    key.assign(value);
  }
}

void deliverKey(const KeySpec& keySpec, std::string_view record, std::string& key) {
  if (key.size() < static_cast<std::size_t>(keySpec.length())) {
    key.assign(keySpec.valueOf(record));
    return;
  }
  char* out = key.data();
  for (const auto& s : keySpec.segments) {
    // Positions count from 1. The copy checks no bounds, so the record must reach the end of every
    // segment.
    std::memcpy(out, record.data() + (s.position - 1), static_cast<std::size_t>(s.length));
    out += s.length;
  }
}

std::string soughtKey(const KeySpec& keySpec, std::string_view key) {
  const auto length = static_cast<std::size_t>(keySpec.length());
  std::string value(key.substr(0, length));
  value.resize(length, '\0');
  return value;
}

namespace {

// How the value of `keySpec` in `record` compares with `value` (a value of
// the key's length), byte by byte, without making it.
int compareKeyOf(const KeySpec& keySpec, std::string_view record, std::string_view value) {
  std::size_t at = 0;
  for (const auto& segment : keySpec.segments) {
    const std::string_view part = record.substr(static_cast<std::size_t>(segment.position - 1),
                                                static_cast<std::size_t>(segment.length));
    // The first differing segment decides; bytes compare as unsigned, so 0x80 sorts after 0x7F.
    if (const int c = part.compare(value.substr(at, part.size())); c != 0) return c;
    at += part.size();
  }
  return 0;
}

}  // namespace

std::size_t firstAtOrAfter(const KeySpec& keySpec, std::string_view records, std::size_t length,
                           std::string_view sought) {
  // `length` must not be zero. With keys 10, 20, 20, 30 and 20 sought, `high` goes 4, 2, 1, then
  // `low` becomes 1: the first of the duplicates.
  std::size_t low = 0, high = records.size() / length;
  while (low < high) {
    const std::size_t middle = low + (high - low) / 2;
    if (compareKeyOf(keySpec, records.substr(middle * length, length), sought) < 0)
      low = middle + 1;
    else
      high = middle;
  }
  return low;
}

}  // namespace gl::platform::store
