// The platform seam: the one narrow interface through which ledgerlib and the
// programs reach the outside world (screen and keyboard, clock, drives and
// files, the keyed record store, report devices, locks, the session block).
//
// Each service is an abstract class; `Platform` bundles references to one of
// each. The real machine's services are built by makeHostPlatform()
// (host.h); tests build their own, for example a scripted console and a fixed
// clock, so that every program runs headless exactly as on a terminal.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace gl::platform {

// ---------------------------------------------------------------------------
// Screen and keyboard.

// One character cell of the 25 x 80 text screen: a PC character code (0-255)
// and its attribute byte.
struct Cell {
  std::uint8_t ch = ' ';
  std::uint8_t attr = 7;
  bool operator==(const Cell&) const = default;
};
static_assert(sizeof(Cell) == 2);

inline constexpr int screenRows = 25;
inline constexpr int screenColumns = 80;

// The PC's video memory and cursor, as the screen services keep them.
struct VideoBuffer {
  std::array<Cell, screenRows * screenColumns> cells{};
  int cursorRow = 1;     // 1-25
  int cursorColumn = 1;  // 1-80
  bool cursorVisible = false;

  // Byte for byte (a Cell is two bytes without padding).
  bool operator==(const VideoBuffer& o) const {
    return cursorRow == o.cursorRow && cursorColumn == o.cursorColumn &&
           cursorVisible == o.cursorVisible &&
           std::memcmp(cells.data(), o.cells.data(), sizeof cells) == 0;
  }

  Cell& at(int row, int column) { return cells[(row - 1) * screenColumns + (column - 1)]; }
  const Cell& at(int row, int column) const {
    return cells[(row - 1) * screenColumns + (column - 1)];
  }
};

// A key as the PC keyboard delivers it: one character, or a zero character
// followed by the scan code of an extended key (F1 is "\0" + char(59)).
using RawKey = std::string;

// Thrown by a console that can deliver no more keys (a used-up key script)
// while the program waits for one; the shell writes the screen out and ends
// the process with status 3.
struct KeysExhausted {};

class Console {
 public:
  virtual ~Console() = default;
  // Takes what the screen services wrote as the screen to be seen (called
  // before every wait for a key and whenever output should be seen; never by
  // a look for a pending key). A terminal sends the cells that changed; a
  // headless console keeps it and writes it out at its next waiting read
  // and at close.
  virtual void show(const VideoBuffer& screen) = 0;
  // The next key. With wait false, returns nothing when no key is pending.
  // With wait true, blocks until a key arrives; throws KeysExhausted when no
  // key can ever arrive.
  virtual std::optional<RawKey> readKey(bool wait) = 0;
  // Drops every pending key (the keyboard buffer is emptied).
  virtual void flushKeys() = 0;
  virtual void beep() = 0;
  // Keeps what is shown in sight for about `milliseconds`, or until a key
  // arrives (the key stays pending). Headless consoles return at once.
  virtual void pause(int milliseconds) { (void)milliseconds; }
  // True when a person reads the screen (a terminal): a report on the
  // screen then holds each full page until a key and can be read again at
  // its end. Headless consoles are not.
  virtual bool interactive() const { return false; }
  // The key that pauses a report, as the row-25 hint names it.
  virtual std::string_view pauseKeyName() const { return "CTRL NUM LOCK"; }
  // Lets the user read `lines` again (PC character codes, lines of any
  // width) at the terminal's full size, scrolling and searching, until they
  // leave; then the screen last shown is drawn again. Headless consoles
  // return at once.
  virtual void review(std::span<const std::string> lines) { (void)lines; }
  // Restores the terminal (idempotent); also called on every way out.
  virtual void close() {}
};

// ---------------------------------------------------------------------------
// Clock.

struct LocalTime {
  int year = 0, month = 0, day = 0;  // four-digit year
  int hour = 0, minute = 0, second = 0;
};

