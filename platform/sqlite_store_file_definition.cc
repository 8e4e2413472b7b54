// The file definition of the create operation: encoding, decoding and
// the checks that refuse a file definition the store cannot keep.
#include <cstdint>

#include "platform/sqlite_store.h"

namespace gl::platform {

namespace {

// Header and segment entries both take 16 bytes, so a definition with one key of two segments
// fills 16 + 2 * 16 = 48 bytes.
constexpr std::size_t headerSize = 16;
constexpr std::size_t segmentSize = 16;
constexpr int maxKeys = 24;
constexpr int maxKeyLength = 255;
constexpr int maxRecordLength = 65535;
// A flag bit outside this mask makes decodeFileSpec refuse the whole definition.
constexpr int supportedFlags =
    keyFlag::duplicates | keyFlag::modifiable | keyFlag::binary | keyFlag::segmented;

// Reads the low byte first. The casts to unsigned char prevent sign extension: page size 32768 is
// stored as 00 80 and would otherwise come back negative. The caller makes sure that both bytes
// exist.
int wordAt(std::string_view bytes, std::size_t offset) {
  return static_cast<unsigned char>(bytes[offset]) |
         (static_cast<unsigned char>(bytes[offset + 1]) << 8);
}

// Keeps only the low 16 bits of the value, so 65535 is the largest number that survives.
void putWord(std::string& bytes, std::size_t offset, int value) {
  bytes[offset] = static_cast<char>(value & 0xff);
  bytes[offset + 1] = static_cast<char>((value >> 8) & 0xff);
}

}  // namespace

int KeySpec::length() const {
  int total = 0;
  for (const auto& s : segments) total += s.length;
  return total;
}

// Joins the segments in key order. Positions count from 1, hence the - 1. On a short record substr
// cuts a segment off at the end, and throws std::out_of_range if the segment starts beyond it.
std::string KeySpec::valueOf(std::string_view record) const {
  std::string value;
  value.reserve(static_cast<std::size_t>(length()));
  for (const auto& s : segments) {
    value.append(record.substr(static_cast<std::size_t>(s.position - 1),
                               static_cast<std::size_t>(s.length)));
  }
  return value;
}

// Makes no checks of its own. Bytes that no putWord call reaches stay zero.
std::string encodeFileSpec(const FileSpec& fileSpec) {
  std::size_t segments = 0;
  for (const auto& key : fileSpec.keys) segments += key.segments.size();
  std::string bytes(headerSize + segmentSize * segments, '\0');
  putWord(bytes, 0, fileSpec.recordLength);
  putWord(bytes, 2, fileSpec.pageSize);
  // This counts keys, not entries; the segmented flag tells the decoder where each key ends.
  putWord(bytes, 4, static_cast<int>(fileSpec.keys.size()));
  std::size_t offset = headerSize;
  for (const auto& key : fileSpec.keys) {
    // Repeated in every entry of the key, because the decoder refuses a key whose entries disagree
    // on them.
    int flags =
        (key.duplicates ? keyFlag::duplicates : 0) | (key.modifiable ? keyFlag::modifiable : 0);
    for (std::size_t i = 0; i < key.segments.size(); ++i) {
      bool more = i + 1 < key.segments.size();
      putWord(bytes, offset, key.segments[i].position);
      putWord(bytes, offset + 2, key.segments[i].length);
      putWord(bytes, offset + 4, flags | (more ? keyFlag::segmented : 0));
      offset += segmentSize;
    }
  }
  return bytes;
}

// Builds the result aside and assigns fileSpec only when all checks pass, so a refused definition
// leaves the caller's object as it was. Bytes after the last entry are ignored.
int decodeFileSpec(std::string_view bytes, FileSpec& fileSpec) {
  if (bytes.size() < headerSize) return storeStatus::dataBufferLength;
  FileSpec result;
  result.recordLength = wordAt(bytes, 0);
  result.pageSize = wordAt(bytes, 2);
  int keys = wordAt(bytes, 4);
  if (keys < 1 || keys > maxKeys) return storeStatus::numberOfKeys;
  std::size_t offset = headerSize;
  for (int k = 0; k < keys; ++k) {
    KeySpec key;
    bool more = true;
    while (more) {
      // Checked before each entry, so a key count too high, or a segmented flag on the last entry,
      // ends here instead of reading past the buffer.
      if (bytes.size() < offset + segmentSize) return storeStatus::dataBufferLength;
      int flags = wordAt(bytes, offset + 4);
      if ((flags & ~supportedFlags) != 0) return storeStatus::keyFlags;
      if (key.segments.empty()) {
        key.duplicates = (flags & keyFlag::duplicates) != 0;
        key.modifiable = (flags & keyFlag::modifiable) != 0;
      } else if (key.duplicates != ((flags & keyFlag::duplicates) != 0) ||
                 key.modifiable != ((flags & keyFlag::modifiable) != 0)) {
        return storeStatus::keyFlags;  // segments of one key disagree
      }
      key.segments.push_back({wordAt(bytes, offset), wordAt(bytes, offset + 2)});
      more = (flags & keyFlag::segmented) != 0;
      offset += segmentSize;
    }
    result.keys.push_back(std::move(key));
  }
  int status = checkFileSpec(result);
  if (status == storeStatus::ok) fileSpec = std::move(result);
  return status;
}

int checkFileSpec(const FileSpec& fileSpec) {
  if (fileSpec.recordLength < 1 || fileSpec.recordLength > maxRecordLength) {
    return storeStatus::recordLength;
  }
  if (fileSpec.pageSize < 512 || fileSpec.pageSize > 32768 || fileSpec.pageSize % 512 != 0) {
    return storeStatus::pageSize;
  }
  if (fileSpec.keys.empty() || fileSpec.keys.size() > static_cast<std::size_t>(maxKeys)) {
    return storeStatus::numberOfKeys;
  }
  for (const auto& key : fileSpec.keys) {
    if (key.segments.empty()) return storeStatus::keyLength;
    for (const auto& s : key.segments) {
      if (s.length < 1) return storeStatus::keyLength;
      // The last byte of a segment is position + length - 1: position 80 with length 8 ends at 87
      // and just fits a record of 87.
      if (s.position < 1 || s.position + s.length - 1 > fileSpec.recordLength) {
        return storeStatus::keyPosition;
      }
    }
    // The limit holds for the sum of the segments, not for each one.
    if (key.length() > maxKeyLength) return storeStatus::keyLength;
  }
  return storeStatus::ok;
}

}  // namespace gl::platform
