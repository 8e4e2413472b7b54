/*
 * Lays out the journal files and the two kinds of record in the entry work file, and binds each to
 * a struct through a codec that pairs members with field names. The accessors build a layout on
 * first use and keep it; the codecs, sequenceText and historyFromTransaction go through them, so
 * byte positions are set in the make functions alone. A transaction becomes a history record field
 * by field, by name, without passing through either struct.
 */
#include "ledgerlib/files/journal.h"

#include "ledgerlib/files/layout_tables.h"

namespace gl::files {
namespace {

Layout makeTransaction() {
  using namespace table;
  Layout l;
  l.name = "JOURTRAN";
  l.recordLength = 59;
  l.fileCode = 3;
  // Kept as variables because both are stored twice. The copy of the journal code at 7 sits right
  // before the date, and the copy of the sequence at 48 right after the account key, which lets
  // keys 2 and 3 be one unbroken segment.
  const Field journal = text("journal", 1, 2);
  const Field seq = number("seq", 3, 4);
  l.fields = {journal,
              seq,
              copy(journal, 7),
              digits("date", 9, 6),
              text("reference", 15, 5),
              text("description", 20, 20),
              digits("account", 40, 4),
              digits("sub", 44, 4),
              copy(seq, 48),
              mbf("amount", 52)};
  // The order here is the key number, so it must agree with the constants in jourtranKey. Key 4
  // needs two segments because the date lies before the account: positions 40-47, then 9-14, make
  // a 14-character key.
  l.keys = {key({{3, 4}}),                  // sequence number
            key({{1, 6}}),                  // journal code, sequence number
            key({{7, 8}}, true),            // journal code, date
            key({{40, 12}}),                // account key, sequence number
            key({{40, 8}, {9, 6}}, true)};  // account key, date
  return l;
}

Layout makeHistory() {
  using namespace table;
  Layout l;
  l.name = "JOURHIST";
  l.recordLength = 49;
  l.fileCode = 4;
  l.fields = {digits("account", 1, 4), digits("sub", 5, 4),         digits("date", 9, 6),
              text("journal", 15, 2),  text("description", 17, 20), text("reference", 37, 5),
              mbf("amount", 42)};
  // Account, sub and date together; an account can have several postings on one day, hence
  // duplicates.
  l.keys = {key({{1, 14}}, true)};
  return l;
}

Layout makeName() {
  using namespace table;
  Layout l;
  l.name = "JOURNAME";
  l.recordLength = 27;
  l.pageSize = 512;
  l.fileCode = 13;
  l.fields = {text("code", 1, 2), text("name", 3, 25)};
  l.keys = {key({{1, 2}})};
  return l;
}

// The entry session's work file as journal entry keeps it: a private
// record-manager file (so a saved screen and a recorded line are each
// written whole), one record per saved line under its line number, and the
// session record under line 0.
Layout makeEntryWork() {
  using namespace table;
  Layout l;
  l.name = "TRAN.TMP";
  l.recordLength = 65;
  l.placement = Placement::work;
  l.fileCode = 0;
  // Line numbers are stored with leading zeros, so text order is also numeric order: "00002" comes
  // before "00010", and the session record's "00000" before both.
  l.fields = {number("line", 1, 5),     text("journal", 6, 2),  text("month", 8, 2),
              text("day", 10, 2),       text("year", 12, 2),    text("description", 14, 20),
              text("reference", 34, 5), text("account", 39, 4), text("sub", 43, 4),
              mbf("debit", 47),         mbf("credit", 55),      unused(63, 3)};
  l.keys = {key({{1, 5}})};
  return l;
}

// The session record (line 0) of the same file: how many lines are saved,
// how many of them are recorded, when the last screen was saved and by whom.
Layout makeEntrySession() {
  using namespace table;
  // Name, length, placement and key are taken over, since both records live in one file; the
  // fields alone are replaced. "line" must stay at positions 1-5, where the key is, and the fields
  // must still end at 65 (46 + 20 - 1).
  Layout l = makeEntryWork();
  l.fields = {number("line", 1, 5),        number("lines", 6, 5),       number("recorded", 11, 5),
              digits("saved_date", 16, 6), digits("saved_time", 22, 4), text("user", 26, 20),
              text("host", 46, 20)};
  return l;
}

}  // namespace

const Layout& journalTransactionLayout() {
  static const Layout layout = makeTransaction();
  return layout;
}
const Layout& journalHistoryLayout() {
  static const Layout layout = makeHistory();
  return layout;
}
const Layout& journalNameLayout() {
  static const Layout layout = makeName();
  return layout;
}
const Layout& entryWorkLayout() {
  static const Layout layout = makeEntryWork();
  return layout;
}
const Layout& entrySessionLayout() {
  static const Layout layout = makeEntrySession();
  return layout;
}

// Takes the width from the layout: 42 gives "0042", while -1 or 10000 throws FieldError.
std::string sequenceText(int sequence) {
  return numberText(journalTransactionLayout().field("seq"), sequence);
}

template <>
const RecordCodec<JournalTransaction>& codecOf<JournalTransaction>() {
  using T = JournalTransaction;
  // The copies at 7 and 48 are not bound; the layout ties them to "journal" and "seq", so the
  // struct has one member for each value.
  static const RecordCodec<T> codec(
      journalTransactionLayout(),
      {bind<&T::journal>("journal"), bind<&T::sequence>("seq"), bind<&T::date>("date"),
       bind<&T::reference>("reference"), bind<&T::description>("description"),
       bind<&T::account>("account"), bind<&T::sub>("sub"), bind<&T::amount>("amount")});
  return codec;
}

template <>
const RecordCodec<JournalHistory>& codecOf<JournalHistory>() {
  using T = JournalHistory;
  static const RecordCodec<T> codec(
      journalHistoryLayout(),
      {bind<&T::account>("account"), bind<&T::sub>("sub"), bind<&T::date>("date"),
       bind<&T::journal>("journal"), bind<&T::description>("description"),
       bind<&T::reference>("reference"), bind<&T::amount>("amount")});
  return codec;
}

template <>
const RecordCodec<JournalName>& codecOf<JournalName>() {
  static const RecordCodec<JournalName> codec(
      journalNameLayout(), {bind<&JournalName::code>("code"), bind<&JournalName::name>("name")});
  return codec;
}

template <>
const RecordCodec<EntrySession>& codecOf<EntrySession>() {
  using T = EntrySession;
  // Check the line number before choosing between this codec and EntryLine's: positions 6-10 are
  // the line count in record 0, but journal, month and the first digit of the day in a saved line.
  static const RecordCodec<T> codec(
      entrySessionLayout(),
      {bind<&T::line>("line"), bind<&T::lines>("lines"), bind<&T::recorded>("recorded"),
       bind<&T::savedDate>("saved_date"), bind<&T::savedTime>("saved_time"), bind<&T::user>("user"),
       bind<&T::host>("host")});
  return codec;
}

template <>
const RecordCodec<EntryLine>& codecOf<EntryLine>() {
  using T = EntryLine;
  static const RecordCodec<T> codec(
      entryWorkLayout(),
      {bind<&T::line>("line"), bind<&T::journal>("journal"), bind<&T::month>("month"),
       bind<&T::day>("day"), bind<&T::year>("year"), bind<&T::description>("description"),
       bind<&T::reference>("reference"), bind<&T::account>("account"), bind<&T::sub>("sub"),
       bind<&T::debit>("debit"), bind<&T::credit>("credit")});
  return codec;
}

// The amount is carried over as its eight raw bytes, with no conversion and so no rounding. A
// history field whose name is not in JOURTRAN would throw out_of_range, and one narrower than its
// source FieldError.
std::string historyFromTransaction(std::string_view jourtranRecord) {
  const Layout& from = journalTransactionLayout();
  const Layout& to = journalHistoryLayout();
  std::string record = to.emptyRecord();
  // Every history field has a JOURTRAN field of the same name and width.
  for (const Field& f : to.fields) putText(f, record, getText(from.field(f.name), jourtranRecord));
  return record;
}

}  // namespace gl::files