class Clock {
 public:
  virtual ~Clock() = default;
  virtual LocalTime now() = 0;
};

// ---------------------------------------------------------------------------
// Drives and directories. DOS drive letters map to host directories; each
// drive has a current directory, written DOS-style from the drive's root
// without the drive letter ("" at the root, "\ACME" below it).

class Drives {
 public:
  virtual ~Drives() = default;
  // Letter of the default drive ('C').
  virtual char defaultDrive() const = 0;
  // Current directory of a drive (1 = A; 0 = the default drive), "" at root.
  // Nothing when the drive is not mapped.
  virtual std::optional<std::string> currentDirectory(int driveNumber) const = 0;
  // Sets the current directory from a DOS path: "X:\DIR", "X:DIR" (relative
  // to that drive's current directory), "\DIR" or "DIR" (default drive).
  // False when the path is unsafe (climbs above the root, holds "/", ":" or
  // control characters in a name), the drive is unmapped or the directory
  // does not exist.
  virtual bool setCurrentDirectory(std::string_view dosPath) = 0;
  // The host path of a DOS file path ("X:NAME", "X:\DIR\NAME", "NAME"),
  // resolved against the drive's current directory; nothing when unsafe.
  virtual std::optional<std::filesystem::path> resolve(std::string_view dosPath) const = 0;
};

// ---------------------------------------------------------------------------
// Keyed record store (the record manager). One call per operation, with the
// operation codes and statuses the access layer expects.

// The record manager's per-file position block; owned by the access layer's
// file slot, filled by open and emptied by close.
class PositionBlock {
 public:
  virtual ~PositionBlock() = default;
};

class RecordManager {
 public:
  virtual ~RecordManager() = default;
  // One record-manager call. `block` holds the open file (open creates it,
  // close resets it). `data` is the record buffer (its size is the record
  // length fixed at open; for create it holds the file definition).
  // `key` is the key buffer, in and out. `keyNumber` is the index number, or
  // the drive number for get-directory. Returns the status (0 = success).
  virtual int call(int operation, std::unique_ptr<PositionBlock>& block, std::string& data,
                   std::string& key, int keyNumber) = 0;
};

// ---------------------------------------------------------------------------
// Report output devices and plain files.

// An error of the host (an errno value) with the place it arose.
struct IoError {
  int code = 0;
  std::string what;
};

class OutputChannel {
 public:
  virtual ~OutputChannel() = default;
  // Writes all of `bytes` or fails; a failed write wrote nothing that a
  // retry would repeat.
  virtual std::optional<IoError> write(std::string_view bytes) = 0;
  // Flushes and closes; reports a failure that buffering hid.
  virtual std::optional<IoError> close() = 0;
  // Where the output went, for a channel that settles it only as it closes
  // (a PDF printer's new file); empty for the others.
  virtual std::string placeOnClose() const { return {}; }
};

// Result of opening: a channel, or the error that prevented it. `place`
// says where the output goes on the host, for the user: a file's absolute
// path, a device path, a print command.
struct OpenResult {
  std::unique_ptr<OutputChannel> channel;
  IoError error;
  std::string place{};
};

// What a report is, for a device that keeps each report as a file of its
// own (a PDF printer names it after the company, the program and the time),
// and whether a disk file is to hold the report's pages as a PDF.
struct ReportJob {
  std::string_view company;
  std::string_view program;
  bool pdf = false;
};

class Devices {
 public:
  virtual ~Devices() = default;
  // Opens a report destination by its DOS name: "LPT1".."LPT3" (with or
  // without colon), "COM1:1200,N,8", "COM2:1200,N,8", or a file path on a
  // drive ("X:NAME.OUT"), created or truncated. "SCRN:" is handled by the
  // report layer on the console, not here.
  virtual OpenResult open(std::string_view dosName, const ReportJob& job) = 0;
};

