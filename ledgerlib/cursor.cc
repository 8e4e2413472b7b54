#include "ledgerlib/cursor.h"

#include "ledgerlib/files/layout.h"
#include "ledgerlib/shell.h"

namespace gl {

namespace {

// The length of key `keyNumber` of the file open in `slot` when its layout
// is known (the key buffer may be longer than the key), else none.
std::optional<std::size_t> keyLength(const Framework& fw, int slot, int keyNumber) {
  const files::Layout* layout =
      files::findLayout(fw.data.files[static_cast<std::size_t>(slot)].name);
  if (!layout || keyNumber < 0 || keyNumber >= static_cast<int>(layout->keys.size()))
    return std::nullopt;
  return static_cast<std::size_t>(layout->keys[static_cast<std::size_t>(keyNumber)].length());
}

}  // namespace

KeyCursor::KeyCursor(Framework& fw, int slot, int keyNumber, std::string from, std::string through)
    : fw_(fw),
      slot_(slot),
      keyNumber_(keyNumber),
      from_(std::move(from)),
      through_(std::move(through)),
      keyLength_(keyLength(fw, slot, keyNumber)) {}

std::string KeyCursor::bufferKey() const {
  const std::string& buffer = fw_.data.keyBuffer;
  return keyLength_ ? buffer.substr(0, *keyLength_) : buffer;
}

// Takes the answer of a call that reads a record.
bool KeyCursor::take(int st) {
  status_ = st;
  FileSlot& slot = fw_.data.files[static_cast<std::size_t>(slot_)];
  ownCalls_ = slot.calls;
  moved();
  if (st != status::ok) {
    onRecord_ = false;
    return false;
  }
  positioned_ = true;
  image_ = slot.recordBuffer;
  const std::string& buffer = fw_.data.keyBuffer;
  key_.assign(buffer, 0, keyLength_.value_or(buffer.size()));  // in place, no new string
  onRecord_ = true;
  return true;
}

bool KeyCursor::step(int operation, std::string_view keyValue) {
  return take(callRecordManager(fw_, slot_, operation, keyValue, keyNumber_));
}

// Another call on the slot moved the file's position: find our record
// again. Among records of equal key (a key with duplicates) it is the one
// with the same image; a record rewritten meanwhile is found by its key
// alone. A record deleted meanwhile leaves the position on the record after
// it (get greater or equal), taken as the current one, so that next()
// reads the one after that and previous() the one before the gone record.
void KeyCursor::restorePosition() {
  const std::string key = key_, image = image_;
  auto& calls = fw_.data.files[static_cast<std::size_t>(slot_)].calls;
  const auto sameKey = [&] { return bufferKey() == key; };
  const auto sameImage = [&] {
    return fw_.data.files[static_cast<std::size_t>(slot_)].recordBuffer == image;
  };
  int st = callRecordManager(fw_, slot_, op::getEqual, key, keyNumber_);
  while (st == status::ok && sameKey() && !sameImage())
    st = callRecordManager(fw_, slot_, op::getNext, std::string(fw_.data.keyBuffer), keyNumber_);
  if (st == status::ok && sameKey() && sameImage()) {
    ownCalls_ = calls;
    return;
  }
  if (callRecordManager(fw_, slot_, op::getEqual, key, keyNumber_) == status::ok) {
    ownCalls_ = calls;
    return;
  }
  gonePending_ = true;
  goneStatus_ = callRecordManager(fw_, slot_, op::getGreaterOrEqual, key, keyNumber_);
  ownCalls_ = calls;
}

bool KeyCursor::next() {
  if (ended_) return false;
  if (!started_) {
    started_ = true;
    if (from_.empty())
      step(op::getFirst, {});
    else
      step(op::getGreaterOrEqual, from_);
  } else if (!positioned_) {
    return false;
  } else {
    if (fw_.data.files[static_cast<std::size_t>(slot_)].calls != ownCalls_) restorePosition();
    if (gonePending_) {
      gonePending_ = false;
      take(goneStatus_);
    } else {
      step(op::getNext, key_);
    }
  }
  if (onRecord_ && !through_.empty() &&
      std::string_view(key_).substr(0, through_.size()) > through_) {
    onRecord_ = false;
  }
  if (!onRecord_) ended_ = true;
  return onRecord_;
}

bool KeyCursor::previous() {
  ended_ = false;
  if (!started_ || !positioned_) {
    started_ = true;
    return step(op::getLast, {});
  }
  if (fw_.data.files[static_cast<std::size_t>(slot_)].calls != ownCalls_) restorePosition();
  if (gonePending_) {
    gonePending_ = false;
    if (goneStatus_ != status::ok) return step(op::getLast, {});
    take(goneStatus_);
  }
  return step(op::getPrevious, key_);
}

bool KeyCursor::seek(std::string_view key) {
  started_ = true;
  ended_ = false;
  gonePending_ = false;
  const bool found = step(op::getEqual, key);
  if (!found) positioned_ = false;
  return found;
}

int KeyCursor::update(std::string_view record) {
  if (fw_.data.files[static_cast<std::size_t>(slot_)].calls != ownCalls_) restorePosition();
  FileSlot& slot = fw_.data.files[static_cast<std::size_t>(slot_)];
  slot.recordBuffer.assign(record);
  status_ = callRecordManager(fw_, slot_, op::update, key_, keyNumber_);
  ownCalls_ = slot.calls;
  if (status_ == status::ok) {
    image_ = slot.recordBuffer;
    key_ = bufferKey();
    moved();
  }
  return status_;
}

int KeyCursor::erase() {
  if (fw_.data.files[static_cast<std::size_t>(slot_)].calls != ownCalls_) restorePosition();
  status_ = callRecordManager(fw_, slot_, op::erase, key_, keyNumber_);
  ownCalls_ = fw_.data.files[static_cast<std::size_t>(slot_)].calls;
  if (status_ == status::ok) onRecord_ = false;
  return status_;
}

}  // namespace gl
