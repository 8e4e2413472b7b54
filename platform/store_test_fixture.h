// The record store's tests on either engine: a data home (a directory, and
// for the server engine a fresh schema on the test cluster), one process's
// view of it, the test files and records, and child processes.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/drives.h"
#include "platform/pg_store.h"
#include "platform/sqlite_store.h"
#include "tests/support/harness.h"
#include "tests/support/pg_cluster.h"

namespace gl::platform::storetest {

enum class Engine { sqlite, postgresql };

inline std::string engineName(const testing::TestParamInfo<Engine>& info) {
  return info.param == Engine::sqlite ? "SQLite" : "PostgreSQL";
}

// Operation codes as the access layer passes them.
enum Op {
  OPEN = 0,
  CLOSE = 1,
  INSERT = 2,
  UPDATE = 3,
  DELETE = 4,
  EQUAL = 5,
  NEXT = 6,
  PREVIOUS = 7,
  GE = 9,
  FIRST = 12,
  LAST = 13,
  CREATE = 14,
  SETDIR = 17,
  GETDIR = 18,
  BEGIN = 19,
  END = 20,
  ABORT = 21
};

// A data home on one engine.
class Home {
 public:
  explicit Home(Engine engine) : engine_(engine) {
    if (engine != Engine::postgresql) return;
    std::string reason;
    auto schema = test::freshServerSchema(reason);
    if (!schema) throw std::runtime_error(reason);  // the tests skip before
    connection_ = *schema;
  }
  const std::filesystem::path& path() const { return dir_.path(); }
  Engine engine() const { return engine_; }
  const std::string& connection() const { return connection_; }

  // A record manager on the home, as one process has it.
  std::unique_ptr<RecordManager> manager(Drives& drives, StoreOptions options) const {
    if (engine_ == Engine::sqlite) return makeSqliteRecordManager(drives, options);
    return makePostgresRecordManager(drives, connection_, options);
  }

 private:
  Engine engine_;
  test::TempDir dir_;
  std::string connection_;
};

// Skips a test of the server engine when its programs are not installed.
class RecordStoreEngines : public testing::TestWithParam<Engine> {
 protected:
  void SetUp() override {
    std::string unused;
    if (GetParam() == Engine::postgresql) GL_SERVER_SCHEMA_OR_SKIP(unused);
  }
};

// The test file: 12-byte records "KKKKDDrrrrrr". Key 0 = KKKK (unique, not
// modifiable), key 1 = DD (duplicates, modifiable), key 2 = rr(1-2) + KK(1-2)
// segmented, unique, modifiable.
inline FileSpec testSpec() {
  return FileSpec{12,
                  1024,
                  {KeySpec{{{1, 4}}, false, false}, KeySpec{{{5, 2}}, true, true},
                   KeySpec{{{7, 2}, {1, 2}}, false, true}}};
}

inline std::string rec(std::string_view key0, std::string_view key1, std::string_view rest) {
  std::string r = std::string(key0) + std::string(key1) + std::string(rest);
  r.resize(12, ' ');
  return r;
}

// A record of the files of one unique key (bytes 1-4), as the process
// tests use them.
inline std::string rec(std::string_view key, std::string_view rest = "") {
  std::string r = std::string(key) + std::string(rest);
  r.resize(12, ' ');
  return r;
}

inline std::string key4(int n) {
  char k[16];
  std::snprintf(k, sizeof k, "%04d", n % 10000);
  return k;
}

// 12-byte records, key 0 = bytes 1-4, unique.
inline const FileSpec oneKeySpec{12, 1024, {KeySpec{{{1, 4}}}}};

struct Store {
  explicit Store(Engine engine = Engine::sqlite, StoreOptions options = quick()) : home(engine) {
    drives = makeDrives({{'C', home.path()}}, 'C');
    manager = home.manager(*drives, options);
  }
  static StoreOptions quick() {
    StoreOptions o;
    o.busyTimeout = std::chrono::milliseconds(300);
    return o;
  }
  int call(Op op, std::unique_ptr<PositionBlock>& block, std::string& data, std::string key = {},
           int keyNumber = 0) {
    lastKey = key;
    return manager->call(op, block, data, lastKey, keyNumber);
  }
  int create(std::string name, const FileSpec& fileSpec = testSpec()) {
    std::string bytes = encodeFileSpec(fileSpec);
    std::unique_ptr<PositionBlock> none;
    return call(CREATE, none, bytes, name + '\0');
  }
  // Opens `name` into `block`; returns the status.
  int open(std::unique_ptr<PositionBlock>& block, std::string name = "DATA") {
    std::string data(12, ' ');
    return call(OPEN, block, data, "C:" + name + '\0');
  }
  int insert(std::unique_ptr<PositionBlock>& block, std::string record) {
    return call(INSERT, block, record);
  }
  // The key-0 values met by repeating `op` from a first get.
  std::vector<std::string> scan(std::unique_ptr<PositionBlock>& block, Op start, Op op,
                                int keyNumber) {
    std::vector<std::string> seen;
    std::string data(12, ' ');
    for (int s = call(start, block, data, {}, keyNumber); s == 0; s = call(op, block, data)) {
      seen.push_back(data.substr(0, 4));
    }
    return seen;
  }

