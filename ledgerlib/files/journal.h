// The journal files: JOURTRAN (current transactions, 59 bytes), JOURHIST
// (journal history, 49 bytes), JOURNAME (journal names, 27 bytes) and the
// entry session's work file TRAN.TMP (65 bytes: the line number, then the
// line). Dates are YYMMDD in JOURTRAN and JOURHIST, month, day, year in
// TRAN.TMP.
#pragma once

#include <string>
#include <string_view>

#include "ledgerlib/files/layout.h"
#include "ledgerlib/files/record.h"

namespace gl::files {

const Layout& journalTransactionLayout();  // JOURTRAN
const Layout& journalHistoryLayout();      // JOURHIST
const Layout& journalNameLayout();         // JOURNAME
const Layout& entryWorkLayout();           // TRAN.TMP, a saved line
const Layout& entrySessionLayout();        // TRAN.TMP, the session record (line 0)

// JOURTRAN keys (key numbers as passed to the record manager).
namespace jourtranKey {
inline constexpr int sequence = 0;         // positions 3-6, unique
inline constexpr int journal = 1;          // positions 1-6: journal code, sequence
inline constexpr int journalDate = 2;      // positions 7-14: journal code, date (unused)
inline constexpr int accountSequence = 3;  // positions 40-51
inline constexpr int accountDate = 4;      // positions 40-47 then 9-14
}  // namespace jourtranKey

struct JournalTransaction {
  std::string journal;      // 2
  int sequence = 0;         // 0-9999, stored twice as 4 digits
  std::string date;         // YYMMDD
  std::string reference;    // 5
  std::string description;  // 20
  std::string account;      // 4 digits
  std::string sub;          // 4 digits
  double amount = 0;        // debit positive, credit negative

  std::string accountKey() const { return account + sub; }
};

// Texts as stored, full width; the sequence is the number in positions 3-6.
template <>
const RecordCodec<JournalTransaction>& codecOf<JournalTransaction>();
inline JournalTransaction decodeJournalTransaction(std::string_view record) {
  return decode<JournalTransaction>(record);
}
// Throws FieldError when a text is too long, the sequence is not 0-9999 or
// the amount cannot be held as an MBF double.
inline std::string encodeJournalTransaction(const JournalTransaction& t) {
  return encode(t);
}
// The 4-digit sequence text ("0042").
std::string sequenceText(int sequence);

struct JournalHistory {
  std::string account, sub;  // 4 digits each
  std::string date;          // YYMMDD
  std::string journal;       // 2
  std::string description;   // 20
  std::string reference;     // 5
  double amount = 0;
};

template <>
const RecordCodec<JournalHistory>& codecOf<JournalHistory>();
inline JournalHistory decodeJournalHistory(std::string_view record) {
  return decode<JournalHistory>(record);
}
inline std::string encodeJournalHistory(const JournalHistory& h) {
  return encode(h);
}
// The history record of a JOURTRAN record: its positions 40-47, 9-14, 1-2,
// 20-39, 15-19 and 52-59 in that order (the sequence number is dropped).
std::string historyFromTransaction(std::string_view jourtranRecord);

struct JournalName {
  std::string code;  // 2
  std::string name;  // 25
};

template <>
const RecordCodec<JournalName>& codecOf<JournalName>();
inline JournalName decodeJournalName(std::string_view record) {
  return decode<JournalName>(record);
}
inline std::string encodeJournalName(const JournalName& n) {
  return encode(n);
}

// The session record of TRAN.TMP: lines 1 to `lines` are saved, lines 1 to
// `recorded` of them are in JOURTRAN (recorded with that line, in the same
// transaction); saved at MMDDYY HHMM by the user on the host.
struct EntrySession {
  int line = 0;  // always 0: the session record's key
  int lines = 0;
  int recorded = 0;
  std::string savedDate, savedTime;
  std::string user, host;

  int unrecorded() const { return lines > recorded ? lines - recorded : 0; }
};

template <>
const RecordCodec<EntrySession>& codecOf<EntrySession>();

// One line of an entry session in TRAN.TMP.
struct EntryLine {
  std::string journal;           // 2
  std::string month, day, year;  // 2 digits each, the screen's order
  std::string description;       // 20
  std::string reference;         // 5
  std::string account, sub;      // 4 each
  double debit = 0, credit = 0;  // zero or positive
  int line = 0;                  // its number in the session (from 1)

  // The date as JOURTRAN holds it.
  std::string yymmdd() const { return year + month + day; }
};

template <>
const RecordCodec<EntryLine>& codecOf<EntryLine>();
inline EntryLine decodeEntryLine(std::string_view record) {
  return decode<EntryLine>(record);
}
inline std::string encodeEntryLine(const EntryLine& line) {
  return encode(line);
}

}  // namespace gl::files
