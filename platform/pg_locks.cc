#include "platform/pg_locks.h"

#include <map>

#include "platform/locks.h"
#include "platform/pg_db.h"

namespace gl::platform {
namespace {

using pg::Params;
using pg::Result;

class ServerLocks : public Locks {
 public:
  ServerLocks(std::string connection, Clock& clock)
      : connection_(std::move(connection)), clock_(clock) {}

  bool tryLock(std::string_view name, std::string_view purpose) override {
    const std::string key(name);
    if (held_.count(key)) return true;  // already ours
    if (!connected()) return false;
    const std::int64_t lock = lockOf(name);
    Result r =
        pg::execParams(db_.get(), "SELECT pg_try_advisory_lock($1::bigint)", Params().int8(lock));
    if (!pg::succeeded(r.get()) || PQntuples(r.get()) != 1 || PQgetlength(r.get(), 0, 0) != 1 ||
        *PQgetvalue(r.get(), 0, 0) != 1) {
      return false;
    }
    held_[key] = lock;
    LockHolder me = self();
    me.since = clock_.now();
    me.purpose = std::string(purpose);
    // Word of the holder only: a failure here leaves the lock as good. The
    // word names the server process of the holder's connection, so that a
    // word a dead holder left is never taken for the new holder's.
    pg::execParams(db_.get(),
                   "INSERT INTO gl_locks(name, backend, word) VALUES($1, pg_backend_pid(), $2) "
                   "ON CONFLICT (name) DO UPDATE SET backend = excluded.backend, "
                   "word = excluded.word",
                   Params().bytes(name).bytes(holderText(me)));
    return true;
  }

  bool lockWithin(std::string_view name, std::string_view purpose,
                  std::chrono::milliseconds wait) override {
    return lockByRetrying(*this, name, purpose, wait);
  }

  void unlock(std::string_view name) override {
    const auto found = held_.find(std::string(name));
    if (found == held_.end()) return;
    pg::execParams(db_.get(), "SELECT pg_advisory_unlock($1::bigint)",
                   Params().int8(found->second));
    held_.erase(found);
  }

  std::optional<LockHolder> holderOf(std::string_view name) override {
    if (!connected()) return std::nullopt;
    // pg_locks shows a 64-bit advisory key as its high and low halves.
    const Result r = pg::execParams(
        db_.get(),
        "SELECT CASE WHEN w.backend = l.pid THEN w.word ELSE ''::bytea END FROM pg_locks l "
        "LEFT JOIN gl_locks w ON w.name = $2::bytea "
        "WHERE l.locktype = 'advisory' AND l.granted AND l.objsubid = 1 "
        "AND l.database = (SELECT oid FROM pg_database WHERE datname = current_database()) "
        "AND l.classid::bigint = ($1::bigint >> 32) & 4294967295 "
        "AND l.objid::bigint = $1::bigint & 4294967295",
        Params().int8(lockOf(name)).bytes(name));
    if (!pg::succeeded(r.get()) || PQntuples(r.get()) == 0) return std::nullopt;
    return parseHolder(std::string(pg::bytesAt(r.get(), 0, 0)));
  }

  LockHolder self() override { return thisProcess(); }

 private:
  // The connection, made on first use (and again after it broke while no
  // lock was held: a broken one has lost its locks).
  bool connected() {
    if (db_ && PQstatus(db_.get()) == CONNECTION_OK) return true;
    if (db_ && !held_.empty()) return false;
    held_.clear();
    db_ = pg::connect(connection_, 0);
    if (PQstatus(db_.get()) != CONNECTION_OK) return false;
    // The table of words, made by the first process (one at a time).
    const Result r =
        pg::exec(db_.get(), "BEGIN; SELECT pg_advisory_xact_lock(" +
                                std::to_string(pg::lockKey("gl lock words")) +
                                "); CREATE TABLE IF NOT EXISTS gl_locks(name bytea PRIMARY KEY, "
                                "backend int NOT NULL, word bytea NOT NULL); COMMIT; "
                                "SELECT current_schema()");
    if (!pg::succeeded(r.get()) || PQntuples(r.get()) != 1) {
      db_.reset();
      return false;
    }
    schema_ = PQgetvalue(r.get(), 0, 0);
    return true;
  }

  // The advisory key of a name: data homes in other schemas of the same
  // database have locks of their own.
  std::int64_t lockOf(std::string_view name) const {
    return pg::lockKey(schema_ + '\0' + std::string(name));
  }

  std::string connection_;
  Clock& clock_;
  pg::Connection db_;
  std::string schema_;
  std::map<std::string, std::int64_t> held_;
};

}  // namespace

std::unique_ptr<Locks> pg::makeLocks(std::string connection, Clock& clock) {
  return std::make_unique<ServerLocks>(std::move(connection), clock);
}

}  // namespace gl::platform
