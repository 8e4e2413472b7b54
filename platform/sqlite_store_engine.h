// Inside the SQLite record store: an open data file (AttachedFile), the
// position block of one open (OpenFile), and the engine that owns the
// process's one connection. The engine's operations are split between
// sqlite_store.cc (files, directories, transactions) and
// sqlite_store_records.cc (records, positions, reading ahead).
#pragma once

#include <array>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/sqlite_store.h"
#include "platform/sqlite_store_db.h"
#include "platform/sqlite_store_wait.h"
#include "platform/store_common.h"

namespace gl::platform::store {

using sqlite::ResetGuard;
using sqlite::Statement;

// The queries of one key, prepared on first use.
enum Query { equal, greaterOrEqual, first, last, afterSame, after, beforeSame, before, queryCount };

// The SQL of a query of key `keyNumber` on the records of an attached schema.
std::string querySql(const std::string& schema, int keyNumber, const KeySpec& key, Query query);

// One data file attached to the connection.
struct AttachedFile {
  std::filesystem::path path;
  std::string schema;
  FileSpec fileSpec;
  int handles = 0;
  std::uint64_t generation = 0;  // counts this process's writes to the file
  std::uint32_t turn = 0;        // its byte in the turns file
  bool configured = true;        // false: synchronous still to be set
  bool damaged = false;          // SQLite found it damaged: nothing more is written to it
  std::uint64_t snapshot = 0;    // the number of the read snapshot that covers it
  std::vector<std::array<Statement, queryCount>> queries;
  Statement insert, update, erase;

  void finalize() {
    queries.clear();
    insert = Statement();
    update = Statement();
    erase = Statement();
  }
};

class Engine;

// An open file: the position block of one open of a data file.
class OpenFile : public PositionBlock {
 public:
  OpenFile(std::shared_ptr<Engine> engine, AttachedFile& file)
      : engine(std::move(engine)), file(file) {}
  ~OpenFile() override;

  std::shared_ptr<Engine> engine;
  AttachedFile& file;

  // The position: along key `keyNumber` at (keyValue, id). `current` while
  // the record there exists as read (`image`); a delete keeps the position.
  // While the record is in place among the records read ahead, keyValue is
  // not kept: keepImage() makes it from the record when it is needed.
  bool positioned = false;
  bool current = false;
  int keyNumber = 0;
  std::string keyValue;
  std::int64_t id = 0;
  // The record as read: in imageCopy, or, when it came from the records read
  // ahead, in place there (at imageOffset) until they are read again.
  std::string imageCopy;
  bool imageAhead = false;
  std::size_t imageOffset = 0;

  std::string_view image() const {
    if (!imageAhead) return imageCopy;
    return std::string_view(aheadData).substr(imageOffset,
                                              static_cast<std::size_t>(file.fileSpec.recordLength));
  }
  void keepImage() {
    if (!imageAhead) return;
    imageCopy.assign(image());
    keyValue = file.fileSpec.keys[static_cast<std::size_t>(keyNumber)].valueOf(imageCopy);
    imageAhead = false;
  }

  // Records read ahead from the position in `direction` (+1 next, -1
  // previous); `atEnd` when the file held no more than these.
  int direction = 0;
  std::vector<std::int64_t> aheadIds;
  std::string aheadData;  // the records, one after the other
  std::size_t nextAhead = 0;
  std::string aheadFrom;  // the key value of the record they follow
  bool atEnd = false;
  std::size_t chunk = firstChunk;
  std::uint64_t generation = 0;
  std::int64_t fetched = 0;  // coarseMilliseconds() of the read
  std::string probe;         // the key value a get equal or greater seeks
};

// How long a read snapshot outlives the last read it served (a program
// waiting for a key, or busy elsewhere, lets go of the files this soon).
constexpr auto snapshotIdle = std::chrono::milliseconds(2);

class Engine : public std::enable_shared_from_this<Engine> {
 public:
  Engine(Drives& drives, StoreOptions options) : drives_(drives), options_(std::move(options)) {}
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;
  bool start();