// A plain fixed-length random-access file (work files such as TRAN.TMP).
class RandomFile {
 public:
  virtual ~RandomFile() = default;
  // Record numbers count from 1. Reading past the end gives a record of
  // zero bytes.
  virtual std::optional<IoError> read(long recordNumber, std::span<char> record) = 0;
  virtual std::optional<IoError> write(long recordNumber, std::string_view record) = 0;
  // A run of records from `first` on in one call, for a program that reads
  // or writes its work file in order: `records` is as many whole records as
  // it holds (a short last one read or written as `read` and `write` do).
  virtual std::optional<IoError> readRecords(long first, std::span<char> records) = 0;
  virtual std::optional<IoError> writeRecords(long first, std::string_view records) = 0;
  virtual long recordCount() const = 0;
};

class Files {
 public:
  virtual ~Files() = default;
  // Opens (creating when absent) a random-access file at a DOS path.
  virtual std::unique_ptr<RandomFile> openRandom(std::string_view dosPath, int recordLength,
                                                 IoError& error) = 0;
  virtual std::optional<IoError> remove(std::string_view dosPath) = 0;
};

// ---------------------------------------------------------------------------
// Locks: named locks shared by every process that works on the same data
// home; granted or refused at once, released on unlock and when the holder
// dies. A holder leaves word of who it is, so that a refusal can say who has
// the lock.

// Who runs a process, or holds a lock: the user, the machine, the process
// and since when (the holder's clock), with what the lock is for.
struct LockHolder {
  std::string user;
  std::string host;
  long process = 0;
  LocalTime since;
  std::string purpose;
};

class Locks {
 public:
  virtual ~Locks() = default;
  // `purpose` is left with the lock for holderOf (e.g. the program's name).
  virtual bool tryLock(std::string_view name, std::string_view purpose = {}) = 0;
  // tryLock, waiting up to `wait` while another holds the lock.
  virtual bool lockWithin(std::string_view name, std::string_view purpose,
                          std::chrono::milliseconds wait) = 0;
  virtual void unlock(std::string_view name) = 0;
  // Who holds the lock, as the holder left word (fields it has not written
  // yet are empty); nothing when nobody holds it. Takes nothing itself.
  virtual std::optional<LockHolder> holderOf(std::string_view name) = 0;
  // This process: user, host and process (since and purpose empty).
  virtual LockHolder self() = 0;
};

// ---------------------------------------------------------------------------
// The session block the menu leaves for a program: 1024 bytes.

inline constexpr std::size_t sessionBlockSize = 1024;
using SessionBytes = std::array<std::uint8_t, sessionBlockSize>;

class SessionStore {
 public:
  virtual ~SessionStore() = default;
  // The block, or nothing when there is none to read (the message says why).
  virtual std::optional<SessionBytes> read(std::string& message) = 0;
  // Writes one byte back (the report-aborted flag).
  virtual bool writeByte(std::size_t offset, std::uint8_t value) = 0;
  // Leaves a line for the menu to show once the program has ended (where a
  // report went). A store without a menu behind it drops it.
  virtual void noteForMenu(std::string_view line) { (void)line; }
};

// Resident routines named in the session block by far address. On this
// platform a far address with segment `routineSegment` names routine
// number `offset`; 0:0 names none and calling it does nothing.
inline constexpr std::uint16_t routineSegment = 0x474C;  // "GL"
enum class Routine : std::uint16_t {
  none = 0,
  printerType6 = 1,
  printerType7 = 2,
  printerType8 = 3,
  beforePrinting = 4,
  afterPrinting = 5,
  lock = 6,
  unlock = 7,
};

// ---------------------------------------------------------------------------

struct Platform {
  Console& console;
  Clock& clock;
  Drives& drives;
  RecordManager& recordManager;
  Devices& devices;
  Files& files;
  Locks& locks;
  SessionStore& session;
};

}  // namespace gl::platform
