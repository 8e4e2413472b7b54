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

Layout makeEntryWork() {
  using namespace table;
  Layout l;
  l.name = "TRAN.TMP";
  l.recordLength = 60;
  l.placement = Placement::work;
  l.fileCode = 0;
  l.fields = {text("journal", 1, 2),
              text("month", 3, 2),
              text("day", 5, 2),
              text("year", 7, 2),
              text("description", 9, 20),
              text("reference", 29, 5),
              text("account", 34, 4),
              text("sub", 38, 4),
              mbf("debit", 42),
              mbf("credit", 50),
              unused(58, 3)};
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

std::string sequenceText(int sequence) {
  return numberText(journalTransactionLayout().field("seq"), sequence);
}

using table::readTexts;
using table::TextMember;
using table::writeTexts;

namespace {
constexpr TextMember<JournalTransaction> transactionTexts[] = {
    {"journal", &JournalTransaction::journal},
    {"date", &JournalTransaction::date},
    {"reference", &JournalTransaction::reference},
    {"description", &JournalTransaction::description},
    {"account", &JournalTransaction::account},
    {"sub", &JournalTransaction::sub}};
constexpr TextMember<JournalHistory> historyTexts[] = {
    {"account", &JournalHistory::account},
    {"sub", &JournalHistory::sub},
    {"date", &JournalHistory::date},
    {"journal", &JournalHistory::journal},
    {"description", &JournalHistory::description},
    {"reference", &JournalHistory::reference}};
constexpr TextMember<JournalName> nameTexts[] = {{"code", &JournalName::code},
                                                 {"name", &JournalName::name}};
constexpr TextMember<EntryLine> entryTexts[] = {{"journal", &EntryLine::journal},
                                                {"month", &EntryLine::month},
                                                {"day", &EntryLine::day},
                                                {"year", &EntryLine::year},
                                                {"description", &EntryLine::description},
                                                {"reference", &EntryLine::reference},
                                                {"account", &EntryLine::account},
                                                {"sub", &EntryLine::sub}};
}  // namespace

JournalTransaction decodeJournalTransaction(std::string_view record) {
  const Layout& l = journalTransactionLayout();
  JournalTransaction t;
  readTexts(l, record, t, transactionTexts);
  t.sequence = fieldNumber(l.field("seq").in(record));
  t.amount = getReal(l.field("amount"), record);
  return t;
}

std::string encodeJournalTransaction(const JournalTransaction& t) {
  const Layout& l = journalTransactionLayout();
  std::string record = l.emptyRecord();
  writeTexts(l, record, t, transactionTexts);
  putText(l.field("seq"), record, sequenceText(t.sequence));
  putReal(l.field("amount"), record, t.amount);
  fillDerived(l, record);
  return record;
}

JournalHistory decodeJournalHistory(std::string_view record) {
  const Layout& l = journalHistoryLayout();
  JournalHistory h;
  readTexts(l, record, h, historyTexts);
  h.amount = getReal(l.field("amount"), record);
  return h;
}

std::string encodeJournalHistory(const JournalHistory& h) {
  const Layout& l = journalHistoryLayout();
  std::string record = l.emptyRecord();
  writeTexts(l, record, h, historyTexts);
  putReal(l.field("amount"), record, h.amount);
  return record;
}

std::string historyFromTransaction(std::string_view jourtranRecord) {
  const Layout& from = journalTransactionLayout();
  const Layout& to = journalHistoryLayout();
  std::string record = to.emptyRecord();
  // Every history field has a JOURTRAN field of the same name and width.
  for (const Field& f : to.fields) putText(f, record, getText(from.field(f.name), jourtranRecord));
  return record;
}

JournalName decodeJournalName(std::string_view record) {
  JournalName n;
  readTexts(journalNameLayout(), record, n, nameTexts);
  return n;
}

std::string encodeJournalName(const JournalName& n) {
  std::string record = journalNameLayout().emptyRecord();
  writeTexts(journalNameLayout(), record, n, nameTexts);
  return record;
}

EntryLine decodeEntryLine(std::string_view record) {
  const Layout& l = entryWorkLayout();
  EntryLine e;
  readTexts(l, record, e, entryTexts);
  e.debit = getReal(l.field("debit"), record);
  e.credit = getReal(l.field("credit"), record);
  return e;
}

std::string encodeEntryLine(const EntryLine& e) {
  const Layout& l = entryWorkLayout();
  std::string record = l.emptyRecord();
  writeTexts(l, record, e, entryTexts);
  putReal(l.field("debit"), record, e.debit);
  putReal(l.field("credit"), record, e.credit);
  return record;
}

template <>
JournalTransaction decode<JournalTransaction>(std::string_view record) {
  return decodeJournalTransaction(record);
}
template <>
JournalHistory decode<JournalHistory>(std::string_view record) {
  return decodeJournalHistory(record);
}
template <>
JournalName decode<JournalName>(std::string_view record) {
  return decodeJournalName(record);
}
template <>
EntryLine decode<EntryLine>(std::string_view record) {
  return decodeEntryLine(record);
}

}  // namespace gl::files