  int call(int operation, std::unique_ptr<PositionBlock>& block, std::string& data,
           std::string& key, int keyNumber);
  void release(AttachedFile& file);

  // The record operations (recordOperation in store_common.h).
  int insert(OpenFile& f, std::string& data, std::string& key, int keyNumber);
  int update(OpenFile& f, std::string& data, std::string& key);
  int erase(OpenFile& f);
  int getOne(OpenFile& f, Query query, std::string& data, std::string& key, int keyNumber);
  int step(OpenFile& f, int direction, std::string& data, std::string& key);

 private:
  int open(std::unique_ptr<PositionBlock>& block, std::string_view name);
  int create(std::string_view name, std::string_view specBytes);
  int replace(std::string_view key);
  int deleteFile(std::string_view name);
  int setDirectory(std::string_view path);
  int getDirectory(std::string& key, int driveNumber);
  int begin();
  int end();
  int abort();
  std::optional<std::int64_t> commitCount();

  int readAhead(OpenFile& f, int direction);
  // A get greater or equal answered from the records read ahead of a scan
  // along the same key, when the key sought lies within them; nothing when
  // the file must be asked.
  std::optional<int> greaterOrEqualAhead(OpenFile& f, std::string& data, std::string& key,
                                         int keyNumber);

  // The read snapshot: outside a program transaction, consecutive reads
  // share one SQLite read transaction instead of locking and checking the
  // file for every get. It ends before this process writes, begins, opens
  // or closes a file, once the reads pause for snapshotIdle, and at the
  // latest StoreOptions::readAhead after it began (the releaser thread ends
  // it while the program is elsewhere), so writers of other processes wait
  // for it no longer than that.
  int beginRead(AttachedFile& file);
  // The first step of a read statement of `file`: when the file joined a
  // snapshot that holds other files, it does not wait for the file (a wait
  // must hold no lock); busy, the snapshot ends and the read starts again.
  int stepRead(AttachedFile& file, Statement& statement);
  void endSnapshot();
  void releaseSnapshots();

  Statement* query(AttachedFile& file, int keyNumber, Query query, int& status);
  Statement* prepared(Statement& statement, const std::string& sql, int& status);
  void place(OpenFile& f, int keyNumber, std::int64_t id, std::string_view record,
             std::optional<std::size_t> aheadIndex = std::nullopt);
  int failed(int rc, AttachedFile* file = nullptr);
  // Before a call takes the locks of `files` afresh: waits for the turns
  // other processes hold on them (outside a transaction only); 85 when that
  // outlasts the call's wait.
  int waitTurn(const AttachedFile& file);
  // Names `file` as the one the call waits for.
  void waitFor(const AttachedFile& file);
  // The same for every attached file (begin and end).
  int waitTurnsOfAll();
  void detachIdle();
  void detach(AttachedFile& file);

  Drives& drives_;
  StoreOptions options_;
  sqlite::Database db_;
  std::filesystem::path anchorFile_;
  std::map<std::filesystem::path, std::unique_ptr<AttachedFile>> files_;
  int nextSchema_ = 1;
  bool inTransaction_ = false;
  bool transactionLost_ = false;  // SQLite rolled the transaction back after an error
  Turns turns_;
  BusyWait wait_;             // the wait of the call under way
  bool readOnly_ = false;     // the data home cannot be written: reads only
  bool counterMade_ = false;  // the anchor holds the commit counter
  Statement beginRead_, endRead_;

  struct Snapshot {
    bool open = false;
    std::uint64_t number = 0;
    int files = 0;                      // the files it has covered
    AttachedFile* joining = nullptr;    // a file joined to others, not yet read
    WaitClock::time_point began, used;  // when it began; its last read
  } snapshot_;
  // Calls and the releaser thread take turns on the connection.
  std::recursive_mutex mutex_;
  std::condition_variable_any wake_;
  std::thread releaser_;
  bool stopping_ = false;
};

}  // namespace gl::platform::store