  Home home;
  std::unique_ptr<Drives> drives;
  std::unique_ptr<RecordManager> manager;
  std::string lastKey;
};

// A store with DATA holding AAAA/x1, BBBB/x2, CCCC/x1, opened in `file`.
struct Filled : Store {
  explicit Filled(Engine engine = Engine::sqlite) : Store(engine) {
    EXPECT_EQ(create("DATA"), 0);
    EXPECT_EQ(open(file), 0);
    EXPECT_EQ(insert(file, rec("AAAA", "x1", "r3")), 0);
    EXPECT_EQ(insert(file, rec("BBBB", "x2", "r2")), 0);
    EXPECT_EQ(insert(file, rec("CCCC", "x1", "r1")), 0);
  }
  std::unique_ptr<PositionBlock> file;
  std::string data = std::string(12, ' ');
};

// One process's view of the data home: its drives, record manager and a
// block per file.
struct Client {
  explicit Client(const Home& home, int busyMs = 300) : Client(home, waitingFor(busyMs)) {}
  Client(const Home& home, StoreOptions options) {
    drives = makeDrives({{'C', home.path()}}, 'C');
    manager = home.manager(*drives, std::move(options));
  }
  static StoreOptions waitingFor(int busyMs) {
    StoreOptions options;
    options.busyTimeout = std::chrono::milliseconds(busyMs);
    return options;
  }
  int call(int op, std::unique_ptr<PositionBlock>& block, std::string data = std::string(12, ' '),
           std::string key = {}) {
    last = std::move(data);
    return manager->call(op, block, last, key, 0);
  }
  int open(std::unique_ptr<PositionBlock>& block, const std::string& name) {
    return call(OPEN, block, std::string(12, ' '), "C:" + name + '\0');
  }
  int create(const std::string& name, const FileSpec& fileSpec) {
    std::unique_ptr<PositionBlock> none;
    return call(CREATE, none, encodeFileSpec(fileSpec), name + '\0');
  }
  int transaction(int op) {
    std::unique_ptr<PositionBlock> none;
    return call(op, none);
  }
  // Records in the file, in key order.
  std::vector<std::string> keys(std::unique_ptr<PositionBlock>& block) {
    std::vector<std::string> seen;
    for (int s = call(FIRST, block); s == 0; s = call(NEXT, block, last)) {
      seen.push_back(last.substr(0, 4));
    }
    return seen;
  }

  std::unique_ptr<Drives> drives;
  std::unique_ptr<RecordManager> manager;
  std::string last;
};

inline void createFiles(const Home& home, std::initializer_list<const char*> names,
                        const FileSpec& wanted = oneKeySpec) {
  Client c(home);
  for (const char* name : names) ASSERT_EQ(c.create(name, wanted), 0) << name;
}

// Runs `body` in a child process; returns its pid. The child's exit status
// is what body returns.
template <typename Body>
pid_t spawn(Body body) {
  pid_t pid = fork();
  if (pid == 0) _exit(body());
  return pid;
}

inline int waitFor(pid_t pid) {
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace gl::platform::storetest
