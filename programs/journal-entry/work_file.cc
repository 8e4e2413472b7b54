// TRAN.TMP, the session's work file: line n of the session is record n.
// Written lines carry the normalised journal code and date parts.
#include "journal_entry.h"
#include "ledgerlib/errors.h"
#include "ledgerlib/files/journal.h"
#include "ledgerlib/recordmanager.h"
#include "screen_save.h"

namespace gl::journal {

void openEntryWorkFile(JournalEntry& je) {
  Framework& fw = je.fw;
  fw.data.fileSlot = slot::work;
  fw.data.files[slot::work].name = files::entryWorkLayout().name;
  openWorkFile(fw, files::entryWorkLayout().recordLength);
  fw.data.files[slot::work].workFileOpen = true;
}

EntryLine readLine(JournalEntry& je, int number) {
  FileSlot& file = je.fw.data.files[slot::work];
  std::string record(static_cast<std::size_t>(files::entryWorkLayout().recordLength), ' ');
  withRetry(je.fw, false, [&] { return file.workFile->read(number, record); });
  return files::decodeEntryLine(record);
}

void writeLine(JournalEntry& je, int number, const EntryLine& line) {
  FileSlot& file = je.fw.data.files[slot::work];
  const std::string record = files::encodeEntryLine(normalisedForSaving(line));
  withRetry(je.fw, false, [&] { return file.workFile->write(number, record); });
}

void saveScreen(JournalEntry& je) {
  const SavePlan plan = planScreenSave(je.lines, je.viewEditing, je.windowStart, je.lineCount);
  for (auto [number, line] : plan.writes)
    writeLine(je, number, lineFromBuffer(je.lines[static_cast<std::size_t>(line - 1)], je.divisor));
  for (auto [from, to] : plan.moves) writeLine(je, to, readLine(je, from));
  je.lineCount = plan.lineCount;
  if (!je.viewEditing && plan.previousLine > 0)
    je.previousLine = je.lines[static_cast<std::size_t>(plan.previousLine - 1)];
  je.viewEditing = false;
}

}  // namespace gl::journal
