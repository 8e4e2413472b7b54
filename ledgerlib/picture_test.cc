/*
 * Checks how pictures turn numbers and texts into fixed-width output, through formatPicture,
 * appendPicture and the pre-parsed Picture. The three share one filling routine, which walks the
 * pieces of a picture from left to right and takes one value for each field. The tests go from
 * single number and text fields to whole report lines, then to value counts that do not match the
 * fields, and last to values of the wrong kind. Expected texts are compared in full, so the blanks
 * in them matter.
 */
#include "ledgerlib/picture.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace gl {
namespace {

// One picture with one value, shared by the two number tests.
struct NumberCase {
  const char* picture;
  double value;
  const char* expected;
};

TEST(FormatPicture, NumberFields) {
  // Commas and a leading minus use up digit positions. The first picture has 14 positions before
  // the point; -1234567.891 needs 7 digits, 2 commas and the minus, 10 in all, so 4 blanks come
  // first. A comma just before the point also counts as a position and turns on grouping for the
  // whole number.
  const NumberCase cases[] = {
      {"##,###,###,###.##", 1234567.891, "     1,234,567.89"},
      {"##,###,###,###.##", -1234567.891, "    -1,234,567.89"},
      {"##,###,###,###.##", 0.0, "             0.00"},
      {"##.#", 0.5, " 0.5"},
      {"##.#", -0.5, "-0.5"},
      {"#.##", 0.5, "0.50"},
      {"#.##", -0.5, "-.50"},  // the minus takes the only digit position
      {"#.##", 2.375, "2.38"},
      {"#.##", 2.3749, "2.37"},
      {"#.##", -2.375, "%-2.38"},
      {"#.##", 250, "%250.00"},
      {"#.##", 9.996, "%10.00"},  // rounding carries into a new digit
      {"#.##", 1.005, "1.01"},    // halves as the value reads
      {"#.##", -0.001, "0.00"},   // rounds to zero: no minus sign
      {"#####", 42, "   42"},
      {"#####", 2.5, "    3"},
      {"#####", -2.5, "   -3"},
      {"#,###", 1234, "1,234"},
      {"#,###", 12345, "%12,345"},
      {"###,###", 999999.5, "%1,000,000"},
      {"  ###########,.##", 1234567.5, "     1,234,567.50"},
      {"  ###########,.##", 12.5, "            12.50"},
      {"###########.##", 1234567.5, "    1234567.50"},
      {"HASH TOTAL           #,###,###,###.####", 12345.6789,
       "HASH TOTAL                  12,345.6789"},
      {"Page ###", 7, "Page   7"},
      {"(#,###.##)", 1234.5, "(1,234.50)"},
      {"(#.##)", 5, "(5.00)"},
      {"#", 0, "0"},
      {"###.#", 33.33, " 33.3"},
      // Amounts in cents and values that only look like them: the same
      // rounding either way.
      {"#.##", 2.675, "2.68"},  // stored just below 2.675, read as 2.675
      {"#.##", 0.1 + 0.2, "0.30"},
      {"###,###,###,###.##", 999999999999.99, "999,999,999,999.99"},
      {"###,###,###,###.##", 99999999999999.99, "%99,999,999,999,999.98"},
      {"###,###,###,###.##", 999999999999.995, "%1,000,000,000,000.00"},
      {"###,###,###,###.##", -0.0, "              0.00"},
      {"##.####", 0.00005, " 0.0001"},
  };
  // Values that are exact at the field's decimals take a short route, below 10^14 after scaling;
  // the others are rounded from their shortest decimal text. 99999999999999.99 scales beyond that
  // limit, and its double reads as 99999999999999.98, hence the expected .98.
  for (const auto& c : cases)
    EXPECT_EQ(formatPicture(c.picture, {c.value}), c.expected) << c.picture << " " << c.value;
}

TEST(FormatPicture, TrailingSign) {
  // The sign position is filled for positive values too, with a blank, so columns keep their
  // width. The minus then takes no digit position: -123.456 overflows "##" because of its three
  // digits alone.
  const NumberCase cases[] = {
      {" ##,###,###,###.##-", -12.5, "             12.50-"},
      {" ##,###,###,###.##-", 12.5, "             12.50 "},
      {" ##,###,###,###.##-", 0, "              0.00 "},
      {"$##,###,###.##-", -1234.5, "$     1,234.50-"},
      {"$#,###,###,###.##-", 5, "$            5.00 "},
      {"##.##-", -123.456, "%123.46-"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(formatPicture(c.picture, {c.value}), c.expected) << c.picture << " " << c.value;
}

TEST(FormatPicture, TextFields) {
  struct Case {
    const char* picture;
    const char* value;
    const char* expected;
  };
  // In these literals two backslashes stand for one in the picture, so the first picture is a
  // backslash, three blanks and a backslash: a field 5 wide.
  const Case cases[] = {
      {"\\   \\", "ABCDEFG", "ABCDE"},
      {"\\   \\", "AB", "AB   "},
      {"\\\\", "ABC", "AB"},
      {"\\\\", "", "  "},
      {"!", "XYZ", "X"},
      {"!", "", " "},
      {"a\\b", "", "a\\b"},  // a lone backslash is a literal, as is everything else
      {"$()/:=>% \\", "", "$()/:=>% \\"},
  };
  // A value is passed even to the pictures without a field. It stays unused, and filling ends
  // after one pass because no field was met; otherwise the picture would repeat without end.
  for (const auto& c : cases)
    EXPECT_EQ(formatPicture(c.picture, {std::string(c.value)}), c.expected) << c.picture;
}

TEST(FormatPicture, SeveralFieldsAndDates) {
  EXPECT_EQ(formatPicture("##,###,###,###.##  ##,###,###,###.##", {1500.0, -20.25}),
            "         1,500.00             -20.25");
  // Each group of four backslashes is a text field two wide, and the slashes between them are
  // literals.
  EXPECT_EQ(formatPicture("Current Date: \\\\/\\\\/\\\\ ",
                          {std::string("03"), std::string("31"), std::string("86")}),
            "Current Date: 03/31/86 ");
  // Entry line: journal, date, description, reference, account, "!", sub-account, debit, credit.
  EXPECT_EQ(
      formatPicture(" \\\\ \\\\/\\\\/\\\\ \\                \\ \\   \\ \\  \\!\\  \\ "
                    "###########.## ###########.##",
                    {std::string("07"), std::string("01"), std::string("15"), std::string("86"),
                     std::string("Rent received for January"), std::string("1234"),
                     std::string("4010"), std::string("-"), std::string("0000"), 0.0, 1250.0}),
      " 07 01/15/86 Rent received for  1234  4010-0000           0.00        1250.00");
  // "ACME" is filled to 5 positions and a literal blank follows, which makes the two blanks before
  // "Total".
  EXPECT_EQ(formatPicture("     \\   \\ Total Errors   ======>  ####", {std::string("ACME"), 3.0}),
            "     ACME  Total Errors   ======>     3");
}

TEST(FormatPicture, ProgramPictures) {
  using S = std::string;
  struct Case {
    const char* picture;
    // Numbers and texts are mixed in the order of the picture's fields; the kind of each value
    // must match its field.
    std::vector<PictureValue> values;
    const char* expected;
  };
  const Case cases[] = {
      // Error line: a text field runs straight into the amount; the message is cut to 15.
      {"#### \\\\ \\\\/\\\\/\\\\ \\              \\ \\   \\ \\  \\!\\  \\###,###,###.## "
       "\\             \\",
       {17.0, S("07"), S("04"), S("30"), S("88"), S("Office supplies"), S("R123"), S("6100"),
        S("-"), S("0000"), -250.0, S("Account not found")},
       "  17 07 04/30/88 Office supplies  R123  6100-0000       -250.00 Account not fou"},
      {"\\\\/\\\\/\\\\ \\                  \\ \\\\ \\   \\ ",
       {S("04"), S("30"), S("88"), S("Rent for April"), S("07"), S("R12")},
       "04/30/88 Rent for April       07 R12   "},
      {"\\  \\ \\  \\   \\                       \\",
       {S("1010"), S("0000"), S("Cash in bank")},
       "1010 0000   Cash in bank             "},
      {"\\\\  -- TOTAL -- ", {S("07")}, "07  -- TOTAL -- "},
      {"\\                                          \\",
       {S("Net increase in working capital for the year ended")},
       "Net increase in working capital for the year"},
      {"TOTAL: ###,###,###,###.##", {-1234.5}, "TOTAL:          -1,234.50"},
      {"NUMBER OF TRANSACTIONS         #####", {12.0}, "NUMBER OF TRANSACTIONS            12"},
      {"(##,###,###,###.##)", {12345678901.5}, "(12,345,678,901.50)"},
      {"             (#.##)", {0.75}, "             (0.75)"},
      {"###,###,###", {1234567.0}, "  1,234,567"},
      {"#.#", {5.25}, "5.3"},
      {"###.#", {-12.25}, "-12.3"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(formatPicture(c.picture, c.values), c.expected) << c.picture;
    // Taken apart once, laid out twice into one buffer.
    const Picture picture(c.picture);
    // Appending never clears the buffer, and each call starts again from the first value, so two
    // calls must give the expected text twice. This also shows that a Picture keeps no state
    // between calls.
    std::string twice;
    picture.append(twice, c.values);
    picture.append(twice, c.values);
    EXPECT_EQ(twice, std::string(c.expected) + c.expected) << c.picture;
  }
}

TEST(FormatPicture, RunningOutOfValuesAndReusingThePicture) {
  // Output stops at the first field without a value.
  EXPECT_EQ(formatPicture("A ## B ## C", {5.0}), "A  5 B ");
  // Literals before the first field are still written when there are no values at all.
  EXPECT_EQ(formatPicture("Total: ##", {}), "Total: ");
  EXPECT_EQ(formatPicture("no fields", {}), "no fields");
  // More values than fields: the picture starts again.
  EXPECT_EQ(formatPicture("[##]", {1.0, 2.0}), "[ 1][ 2]");
  std::string out;
  // Three pictures write into one buffer with nothing added between them. "[##]" ends cleanly
  // after its second value: the picture is repeated only while values remain, so no third "["
  // appears.
  Picture("A ## B ## C").append(out, {5.0});
  Picture("[##]").append(out, {1.0, 2.0});
  Picture("no fields").append(out, {});
  EXPECT_EQ(out, "A  5 B [ 1][ 2]no fields");
}

TEST(FormatPicture, TextViewsAndAppending) {
  // Must stay alive through the call below, which receives a view into it. Characters 7 to 14 are
  // "supplies", exactly the 8 positions of the field.
  const std::string description = "Office supplies for May";
  std::string line = "> ";
  appendPicture(line, "\\      \\|##.##", {std::string_view(description).substr(7, 8), 1.5});
  EXPECT_EQ(line, "> supplies| 1.50") << "appended after what the buffer holds";
  EXPECT_EQ(formatPicture("!\\  \\", {std::string_view("Yes"), std::string_view("ab")}), "Yab  ");
  // A view of digits is still a text; it is not converted to a number.
  EXPECT_THROW(formatPicture("#", {std::string_view("1")}), std::invalid_argument);
}

TEST(FormatPicture, WrongValueKindIsRefused) {
  EXPECT_THROW(formatPicture("###", {std::string("12")}), std::invalid_argument);
  EXPECT_THROW(formatPicture("\\ \\", {1.0}), std::invalid_argument);
  EXPECT_THROW(formatPicture("!", {1.0}), std::invalid_argument);
  std::string out;
  // Parsing the picture cannot detect the mismatch, since the values arrive only with append().
  EXPECT_THROW(Picture("\\ \\").append(out, {1.0}), std::invalid_argument);
}

}  // namespace
}  // namespace gl
