// The error trap's screens, in the full and the compact style, the mapping
// of host errors to its cases, the retry loop, and the record-manager error
// screen.
#include "ledgerlib/errors.h"

#include <algorithm>
#include <cerrno>
#include <string>
#include <string_view>
#include <utility>

#include "ledgerlib/report.h"
#include "ledgerlib/shell.h"

namespace gl {

namespace {

// One line of a full-screen error screen, centred (msgColumn 0).
void line(Framework& fw, std::string_view text, int row, int inputLength = 0) {
  showMessageAt(fw, text, row, 0, inputLength);
}

void titleLine(Framework& fw, std::string_view text, int row) {
  fw.msg.title = true;
  line(fw, text, row);
}

// A one-character answer field on its own (a blank before it, as the
// message routine needs a text to place the field after).
void answerField(Framework& fw, int row) {
  line(fw, " ", row, 1);
}

// The compact error style: bell, error area, company label, wait.
std::string compactError(Framework& fw, std::string_view text) {
  fw.msg.text = std::string(text);
  fw.msg.error = true;
  showMessage(fw);
  return fw.msg.lastKey;
}

[[noreturn]] void endAfterError(Framework& fw) {
  fw.exitStatus = exitAfterError;
  exitToMenu(fw);
}

}  // namespace

void programError(Framework& fw, std::string_view message) {
  fw.msg.error = true;
  fw.msg.text = std::string(message);
  showMessage(fw);
  fw.msg.lastKey.clear();
  endAfterError(fw);
}

namespace {

[[noreturn]] void endWithoutClosing(Framework& fw) {
  // The journal-entry work file stays (its flag is cleared before exit).
  fw.data.files[1].workFileOpen = false;
  fw.exitStatus = exitAfterError;
  exitToMenuWithoutClosing(fw);
}

constexpr std::string_view readOnlyHint =
    "The data home is read-only: nothing can be written to it.";

// Hint lines of the record-manager error screen for the store's statuses.
constexpr std::pair<int, std::string_view> storeHints[] = {
    {14, "The changes were saved, but the disk then failed: check it, and run gl check."},
    {19, "Whether the changes were saved is not known: look at the books before redoing."},
    {30, "The file is damaged: run gl check, then restore a backup."},
    {46, readOnlyHint},
};

std::string otherFailureText(const platform::IoError& error) {
  std::string text = "Error " + std::to_string(error.code);
  if (!error.what.empty()) text += " in " + error.what;
  if (text.size() > 80) text.resize(80);
  return text;
}

void trapFull(Framework& fw, const platform::IoError& error, Failure failure) {
  switch (failure) {
    case Failure::tooManyFiles:
      titleLine(fw, "Config.sys file is not in system root directory.", 13);
      line(fw, "Follow implementation guide to create it and reboot your system.", 14);
      line(fw, "Press ENTER to return to DOS", 16, 1);
      endAfterError(fw);
    case Failure::printerNotReady:
      titleLine(fw, "Your printer is not ready", 13);
      line(fw, "Prepare the printer and press ENTER or press ESC to return to the menu.", 15);
      answerField(fw, 21);
      if (fw.msg.answer == "\x1b") endAfterError(fw);
      fw.msg.title = true;
      fw.msg.flash = true;
      line(fw, "PRINTING", 13);
      return;
    case Failure::fileNotFound:
      titleLine(fw, "Mount the proper program disk in default drive.", 13);
      line(fw, "Press ENTER when ready", 15, 1);
      endWithoutClosing(fw);
    case Failure::diskFull:
      for (;;) {
        titleLine(fw, "Disk Full Error", 13);
        line(fw, "Insert a formatted data diskette", 14);
        line(fw, "Press ENTER to attempt recovery", 15);
        line(fw, "- or -", 16);
        line(fw, "ESC to return to Menu", 17, 1);
        if (fw.msg.answer == "\r") return;
        if (fw.msg.answer == "\x1b") endAfterError(fw);
      }
    case Failure::other:
      titleLine(fw, otherFailureText(error), 13);
      if (error.code == EROFS) line(fw, readOnlyHint, 14);
      line(fw, "Press ENTER to return to the system menu", 15, 1);
      endAfterError(fw);
  }
}

void trapCompact(Framework& fw, const platform::IoError& error, Failure failure) {
  if (failure == Failure::printerNotReady) {
    const auto k =
        compactError(fw, "Prepare the printer and press ENTER to resume printing or ESC to quit.");
    if (k == "\x1b") endAfterError(fw);
    if (k == "\r") {
      showCompactPrinting(fw);
      return;
    }
    // Any other key: the failure is taken as it would be off the printer.
    failure = classify(error, false);
  }
  switch (failure) {
    case Failure::tooManyFiles:
      compactError(fw, "Config.sys file is not in system root directory.");
      endAfterError(fw);
    case Failure::fileNotFound:
      compactError(fw, "Mount the proper program disk in default drive.");
      endWithoutClosing(fw);
    case Failure::diskFull:
      compactError(fw, "Disk Full Error");
      endAfterError(fw);
    case Failure::printerNotReady:  // not reached: reclassified above
    case Failure::other:
      compactError(fw, otherFailureText(error));
      endAfterError(fw);
  }
}

}  // namespace

Failure classify(const platform::IoError& error, bool printerOutput) {
  switch (error.code) {
    case EMFILE:
    case ENFILE:
      return Failure::tooManyFiles;
    default:
      break;
  }
  if (printerOutput) {
    switch (error.code) {
      case EIO:
      case EPIPE:
      case ENXIO:
      case ENOSPC:
      case ETIMEDOUT:
      case EAGAIN:
      case ENODEV:
      case EBUSY:
      case ENOENT:
      case ECONNREFUSED:
        return Failure::printerNotReady;
      default:
        break;
    }
  }
  switch (error.code) {
    case ENOENT:
      return Failure::fileNotFound;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return Failure::diskFull;
    default:
      return Failure::other;
  }
}

void errorTrap(Framework& fw, const platform::IoError& error, bool printerOutput) {
  const Failure failure = classify(error, printerOutput);
  if (fw.profile.compactScreens)
    trapCompact(fw, error, failure);
  else
    trapFull(fw, error, failure);
}

void withRetry(Framework& fw, bool printerOutput,
               const std::function<std::optional<platform::IoError>()>& operation) {
  for (;;) {
    auto error = operation();
    if (!error) return;
    errorTrap(fw, *error, printerOutput);
  }
}

void recordManagerError(Framework& fw, int status, std::string_view fileName) {
  const std::string text = "Btrieve Error - " + std::string(" ") + std::to_string(status) + " on " +
                           std::string(fileName);
  abandonTransaction(fw);
  if (fw.profile.compactScreens) {
    compactError(fw, text);
    endAfterError(fw);
  }
  titleLine(fw, text, 13);
  if (status == 2) line(fw, "Check to see that file exists on specified drive", 14);
  // The store's own answers that say what to do: a commit followed by an
  // I/O error (saved, or not known whether), a damaged file and a home that
  // cannot be written, which no retry mends.
  for (const auto& [hinted, hint] : storeHints)
    if (status == hinted) line(fw, hint, 14);
  line(fw, "Press ENTER to return to the menu.", 16);
  answerField(fw, 17);
  endAfterError(fw);
}

}  // namespace gl
