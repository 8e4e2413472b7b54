// Record cursors: a walk over the records of one open file in the order of
// one of its keys, that keeps its own place. The record manager has one
// position per open file, so a look-up on the same file in the middle of a
// walk (the chart record a subtotal refers to, the comparison account)
// moves it; a cursor notices that another call was made on its slot and,
// before its next step, finds its own record again. Programs thus walk and
// look up freely, with no "return to the walk" of their own.
//
//   for (const files::ChartRecord& r : scan<files::ChartRecord>(fw, chartSlot, 0)) ...
//
//   auto walk = scan<files::JournalTransaction>(fw, journalSlot, jourtranKey::accountDate,
//                                               account + "      ", account + lastDate);
//   while (walk.next()) sum += walk.record().amount;
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "ledgerlib/files/record.h"

namespace gl {

class Framework;

// The untyped walk: record images and key values.
class KeyCursor {
 public:
  // A walk over the file open in `slot` (opened before the cursor is made)
  // along key `keyNumber`. The first next() positions at the first record
  // whose key is at or after `from` (get greater or equal), or at the first
  // record when `from` is empty (get first). With `through` the walk ends at
  // the first record whose key begins with something greater than `through`
  // (compared over the length of `through`).
  KeyCursor(Framework& fw, int slot, int keyNumber, std::string from = {},
            std::string through = {});
  KeyCursor(const KeyCursor&) = delete;
  KeyCursor& operator=(const KeyCursor&) = delete;

  // Steps to the next record in key order; false at the end of the file or
  // past `through`. After the end, further calls stay at the end.
  bool next();
  // Steps to the record before; the first call of a fresh cursor reads the
  // last record. false at the start of the file.
  bool previous();
  // Positions on the record whose key is `key` (get equal); false, and no
  // position, when there is none. next() and previous() go on from it.
  bool seek(std::string_view key);

  // On a record (the last step found one).
  bool onRecord() const { return onRecord_; }
  // The current record as read and its key value (valid while onRecord()).
  const std::string& image() const { return image_; }
  const std::string& key() const { return key_; }
  // Status of the cursor's last record-manager call.
  int status() const { return status_; }
  int slot() const { return slot_; }
  int keyNumber() const { return keyNumber_; }

  // Rewrites the current record (update) or deletes it (erase); the walk
  // goes on from its place. Returns the record manager's status.
  int update(std::string_view record);
  int erase();

 protected:
  virtual void moved() {}

 private:
  bool step(int operation, std::string_view keyValue);
  bool take(int st);
  void restorePosition();
  std::string bufferKey() const;  // the key value the last call left in the key buffer

  Framework& fw_;
  int slot_;
  int keyNumber_;
  std::string from_, through_;
  std::optional<std::size_t> keyLength_;  // from the file's layout
  bool started_ = false;
  bool positioned_ = false;  // the record manager's position is (or was) ours
  bool onRecord_ = false;
  bool ended_ = false;
  bool gonePending_ = false;  // our record was deleted: the one after it is read
  int goneStatus_ = 0;
  int status_ = 0;
  std::string image_, key_;
  std::uint64_t ownCalls_ = 0;  // the slot's call count after our last call
};

// A walk that also takes each record apart into its typed record.
template <typename Record>
class Cursor final : public KeyCursor {
 public:
  using KeyCursor::KeyCursor;

  // The current record, decoded on first use.
  const Record& record() const {
    if constexpr (std::is_same_v<Record, std::string>) {
      return image();
    } else {
      if (!current_) {
        files::codecOf<Record>().decodeInto(image(), decoded_);
        current_ = true;
      }
      return decoded_;
    }
  }

  // Range-for over the rest of the walk: each pass is one next().
  struct End {};
  class Iterator {
   public:
    explicit Iterator(Cursor* cursor) : cursor_(cursor) {}
    const Record& operator*() const { return cursor_->record(); }
    const Record* operator->() const { return &cursor_->record(); }
    Iterator& operator++() {
      cursor_->next();
      return *this;
    }
    bool operator==(End) const { return !cursor_->onRecord(); }

   private:
    Cursor* cursor_;
  };
  Iterator begin() {
    next();
    return Iterator(this);
  }
  End end() const { return {}; }

 protected:
  void moved() override { current_ = false; }

 private:
  // Every record of the walk is decoded into this one object, which keeps
  // the storage of its texts from record to record.
  mutable Record decoded_{};
  mutable bool current_ = false;
};

template <typename Record>
Cursor<Record> scan(Framework& fw, int slot, int keyNumber, std::string from = {},
                    std::string through = {}) {
  return Cursor<Record>(fw, slot, keyNumber, std::move(from), std::move(through));
}

}  // namespace gl
