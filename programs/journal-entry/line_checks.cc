// The three checks that run as the cursor passes a line: journal code, date
// and account. They normalise the fields they cover, look the value up and
// show the name found or an error in the message area; they never hold the
// cursor.
#include "journal_entry.h"
#include "ledgerlib/dates.h"
#include "ledgerlib/files/chart.h"
#include "ledgerlib/files/encoding.h"
#include "ledgerlib/files/journal.h"
#include "ledgerlib/numbers.h"
#include "ledgerlib/recordmanager.h"
#include "ledgerlib/screen.h"

namespace gl::journal {
namespace {

constexpr int messageRow = 22, messageColumn = 3, messageWidth = 25;

std::string& bufferOf(JournalEntry& je, int line) {
  return je.lines[static_cast<std::size_t>(line - 1)];
}

// Normalises a field of a line to n digits, stores it back and shows it.
void normaliseField(JournalEntry& je, int line, int field, int digits) {
  std::string& buffer = bufferOf(je, line);
  setFieldText(buffer, field, zeroPad(fieldText(buffer, field), digits));
  showFieldOf(je, line, field);
}

}  // namespace

void showInformation(JournalEntry& je, std::string_view text) {
  writeDirect(je.fw, text, messageRow, messageColumn, attribute(0, 7));
}

void showError(JournalEntry& je, std::string_view text) {
  showInformation(je, text);
  refreshScreen(je.fw);
  je.fw.platform.console.beep();
}

void checkJournal(JournalEntry& je, int line) {
  std::string& buffer = bufferOf(je, line);
  const std::string code = normalisedJournalCode(fieldText(buffer, fld::journal));
  setFieldText(buffer, fld::journal, code);
  showFieldOf(je, line, fld::journal);
  if (callRecordManager(je.fw, slot::journame, op::getEqual, code, 0) == status::ok) {
    showInformation(je,
                    files::decodeJournalName(je.fw.data.files[slot::journame].recordBuffer).name);
  } else if (code == "PY") {
    showInformation(je, "PRIOR YEAR JOURNAL ENTRY ");
  } else {
    showError(je, "*** Journal Not Found ***");
  }
}

void checkDate(JournalEntry& je, int line) {
  // The normalised parts are shown only; the buffer keeps what was typed.
  const std::string& buffer = bufferOf(je, line);
  const std::string month = zeroPad(fieldText(buffer, fld::month), 2);
  const std::string day = zeroPad(fieldText(buffer, fld::day), 2);
  const std::string year = zeroPad(fieldText(buffer, fld::year), 2);
  const int row = screenRow(line);
  writeDirect(je.fw, month, row, entryField(fld::month).inputColumn(), 7);
  writeDirect(je.fw, day, row, entryField(fld::day).inputColumn(), 7);
  writeDirect(je.fw, year, row, entryField(fld::year).inputColumn(), 7);
  if (isCalendarDate(month, day, year)) {
    writeDirect(je.fw, std::string(messageWidth, ' '), messageRow, messageColumn, 7);
  } else {
    showError(je, "****** BAD DATE ******");
  }
}

void checkAccount(JournalEntry& je, int line) {
  normaliseField(je, line, fld::account, 4);
  normaliseField(je, line, fld::subAccount, 4);
  const std::string& buffer = bufferOf(je, line);
  const std::string key =
      files::chartKey(fieldText(buffer, fld::account), fieldText(buffer, fld::subAccount));
  if (callRecordManager(je.fw, slot::chart, op::getEqual, key, 0) != status::ok) {
    showError(je, "*** Account Not Found ***");
    return;
  }
  const files::ChartRecord account = files::decodeChart(je.fw.data.files[slot::chart].recordBuffer);
  if (account.postingType()) {
    showInformation(je, padText(account.description, messageWidth));
  } else {
    showError(je, "*** Bad Account Type ***");
  }
}

}  // namespace gl::journal
