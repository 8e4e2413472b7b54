// What both engines of the record store share: the operation codes the
// access layer passes, and the copying of records and keys into the
// caller's buffers.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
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
// Records read ahead along `keySpec`, one after the other (`length` bytes
// each), are in key order: the index of the first whose key is at or after
// `sought`, or the number of records when none is.
std::size_t firstAtOrAfter(const KeySpec& keySpec, std::string_view records, std::size_t length,
                           std::string_view sought);

// A record operation on an open file `f`, to the engine's method for it
// (insert, update, erase, getOne with the engine's query, step); `gets`
// are the engine's queries of get equal, greater or equal, first and last.
template <typename Engine, typename File, typename Query>
int recordOperation(Engine& engine, int operation, std::unique_ptr<PositionBlock>& block, File& f,
                    std::string& data, std::string& key, int keyNumber,
                    const std::array<Query, 4>& gets) {
  switch (operation) {
    case opcode::close:
      block.reset();
      return storeStatus::ok;
    case opcode::insert:
      return engine.insert(f, data, key, keyNumber);
    case opcode::update:
      return engine.update(f, data, key);
    case opcode::erase:
      return engine.erase(f);
    case opcode::getEqual:
      return engine.getOne(f, gets[0], data, key, keyNumber);
    case opcode::getGreaterOrEqual:
      return engine.getOne(f, gets[1], data, key, keyNumber);
    case opcode::getFirst:
      return engine.getOne(f, gets[2], data, key, keyNumber);
    case opcode::getLast:
      return engine.getOne(f, gets[3], data, key, keyNumber);
    case opcode::getNext:
      return engine.step(f, +1, data, key);
    case opcode::getPrevious:
      return engine.step(f, -1, data, key);
    default:
      return storeStatus::invalidOperation;
  }
}

// The record manager in front of an engine (a class with call()); without
// one (it could not start) every call answers 20.
template <typename Engine>
class EngineRecordManager : public RecordManager {
 public:
  explicit EngineRecordManager(std::shared_ptr<Engine> engine) : engine_(std::move(engine)) {}

  int call(int operation, std::unique_ptr<PositionBlock>& block, std::string& data,
           std::string& key, int keyNumber) override {
    if (!engine_) return storeStatus::notLoaded;
    return engine_->call(operation, block, data, key, keyNumber);
  }

 private:
  std::shared_ptr<Engine> engine_;
};

// Records read ahead for get next / get previous: the first batch after a
// seek, doubling up to the most while a scan goes on.
inline constexpr std::size_t firstChunk = 8;
inline constexpr std::size_t maxChunk = 512;

}  // namespace gl::platform::store
