// The expected text of year-to-date ledger reports, built line by line from
// the layout's hand-worked columns (amounts as they print). Shared by the
// end-to-end tests of the program.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/report_text.h"

namespace gl::test::ytd {

const std::string rule(79, '-');

inline std::string blanks(std::size_t n) {
  return std::string(n, ' ');
}
inline std::string padTo(std::string text, std::size_t width) {
  text.resize(std::max(width, text.size()), ' ');
  return text;
}
inline std::string rightIn(const std::string& text, std::size_t width) {
  return blanks(width > text.size() ? width - text.size() : 0) + text;
}

// A balance from column 62: "(...)" closes at column 80, others end at 78.
inline std::string balanceAt62(const std::string& balance) {
  return blanks(61) + rightIn(balance, balance.front() == '(' ? 19 : 17);
}

// The eight heading lines: company "Acme Properties" centred on 79 columns
// (32 blanks), date line centred on 80 (a 17-character one: 31 blanks).
inline std::vector<std::string> heading(int page, const std::string& dateLine) {
  std::string runLine = padTo("Run Date: 12/31/26", 32) + "Client No. ACME";
  runLine = padTo(runLine, 70) + "Page   " + std::to_string(page);
  return {rule,
          runLine,
          "Time: 10:30:00               YTD General Ledger",
          blanks(32) + "Acme Properties",
          dateLine.empty() ? "" : blanks((80 - dateLine.size()) / 2) + dateLine,
          rule,
          "Gen  Sub    Description        J Ref        Debit         Credit        Balance",
          rule};
}

// The sums and rules of a total: the label up to column 36, the debits in
// 37-53, the credits in 55-68.
inline std::string sums(const std::string& label, const std::string& debits,
                        const std::string& credits) {
  return padTo(label, 36) + rightIn(debits, 17) + " " + rightIn(credits, 14);
}
const std::string columnRules = blanks(39) + std::string(14, '-') + " " + std::string(14, '-');

// The closing figures, in the order they print.
struct Totals {
  std::string debits, credits, difference;
  std::string assets, liabilities, equity, income, expense;
  std::string beginningDebits, beginningCredits, beginningDifference;
  std::string endingDebits, endingCredits, endingDifference;
};

// Builds report text (ReportText: each line ends in CR LF) from the ledger's
// blocks; pages after the first of the program's life start with a form
// feed.
class Report {
 public:
  explicit Report(std::string dateLine = "December 31, 2026") : dateLine_(std::move(dateLine)) {}

  Report& page(int number, bool formFeed) {
    if (formFeed) text_.formFeed();
    return lines(heading(number, dateLine_));
  }
  Report& page(int number) { return page(number, number > 1); }
  Report& line(const std::string& l) {
    text_.line(l);
    return *this;
  }
  Report& lines(const std::vector<std::string>& ls) {
    text_.lines(ls);
    return *this;
  }
  Report& account(const std::string& general, const std::string& sub,
                  const std::string& description, const std::string& beginning) {
    std::string header = balanceAt62(beginning);
    header.replace(0, 12 + description.size(), general + " " + sub + "   " + description);
    return lines({header, std::string(32, '*'), " "});
  }
  // A journal line; `date` is MM/DD/YY.
  Report& debit(const std::string& date, const std::string& description, const std::string& journal,
                const std::string& reference, const std::string& amount) {
    return line(journalText(date, description, journal, reference) + rightIn(amount, 14));
  }
  Report& credit(const std::string& date, const std::string& description,
                 const std::string& journal, const std::string& reference,
                 const std::string& amount) {
    return line(journalText(date, description, journal, reference) + blanks(15) +
                rightIn(amount, 14));
  }
  // `month` is the month's name as printed ("  January").
  Report& monthTotal(const std::string& month, const std::string& debits,
                     const std::string& credits, const std::string& balance) {
    const std::string rules = blanks(8) + std::string(15, '-') + columnRules.substr(23);
    return lines({rules, sums(blanks(8) + month + " Total", debits, credits), rules,
                  balanceAt62(balance), " "});
  }
  Report& accountTotal(const std::string& debits, const std::string& credits,
                       const std::string& balance) {
    return lines({blanks(39) + "============== ==============",
                  sums(blanks(24) + "***YTD Total", debits, credits), columnRules,
                  balanceAt62(balance), " ", rule});
  }
  Report& groupTotal(const std::string& debits, const std::string& credits,
                     const std::string& balance) {
    const std::string pluses(32, '+');
    return lines({" ", pluses, "   *** Total ***", pluses,
                  sums("               *** TOTAL", debits, credits), columnRules,
                  balanceAt62(balance), " ", rule});
  }
  Report& totals(const Totals& t) {
    const auto item = [](const std::string& label, const std::string& amount) {
      return blanks(10) + label + "-->  " + rightIn(amount, 17);
    };
    const std::string under = blanks(37) + "-------------";
    lines({" ",
           blanks(10) + " ***** Transaction Totals *****",
           " ",
           item("Total Debits      ", t.debits),
           item("Total Credits     ", t.credits),
           item("Difference        ", t.difference),
           under,
           "",
           item("Total Assets      ", t.assets),
           item("Total Liabilities ", t.liabilities),
           item("Total Equity      ", t.equity),
           item("Total Income      ", t.income),
           item("Total Expense     ", t.expense),
           "",
           rule,
           "",
           blanks(10) + "*****  Ledger Totals  *****",
           "",
           item("Beginning Debits  ", t.beginningDebits),
           item("Beginning Credits ", t.beginningCredits),
           item("Difference        ", t.beginningDifference),
           under,
           " ",
           item("Ending Debits     ", t.endingDebits),
           item("Ending Credits    ", t.endingCredits),
           item("Difference        ", t.endingDifference),
           under});
    return *this;
  }
  Report& formFeed() {
    text_.formFeed();
    return *this;
  }
  const std::string& text() const { return text_.text(); }

 private:
  static std::string journalText(const std::string& date, const std::string& description,
                                 const std::string& journal, const std::string& reference) {
    return date + " " + padTo(description, 20) + " " + journal + " " + padTo(reference, 5) + " ";
  }

  std::string dateLine_;
  ReportText text_;
};

}  // namespace gl::test::ytd
