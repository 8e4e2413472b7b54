// A throwaway PostgreSQL cluster for the tests of the server engine: made
// with initdb in a temporary directory on first use and started with pg_ctl,
// listening on a Unix socket in that directory only (no TCP port). One
// cluster per test executable; a watchdog process stops it and removes the
// directory when the executable ends, however it ends.
//
// PostgreSQL refuses to run as root, so when the tests run as root the
// cluster runs as Debian's `postgres` system user (created when absent).
// Test executables that use it are named *_server_test.cc and run as one
// ctest test each (CMakeLists.txt), so that they share one cluster.
#pragma once

#include <optional>
#include <string>

namespace gl::test {

// The libpq connection string of a fresh, empty schema on this executable's
// cluster (every table the store makes goes into it). Nothing, with the
// reason in `reason`, when the PostgreSQL server binaries are not installed;
// a cluster that will not start is a failure (it throws).
std::optional<std::string> freshServerSchema(std::string& reason);

// GTEST_SKIP()s the calling test when the server binaries are absent,
// otherwise sets `connection` to a fresh schema.
#define GL_SERVER_SCHEMA_OR_SKIP(connection)                 \
  do {                                                       \
    std::string whySkipped;                                  \
    auto schema = ::gl::test::freshServerSchema(whySkipped); \
    if (!schema) GTEST_SKIP() << whySkipped;                 \
    connection = *schema;                                    \
  } while (false)

}  // namespace gl::test
