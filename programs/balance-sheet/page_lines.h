// The printed lines of the balance sheet: its three amount columns with
// their dollar signs, the 16-character amount with parentheses for an
// abnormal sign, the account, contra, subtotal and distribution lines, the
// titles and underlines, and the centred heading texts. Pure text building
// on 80 columns; the walk decides which line comes next and where a page
// ends.
//
// Columns count from 1. Amount column 1 starts at column 28, column 2 at 46,
// column 3 at 63; each holds a dollar sign or a blank and a 16-character
// amount.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace gl::balancesheet {

inline constexpr int reportWidth = 80;

// The amount column (1-3) of a statement code: the code, less 10 when above
// 9; anything but 1, 2 or 3 means column 1.
int amountColumn(int statementCode);
// The first report column of amount column 1-3.
int columnStart(int amountColumn);

// The 16-character amount of `x` under statement code `code`: in
// parentheses when its sign is not the code's normal one (codes below 10
// are debit balances, 10 and above credit balances), otherwise between
// blanks; cents with commas, or whole units; right-aligned.
std::string amountText(double x, int code, bool wholeUnits);

// A heading text cut after its last character that is neither blank nor
// zero byte, `blankAs` when nothing is left, and centred on 80 columns.
std::string headingText(std::string_view text, std::string_view blankAs = "");

// The dollar sign of each amount column: "$" before the first amount of a
// column on a page (and again after a subtotal restarts it), a blank after.
class DollarSigns {
 public:
  // What precedes an amount or underline in `column` when the record read
  // last has type `lastType`: after titles, underlines and the other
  // layout records (11, 12, 14-23) always a blank.
  char next(int column, int lastType);
  void clear() { shown_.fill(false); }
  // A subtotal whose amount 4 is not zero restarts the sign of its column.
  void restart(int column) { shown_.at(static_cast<std::size_t>(column - 1)) = false; }

 private:
  std::array<bool, 3> shown_{};
};

// One report line built from left to right, as the old run time's TAB did:
// moving to a column already passed ends the line and continues on the
// next one at that column.
class LineBuilder {
 public:
  // Blanks up to `column`.
  void moveTo(int column);
  void add(std::string_view text) { current_ += text; }
  // The finished lines (one, or more when a column was passed).
  std::vector<std::string> finish();

 private:
  std::vector<std::string> done_;
  std::string current_;
};

// Description from column 3 (as stored), then `sign` and the amount at the
// start of `column`.
void accountPart(LineBuilder& line, std::string_view description);
void amountPart(LineBuilder& line, int column, char sign, std::string_view amount);

// The title lines: type 11 centred (trimmed), type 12 from column 1.
std::string centredTitle(std::string_view description);
// Sixteen `mark` characters after a blank in the column.
std::string underline(int column, char mark);

}  // namespace gl::balancesheet
