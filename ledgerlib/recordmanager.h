// The data access layer: the program's table of open files, the request
// fields of the record manager, and the calls that open files in their
// company or shared directory and filter the record manager's statuses.
// Programs never call the record manager themselves.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace gl {

class Framework;
namespace files {
struct Layout;
}

// Record-manager operation codes.
namespace op {
inline constexpr int open = 0, close = 1, insert = 2, update = 3, erase = 4, getEqual = 5,
                     getNext = 6, getPrevious = 7, getGreaterOrEqual = 9, getFirst = 12,
                     getLast = 13, create = 14, setDirectory = 17, getDirectory = 18,
                     beginTransaction = 19, endTransaction = 20, abortTransaction = 21,
                     replaceFile = 24,  // key: "X:FILE", 0, "X:NEWFILE", 0 (our store)
    deleteFile = 25;                    // key: "X:FILE", 0 (our store)
}

// Record-manager statuses the programs test.
namespace status {
inline constexpr int ok = 0, ioError = 2, notOpen = 3, keyNotFound = 4, duplicateKey = 5,
                     invalidPosition = 8, endOfFile = 9, keyNotModifiable = 10, fileNotFound = 12,
                     closeError = 17, notLoaded = 20;
}

// One slot of the file table (slots 0-16; 1-14 the program's files, 15 the
// report output).
struct FileSlot {
  std::string name;          // e.g. "CHART" or "TRAN.TMP"
  std::string recordBuffer;  // recordLength bytes
  int recordLength = 0;
  std::unique_ptr<platform::PositionBlock> controlBlock;  // record-manager file
  std::unique_ptr<platform::RandomFile> workFile;         // plain work file
  bool workFileOpen = false;  // open-flag of the journal-entry work file
  // Record-manager calls made on the slot: a cursor tells by it whether
  // another call has moved the file's position since its own last step.
  std::uint64_t calls = 0;
};

struct DataAccess {
  std::array<FileSlot, 17> files;
  // Request fields, filled by the caller before each call.
  int fileSlot = 0;
  int operation = 0;
  std::string keyBuffer;
  int keyNumber = 0;
  int status = 0;
  std::string fileDrive;         // "X:"
  std::string savedDirectory;    // directory saved by enterCompanyDirectory
  std::string lastCompanyDrive;  // drive last used for a company file
};

void openDataFile(Framework& fw);
void callRecordManager(Framework& fw);
void getDirectory(Framework& fw, int driveNumber);
void setDirectory(Framework& fw, std::string_view path);
void enterCompanyDirectory(Framework& fw);
void leaveCompanyDirectory(Framework& fw);
// Work files lie in the company directory on the drive of file code 0, or
// of `fileCode` (the consolidation's work files are on the chart's drive).
void openWorkFile(Framework& fw, int recordLength, int fileCode = 0);
// A keyed work file (journal entry's TRAN.TMP) goes through the record
// manager, wherever its engine keeps it; a plain one from the drive.
void deleteWorkFile(Framework& fw, int fileCode = 0);
bool isSharedFile(std::string_view name);

// The directory error screen (full or compact style); ends the program.
[[noreturn]] void directoryError(Framework& fw);

// Transactions over every open file of the program: between begin and end
// all inserts, updates and deletes commit together or not at all (abort, or
// the program ending first, undoes them). Statuses other than 0 end the
// program with the record-manager error screen (85: another process holds
// one of the files; 37: already begun; 39: none begun).
int beginTransaction(Framework& fw);
int endTransaction(Framework& fw);
int abortTransaction(Framework& fw);
// Undoes an open transaction, if any, straight through the record manager:
// it never ends the program or shows a screen (no transaction: nothing to do).
// Fatal error screens call it before they wait, so that a failed run does not
// hold every file against the other users while its screen is read.
void abandonTransaction(Framework& fw);

// Convenience forms used by the programs: fill the request fields and call.
// open: slot, file name, record length (0 = 255), file code of its drive
// (ignored for shared files).
void openDataFile(Framework& fw, int slot, std::string_view name, int recordLength, int fileCode);
// open: slot and the file's layout, which names the file, its record length
// and its file code (ledgerlib/files/), e.g. openDataFile(fw, 1, files::chartLayout()).
void openDataFile(Framework& fw, int slot, const files::Layout& layout);
// One call; returns the (quiet) status.
int callRecordManager(Framework& fw, int slot, int operation, std::string_view key = {},
                      int keyNumber = 0);

// A work file kept by the record manager (a keyed file of the program's
// own, in the company directory on the drive of file code 0, named `name`
// and laid out as `layout`), opened into `slot` without the progress line.
// A file that does not exist is created when `create` is set; otherwise,
// and when it cannot be opened at all (it is another program's kind of
// file), the answer is false with the slot left closed. Other failures end
// the program with the record-manager error screen.
bool openKeyedWorkFile(Framework& fw, int slot, std::string_view name, const files::Layout& layout,
                       bool create);

}  // namespace gl
