// The record operations of the store's engine: insert, update, delete, the
// gets, and the records read ahead for get next and get previous.
#include <time.h>

#include <algorithm>
#include <cstring>

#include "platform/sqlite_store_engine.h"

namespace gl::platform::store {

std::string querySql(const std::string& schema, int keyNumber, const KeySpec& key, Query query) {
  std::string k = sqlite::keyExpression(key);
  // Always the key's own index: it holds the records in key order (and,
  // from format 2 on, the records themselves).
  std::string select = "SELECT id, data FROM " + schema + ".records INDEXED BY key" +
                       std::to_string(keyNumber) + " ";
  // Get greater or equal, first and last read the first batch of a scan
  // with their record (see getOne).
  const std::string firstBatch = " LIMIT " + std::to_string(firstChunk + 1);
  switch (query) {
    case equal:
      return select + "WHERE " + k + " = ?1 ORDER BY id LIMIT 1";
    case greaterOrEqual:
      return select + "WHERE " + k + " >= ?1 ORDER BY " + k + ", id" + firstBatch;
    case first:
      return select + "ORDER BY " + k + ", id" + firstBatch;
    case last:
      return select + "ORDER BY " + k + " DESC, id DESC" + firstBatch;
    case afterSame:
      return select + "WHERE " + k + " = ?1 AND id > ?2 ORDER BY id LIMIT ?3";
    case after:
      return select + "WHERE " + k + " > ?1 ORDER BY " + k + ", id LIMIT ?2";
    case beforeSame:
      return select + "WHERE " + k + " = ?1 AND id < ?2 ORDER BY id DESC LIMIT ?3";
    case before:
      return select + "WHERE " + k + " < ?1 ORDER BY " + k + " DESC, id DESC LIMIT ?2";
    case queryCount:
      break;
  }
  return {};
}

int Engine::failed(int rc, AttachedFile* file) {
  if (inTransaction_ && sqlite3_get_autocommit(db_.get())) transactionLost_ = true;
  const int status = sqlite::statusOf(rc);
  if (file && status == storeStatus::damaged) file->damaged = true;
  return status;
}

Statement* Engine::prepared(Statement& statement, const std::string& sql, int& status) {
  if (!statement) {
    int rc = statement.prepare(db_.get(), sql);
    if (rc != SQLITE_OK) {
      status = failed(rc);
      return nullptr;
    }
  }
  return &statement;
}

Statement* Engine::query(AttachedFile& file, int keyNumber, Query q, int& status) {
  if (keyNumber < 0 || keyNumber >= static_cast<int>(file.fileSpec.keys.size())) {
    status = storeStatus::invalidKeyNumber;
    return nullptr;
  }
  auto& statement = file.queries[static_cast<std::size_t>(keyNumber)][q];
  if (statement) return &statement;  // prepared once, reused with new bindings
  return prepared(statement, querySql(file.schema, keyNumber, file.fileSpec.keys[keyNumber], q),
                  status);
}

int Engine::beginRead(AttachedFile& file) {
  if (inTransaction_) return storeStatus::ok;
  snapshot_.used = WaitClock::now();
  // A snapshot in use ends here when its time is up (the releaser thread
  // ends it only while no calls come).
  if (snapshot_.open && snapshot_.used - snapshot_.began >= options_.readAhead) endSnapshot();
  if (snapshot_.open && file.snapshot == snapshot_.number) return storeStatus::ok;
  // A file joins a running snapshot only when nobody waits for its turn:
  // otherwise the snapshot ends, and this read waits its turn holding
  // nothing.
  waitFor(file);
  if (snapshot_.open && !turns_.free(wait_.files)) endSnapshot();
  if (!snapshot_.open) {
    if (int status = waitTurn(file); status != storeStatus::ok) return status;
    const int rc = beginRead_.step();
    beginRead_.reset();
    if (rc != SQLITE_DONE) return storeStatus::ok;  // the reads go on one by one
    snapshot_.open = true;
    ++snapshot_.number;
    snapshot_.files = 0;
    snapshot_.began = snapshot_.used;
    if (!releaser_.joinable()) releaser_ = std::thread([this] { releaseSnapshots(); });
    wake_.notify_one();
  }
  file.snapshot = snapshot_.number;
  snapshot_.joining = ++snapshot_.files > 1 ? &file : nullptr;
  return storeStatus::ok;
}

int Engine::stepRead(AttachedFile& file, Statement& statement) {
  if (snapshot_.joining != &file) return statement.step();
  snapshot_.joining = nullptr;
  wait_.patient = false;  // no waiting while other files are held
  int rc = statement.step();
  wait_.patient = true;
  if ((rc & 0xff) != SQLITE_BUSY) return rc;
  statement.reset();
  endSnapshot();
  if (beginRead(file) != storeStatus::ok) return SQLITE_BUSY;
  return statement.step();
}

void Engine::endSnapshot() {
  if (!snapshot_.open) return;
  snapshot_.open = false;
  snapshot_.joining = nullptr;
  if (endRead_.step() != SQLITE_DONE && !sqlite3_get_autocommit(db_.get())) db_.exec("ROLLBACK");
  endRead_.reset();
}

// The releaser thread: ends the snapshot once it has been idle for
// snapshotIdle or held for StoreOptions::readAhead, whichever comes first.
void Engine::releaseSnapshots() {
  std::unique_lock lock(mutex_);
  while (!stopping_) {
    if (!snapshot_.open) {
      wake_.wait(lock);
      continue;
    }
    const auto due = std::min(snapshot_.used + snapshotIdle, snapshot_.began + options_.readAhead);
    if (WaitClock::now() >= due) {
      endSnapshot();
    } else {
      wake_.wait_until(lock, due);
    }
  }
}

// Makes the record the current one, positioned along `keyNumber`; a record
// of the read-ahead batch is named by its index there.
void Engine::place(OpenFile& f, int keyNumber, std::int64_t id, std::string_view record,
                   std::optional<std::size_t> aheadIndex) {
  f.positioned = true;
  f.current = true;
  f.keyNumber = keyNumber;
  f.id = id;
  if (aheadIndex) {
    f.imageAhead = true;
    f.imageOffset = *aheadIndex * static_cast<std::size_t>(f.file.fileSpec.recordLength);
  } else {
    f.imageAhead = false;
    f.imageCopy.assign(record);
    f.keyValue = f.file.fileSpec.keys[static_cast<std::size_t>(keyNumber)].valueOf(record);
  }
}

int Engine::insert(OpenFile& f, std::string& data, std::string& key, int keyNumber) {
  const auto& fileSpec = f.file.fileSpec;
  if (keyNumber < 0 || keyNumber >= static_cast<int>(fileSpec.keys.size())) {
    return storeStatus::invalidKeyNumber;
  }
  auto length = static_cast<std::size_t>(fileSpec.recordLength);
  if (data.size() < length) return storeStatus::dataBufferLength;
  endSnapshot();
  int status = waitTurn(f.file);
  if (status != storeStatus::ok) return status;
  Statement* s =
      prepared(f.file.insert, "INSERT INTO " + f.file.schema + ".records(data) VALUES(?1)", status);
  if (!s) return status;
  ResetGuard guard(*s);
  std::string_view record(data.data(), length);
  s->bindBlob(1, record);
  int rc = s->step();
  if (rc != SQLITE_DONE) return failed(rc, &f.file);
  f.file.generation++;
  place(f, keyNumber, sqlite3_last_insert_rowid(db_.get()), record);
  deliverKey(f.keyValue, key);
  return storeStatus::ok;
}

int Engine::update(OpenFile& f, std::string& data, std::string& key) {
  if (!f.current) return storeStatus::invalidPosition;
  const auto& fileSpec = f.file.fileSpec;
  auto length = static_cast<std::size_t>(fileSpec.recordLength);
  if (data.size() < length) return storeStatus::dataBufferLength;
  std::string_view record(data.data(), length);
  for (const auto& k : fileSpec.keys) {
    if (!k.modifiable && k.valueOf(record) != k.valueOf(f.image())) {
      return storeStatus::keyNotModifiable;
    }
  }
  endSnapshot();
  int status = waitTurn(f.file);
  if (status != storeStatus::ok) return status;
  Statement* s = prepared(
      f.file.update,
      "UPDATE " + f.file.schema + ".records SET data = ?1 WHERE id = ?2 AND data = ?3", status);
  if (!s) return status;
  ResetGuard guard(*s);
  s->bindBlob(1, record);
  s->bindInt(2, f.id);
  s->bindBlob(3, f.image());
  int rc = s->step();
  if (rc != SQLITE_DONE) return failed(rc, &f.file);
  if (sqlite3_changes(db_.get()) == 0) return storeStatus::conflict;
  f.file.generation++;
  f.imageAhead = false;
  f.imageCopy.assign(record);
  f.keyValue = fileSpec.keys[static_cast<std::size_t>(f.keyNumber)].valueOf(record);
  deliverKey(f.keyValue, key);
  return storeStatus::ok;
}

int Engine::erase(OpenFile& f) {
  if (!f.current) return storeStatus::invalidPosition;
  endSnapshot();
  int status = waitTurn(f.file);
  if (status != storeStatus::ok) return status;
  Statement* s =
      prepared(f.file.erase,
               "DELETE FROM " + f.file.schema + ".records WHERE id = ?1 AND data = ?2", status);
  if (!s) return status;
  ResetGuard guard(*s);
  s->bindInt(1, f.id);
  s->bindBlob(2, f.image());
  int rc = s->step();
  if (rc != SQLITE_DONE) return failed(rc, &f.file);
  if (sqlite3_changes(db_.get()) == 0) return storeStatus::conflict;
  f.file.generation++;
  f.current = false;  // the position stays: get next goes on from here
  return storeStatus::ok;
}

std::optional<int> Engine::greaterOrEqualAhead(OpenFile& f, std::string& data, std::string& key,
                                               int keyNumber) {
  if (!f.positioned || f.keyNumber != keyNumber || f.direction != +1 ||
      f.generation != f.file.generation ||
      coarseMilliseconds() - f.fetched > options_.readAhead.count()) {
    return std::nullopt;
  }
  // The records ahead are all the file holds after the record they were
  // read from, up to the last of them (or the end, when atEnd). A key after
  // that record's is found among them; a key equal to it might belong to a
  // duplicate before it, which only the file knows.
  const KeySpec& keySpec = f.file.fileSpec.keys[static_cast<std::size_t>(keyNumber)];
  const std::string sought = soughtKey(keySpec, key);
  if (sought <= f.aheadFrom) return std::nullopt;
  const auto length = static_cast<std::size_t>(f.file.fileSpec.recordLength);
  const auto recordAt = [&](std::size_t i) {
    return std::string_view(f.aheadData).substr(i * length, length);
  };
  const std::size_t low = firstAtOrAfter(keySpec, f.aheadData, length, sought);
  if (low < f.aheadIds.size()) {
    place(f, keyNumber, f.aheadIds[low], {}, low);
    f.nextAhead = low + 1;
    deliverKey(keySpec, recordAt(low), key);
    return deliver(recordAt(low), data);
  }
  if (f.atEnd) return storeStatus::endOfFile;
  return std::nullopt;
}

int Engine::getOne(OpenFile& f, Query q, std::string& data, std::string& key, int keyNumber) {
  if (q == greaterOrEqual) {
    if (auto answered = greaterOrEqualAhead(f, data, key, keyNumber)) return *answered;
  }
  int status = storeStatus::ok;
  Statement* s = query(f.file, keyNumber, q, status);
  if (!s) return status;
  status = beginRead(f.file);
  if (status != storeStatus::ok) return status;
  ResetGuard guard(*s);
  if (q == equal || q == greaterOrEqual) {
    // The key value is the key's length of the buffer; a short buffer is
    // padded with zero bytes. It is kept in the open's buffer: the statement
    // binds it without a copy.
    f.probe = soughtKey(f.file.fileSpec.keys[static_cast<std::size_t>(keyNumber)], key);
    s->bindBlob(1, f.probe);
  }
  int rc = stepRead(f.file, *s);
  if (rc == SQLITE_DONE) return q == equal ? storeStatus::keyNotFound : storeStatus::endOfFile;
  if (rc != SQLITE_ROW) return failed(rc, &f.file);
  f.direction = 0;
  place(f, keyNumber, s->intColumn(0), s->blobColumn(1));
  if (q != equal) {
    // The same statement goes on with the records after this one (before
    // it, for get last): the first batch read ahead for a get next (get
    // previous), so a scan begun with a get greater or equal seeks the
    // index once, not again for its first get next.
    f.aheadIds.clear();
    f.aheadData.clear();
    f.nextAhead = 0;
    f.aheadFrom = f.keyValue;
    f.direction = q == last ? -1 : +1;
    f.chunk = firstChunk;
    f.generation = f.file.generation;
    f.fetched = coarseMilliseconds();
    for (rc = s->step(); rc == SQLITE_ROW; rc = s->step()) {
      f.aheadIds.push_back(s->intColumn(0));
      f.aheadData.append(s->blobColumn(1));
    }
    if (rc != SQLITE_DONE) {
      f.aheadIds.clear();
      f.direction = 0;
    }
    f.atEnd = rc == SQLITE_DONE && f.aheadIds.size() < firstChunk;
  }
  deliverKey(f.keyValue, key);
  return deliver(f.image(), data);
}

int Engine::step(OpenFile& f, int direction, std::string& data, std::string& key) {
  if (!f.positioned) return storeStatus::invalidPosition;
  // A scan in one direction with no writes between reads ever more ahead;
  // anything else starts small again.
  bool sameScan = f.direction == direction && f.generation == f.file.generation;
  bool recent = coarseMilliseconds() - f.fetched <= options_.readAhead.count();
  if (!sameScan || !recent || (f.nextAhead == f.aheadIds.size() && !f.atEnd)) {
    f.chunk = sameScan ? std::min(f.chunk * 2, maxChunk) : firstChunk;
    std::lock_guard lock(mutex_);
    int status = readAhead(f, direction);
    if (status != storeStatus::ok) return status;
  }
  if (f.nextAhead == f.aheadIds.size()) return storeStatus::endOfFile;
  place(f, f.keyNumber, f.aheadIds[f.nextAhead], {}, f.nextAhead);
  ++f.nextAhead;
  std::string_view image = f.image();
  deliverKey(f.file.fileSpec.keys[static_cast<std::size_t>(f.keyNumber)], image, key);
  return deliver(image, data);
}

// Reads up to f.chunk records after (or before) the position ahead.
int Engine::readAhead(OpenFile& f, int direction) {
  f.keepImage();
  f.aheadIds.clear();
  f.aheadData.clear();
  f.nextAhead = 0;
  f.aheadFrom = f.keyValue;
  f.atEnd = false;
  f.direction = direction;
  f.generation = f.file.generation;
  f.fetched = coarseMilliseconds();
  int status = beginRead(f.file);
  if (status != storeStatus::ok) return status;
  auto want = static_cast<std::int64_t>(f.chunk);
  // The records with the same key value first (a unique key has none),
  // then those after it.
  const bool unique = !f.file.fileSpec.keys[static_cast<std::size_t>(f.keyNumber)].duplicates;
  for (Query q : {direction > 0 ? afterSame : beforeSame, direction > 0 ? after : before}) {
    bool same = q == afterSame || q == beforeSame;
    if (same && unique) continue;
    Statement* s = query(f.file, f.keyNumber, q, status);
    if (!s) return status;
    ResetGuard guard(*s);
    s->bindBlob(1, f.keyValue);
    if (same) s->bindInt(2, f.id);
    s->bindInt(same ? 3 : 2, want - static_cast<std::int64_t>(f.aheadIds.size()));
    int rc;
    for (rc = stepRead(f.file, *s); rc == SQLITE_ROW; rc = s->step()) {
      f.aheadIds.push_back(s->intColumn(0));
      f.aheadData.append(s->blobColumn(1));
    }
    if (rc != SQLITE_DONE) {
      f.aheadIds.clear();
      return failed(rc, &f.file);
    }
    if (f.aheadIds.size() == f.chunk) return storeStatus::ok;
  }
  f.atEnd = true;
  return storeStatus::ok;
}

}  // namespace gl::platform::store
