// The printed lines of the statement of changes: the 17-character number
// text, the working capital rows (a 25-character description, then three
// amount fields in columns 27-43, 45-61 and 63-79), the sources and
// dispositions rows (a 44-character text, then two amount fields in columns
// 46-62 and 64-80), their rules, and heading texts centred on 79 columns.
// Pure text building; the program's steps decide which line comes next.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace gl::changes {

// Title lines are centred on this many columns.
inline constexpr int centringWidth = 79;
inline constexpr std::size_t numberWidth = 17;

// The number text of an amount with its sign flag (figures.h): the amount
// in whole units without its sign, "," before the last 3 digits when there
// are more than 3, then before the last 7 characters when longer than 7,
// then before the last 11 when longer than 11; in parentheses when the
// flag says its sign is the abnormal one (never when |x| < 0.005);
// right-aligned in 17 characters. A dollar-sign field has "$" in place of
// the first character. A text too long for the field is kept whole.
std::string numberText(double x, int signFlag, bool dollarSign = false);
// An amount field of 17 blanks, or of 17 `mark` characters.
std::string emptyField();
std::string ruleField(char mark);

// A working capital row: the description left-aligned in 25 characters, then
// each field after one blank.
std::string workingCapitalRow(std::string_view description,
                              std::initializer_list<std::string_view> fields = {});
// Three runs of 17 "-" from column 27, separated by blanks.
std::string workingCapitalRule();

// A sources and dispositions row: the text left-aligned in 44 characters
// (a longer one is cut), then the current-period and year-to-date fields
// after one blank each when given.
std::string fundsRow(std::string_view text);
std::string fundsRow(std::string_view text, std::string_view currentPeriod,
                     std::string_view yearToDate);
// 17 `mark` characters from column 46, a blank and 17 more.
std::string fundsRule(char mark);

// A heading text cut after its last character that is neither blank nor
// zero byte, `blankAs` when nothing is left, centred on 79 columns.
std::string headingText(std::string_view text, std::string_view blankAs = "");
// `text` from `column` on (blanks before it).
std::string atColumn(int column, std::string_view text);
// A title line with "Page" and the page number from column 73.
std::string pageTitleLine(std::string_view title, int pageNumber);

}  // namespace gl::changes
