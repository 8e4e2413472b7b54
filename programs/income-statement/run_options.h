// The run options of the income statement, chosen in the menu and left in
// the session block, and the values each of the six report kinds sets: the
// report width, the columns, the comparison file, the column label and the
// titles.
#pragma once

#include <string>
#include <string_view>

#include "programs/income-statement/report_lines.h"

namespace gl {
class Framework;
}

namespace gl::incomestatement {

struct KindValues {
  int width = 80;
  bool compared = false;            // kinds 3 to 6
  std::string_view comparisonFile;  // "BUDGL" or "LASTYEAR"
  std::string_view columnLabel;     // heads the comparison columns
  std::string_view screenTitle;     // the program title
  std::string_view reportTitle;     // in place of title line 1; empty: INCTITL's
};

// The values of kind 1 to 6 (any other kind counts as 1).
const KindValues& kindValues(int kind);

struct RunOptions {
  int kind = 1;
  double squareFeet = 0;
  bool posted = false;  // the current period is already posted
  Columns columns = Columns::both;
  bool printZeroLines = false;
  bool perSquareFoot = false;  // off whenever the square feet are below 1
  bool percent = false;        // kind 1 only
  std::string periodLine;      // trailing blanks and zero bytes removed
};

// Reads the options from the session block by their names in the program's
// option table, and applies the kind: kinds 2 to 6 show both columns and no
// percents.
RunOptions readRunOptions(const Framework& fw);

}  // namespace gl::incomestatement
