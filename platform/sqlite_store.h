// The keyed record store on SQLite: the record manager behind
// platform::RecordManager, with the operation codes and statuses the data
// access layer expects, plus the file definition used to create files.
//
// One data file is one SQLite database at the file's own path and name (no
// extension). It describes itself: table gl_file holds the record length and
// page size, gl_keys the key segments and flags, and records(id, data) the
// fixed-length records as BLOBs, with one index per key (key0, key1, ...)
// holding the key, id and the whole record, so that reads never visit the
// table (plus unique0, ... for unique keys). docs/record-store.md describes
// the format, statuses, transactions, concurrency and durability.
//
// Creating a file, two ways (both replace an existing file):
//  - through the record manager: operation 14 with the key buffer holding
//    the DOS file name and a zero byte ("C:CHART\0") and the data buffer
//    holding the file definition bytes, e.g. encodeFileSpec(fileSpec);
//  - directly in C++: createDataFile(hostPath, fileSpec).
// A FileSpec is built like
//   FileSpec chart{87, 1536, {KeySpec{{{1, 8}}}, KeySpec{{{9, 10}}, true, true}}};
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace gl::platform {

// Statuses of the store beyond those the programs test by name (see
// ledgerlib/recordmanager.h for 0-20).
namespace storeStatus {
inline constexpr int ok = 0, invalidOperation = 1, ioError = 2, notOpen = 3, keyNotFound = 4,
                     duplicateKey = 5, invalidKeyNumber = 6, invalidPosition = 8, endOfFile = 9,
                     keyNotModifiable = 10, invalidFileName = 11, fileNotFound = 12, diskFull = 18,
                     notLoaded = 20, dataBufferLength = 22, pageSize = 24, numberOfKeys = 26,
                     keyPosition = 27, recordLength = 28, keyLength = 29, committedWithError = 14,
                     commitUnknown = 19, damaged = 30, transactionActive = 37, noTransaction = 39,
                     keyFlags = 45, readOnly = 46, conflict = 80, recordInUse = 84, fileInUse = 85,
                     tooManyFiles = 86;
}

// Key flags in the file definition's notation.
namespace keyFlag {
inline constexpr int duplicates = 1, modifiable = 2, binary = 4, segmented = 16;
}

// Bytes `position` (from 1) to position + length - 1 of the record.
struct KeySegment {
  int position = 1;
  int length = 1;
};

// A key: its segments, compared as one byte string in segment order.
struct KeySpec {
  std::vector<KeySegment> segments;
  bool duplicates = false;
  bool modifiable = false;

  int length() const;
  // The key's value in a record (which must hold every segment).
  std::string valueOf(std::string_view record) const;
};

struct FileSpec {
  int recordLength = 0;
  int pageSize = 1024;
  std::vector<KeySpec> keys;
};

// The file definition bytes of the create operation: a 16-byte header
// (record length, page size, number of keys: 16-bit little-endian words at
// 0, 2 and 4; the rest zero) and 16 bytes per key segment (position, length,
// flags at 0, 2, 4; the rest zero). Every segment but a key's last carries
// the segmented flag. A 4-key chart takes 80 bytes.
std::string encodeFileSpec(const FileSpec& fileSpec);
// Reads file definition bytes; returns 0 and fills `fileSpec`, or the status that
// refuses them (22 too short, 24 page size, 26 number of keys, 27 key
// position, 28 record length, 29 key length, 45 unsupported key flags).
int decodeFileSpec(std::string_view bytes, FileSpec& fileSpec);
// The same checks on a fileSpec built in C++.
int checkFileSpec(const FileSpec& fileSpec);

// A call waiting for a file that another process is writing (a bulk load
// that has outgrown the memory of its transaction holds the file to its
// commit): the file, the writing process as far as it is known, and how long
// the call has waited; `over` once the wait has ended, either way.
struct StoreWait {
  std::filesystem::path file;
  long process = 0;
  std::string program;  // the process's command name
  std::string user;     // who runs it
  std::chrono::milliseconds waited{0};
  bool over = false;
};

// "gl (process 4242 of anna)": the writer of a StoreWait, as far as known.
std::string writerText(const StoreWait& wait);

struct StoreOptions {
  // How long an operation waits for a file another process holds before it
  // answers status 85 (file in use); a holder that is writing the file goes
  // on being waited for (writerWait).
  std::chrono::milliseconds busyTimeout{5000};
  // How long an operation waits, in all, for a file that another process
  // holds and keeps writing: while its journal or the file itself changed
  // within the last busyTimeout, the wait goes on, up to this long; a holder
  // that has ended lets go of the file at once, and one that has written
  // nothing for busyTimeout gets 85 as above.
  std::chrono::milliseconds writerWait{std::chrono::minutes(30)};
  // Told about a wait for a writing process after about a second of it, then
  // about every quarter second, and once more when it is over (a program's
  // console shows who is writing the file; gl's tools say it on stderr).
  std::function<void(const StoreWait&)> onWait;
  // Pages of a file a transaction keeps in memory before it writes them into
  // the file early (and holds the file to its commit): about 16 MB. Tests
  // lower it to make a small load behave like a large one.
  int spillPages = 4000;
  // How long records read ahead for get next / get previous are served
  // without looking at the file again (other processes' changes show up
  // after at most this long; this process's own changes at once).
  std::chrono::milliseconds readAhead{20};
  // Directory of the store's own small database, beside which SQLite keeps
  // the journals of transactions over several files; must be on the same
  // durable disk as the data. Empty: the root of the default drive.
  std::filesystem::path anchor;
};

// The record manager over the given drives (which must outlive it).
std::unique_ptr<RecordManager> makeSqliteRecordManager(Drives& drives, StoreOptions options = {});

// Creates the data file at a host path, replacing any existing file (an
// existing data file is emptied and redefined in one transaction). Returns a
// status: 0, a fileSpec status as decodeFileSpec, 12 when the directory does not
// exist, 85 when another process holds the file, 2 for other failures.
int createDataFile(const std::filesystem::path& path, const FileSpec& fileSpec,
                   const StoreOptions& options = {});

// What is wrong with the data file at a host path, one finding a line;
// nothing when it is sound. Looked at: that it is a database SQLite finds
// whole (its integrity check, which also compares every key's index with
// the records; at most the first ten of its findings), that it describes
// itself as a data file of this store, and that its record length and keys
// are those of `expected`. Reads only (a transaction a killed process left
// is rolled back first, as any open does).
std::vector<std::string> checkDataFile(const std::filesystem::path& path, const FileSpec& expected,
                                       const StoreOptions& options = {});

// A data file and where its copy goes.
struct SnapshotCopy {
  std::filesystem::path source, destination;
};
// Copies the data files as they all were at one instant: every source is
// read-locked at once (a commit under way makes it wait and try again, up
// to `wait`), then each is copied with SQLite's backup into a new file.
// Returns 0; 85 when the files stayed busy for the whole wait; 30 for a
// damaged source; 2 for other failures, with `error` saying which file.
int snapshotDataFiles(const std::vector<SnapshotCopy>& copies, std::chrono::milliseconds wait,
                      std::string& error);

// Makes the data file at `target` (existing or not) an exact copy of the
// data file at `source` in one write transaction of the target, then
// deletes `source`: readers, and a process killed at any moment, see the
// old target whole or the new one whole. Returns a status: 0; 12 when
// `source` or the target's directory is missing; 2 when `source` is no data
// file of the store (or another failure); 85 when another process holds
// the target.
int replaceDataFile(const std::filesystem::path& target, const std::filesystem::path& source,
                    const StoreOptions& options = {});

}  // namespace gl::platform
