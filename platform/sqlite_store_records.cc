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
  switch (query) {
    case equal:
      return select + "WHERE " + k + " = ?1 ORDER BY id LIMIT 1";
    case greaterOrEqual:
      return select + "WHERE " + k + " >= ?1 ORDER BY " + k + ", id LIMIT 1";
    case first:
      return select + "ORDER BY " + k + ", id LIMIT 1";
    case last:
      return select + "ORDER BY " + k + " DESC, id DESC LIMIT 1";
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
  return prepared(statement, querySql(file.schema, keyNumber, file.fileSpec.keys[keyNumber], q),
                  status);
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
  int status = waitTurn(f.file.turn);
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
  int status = waitTurn(f.file.turn);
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
  int status = waitTurn(f.file.turn);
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

int Engine::getOne(OpenFile& f, Query q, std::string& data, std::string& key, int keyNumber) {
  int status = waitTurn(f.file.turn);
  if (status != storeStatus::ok) return status;
  Statement* s = query(f.file, keyNumber, q, status);
  if (!s) return status;
  ResetGuard guard(*s);
  if (q == equal || q == greaterOrEqual) {
    // The key value is the key's length of the buffer; a short buffer is
    // padded with zero bytes.
    s->bindBlob(1, soughtKey(f.file.fileSpec.keys[static_cast<std::size_t>(keyNumber)], key));
  }
  int rc = s->step();
  if (rc == SQLITE_DONE) return q == equal ? storeStatus::keyNotFound : storeStatus::endOfFile;
  if (rc != SQLITE_ROW) return failed(rc, &f.file);
  f.direction = 0;
  place(f, keyNumber, s->intColumn(0), s->blobColumn(1));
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
  f.atEnd = false;
  f.direction = direction;
  f.generation = f.file.generation;
  f.fetched = coarseMilliseconds();
  int status = waitTurn(f.file.turn);
  if (status != storeStatus::ok) return status;
  auto want = static_cast<std::int64_t>(f.chunk);
  // Both queries in one read transaction: the file is locked and checked
  // once per batch instead of twice.
  ReadTransaction read(*this);
  for (Query q : {direction > 0 ? afterSame : beforeSame, direction > 0 ? after : before}) {
    Statement* s = query(f.file, f.keyNumber, q, status);
    if (!s) return status;
    ResetGuard guard(*s);
    bool same = q == afterSame || q == beforeSame;
    s->bindBlob(1, f.keyValue);
    if (same) s->bindInt(2, f.id);
    s->bindInt(same ? 3 : 2, want - static_cast<std::int64_t>(f.aheadIds.size()));
    int rc;
    while ((rc = s->step()) == SQLITE_ROW) {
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
