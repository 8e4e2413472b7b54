/*
 * Tests the field table and the conversions between typed text and line values. Most tests run a
 * table of cases through one helper and print the failing case's input. Others build a line buffer
 * with setFieldText and read it back, so they depend on the field positions that the first test
 * pins down. The last one goes full circle, from a saved amount to its shown text and back.
 */
#include "entry_fields.h"

#include <gtest/gtest.h>

namespace gl::journal {
namespace {

TEST(EntryFields, TableLaysTheTenFieldsSideBySide) {
  struct Case {
    int field, bufferPosition, inputColumn;
  };
  // Buffer positions grow by the widths alone, while input columns also count the label: day has
  // its "/" at 8 and its text at 9.
  const Case cases[] = {{fld::journal, 1, 3},   {fld::month, 3, 6},        {fld::day, 5, 9},
                        {fld::year, 7, 12},     {fld::description, 9, 15}, {fld::reference, 29, 36},
                        {fld::account, 34, 42}, {fld::subAccount, 38, 47}, {fld::debit, 42, 52},
                        {fld::credit, 55, 66}};
  for (const Case& c : cases) {
    EXPECT_EQ(bufferPosition(c.field), c.bufferPosition) << "field " << c.field;
    EXPECT_EQ(entryField(c.field).inputColumn(), c.inputColumn) << "field " << c.field;
  }
  // The credit starts at 55 and is 13 wide, so it must end at 67, the last position of the line.
  EXPECT_EQ(bufferPosition(fld::credit) + entryField(fld::credit).width - 1, lineWidth);
  EXPECT_EQ(screenRow(8), 20);
}

TEST(EntryFields, SettingAFieldPadsOrCutsToItsWidth) {
  std::string buffer = blankLine();
  // Two characters too long: the cut must keep them out of the account field, which follows
  // directly.
  setFieldText(buffer, fld::reference, "1234567");
  setFieldText(buffer, fld::account, "12");
  EXPECT_EQ(fieldText(buffer, fld::reference), "12345");
  EXPECT_EQ(fieldText(buffer, fld::account), "12  ");
  // Still blank, so padding the account next to it did not spill over.
  EXPECT_EQ(fieldText(buffer, fld::subAccount), "    ");
  EXPECT_FALSE(isBlankLine(buffer));
  EXPECT_TRUE(isBlankLine(blankLine()));
}

TEST(EntryFields, ALineHoldingOnlyTheAccountCheckZerosIsEmpty) {
  struct Case {
    // The text of this field replaces what the zero-filled line holds there, so blanks in the
    // sub-account test a line with only one zero-filled field.
    int field;  // 0: none
    const char* text;
    bool empty;
  };
  // Each case on a line whose account and sub-account hold 0000.
  const Case cases[] = {{0, "", true},
                        {fld::subAccount, "    ", true},
                        {fld::account, "0012", false},
                        {fld::journal, "GJ", false},
                        {fld::description, "RENT", false},
                        {fld::debit, "0", false},
                        {fld::credit, "1", false}};
  for (const Case& c : cases) {
    std::string buffer = blankLine();
    setFieldText(buffer, fld::account, "0000");
    setFieldText(buffer, fld::subAccount, "0000");
    // Runs after the zeros are set, since a case may overwrite one of them.
    if (c.field > 0) setFieldText(buffer, c.field, c.text);
    EXPECT_EQ(isEmptyLine(buffer), c.empty) << "field " << c.field << " \"" << c.text << '"';
  }
  // The loop's lines all start from zeros, so the entirely blank line is checked here.
  EXPECT_TRUE(isEmptyLine(blankLine()));
}

TEST(EntryFields, ShownTextTurnsTrailingBlanksIntoDots) {
  EXPECT_EQ(shownText("AB  "), "AB..");
  // The blank between the letters must survive; only the one at the end turns into a dot.
  EXPECT_EQ(shownText("A B "), "A B.");
  EXPECT_EQ(shownText("    "), "....");
}

TEST(EntryFields, AmountValueDividesByTheDivisorAboveHalfACent) {
  struct Case {
    const char* text;
    double divisor, value;
  };
  // 0.004 lies under the threshold and is not divided. "ABC" and "1E99" are not accepted as
  // numbers and count as 0, and the blank inside "1 000" is dropped.
  const Case cases[] = {{"12345        ", 100, 123.45}, {"123.45       ", 1, 123.45},
                        {"1 000        ", 1, 1000},     {"             ", 100, 0},
                        {"0.004        ", 100, 0.004},  {"ABC          ", 100, 0},
                        {"1E99         ", 1, 0},        {"5", 100, 0.05}};
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(amountValue(c.text, c.divisor), c.value) << '"' << c.text << '"';
}

// Thousands separators are read where they separate groups of three; any
// text that is no plain number is refused rather than read as its leading
// number.
TEST(EntryFields, AmountNumberReadsSeparatorsAndRefusesOtherTexts) {
  struct Case {
    const char* text;
    std::optional<double> number;
  };
  // In "1.234,56" the point splits the text first, which leaves a comma among the decimals.
  // "1234,567" fails on a first group of four digits, ",123" on an empty one. A lone "-" has no
  // digits and must give nothing, unlike the blank text, which is 0.
  const Case cases[] = {
      {"1,234.56     ", 1234.56},
      {"12,345,678   ", 12345678},
      {"-1,000       ", -1000},
      {"1 234        ", 1234},
      {".5           ", 0.5},
      {"5.           ", 5},
      {"             ", 0},
      {"+7           ", 7},
      {"1.234,56     ", std::nullopt},
      {"12,34        ", std::nullopt},
      {"1234,567     ", std::nullopt},
      {",123         ", std::nullopt},
      {"1,23,456     ", std::nullopt},
      {"12x          ", std::nullopt},
      {"1.2.3        ", std::nullopt},
      {"1E5          ", std::nullopt},
      {"-            ", std::nullopt},
      {".            ", std::nullopt},
      {"5-           ", std::nullopt},
      {"$5           ", std::nullopt},
  };
  // Compares the optionals themselves, so a refused text cannot pass as 0.
  for (const Case& c : cases) EXPECT_EQ(amountNumber(c.text), c.number) << '"' << c.text << '"';
  EXPECT_DOUBLE_EQ(amountValue("1,234.56", 1), 1234.56);
  // The comma goes before the division: 123456 / 100 is 1234.56.
  EXPECT_DOUBLE_EQ(amountValue("123,456", 100), 1234.56);
}

TEST(EntryFields, JournalCodeWithADigitBecomesTwoDigits) {
  struct Case {
    const char *typed, *normalised;
  };
  // "G1" holds a digit and is therefore read as a number, which comes out as "00". The blank code
  // has no digit and stays blank instead of turning into zeros.
  const Case cases[] = {{"7 ", "07"}, {" 3", "03"}, {"G1", "00"}, {"GJ", "GJ"},
                        {"PY", "PY"}, {"  ", "  "}, {"gj", "GJ"}, {"Py", "PY"}};
  for (const Case& c : cases) EXPECT_EQ(normalisedJournalCode(c.typed), c.normalised) << c.typed;
}

TEST(EntryFields, IncrementedReference) {
  struct Case {
    const char *source, *next;
  };
  // "A12" and the blank text both count as 0 and give "1". "  41 " loses its leading blanks,
  // because the result is aligned to the left.
  const Case cases[] = {{"123  ", "124  "}, {"99999", "99999"}, {"A12  ", "1    "},
                        {"     ", "1    "}, {"99998", "99999"}, {"  41 ", "42   "}};
  for (const Case& c : cases) EXPECT_EQ(incrementedReference(c.source), c.next) << c.source;
}

TEST(EntryFields, LineSplitsIntoItsValues) {
  std::string buffer = blankLine();
  setFieldText(buffer, fld::journal, "7");
  setFieldText(buffer, fld::month, "3");
  setFieldText(buffer, fld::description, "CASH SALE");
  setFieldText(buffer, fld::account, "1000");
  setFieldText(buffer, fld::subAccount, "0250");
  setFieldText(buffer, fld::debit, "12345");
  const EntryLine line = lineFromBuffer(buffer, 100);
  // Splitting keeps the field's padding; the two-digit form comes only with normalisedForSaving.
  EXPECT_EQ(line.journal, "7 ");
  EXPECT_EQ(line.month, "3 ");
  EXPECT_EQ(line.description, "CASH SALE           ");
  EXPECT_DOUBLE_EQ(line.debit, 123.45);
  EXPECT_DOUBLE_EQ(line.credit, 0);
  // 1000 plus 250 / 10000.
  EXPECT_DOUBLE_EQ(hashValue(line), 1000.025);

  const EntryLine saved = normalisedForSaving(line);
  EXPECT_EQ(saved.journal, "07");
  EXPECT_EQ(saved.month, "03");
  // The day was never typed: its two blanks are saved as zeros.
  EXPECT_EQ(saved.day, "00");
  EXPECT_EQ(saved.description, line.description);
}

TEST(EntryFields, ViewEditingShowsAmountsAsTyped) {
  struct Case {
    double amount, divisor;
    const char* field;
  };
  // 0.1 with divisor 100 was typed as 10 and must be shown that way. 0.0005 is below 0.001 and
  // leaves the field blank.
  const Case cases[] = {{123.45, 100, "12345        "}, {123.45, 1, "123.45       "},
                        {100.5, 1, "100.5        "},    {0.0005, 1, "             "},
                        {0, 100, "             "},      {0.1, 100, "10           "}};
  for (const Case& c : cases) {
    EntryLine line;
    line.debit = c.amount;
    const std::string buffer = bufferFromLine(line, c.divisor);
    EXPECT_EQ(fieldText(buffer, fld::debit), c.field) << c.amount << " / " << c.divisor;
    // Reading the shown text back must return the saved amount, except where the field was left
    // blank and so reads as 0.
    EXPECT_DOUBLE_EQ(amountValue(fieldText(buffer, fld::debit), c.divisor),
                     c.amount < 0.001 ? 0 : c.amount);
  }
}

}  // namespace
}  // namespace gl::journal
