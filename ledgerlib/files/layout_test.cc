/*
 * Pins the record layouts down to single bytes. The tables are first checked for structure, then
 * the typed encoders and decoders are compared with literal records, and last the text conversions
 * that import and export rely on. The sample functions return a fresh record by value, so a test
 * may spoil one field of its copy and expect a refusal, and no test depends on another having run.
 * Expected bytes holding zeros are built with an explicit length, because a plain literal would
 * end at its first zero byte.
 */
#include "ledgerlib/files/layout.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <limits>
#include <optional>
#include <set>

#include "ledgerlib/files/chart.h"
#include "ledgerlib/files/checking.h"
#include "ledgerlib/files/company.h"
#include "ledgerlib/files/journal.h"

namespace gl::files {
namespace {

// Keeps the table's order, so the comparisons below fail on a reordered field as well as on a
// renamed one.
std::vector<std::string> visibleNames(const Layout& l) {
  std::vector<std::string> names;
  for (const auto& f : l.fields)
    if (f.visible()) names.push_back(f.name);
  return names;
}

// Every table covers its record exactly once, its names are unique lower
// snake case, its copies repeat a field of the same width and its keys lie in
// the record: a typo in any position or width shows up here.
TEST(LayoutTables, FieldsTileTheRecordAndKeysFit) {
  for (const Layout* l : allLayouts()) {
    SCOPED_TRACE(l->name);
    // The first byte not yet covered, counted from 1. The chart's description at 9 with width 25
    // moves it to 34, where the type must start; a gap or an overlap shows as a different
    // position. It is recomputed from the field's own position, so one misplaced field does not
    // make all the later ones fail too.
    int next = 1;
    std::set<std::string> names;
    for (const auto& f : l->fields) {
      EXPECT_EQ(f.position, next) << f.name;
      EXPECT_GT(f.width, 0) << f.name;
      next = f.position + f.width;
      EXPECT_TRUE(names.insert(f.name).second) << "duplicate " << f.name;
      for (char c : f.name) EXPECT_TRUE(std::islower(c) || std::isdigit(c) || c == '_') << f.name;
      if (!f.copyOf.empty()) {
        // field() throws when the name is unknown, so a copy of a field that does not exist fails
        // here as well.
        EXPECT_EQ(l->field(f.copyOf).width, f.width) << f.name;
      }
      if (!f.fixed.empty()) {
        EXPECT_EQ(static_cast<int>(f.fixed.size()), f.width) << f.name;
      }
    }
    // Catches a table that stops short of the record or runs past it: the 87-byte chart must end
    // with 88.
    EXPECT_EQ(next, l->recordLength + 1);
    // The last byte of a segment is position + length - 1, as positions count from 1: a chart
    // segment at 80 with length 8 ends exactly on byte 87.
    for (const auto& k : l->keys)
      for (const auto& s : k.segments) EXPECT_LE(s.position + s.length - 1, l->recordLength);
    EXPECT_EQ(static_cast<int>(l->emptyRecord().size()), l->recordLength);
    // Compares addresses, not contents: the lookup must return the very object in the list, so two
    // layouts sharing a name would fail for one of them.
    EXPECT_EQ(findLayout(l->name), l);
  }
  EXPECT_EQ(findLayout("NOSUCH"), nullptr);
}

TEST(LayoutTables, FieldNamesOfTheToolsAreTheAgreedOnes) {
  using Names = std::vector<std::string>;
  EXPECT_EQ(visibleNames(chartLayout()),
            (Names{"account", "sub", "description", "type", "statement_code", "amount1", "amount2",
                   "amount3", "amount4", "amount5", "index_field"}));
  EXPECT_EQ(visibleNames(companyLayout()),
            (Names{"name", "address", "city", "state", "zip", "period", "current_date",
                   "fiscal_year_end", "option1", "option2", "option3", "option4", "type20_account",
                   "comparison_account", "dept_form", "prior_period_journal", "status"}));
  EXPECT_EQ(visibleNames(journalNameLayout()), (Names{"code", "name"}));
  EXPECT_EQ(
      visibleNames(journalTransactionLayout()),
      (Names{"journal", "seq", "date", "reference", "description", "account", "sub", "amount"}));
  EXPECT_EQ(visibleNames(journalHistoryLayout()),
            (Names{"account", "sub", "date", "journal", "description", "reference", "amount"}));
}

TEST(LayoutTables, RecordLengthsAndFileCodes) {
  struct Case {
    const char* name;
    int length, code;
    Placement placement;
  };
  // PORT1.TMP has the chart's length and file code 1 although it is a work file, so placement, not
  // a zero code, is what tells the kinds of file apart.
  const Case cases[] = {
      {"CHART", 87, 1, Placement::company},     {"NAMEGL", 255, 5, Placement::company},
      {"JOURTRAN", 59, 3, Placement::company},  {"JOURHIST", 49, 4, Placement::company},
      {"JOURNAME", 27, 13, Placement::company}, {"CHKXREF", 119, 0, Placement::shared},
      {"CHKACCT", 229, 0, Placement::shared},   {"CHKTRAN", 122, 0, Placement::shared},
      {"TRAN.TMP", 65, 0, Placement::work},     {"PORT1.TMP", 87, 1, Placement::work},
  };
  for (const auto& c : cases) {
    const Layout* l = findLayout(c.name);
    // Stops the test on a missing layout, because the next lines dereference the pointer.
    ASSERT_NE(l, nullptr) << c.name;
    EXPECT_EQ(l->recordLength, c.length) << c.name;
    EXPECT_EQ(l->fileCode, c.code) << c.name;
    EXPECT_EQ(l->placement, c.placement) << c.name;
  }
}

// Values chosen to be recognisable once encoded: the two bytes of the statement code differ, so a
// swapped byte order shows, and the amounts cover both signs, a fraction, zero and a second power
// of two.
ChartRecord sampleChart() {
  ChartRecord c;
  c.account = "1010";
  c.sub = "0703";
  c.description = "Cash in bank";
  c.type = 5;
  c.statementCode = 0x0102;
  c.amount = {1.0, -1.0, 0.5, 0.0, 2.0};
  c.indexField = chartIndexField("1010", "0703");
  return c;
}

TEST(ChartRecord, EncodesAtTheStatedPositions) {
  const std::string r = encodeChart(sampleChart());
  ASSERT_EQ(r.size(), 87u);
  EXPECT_EQ(r.substr(0, 8), "10100703");
  EXPECT_EQ(r.substr(8, 25), "Cash in bank             ");
  EXPECT_EQ(r.substr(33, 2), "05");
  // 0x0102 is stored low byte first, so 02 comes before 01.
  EXPECT_EQ(r.substr(35, 2), std::string("\x02\x01", 2));
  // 1.0 = exponent 0x81, mantissa 0; -1.0 the sign bit in byte 6; 0.5 = 0x80.
  EXPECT_EQ(r.substr(37, 8), std::string("\0\0\0\0\0\0\0\x81", 8));
  EXPECT_EQ(r.substr(45, 8), std::string("\0\0\0\0\0\0\x80\x81", 8));
  EXPECT_EQ(r.substr(53, 8), std::string("\0\0\0\0\0\0\0\x80", 8));
  // Zero has no exponent of its own in this format: an exponent byte of 0 means the value is zero,
  // and the whole field is zero bytes.
  EXPECT_EQ(r.substr(61, 8), std::string(8, '\0'));
  // 2.0 is 0.5 times 2 to the 2nd, and the exponent is stored with 0x80 added, giving 0x82.
  EXPECT_EQ(r.substr(69, 8), std::string("\0\0\0\0\0\0\0\x82", 8));
  // The index field is the sub 0703, the account 1010, then the first two digits of the sub again.
  EXPECT_EQ(r.substr(77, 10), "0703101007");
}

TEST(ChartRecord, RoundTripsAndKeepsTextsFullWidth) {
  const ChartRecord back = decodeChart(encodeChart(sampleChart()));
  EXPECT_EQ(back.account, "1010");
  EXPECT_EQ(back.sub, "0703");
  // Decoding leaves the padding on, so code comparing a decoded text with a shorter one must allow
  // for the blanks.
  EXPECT_EQ(back.description, "Cash in bank             ");
  EXPECT_EQ(back.type, 5);
  EXPECT_EQ(back.statementCode, 0x0102);
  // Exact comparison is sound here because these amounts are represented without rounding both in
  // the record and in a double.
  EXPECT_EQ(back.amount, (std::array<double, 5>{1.0, -1.0, 0.5, 0.0, 2.0}));
  EXPECT_EQ(back.indexField, "0703101007");
  EXPECT_EQ(back.key(), "10100703");
  EXPECT_TRUE(back.departmental());
}

TEST(ChartRecord, TypeReadsAsTheNumberItBeginsWith) {
  struct Case {
    const char* text;
    int type;
  };
  for (const Case c :
       {Case{"05", 5}, Case{"21", 21}, Case{"  ", 0}, Case{"AB", 0}, Case{" 7", 7}}) {
    std::string r = encodeChart(sampleChart());
    // Written straight into the bytes, since the encoder takes a number and could not produce "AB"
    // or " 7". Two characters replace two, so the later fields stay in place.
    r.replace(33, 2, c.text);
    EXPECT_EQ(decodeChart(r).type, c.type) << c.text;
  }
}

TEST(ChartRecord, AccountRulesOfTheChart) {
  ChartRecord c;
  c.amount = {500.0, 300.0, -100.0, 0, 0};
  EXPECT_DOUBLE_EQ(c.beginningBalance(), 300.0);
  c.sub = "0000";
  EXPECT_FALSE(c.departmental());
  c.sub = "0001";
  EXPECT_TRUE(c.departmental());
  // The two lists meet at the edges of the ranges: 10 posts and 11 does not, 20 does not and 21
  // does.
  for (int t : {1, 7, 10, 21, 22}) {
    c.type = t;
    EXPECT_TRUE(c.postingType()) << t;
  }
  for (int t : {0, 11, 20, 25}) {
    c.type = t;
    EXPECT_FALSE(c.postingType()) << t;
  }
}

TEST(ChartRecord, RefusesWhatTheRecordCannotHold) {
  ChartRecord tooLong = sampleChart();
  // One character more than the 25 of the field.
  tooLong.description = std::string(26, 'x');
  EXPECT_THROW(encodeChart(tooLong), FieldError);
  ChartRecord badType = sampleChart();
  // Needs three digits where the field has two.
  badType.type = 100;
  EXPECT_THROW(encodeChart(badType), FieldError);
  ChartRecord infinite = sampleChart();
  infinite.amount[2] = std::numeric_limits<double>::infinity();
  // Caught by hand to look at the field name: the array counts from 0 and the fields from 1, so
  // amount[2] must be reported as amount3.
  try {
    encodeChart(infinite);
    FAIL() << "no error";
  } catch (const FieldError& e) {
    EXPECT_EQ(e.fieldName(), "amount3");
  }
}

// Keys 2 and 3 come from the index field, key 4 puts the division first; a
// division's start key sorts before its first account and after the last
// account of the division before.
TEST(ChartKeys, DepartmentalAndDivisionalOrders) {
  const Layout& l = chartLayout();
  const std::string r = encodeChart(sampleChart());
  EXPECT_EQ(l.keys[0].of(r), "10100703");
  // The first ten characters of the description.
  EXPECT_EQ(l.keys[1].of(r), "Cash in ba");
  EXPECT_EQ(l.keys[2].of(r), "07031010");
  // The index field read from its third byte on, which is why it ends with the first two digits of
  // the sub: 03, 1010, 07.
  EXPECT_EQ(l.keys[3].of(r), "03101007");
  EXPECT_EQ(l.keys[4].of(r), "07101003");
  EXPECT_EQ(divisionStartKey("DV07"), "07000000");
  // The highest account of the division before: its key is 06 9999 99, which sorts below 07000000,
  // and the sample's 07101003 sorts above it.
  ChartRecord before = sampleChart();
  before.account = "9999";
  before.sub = "0699";
  EXPECT_LT(l.keys[4].of(encodeChart(before)), divisionStartKey("DV07"));
  EXPECT_LT(divisionStartKey("DV07"), l.keys[4].of(r));
}

// The file definition of a chart with its first four keys is the
// 80-byte block the consolidation program creates the portfolio chart with.
TEST(FileDefinition, ChartWithFourKeys) {
  // Starts as zeros, so bytes that no call to word sets must be zero in the definition too. The
  // size is a 16-byte header and four keys of one 16-byte segment.
  std::string expected(80, '\0');
  // Stores a 16-bit value low byte first: 1536 is 0x0600 and becomes 00 06.
  auto word = [&expected](int offset, int v) {
    expected[offset] = static_cast<char>(v & 0xFF);
    expected[offset + 1] = static_cast<char>(v >> 8);
  };
  word(0, 87), word(2, 1536), word(4, 4);
  word(16, 1), word(18, 8), word(20, 0);
  // Flags 3 is 1 + 2, duplicates and modifiable: descriptions may repeat and may change.
  word(32, 9), word(34, 10), word(36, 3);
  // 78 is the start of the index field; the next key starts at 80, two bytes further in.
  word(48, 78), word(50, 8), word(52, 0);
  word(64, 80), word(66, 8), word(68, 0);
  EXPECT_EQ(fileDefinition(chartLayout(), 4), expected);
}

TEST(FileDefinition, SegmentedKeysMarkEveryButTheLastSegment) {
  const std::string fileSpec = fileDefinition(journalTransactionLayout());
  // 5 keys, 6 segments: key 4 has two.
  ASSERT_EQ(fileSpec.size(), 16u + 6 * 16);
  // The header counts keys, not segments, so it says 5 although six segment blocks follow.
  EXPECT_EQ(fileSpec[4], 5);
  // Keys are numbered from 0 here, and the four before this one have one segment each, so its
  // first block starts at byte 80. The duplicates flag is repeated on both segments, while 16 is
  // set on the first alone: 0x11, then 0x01.
  const std::size_t key4 = 16 + 4 * 16;
  EXPECT_EQ(fileSpec.substr(key4, 6), std::string("\x28\0\x08\0\x11\0", 6));  // 40, 8, dup + more
  EXPECT_EQ(fileSpec.substr(key4 + 16, 6), std::string("\x09\0\x06\0\x01\0", 6));  // 9, 6, dup
}

JournalTransaction sampleTransaction() {
  JournalTransaction t;
  t.journal = "GJ";
  t.sequence = 42;
  t.date = "880315";
  t.reference = "R1";
  t.description = "Rent";
  t.account = "5010";
  t.sub = "0000";
  t.amount = -1.0;
  return t;
}

TEST(JournalRecords, TransactionRepeatsJournalAndSequence) {
  const std::string r = encodeJournalTransaction(sampleTransaction());
  // Journal and sequence appear twice: at the front as GJ0042, then GJ before the date and 0042
  // after the sub. The second sequence lets the account-and-sequence key be one unbroken run of 12
  // bytes.
  const std::string expected = "GJ0042GJ880315R1   Rent" + std::string(16, ' ') + "501000000042" +
                               std::string("\0\0\0\0\0\0\x80\x81", 8);
  EXPECT_EQ(r, expected);
  const JournalTransaction back = decodeJournalTransaction(r);
  EXPECT_EQ(back.sequence, 42);
  EXPECT_EQ(back.accountKey(), "50100000");
  EXPECT_EQ(back.amount, -1.0);
  const Layout& l = journalTransactionLayout();
  EXPECT_EQ(l.keys[jourtranKey::journal].of(r), "GJ0042");
  EXPECT_EQ(l.keys[jourtranKey::accountSequence].of(r), "501000000042");
  EXPECT_EQ(l.keys[jourtranKey::accountDate].of(r), "50100000880315");
  JournalTransaction tooBig = sampleTransaction();
  // Five digits, one more than the sequence field holds.
  tooBig.sequence = 10000;
  EXPECT_THROW(encodeJournalTransaction(tooBig), FieldError);
}

TEST(JournalRecords, HistoryIsTheTransactionReordered) {
  const std::string r = encodeJournalTransaction(sampleTransaction());
  const std::string expected = "50100000880315GJRent" + std::string(16, ' ') + "R1   " +
                               std::string("\0\0\0\0\0\0\x80\x81", 8);
  // Works on the encoded bytes. The history leaves out both sequences and one of the two journals,
  // 10 bytes in all, which takes the record from 59 bytes to 49.
  EXPECT_EQ(historyFromTransaction(r), expected);
  const JournalHistory h = decodeJournalHistory(expected);
  EXPECT_EQ(h.date, "880315");
  EXPECT_EQ(h.journal, "GJ");
  EXPECT_EQ(encodeJournalHistory(h), expected);
}

TEST(JournalRecords, EntryLineKeepsTheScreensDateOrder) {
  EntryLine e;
  e.journal = "GJ";
  e.month = "03";
  e.day = "15";
  e.year = "88";
  e.account = "5010";
  e.sub = "0000";
  e.debit = 0.5;
  e.line = 12;
  // The line number (the key), then the line as the entry screen has it.
  const std::string r = encodeEntryLine(e);
  ASSERT_EQ(r.size(), 65u);
  EXPECT_EQ(r.substr(0, 13), "00012GJ031588");
  EXPECT_EQ(r.substr(38, 8), "50100000");
  EXPECT_EQ(r.substr(46, 8), std::string("\0\0\0\0\0\0\0\x80", 8));
  EXPECT_EQ(r.substr(62), "   ");
  EXPECT_EQ(decodeEntryLine(r).yymmdd(), "880315");
  EXPECT_EQ(decodeEntryLine(r).line, 12);

  // The session record under line 0 of the same file.
  EntrySession session;
  session.lines = 16;
  session.recorded = 3;
  session.savedDate = "031591";
  session.savedTime = "1030";
  session.user = "anna";
  const std::string s = encode(session);
  ASSERT_EQ(s.size(), 65u);
  EXPECT_EQ(s.substr(0, 25),
            "000000001600003031591"
            "1030");
  EXPECT_EQ(decode<EntrySession>(s).unrecorded(), 13);
  // Only the start is compared, because the user comes back padded with blanks.
  EXPECT_EQ(decode<EntrySession>(s).user.substr(0, 5), "anna ");
}

TEST(CompanyRecord, PositionsAndOptions) {
  CompanyRecord c;
  c.name = "Acme Properties";
  c.period = "03";
  c.currentDate = "033188";
  c.fiscalYearEnd = "123188";
  c.option1 = "y";
  c.option2 = "N";
  c.type20Account = "3999";
  c.priorPeriodJournal = "PP";
  c.status = '5';
  std::string r = encodeCompany(c);
  ASSERT_EQ(r.size(), 255u);
  EXPECT_EQ(r.substr(0, 6), "ONEREC");
  // Period, current date and fiscal year end lie side by side without separators.
  EXPECT_EQ(r.substr(107, 14), "03033188123188");
  EXPECT_EQ(r.substr(121, 2), "yN");
  EXPECT_EQ(r.substr(125, 4), "3999");
  EXPECT_EQ(r.substr(140, 2), "PP");
  EXPECT_EQ(r[152], '5');
  // A position counted from 1, so it is one more than the index used on the line before.
  EXPECT_EQ(companyStatusPosition(), 153);
  // Fills the 50-byte name with zero bytes instead of blanks; companyName() must drop these too.
  // The lower-case "y" set above must count as yes.
  r.replace(6, 50, std::string("Acme") + std::string(46, '\0'));
  const CompanyRecord back = decodeCompany(r);
  EXPECT_EQ(back.companyName(), "Acme");
  EXPECT_TRUE(back.option(1));
  EXPECT_FALSE(back.option(2));
  EXPECT_EQ(back.status, '5');
}

TEST(CheckingRecords, RegisterRecordHasTheFixedValues) {
  CheckingTransaction t;
  t.amount = -1.0;
  t.bankAccount = "FIRST NATIONAL";
  t.date = checkingDate("880305");
  t.counter = 1;
  t.description = "Rent";
  t.company = "ACME";
  const std::string r = encodeCheckingTransaction(t);
  ASSERT_EQ(r.size(), 122u);
  EXPECT_EQ(r.substr(0, 10), std::string("\0\0XXXXXXXX", 10));
  EXPECT_EQ(r.substr(18, 15), "FIRST NATIONAL ");
  // checkingDate turns the leading zero of the month into a blank, 880305 to "88 305"; a month
  // such as 12 is left alone, as checked below. The counter follows in two bytes, low byte first.
  EXPECT_EQ(r.substr(33, 8), std::string("88 305\x01\0", 8));
  EXPECT_EQ(r.substr(41, 6), "      ");
  EXPECT_EQ(r[77], '\x02');
  EXPECT_EQ(r.substr(78, 14), "WITHDRAWACME  ");
  EXPECT_EQ(checkingTransactionLayout().keys[0].of(r),
            std::string("FIRST NATIONAL 88 305\x01\0", 23));
  EXPECT_EQ(checkingDate("881205"), "881205");
  const CheckingTransaction back = decodeCheckingTransaction(r);
  EXPECT_FALSE(back.deposit);
  EXPECT_EQ(back.counter, 1);
}

TEST(CheckingRecords, BalanceUpdateKeepsTheModulesBytes) {
  std::string r = encodeCheckingAccount("FIRST NATIONAL", 10.0);
  // Marker bytes outside the balance: they survive only if the update changes the record in place
  // instead of encoding it afresh.
  r[20] = 'Q';
  r[200] = '\x7f';
  setCheckingBalance(r, -2.0);
  EXPECT_EQ(checkingBalance(r), -2.0);
  EXPECT_EQ(r[20], 'Q');
  EXPECT_EQ(r[200], '\x7f');
  EXPECT_EQ(checkingAccountKey(r), "FIRST NATIONAL ");
  // The company is padded to six characters so that the account starts at the same place in the
  // key for any shorter name.
  EXPECT_EQ(checkingXrefKey("ACME", "1010", "0000"), "ACME  10100000");
}

// Values set from text as the import does: each bad value is refused.
TEST(FieldText, ValuesFromTextAndTheirRefusals) {
  const Layout& chart = chartLayout();
  const Layout& tran = journalTransactionLayout();
  const Layout& xref = checkingXrefLayout();
  // An empty optional stands for a refusal; otherwise a case holds the complete bytes of the
  // field, padding included.
  const std::optional<std::string> refused;
  struct Case {
    const Layout& layout;
    std::string field, text;
    std::optional<std::string> stored;
  };
  // Limits behind some cases: 40000 is above 32767, the largest 16-bit integer, and -2 is 0xFFFE,
  // stored as fe ff. Hexadecimal takes two digits a byte, so a single "4" is refused. An empty
  // type stores blanks, not "00". The largest MBF magnitude has 56 one bits, more than a double
  // keeps, so it reads as 2^127 and must go back to all ff bytes.
  const Case cases[] = {
      {chart, "description", "Cash", "Cash                     "},
      {chart, "description", "12345678901234567890123456", refused},
      {chart, "type", "5", "05"},
      {chart, "type", "", "  "},
      {chart, "type", "123", refused},
      {chart, "type", "x", refused},
      {chart, "statement_code", "-2", std::string("\xfe\xff")},
      {chart, "statement_code", "40000", refused},
      {chart, "statement_code", "1.5", refused},
      {chart, "amount1", "+1", std::string("\0\0\0\0\0\0\0\x81", 8)},
      {chart, "amount1", "", std::string(8, '\0')},
      {chart, "amount1", "12.5.3", refused},
      {chart, "amount1", "inf", refused},
      {chart, "amount1", "1e40", refused},
      // One sign at most; too small for a double is zero, as below MBF's
      // smallest; the largest amount, -2^127 as export writes it, is kept.
      {chart, "amount1", "+-5", refused},
      {chart, "amount1", "-+5", refused},
      {chart, "amount1", "++5", refused},
      {chart, "amount1", "1e-400", std::string(8, '\0')},
      {chart, "amount1", "-1e-400", std::string(8, '\0')},
      {chart, "amount1", "0." + std::string(400, '0') + "1", std::string(8, '\0')},
      {chart, "amount1", "1e400", refused},
      {chart, "amount1", "1e-99999999999999999999", std::string(8, '\0')},
      {chart, "amount1", "-1.7014118346046923e+38", std::string(8, '\xff')},
      {chart, "statement_code", "+-5", refused},
      {chart, "statement_code", "+5", std::string("\x05\0", 2)},
      {tran, "date", "880315", "880315"},
      {tran, "date", "88031", refused},
      {tran, "date", "8803x5", refused},
      {tran, "seq", "7", "0007"},
      {xref, "module_data", "41ff", std::string("\x41\xff") + std::string(88, '\0')},
      {xref, "module_data", "4", refused},
      {xref, "module_data", "zz", refused},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field + " <- " + c.text);
    const Field& f = c.layout.field(c.field);
    // A fresh record for each case, so nothing stored by an earlier one can make a later one pass.
    std::string r = c.layout.emptyRecord();
    if (!c.stored) {
      EXPECT_THROW(fieldFromText(f, r, c.text), FieldError);
      continue;
    }
    fieldFromText(f, r, c.text);
    EXPECT_EQ(std::string(f.in(r)), *c.stored);
    // A write must not lengthen or shorten the record, or the fields after it would shift.
    EXPECT_EQ(r.size(), static_cast<std::size_t>(c.layout.recordLength));
  }
}

// What export writes reads back to the same bytes.
TEST(FieldText, ExportTextReadsBackToTheSameBytes) {
  ChartRecord c = sampleChart();
  // Most of these have no exact binary form, so export must give enough digits to find the same
  // stored value again, yet still print 1234567.89 and not a longer expansion.
  c.amount = {1234567.89, -0.01, 0.1, 1e-9, -98765.4321};
  const std::string r = encodeChart(c);
  const Layout& l = chartLayout();
  std::string back = l.emptyRecord();
  // The chart's visible fields fill all 87 bytes, so setting them from text is enough to rebuild
  // the record without fillDerived.
  for (const auto& f : l.fields) fieldFromText(f, back, fieldToText(f, r));
  EXPECT_EQ(back, r);
  EXPECT_EQ(fieldToText(l.field("amount1"), r), "1234567.89");
  EXPECT_EQ(fieldToText(l.field("amount2"), r), "-0.01");
  EXPECT_EQ(fieldToText(l.field("description"), r), "Cash in bank");
}

}  // namespace
}  // namespace gl::files
