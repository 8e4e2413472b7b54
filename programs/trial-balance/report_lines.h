// The printed lines of the working trial balance: the fixed ruled texts of
// its 131-column layout, the heading lines, the account and empty entry
// lines, and the section total and difference lines. Pure text building, so
// the program's steps only decide which line comes next.
//
// Columns count from 1. The letter "I" separates the ruled columns at 33, 52,
// 71, 86, 101, 116 and 131; the debit balance sits in 34-50, the credit
// balance in 53-69.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace gl::trialbalance {

inline constexpr int reportWidth = 131;
// Texts are centred on a report line of this width.
inline constexpr int centringWidth = 132;

// The fixed texts, built once at start-up.
struct FixedTexts {
  std::string ruleLine;        // 131 "-"
  std::string separatorLine;   // dashes with "I" at the column separators
  std::string blankRuledLine;  // blanks with "I" at the column separators
  std::string titleLine;       // "Run Date: MM/DD/YY" and the centred title
  std::string headingLine1;
  std::string headingLine2;
};

FixedTexts buildFixedTexts(std::string_view sessionDate);

// Blanks up to the centring column of the text on 132 columns, then the text
// cut at its last character that is neither blank nor zero byte.
std::string centredLine(std::string_view text);

// The title line followed by "Page ###" from column 124.
std::string pageTitleLine(const FixedTexts& texts, int pageNumber);

// An account line: "GGGG-SSSS" from column 1, the first 22 characters of the
// description from column 11, then the ruled columns. With a balance (not a
// skeleton report) it goes to the debit column when 0 or more, otherwise
// its absolute value to the credit column.
std::string accountLine(std::string_view account, std::string_view sub,
                        std::string_view description, std::optional<double> balance);
// An empty entry line of the ten that close a section.
std::string emptyEntryLine();

// "**Total", and unless skeleton the two totals from column 33.
std::string totalLine(bool skeleton, double debitTotal, double creditTotal);
// |debit - credit| under the credit column (from 52) when the credit total
// is the smaller, otherwise under the debit column (from 33). Totals within
// 0.005 of each other count as equal.
std::string differenceLine(double debitTotal, double creditTotal);

}  // namespace gl::trialbalance
