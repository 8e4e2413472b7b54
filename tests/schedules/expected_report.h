// The expected text of schedule reports, built line by line from the
// layout's hand-worked columns: amounts are given as they print ("1,700.00"
// or "50.25-"), the builder puts them into their fields. Company "Acme
// Properties" (client ACME), date line "December 31, 2026".
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/report_text.h"

namespace gl::test::sched {

const std::string rule(79, '-');
const std::string stars(79, '*');

inline std::string padTo(std::string text, std::size_t width) {
  text.resize(std::max(width, text.size()), ' ');
  return text;
}
inline std::string rightIn(const std::string& text, std::size_t width) {
  return std::string(width > text.size() ? width - text.size() : 0, ' ') + text;
}
// An amount as printed with its sign place: "50.25-" or "1,700.00 ".
inline std::string withSign(const std::string& shown) {
  return !shown.empty() && shown.back() == '-' ? shown : shown + " ";
}
// An amount field: `lead` ("" or "$" or " " or " $"), the digits right-aligned
// in `digits` positions, the sign place.
inline std::string field(const std::string& lead, const std::string& shown, std::size_t digits) {
  return lead + rightIn(withSign(shown), digits + 1);
}
inline std::string centred(const std::string& text) {
  return std::string((80 - text.size()) / 2, ' ') + text;
}

inline std::vector<std::string> pageHeader(int page, const std::string& dateLine) {
  return {rule,
          columns({{35, "Client # ACME"}, {64, "       Page   " + std::to_string(page)}}),
          std::string(11, ' ') + "         Subsidiary Schedule Financial Statement             ",
          std::string(32, ' ') + "Acme Properties",
          dateLine,
          " "};
}
const std::string dateLine = std::string(31, ' ') + "December 31, 2026";

class Report {
 public:
  explicit Report(bool accountNumbers = true, std::string date = dateLine)
      : numbers_(accountNumbers), date_(std::move(date)) {}

  // A page header; a form feed before every page but the first.
  Report& page(int number) {
    if (number > 1) text_.formFeed();
    text_.lines(pageHeader(number, date_));
    return *this;
  }
  // The standard schedule header; `income`: two amount columns.
  Report& header(const std::string& title, bool income) {
    income_ = income;
    text_.lines({centred(title), "", rule,
                 columns({{50, std::string("Current       ") + (income ? "Year-To-Date" : "")}}),
                 columns({{1, numbers_ ? "  Gen  Sub " : ""},
                          {16, "Title"},
                          {50, std::string("Amount") + (income ? "           Amount" : " ")}}),
                 rule});
    return *this;
  }
  Report& assetHeader(const std::string& title) {
    text_.lines({centred(title), "", rule, columns({{52, "Accumulated"}}),
                 columns({{1, numbers_ ? " Gen" : ""},
                          {9, "Title"},
                          {37, "Cost"},
                          {51, "Depreciation     Net Value"}}),
                 rule});
    return *this;
  }
  // Numbers and description in columns 1-37, the amounts from 41 and 61.
  Report& account(const std::string& general, const std::string& sub,
                  const std::string& description, const std::string& first,
                  const std::string& second = "0.00") {
    std::string line = numbers_ ? ' ' + general + ' ' + sub : "";
    line = padTo(line, 12) + padTo(description, 25) + "   " + field(" ", first, 17);
    line += income_ ? ' ' + field(" ", second, 17) : " ";
    text_.line(line);
    return *this;
  }
  // The total of a general account: rule, total, blank line.
  Report& accountTotal(const std::string& general, const std::string& first,
                       const std::string& second = "") {
    text_.lines(
        {singleRules(), amountsLine("      " + general + " - Account Total", first, second), " "});
    return *this;
  }
  // The schedule total and the end-of-schedule lines.
  Report& total(const std::string& first, const std::string& second = "") {
    text_.lines({singleRules(), amountsLine("      Total", first, second),
                 std::string(41, ' ') + std::string(18, '=') + "  " +
                     (income_ ? std::string(18, '=') : " "),
                 " ", stars, " ", " ", " "});
    return *this;
  }
  // An asset line: number, description (23) from 6, the three amounts.
  Report& asset(const std::string& general, const std::string& description, const std::string& cost,
                const std::string& depreciation, const std::string& net) {
    text_.line(padTo(numbers_ ? general : "", 5) + padTo(description, 23) + field("$", cost, 16) +
               field("$", depreciation, 16) + field("$", net, 13));
    return *this;
  }
  Report& assetTotal(const std::string& cost, const std::string& depreciation,
                     const std::string& net) {
    const auto rules = [](char c) {
      return std::string(29, ' ') + std::string(17, c) + " " + std::string(17, c) + " " +
             std::string(14, c);
    };
    text_.lines({rules('-'),
                 padTo("      TOTAL", 28) + field("$", cost, 16) + field("$", depreciation, 16) +
                     field("$", net, 13),
                 rules('='), " ", stars, " ", " ", " "});
    return *this;
  }
  Report& line(const std::string& l) {
    text_.line(l);
    return *this;
  }
  // The end of a report on a printer or disk: a form feed.
  Report& end() {
    text_.formFeed();
    return *this;
  }
  const std::string& text() const { return text_.text(); }

 private:
  std::string singleRules() const {
    return std::string(41, ' ') + std::string(18, '-') +
           (income_ ? "  " + std::string(18, '-') : " ");
  }
  // A total's label, then the amounts with a dollar sign from column 40.
  std::string amountsLine(const std::string& label, const std::string& first,
                          const std::string& second) const {
    return padTo(label, 39) + field(" $", first, 17) +
           (income_ ? field(" $", second, 17) : std::string(" "));
  }

  bool numbers_;
  std::string date_;
  bool income_ = false;
  ReportText text_;
};

// The fixture's cash schedule (1000-1199) with one line per general account
// and without zero balances: petty cash (0.004) is left out.
inline Report& cashWithoutZeros(Report& r) {
  return r.header("Schedule of Cash", false)
      .account("1010", "0000", "Cash in Bank", "1,700.00")
      .account("1100", "0000", "Tenant Receivables", "1,200.00")
      .total("2,900.00");
}

}  // namespace gl::test::sched
