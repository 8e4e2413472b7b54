// Small RAII wrappers over libpq for the PostgreSQL record store and lock
// service: connections, results, binary parameters, and SQLSTATEs as store
// statuses. Used only inside platform/.
#pragma once

#include <libpq-fe.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace gl::platform::pg {

struct FinishConnection {
  void operator()(PGconn* c) const { PQfinish(c); }
};
using Connection = std::unique_ptr<PGconn, FinishConnection>;

struct ClearResult {
  void operator()(PGresult* r) const { PQclear(r); }
};
using Result = std::unique_ptr<PGresult, ClearResult>;

inline constexpr Oid byteaType = 17, int8Type = 20;

// Connects; nothing usable (a connection whose status is bad) when the
// server cannot be reached. Every session of the store runs with the same
// settings: `lockWaitMs` bounds every wait for a lock.
Connection connect(const std::string& connection, long lockWaitMs);

// The parameters of one statement, every one passed in binary.
class Params {
 public:
  Params& bytes(std::string_view value);
  Params& int8(std::int64_t value);
  int count() const { return count_; }
  const char* const* values() const { return values_.data(); }
  const int* lengths() const { return lengths_.data(); }
  const int* formats() const { return formats_.data(); }

 private:
  static constexpr int most = 4;
  std::array<const char*, most> values_{};
  std::array<int, most> lengths_{};
  std::array<int, most> formats_{1, 1, 1, 1};
  std::array<std::array<char, 8>, most> ints_{};
  int count_ = 0;
};

// Runs SQL without parameters (one statement or several).
Result exec(PGconn* c, const std::string& sql);
// Runs SQL with parameters, the results in binary.
Result execParams(PGconn* c, const std::string& sql, const Params& params);
// Runs a prepared statement, the results in binary.
Result execPrepared(PGconn* c, const std::string& name, const Params& params);

// Whether a result is a success (a command, or rows).
bool succeeded(const PGresult* r);
// The SQLSTATE of a failed result ("" when there is none, such as a lost
// connection).
std::string_view sqlState(const PGresult* r);

std::int64_t int8At(const PGresult* r, int row, int column);
std::string_view bytesAt(const PGresult* r, int row, int column);
// Rows a command changed (its tag's count).
long changedRows(const PGresult* r);

// A failed result as a store status: 5 a unique key taken, 84 (a record's
// lock, `recordLevel`) or 85 (a file's) held past the wait, 18 disk full, 46
// read-only, 30 damaged, 2 anything else.
int statusOf(const PGresult* r, bool recordLevel);

// A 64-bit key for an advisory lock of a name (FNV-1a).
std::int64_t lockKey(std::string_view name);

}  // namespace gl::platform::pg
