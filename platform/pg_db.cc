#include "platform/pg_db.h"

#include <cstdlib>
#include <cstring>

#include "platform/sqlite_store.h"

namespace gl::platform::pg {

namespace {

// The server's notices ("table exists, skipping") are for nobody's screen.
void ignoreNotice(void*, const char*) {}

}  // namespace

Connection connect(const std::string& connection, long lockWaitMs) {
  Connection c(PQconnectdb(connection.c_str()));
  if (!c || PQstatus(c.get()) != CONNECTION_OK) return c;
  PQsetNoticeProcessor(c.get(), &ignoreNotice, nullptr);
  // Keys and names are compared as bytes; a wait for a lock ends after the
  // store's wait; nothing is ever half-committed on an asynchronous commit.
  const Result r = exec(c.get(), "SET lock_timeout = " + std::to_string(lockWaitMs) +
                                     "; SET synchronous_commit = on"
                                     "; SET application_name = 'gl'"
                                     "; SET client_min_messages = warning");
  if (!succeeded(r.get())) c.reset(PQconnectdb(""));  // unusable either way
  return c;
}

Params& Params::bytes(std::string_view value) {
  // A zero-length value must still not be NULL.
  values_[count_] = value.empty() ? "" : value.data();
  lengths_[count_] = static_cast<int>(value.size());
  ++count_;
  return *this;
}

Params& Params::int8(std::int64_t value) {
  auto& out = ints_[count_];
  auto bits = static_cast<std::uint64_t>(value);
  for (int i = 7; i >= 0; --i, bits >>= 8) out[i] = static_cast<char>(bits & 0xff);
  values_[count_] = out.data();
  lengths_[count_] = 8;
  ++count_;
  return *this;
}

Result exec(PGconn* c, const std::string& sql) {
  return Result(PQexec(c, sql.c_str()));
}

Result execParams(PGconn* c, const std::string& sql, const Params& params) {
  return Result(PQexecParams(c, sql.c_str(), params.count(), nullptr, params.values(),
                             params.lengths(), params.formats(), 1));
}

Result execPrepared(PGconn* c, const std::string& name, const Params& params) {
  return Result(PQexecPrepared(c, name.c_str(), params.count(), params.values(), params.lengths(),
                               params.formats(), 1));
}

bool succeeded(const PGresult* r) {
  const auto status = PQresultStatus(r);
  return r && (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK);
}

std::string_view sqlState(const PGresult* r) {
  const char* state = r ? PQresultErrorField(r, PG_DIAG_SQLSTATE) : nullptr;
  return state ? std::string_view(state) : std::string_view();
}

std::int64_t int8At(const PGresult* r, int row, int column) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(PQgetvalue(r, row, column));
  std::uint64_t value = 0;
  for (int i = 0; i < 8; ++i) value = value << 8 | bytes[i];
  return static_cast<std::int64_t>(value);
}

std::string_view bytesAt(const PGresult* r, int row, int column) {
  return {PQgetvalue(r, row, column), static_cast<std::size_t>(PQgetlength(r, row, column))};
}

long changedRows(const PGresult* r) {
  return std::strtol(PQcmdTuples(const_cast<PGresult*>(r)), nullptr, 10);
}

int statusOf(const PGresult* r, bool recordLevel) {
  const std::string_view state = sqlState(r);
  if (state == "23505") return storeStatus::duplicateKey;
  // A lock held past the wait, a deadlock the server broke, a statement
  // the server cancelled: the record (or file) is in use.
  if (state == "55P03" || state == "40P01" || state == "40001" || state == "57014") {
    return recordLevel ? storeStatus::recordInUse : storeStatus::fileInUse;
  }
  if (state == "53100") return storeStatus::diskFull;
  if (state == "25006" || state == "42501") return storeStatus::readOnly;
  if (state == "XX001" || state == "XX002") return storeStatus::damaged;
  return storeStatus::ioError;
}

std::int64_t lockKey(std::string_view name) {
  std::uint64_t hash = 14695981039346656037ull;
  for (unsigned char c : name) {
    hash ^= c;
    hash *= 1099511628211ull;
  }
  return static_cast<std::int64_t>(hash);
}

}  // namespace gl::platform::pg
