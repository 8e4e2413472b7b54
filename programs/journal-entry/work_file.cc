// The session's work file: line n of the session is the record of line
// number n, and the session record (line 0) says how many lines are saved
// and how many of them are recorded. Written lines carry the normalised
// journal code and date parts.
//
// Every entry session has a work file of its own, so that two bookkeepers
// entering into one company at once never write over each other's lines:
// TRAN.TMP, or when another session has that one, TRAN2.TMP, TRAN3.TMP and
// so on, each held by a lock while its session runs (the lock goes when
// its holder dies). The file is a record-manager file: a saved screen is
// written in one transaction, and each recorded line moves the session
// record's count of recorded lines in the same transaction as its JOURTRAN
// record, so that a session cut short by a crash, a kill or a power loss
// is found again, exactly as far as it got. It is deleted when the program
// ends with nothing unrecorded in it.
#include <cstdio>

#include "journal_entry.h"
#include "ledgerlib/errors.h"
#include "ledgerlib/files/encoding.h"
#include "ledgerlib/files/journal.h"
#include "ledgerlib/recordmanager.h"
#include "ledgerlib/screen.h"
#include "ledgerlib/transaction.h"
#include "screen_save.h"

namespace gl::journal {
namespace {

// Work files a company can have at once.
constexpr int workFiles = 99;

std::string workFileName(int number) {
  return number == 1 ? std::string("TRAN.TMP") : "TRAN" + std::to_string(number) + ".TMP";
}

std::string workLockName(const Framework& fw, int number) {
  return "entry " + fw.companyCode + " " + workFileName(number);
}

std::string lineKey(int number) {
  return files::numberText(files::entryWorkLayout().field("line"), number);
}

std::string twoDigits(int n) {
  char text[8];
  std::snprintf(text, sizeof text, "%02d", ((n % 100) + 100) % 100);
  return text;
}

FileSlot& workSlot(JournalEntry& je) {
  return je.fw.data.files[slot::work];
}

// Whether the exit deletes the work file: only when nothing in it is left
// to record.
void keepUnrecordedWork(JournalEntry& je, const files::EntrySession& session) {
  workSlot(je).workFileOpen = session.unrecorded() == 0;
}

// Puts `record` under line number `number`, in place of what is there.
void putRecord(JournalEntry& je, int number, const std::string& record) {
  Framework& fw = je.fw;
  if (callRecordManager(fw, slot::work, op::getEqual, lineKey(number), 0) == status::ok) {
    workSlot(je).recordBuffer = record;
    callRecordManager(fw, slot::work, op::update, lineKey(number), 0);
  } else {
    workSlot(je).recordBuffer = record;
    callRecordManager(fw, slot::work, op::insert, lineKey(number), 0);
  }
}

// The lock of a work file cannot be taken although nobody holds it: the
// data home cannot be written. When creating, the file's own open then
// says so (read-only home); else the lock files are at fault.
[[noreturn]] void lockServiceFailed(JournalEntry& je, int number) {
  Framework& fw = je.fw;
  openKeyedWorkFile(fw, slot::work, workFileName(number), files::entryWorkLayout(), true);
  fw.exitStatus = exitAfterError;
  fw.msg.title = true;
  showMessageAt(fw, "The entry work files cannot be locked:", 13, 0);
  showMessageAt(fw, "the data home's .locks directory cannot be written.", 14, 0);
  pressEnterToContinue(fw, 16, 0);
  exitToMenu(fw);
}

// Opens work file `number` when this process gets its lock; false (lock
// let go) when another session holds it or the file is of no use.
bool takeWorkFile(JournalEntry& je, int number, bool create) {
  Framework& fw = je.fw;
  auto& locks = fw.platform.locks;
  const std::string name = workLockName(fw, number);
  bool got = locks.tryLock(name, fw.profile.program);
  // Nobody holds it: let go just now, or the lock service itself failed.
  if (!got && !locks.holderOf(name)) got = locks.tryLock(name, fw.profile.program);
  if (!got) {
    if (create && !locks.holderOf(name)) lockServiceFailed(je, number);
    return false;
  }
  if (openKeyedWorkFile(fw, slot::work, workFileName(number), files::entryWorkLayout(), create))
    return true;
  locks.unlock(name);
  return false;
}

void letGoOfWorkFile(JournalEntry& je, int number) {
  Framework& fw = je.fw;
  callRecordManager(fw, slot::work, op::close);
  workSlot(je).controlBlock.reset();
  fw.platform.locks.unlock(workLockName(fw, number));
}

}  // namespace

void openEntryWorkFile(JournalEntry& je) {
  Framework& fw = je.fw;
  const std::string user = fw.platform.locks.self().user.substr(0, 20);
  // First a session of this user's left unrecorded by a run that ended
  // without recording it; other users' such sessions wait for them.
  for (int number = 1; number <= workFiles; ++number) {
    if (!takeWorkFile(je, number, false)) continue;
    const files::EntrySession left = readSession(je);
    if (left.unrecorded() > 0 && trimRight(left.user) == user) {
      je.leftSession = left;
      keepUnrecordedWork(je, left);
      return;
    }
    letGoOfWorkFile(je, number);
  }
  // Else the first work file nobody uses that holds nothing unrecorded.
  for (int number = 1; number <= workFiles; ++number) {
    if (!takeWorkFile(je, number, true)) continue;
    const files::EntrySession found = readSession(je);
    if (found.unrecorded() == 0) {
      keepUnrecordedWork(je, found);
      return;
    }
    letGoOfWorkFile(je, number);
  }
  fw.exitStatus = exitAfterError;
  fw.msg.title = true;
  showMessageAt(fw,
                "All " + std::to_string(workFiles) +
                    " entry work files of this company are in use or hold unrecorded work.",
                13, 0);
  pressEnterToContinue(fw, 15, 0);
  exitToMenu(fw);
}

files::EntrySession readSession(JournalEntry& je) {
  if (callRecordManager(je.fw, slot::work, op::getEqual, lineKey(0), 0) != status::ok) return {};
  return files::decode<files::EntrySession>(workSlot(je).recordBuffer);
}

void writeSession(JournalEntry& je, int lines, int recorded) {
  Framework& fw = je.fw;
  files::EntrySession session;
  session.lines = lines;
  session.recorded = recorded;
  const platform::LocalTime now = fw.platform.clock.now();
  session.savedDate = twoDigits(now.month) + twoDigits(now.day) + twoDigits(now.year);
  session.savedTime = twoDigits(now.hour) + twoDigits(now.minute);
  const platform::LockHolder me = fw.platform.locks.self();
  session.user = me.user.substr(0, 20);
  session.host = me.host.substr(0, 20);
  putRecord(je, 0, files::encode(session));
  keepUnrecordedWork(je, session);
}

EntryLine readLine(JournalEntry& je, int number) {
  if (callRecordManager(je.fw, slot::work, op::getEqual, lineKey(number), 0) != status::ok)
    return lineFromBuffer(blankLine(), je.divisor);
  return files::decodeEntryLine(workSlot(je).recordBuffer);
}

void writeLine(JournalEntry& je, int number, const EntryLine& line) {
  EntryLine saved = normalisedForSaving(line);
  saved.line = number;
  putRecord(je, number, files::encodeEntryLine(saved));
}

void saveScreen(JournalEntry& je) {
  const SavePlan plan = planScreenSave(je.lines, je.viewEditing, je.windowStart, je.lineCount);
  // The whole screen or nothing of it: a save cut short leaves the session
  // as the screen before left it.
  Transaction transaction(je.fw, slot::work);
  for (auto [number, line] : plan.writes)
    writeLine(je, number, lineFromBuffer(je.lines[static_cast<std::size_t>(line - 1)], je.divisor));
  for (auto [from, to] : plan.moves) writeLine(je, to, readLine(je, from));
  writeSession(je, plan.lineCount, 0);
  transaction.commit();
  je.lineCount = plan.lineCount;
  if (!je.viewEditing && plan.previousLine > 0)
    je.previousLine = je.lines[static_cast<std::size_t>(plan.previousLine - 1)];
  je.viewEditing = false;
}

void takeBackLeftSession(JournalEntry& je) {
  const files::EntrySession left = je.leftSession;
  const int recorded = left.recorded;
  const int lines = left.unrecorded();
  // The lines recorded before the run ended close up out of the session.
  if (recorded > 0) {
    Transaction transaction(je.fw, slot::work);
    for (int number = 1; number <= lines; ++number)
      writeLine(je, number, readLine(je, recorded + number));
    writeSession(je, lines, 0);
    transaction.commit();
  }
  je.lineCount = lines;
  if (lines > 0) je.previousLine = bufferFromLine(readLine(je, lines), je.divisor);
  computeRecap(je);
}

void discardLeftSession(JournalEntry& je) {
  writeSession(je, 0, 0);
}

}  // namespace gl::journal
