// The expected text of working trial balance reports, built line by line
// from the layout's hand-worked columns. Shared by the end-to-end tests of
// the program.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/report_text.h"
#include "tests/support/screen_text.h"

namespace gl::test::tb {

// --- The expected report text, line by line (columns from 1). -------------

const std::string rule(131, '-');
const std::string separator =
    "--------------------------------I------------------I------------------I"
    "--------------I--------------I--------------I--------------I";
const std::string blankRuled =
    "                                I                  I                  I"
    "              I              I              I              I";
const std::string heading1 =
    "Account #   Description         I         G/L Trial Balance           I"
    "         Adjustments         I   Adjusted Trial Balance    I";
const std::string heading2 =
    "                                I      Debit       I      Credit      I"
    "    Debit     I    Credit    I    Debit     I    Credit    I";
// Columns 71-131 of account and entry lines.
const std::string handColumns = "I          |   I          |   I          .   I          .   I";

inline std::string padTo(std::string text, std::size_t width) {
  text.resize(std::max(width, text.size()), ' ');
  return text;
}
inline std::string rightIn(const std::string& text, std::size_t width) {
  return std::string(width - text.size(), ' ') + text;
}

// An account line: number and description in columns 1-32, the debit in
// 34-50, the credit in 53-69 (texts as they print).
inline std::string account(const std::string& left, const std::string& debit,
                           const std::string& credit) {
  return padTo(left, 32) + "I" + rightIn(debit, 17) + " I" + rightIn(credit, 17) + " " +
         handColumns;
}
const std::string emptyEntry = account("", "", "");

inline std::string totals(const std::string& debit, const std::string& credit) {
  return padTo("**Total", 32) + rightIn(debit, 17) + "  " + rightIn(credit, 17);
}
// The difference under the debit column (from 33) or the credit column (52).
inline std::string differenceUnderDebit(const std::string& amount) {
  return std::string(32, ' ') + rightIn(amount, 17);
}
inline std::string differenceUnderCredit(const std::string& amount) {
  return std::string(51, ' ') + rightIn(amount, 17);
}

inline std::string titleWithPage(int page) {
  return "Run Date: 12/31/26                                     Working Trial Balance" +
         std::string(47, ' ') + "Page " + rightIn(std::to_string(page), 3);
}

// The eleven heading lines of a page: company "Acme Properties" (15
// characters, centred on 132: 58 blanks) and report date line "December 31,
// 2026" (17 characters: 57 blanks).
inline std::vector<std::string> heading(int page) {
  return {rule,
          titleWithPage(page),
          "Time: 10:30:00",
          std::string(58, ' ') + "Acme Properties",
          " ",
          std::string(57, ' ') + "December 31, 2026",
          rule,
          heading1,
          separator,
          heading2,
          separator};
}

// Builds report text (tests/support/report_text.h) in the layout's blocks.
class Report {
 public:
  Report& page(int number) {
    if (number > 1) text_.formFeed();
    return lines(heading(number));
  }
  Report& line(const std::string& l) {
    text_.line(l);
    return *this;
  }
  Report& lines(const std::vector<std::string>& ls) {
    text_.lines(ls);
    return *this;
  }
  // An account or empty entry line with the lines around it.
  Report& entry(const std::string& l, bool expanded = false) {
    if (expanded) line(blankRuled);
    line(l);
    if (expanded) line(blankRuled);
    return line(separator);
  }
  // An empty entry line: no ruled blank line above it.
  Report& emptyEntryLine(bool expanded = false) {
    line(emptyEntry);
    if (expanded) line(blankRuled);
    return line(separator);
  }
  Report& emptyEntries(bool expanded = false) {
    for (int i = 0; i < 10; ++i) emptyEntryLine(expanded);
    return *this;
  }
  Report& end() {
    lines({" ", " ", "End of Report"});
    text_.formFeed();
    return *this;
  }
  const std::string& text() const { return text_.text(); }

 private:
  ReportText text_;
};

// The report of the "one-section" fixture (options N, N, N, N): the first
// section closes; the income account after the only type 20 record prints on
// a new page without totals, then the end.
inline std::string oneSectionReport() {
  Report expected;
  expected.page(1)
      .entry(account("1010-0000 Cash in Bank", "1,000.00", ""))
      .entry(account("2010-0000 Accounts Payable", "", "1,000.00"))
      .emptyEntries()
      .line(totals("1,000.00", "1,000.00"))
      .line(differenceUnderDebit("0.00"))
      .page(2)
      .entry(account("4010-0000 Rental Income", "", "300.00"))
      .end();
  return expected.text();
}

}  // namespace gl::test::tb
