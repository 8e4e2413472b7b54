// The data access layer: opens files in their company or shared directory,
// makes the record-manager call and filters its status, and keeps the plain
// work files.
#include "ledgerlib/recordmanager.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "ledgerlib/errors.h"
#include "ledgerlib/files/layout.h"
#include "ledgerlib/screen.h"
#include "ledgerlib/shell.h"

namespace gl {

namespace {

constexpr std::size_t directoryAnswerLength = 65;
constexpr int progressRow = 25, progressColumn = 6;
const std::string progressText = "Preparing Your Selection ";

FileSlot& requestSlot(Framework& fw) {
  return fw.data.files.at(static_cast<std::size_t>(fw.data.fileSlot));
}

// Statuses that return to the caller.
bool isQuiet(int s) {
  return s == status::ok || s == status::keyNotFound || s == status::duplicateKey ||
         s == status::invalidPosition || s == status::endOfFile || s == status::keyNotModifiable ||
         s == status::closeError;
}

// Row 25: the progress text, then the dots grown by one pair, blinking,
// blank to the end of the row; in sight at once, as an open may wait for a
// file another program is writing.
void showProgress(Framework& fw) {
  showCursor(fw, false);
  writeDirect(fw, progressText, progressRow, progressColumn, attribute(15, 0));
  fw.progressDots += " .";
  const int dotsColumn = progressColumn + static_cast<int>(progressText.size());
  std::string rest = fw.progressDots;
  rest.resize(static_cast<std::size_t>(platform::screenColumns - dotsColumn + 1), ' ');
  writeDirect(fw, rest, progressRow, dotsColumn, attribute(31, 0));
  setColour(fw, 7, 0);
  refreshScreen(fw);
}

// One transaction call, made on slot 0 (no file) with the request fields
// of the caller kept.
int transactionCall(Framework& fw, int operation) {
  auto& d = fw.data;
  const int slot = d.fileSlot;
  const int op = d.operation;
  d.fileSlot = 0;
  d.operation = operation;
  d.keyBuffer.clear();
  callRecordManager(fw);
  d.fileSlot = slot;
  d.operation = op;
  return d.status;
}

// Runs a work-file operation until it succeeds or the error trap ends the
// program (it returns only when the user asks to retry).
template <typename Operation>
void withTrap(Framework& fw, Operation operation) {
  while (auto error = operation()) errorTrap(fw, *error, false);
}

// A company code names one directory below the start-up directory: a code
// holding a path separator, a drive colon or a control character, or one
// that is "." or "..", would lead elsewhere and is never followed.
bool isCompanyDirectoryName(std::string_view code) {
  if (code == "." || code == "..") return false;
  return std::none_of(code.begin(), code.end(), [](char c) {
    const auto u = static_cast<unsigned char>(c);
    return c == '\\' || c == '/' || c == ':' || u < 0x20 || u == 0x7f;
  });
}

}  // namespace

bool isSharedFile(std::string_view name) {
  static constexpr std::array<std::string_view, 7> shared = {
      "NOLVFILE", "PORT", "PREL", "CHKACCT", "CHKTRAN", "CHKXREF", "MICR"};
  return std::find(shared.begin(), shared.end(), name) != shared.end();
}

void callRecordManager(Framework& fw) {
  auto& d = fw.data;
  auto& slot = requestSlot(fw);
  ++slot.calls;
  d.status = 0;
  d.status = fw.platform.recordManager.call(d.operation, slot.controlBlock, slot.recordBuffer,
                                            d.keyBuffer, d.keyNumber);
  const int s = d.status;
  if (d.operation == op::close && s == status::notOpen) return;
  if (fw.profile.optionalSlot5 && d.fileSlot == 5 &&
      (s == status::ioError || s == status::notOpen || s == status::fileNotFound)) {
    return;
  }
  if (d.operation == op::setDirectory && s != status::ok) directoryError(fw);
  if (isQuiet(s)) return;
  recordManagerError(fw, s, slot.name);
}

int callRecordManager(Framework& fw, int slot, int operation, std::string_view key, int keyNumber) {
  auto& d = fw.data;
  d.fileSlot = slot;
  d.operation = operation;
  d.keyBuffer.assign(key);  // into the buffer's storage (the key may be part of it)
  d.keyNumber = keyNumber;
  callRecordManager(fw);
  return d.status;
}

void getDirectory(Framework& fw, int driveNumber) {
  auto& d = fw.data;
  d.operation = op::getDirectory;
  d.keyBuffer = std::string(directoryAnswerLength, ' ');
  d.keyNumber = driveNumber;
  callRecordManager(fw);
}

void setDirectory(Framework& fw, std::string_view path) {
  auto& d = fw.data;
  d.operation = op::setDirectory;
  d.keyBuffer = std::string(path) + '\0';
  d.keyNumber = 0;
  callRecordManager(fw);
}

void enterCompanyDirectory(Framework& fw) {
  auto& d = fw.data;
  const char letter =
      d.fileDrive.empty()
          ? 0
          : static_cast<char>(std::toupper(static_cast<unsigned char>(d.fileDrive[0])));
  const auto at = fw.driveLetters.find(letter);
  const int driveNumber = letter == 0 || at == std::string::npos ? 0 : static_cast<int>(at) + 1;
  getDirectory(fw, driveNumber);
  d.savedDirectory = d.keyBuffer;
  d.lastCompanyDrive = d.fileDrive;
  if (!isCompanyDirectoryName(fw.companyCode)) directoryError(fw);
  const std::string path = fw.profile.rootedCompanyPath
                               ? d.fileDrive + fw.startDirectory + "\\" + fw.companyCode
                               : d.fileDrive + fw.companyCode;
  setDirectory(fw, path);
}

void leaveCompanyDirectory(Framework& fw) {
  // The saved answer is a directory without its drive: it is set back on
  // the drive it was read from, not on the default drive.
  setDirectory(fw, fw.data.lastCompanyDrive + fw.data.savedDirectory);
}

void openDataFile(Framework& fw) {
  auto& d = fw.data;
  if (!fw.profile.compactScreens) showProgress(fw);
  auto& slot = requestSlot(fw);
  if (slot.recordLength == 0) slot.recordLength = 255;
  const bool shared = isSharedFile(slot.name);
  if (shared) {
    d.fileDrive = fw.sharedDrive;
    setDirectory(fw, fw.homePath);
  } else {
    enterCompanyDirectory(fw);
  }
  slot.recordBuffer.assign(static_cast<std::size_t>(slot.recordLength), ' ');
  d.keyBuffer = d.fileDrive + slot.name + '\0';
  d.keyNumber = 0;
  d.operation = op::open;
  callRecordManager(fw);
  if (!shared) {
    const int opened = d.status;
    leaveCompanyDirectory(fw);
    d.status = opened;
  }
}

void openDataFile(Framework& fw, int slot, std::string_view name, int recordLength, int fileCode) {
  auto& d = fw.data;
  d.fileSlot = slot;
  auto& s = requestSlot(fw);
  s.name = std::string(name);
  s.recordLength = recordLength;
  d.fileDrive = isSharedFile(name) ? fw.sharedDrive : dataDrive(fw, fileCode);
  openDataFile(fw);
}

bool openKeyedWorkFile(Framework& fw, int slot, std::string_view name, const files::Layout& layout,
                       bool create) {
  auto& d = fw.data;
  d.fileSlot = slot;
  auto& s = requestSlot(fw);
  s.name = std::string(name);
  s.recordLength = layout.recordLength;
  s.recordBuffer.assign(static_cast<std::size_t>(s.recordLength), ' ');
  d.fileDrive = dataDrive(fw, 0);
  enterCompanyDirectory(fw);
  // Straight to the record manager: a missing or unusable file is an
  // answer here, not an error screen.
  auto& manager = fw.platform.recordManager;
  const std::string path = d.fileDrive + s.name + '\0';
  std::string key = path;
  int st = manager.call(op::open, s.controlBlock, s.recordBuffer, key, 0);
  if (st == status::fileNotFound && create) {
    std::string definition = files::fileDefinition(layout);
    std::unique_ptr<platform::PositionBlock> none;
    key = path;
    st = manager.call(op::create, none, definition, key, 0);
    key = path;
    if (st == status::ok) st = manager.call(op::open, s.controlBlock, s.recordBuffer, key, 0);
  }
  leaveCompanyDirectory(fw);
  if (st == status::ok) return true;
  s.controlBlock.reset();
  if (st == status::fileNotFound || st == status::ioError) return false;
  recordManagerError(fw, st, s.name);
}

void openWorkFile(Framework& fw, int recordLength, int fileCode) {
  auto& d = fw.data;
  auto& slot = requestSlot(fw);
  slot.workFile.reset();
  d.fileDrive = dataDrive(fw, fileCode);
  enterCompanyDirectory(fw);
  const std::string path = d.fileDrive + slot.name;
  withTrap(fw, [&]() -> std::optional<platform::IoError> {
    platform::IoError error;
    slot.workFile = fw.platform.files.openRandom(path, recordLength, error);
    if (slot.workFile) return std::nullopt;
    return error;
  });
  leaveCompanyDirectory(fw);
  slot.recordLength = recordLength;
  slot.recordBuffer.assign(static_cast<std::size_t>(recordLength), ' ');
}

void deleteWorkFile(Framework& fw, int fileCode) {
  auto& d = fw.data;
  auto& slot = requestSlot(fw);
  d.fileDrive = dataDrive(fw, fileCode);
  enterCompanyDirectory(fw);
  slot.workFile.reset();
  const std::string path = d.fileDrive + slot.name;
  std::unique_ptr<platform::PositionBlock> none;
  std::string data, key = path + '\0';
  if (fw.platform.recordManager.call(op::deleteFile, none, data, key, 0) != status::ok) {
    withTrap(fw, [&] { return fw.platform.files.remove(path); });
  }
  leaveCompanyDirectory(fw);
}

void directoryError(Framework& fw) {
  fw.exitStatus = exitAfterError;
  auto& m = fw.msg;
  if (fw.profile.compactScreens) {
    m.text = "Attempt to access data in a non existent sub-directory.";
    m.error = true;
    showMessage(fw);
    exitToMenu(fw);
  }
  m.title = true;
  showMessageAt(fw, "Attempt to access data files in a non existent sub-directory", 13, 0);
  showMessageAt(fw, "or an error occured while setting directory path.", 14, 0);
  do {
    showMessageAt(fw, "Press <Enter> then refer to you system manual.", 16, 0, 1);
  } while (m.lastKey != std::string(1, fw.enterKey));
  exitToMenu(fw);
}

int beginTransaction(Framework& fw) {
  return transactionCall(fw, op::beginTransaction);
}
int endTransaction(Framework& fw) {
  return transactionCall(fw, op::endTransaction);
}
int abortTransaction(Framework& fw) {
  return transactionCall(fw, op::abortTransaction);
}
void abandonTransaction(Framework& fw) {
  std::unique_ptr<platform::PositionBlock> none;
  std::string data, key;
  fw.platform.recordManager.call(op::abortTransaction, none, data, key, 0);
}

}  // namespace gl
