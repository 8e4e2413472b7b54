/*
 * Builds the text lines of a printed ledger as strings, by filling number pictures and placing
 * pieces at fixed columns. The heading, account header and journal line are each laid out
 * directly, while the month, account and general-account totals share addTotalAmounts for their
 * sums and balanceLine for the balance below them. Beginning balances and total balances both go
 * through appendBalance, so equal amounts get the same picture. Nothing is kept between calls
 * apart from constants and two parsed journal pictures, so calls may come in any order.
 */
#include "programs/ytd-ledger/report_lines.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "ledgerlib/files/encoding.h"
#include "ledgerlib/picture.h"
#include "ledgerlib/shell.h"

namespace gl::ytdledger {
namespace {

constexpr std::string_view positivePicture = "  ###########,.##";  // 17 characters
// Holds up to 999,999,999.99. After a 36-column label, positivePicture and one blank, it puts the
// credits of a total in columns 55-68.
constexpr std::string_view columnPicture = "###,###,###.##";       // 14 characters
// Fields of 4, 4 and 25 characters in columns 1-4, 6-9 and 13-37; a longer description is cut to
// its field.
constexpr std::string_view accountPicture = "\\  \\ \\  \\   \\                       \\";
// A journal line: its texts (39 columns), then the amount in the
// debit column (from 40) or, after 15 blanks, in the credit column (from 55).
constexpr std::string_view debitLinePicture =
    "\\\\/\\\\/\\\\ \\                  \\ \\\\ \\   \\ ###,###,###.##";
constexpr std::string_view creditLinePicture =
    "\\\\/\\\\/\\\\ \\                  \\ \\\\ \\   \\                ###,###,###.##";

// Right-aligned in 19 positions, so that the closing parenthesis of every
// negative balance falls in column 80.
constexpr std::array<std::string_view, 11> negativePictures = {
    "             (#.##)", "            (##.##)", "           (###.##)", "         (#,###.##)",
    "        (##,###.##)", "       (###,###.##)", "     (#,###,###.##)", "    (##,###,###.##)",
    "   (###,###,###.##)", " (#,###,###,###.##)", "(##,###,###,###.##)"};

// Entry 0 is empty so that a month number is its own index. The names for 1-12 are padded to nine
// characters, which keeps their total labels at one length.
constexpr std::array<std::string_view, 14> monthNames = {
    "",          "  January", " February", "    March", "    April", "      May", "     June",
    "     July", "   August", "September", "  October", " November", " December", "13th Period"};

constexpr int debitColumn = 40;
constexpr int balanceColumn = 62;
constexpr int wideCreditColumn = 63;

const std::string ruleLine(79, '-');

std::string at(int column, std::string_view text) {
  std::string line;
  placeAt(line, column, text);
  return line;
}

std::string hyphens(int n) {
  return std::string(static_cast<std::size_t>(n), '-');
}

std::string positive(double value) {
  return formatPicture(positivePicture, {value});
}

// The amounts of a month, account or general-account total, added to
// `lines`. `label` ends at column 36 (the debits follow from 37, under the
// debit column); `ruleStart` opens the rule line below them. Credits past the
// wide-amount limit go below the rule, from column 63, with their own rule.
void addTotalAmounts(std::vector<std::string>& lines, std::string label, std::string_view ruleStart,
                     double debits, double credits) {
  // With d at 1 the rule has 18 hyphens from column 36, with d at 0 it has 14 from column 40; both
  // end at column 53.
  const int d = debits > wideAmountLimit ? 1 : 0;
  const bool wideCredits = credits > wideAmountLimit;
  std::string amounts = std::move(label);
  appendPicture(amounts, positivePicture, {debits});
  amounts += ' ';
  std::string rule(ruleStart);
  placeAt(rule, debitColumn - 4 * d, hyphens(14 + 4 * d));
  // Narrow credits stand beside the debits. Wide ones are left out here, and the line then ends in
  // the blank added after the debits.
  if (!wideCredits) {
    appendPicture(amounts, columnPicture, {credits});
    rule += ' ';
    rule.append(14, '-');
  }
  // The order of these calls is the layout: sums, rule, then wide credits and their rule in 63-80.
  // The callers add the balance afterwards.
  lines.push_back(std::move(amounts));
  lines.push_back(std::move(rule));
  if (wideCredits) {
    lines.push_back(at(wideCreditColumn, positive(credits)));
    lines.push_back(at(wideCreditColumn, hyphens(18)));
  }
}

// The balance line of a total: the balance from column 62.
std::string balanceLine(double balance) {
  // Fills columns 1-61, because appendBalance writes at the end of its buffer and knows nothing of
  // columns.
  std::string line(balanceColumn - 1, ' ');
  appendBalance(line, balance);
  return line;
}

}  // namespace

std::string centredCompanyName(std::string_view name) {
  // The name is trimmed before it is centred, since trailing blanks would count as width and push
  // it to the left.
  return centredText(trimRight(name), 79);
}

std::string centredDateLine(std::string_view answer) {
  return centredText(answer, 80);
}

std::vector<std::string> headingLines(const HeadingTexts& texts, int pageNumber,
                                      std::string_view time) {
  std::string runLine = "Run Date: " + texts.sessionDate;
  placeAt(runLine, 33, "Client No. " + texts.companyCode);
  placeAt(runLine, 71, "Page   " + std::to_string(pageNumber));
  std::string timeLine = "Time: " + std::string(time);
  // The five leading blanks belong to the placed text, so the title itself starts at column 30.
  placeAt(timeLine, 25, "     YTD General Ledger");
  return {ruleLine,
          runLine,
          timeLine,
          texts.companyLine,
          texts.dateLine,
          ruleLine,
          "Gen  Sub    Description        J Ref        Debit         Credit        Balance",
          ruleLine};
}

int negativePictureIndex(double balance) {
  // Rounding before counting matters next to a power of ten: -999.995 becomes -1,000.00 and needs
  // four digits, not three.
  const double rounded = roundTo(balance, 100);
  if (std::fabs(rounded) < 0.005) return 1;
  const auto cents = static_cast<long long>(std::trunc(rounded * 100));
  // The count of integer digits: the signed text of the cents less its sign
  // and two decimals.
  const std::string signedText = (cents < 0 ? '-' : ' ') + std::to_string(std::llabs(cents));
  // -1234.56 gives "-123456", 7 characters, hence 4. The size becomes an int before the
  // subtraction because the result can drop below zero: "-5" gives -1, which the clamp lifts to 1.
  // Twelve integer digits are held at 11, the last picture.
  const int index = static_cast<int>(signedText.size()) - 3;
  return std::clamp(index, 1, 11);
}

void appendBalance(std::string& out, double balance) {
  // Decided on the unrounded value, so -0.001 still goes into parentheses, as (0.00).
  if (balance >= 0) {
    appendPicture(out, positivePicture, {balance});
    return;
  }
  appendPicture(out, negativePictures[static_cast<std::size_t>(negativePictureIndex(balance) - 1)],
                {std::fabs(balance)});
}

std::string balanceText(double balance) {
  std::string text;
  appendBalance(text, balance);
  return text;
}

std::string_view monthName(int month) {
  if (month < 1 || month > 13) return monthNames[0];
  return monthNames[static_cast<std::size_t>(month)];
}

std::vector<std::string> accountHeaderLines(std::string_view general, std::string_view sub,
                                            std::string_view description, double beginningBalance) {
  std::string line = formatPicture(
      accountPicture, {std::string(general), std::string(sub), std::string(description)});
  placeAt(line, balanceColumn, balanceText(beginningBalance));
  return {line, std::string(32, '*'), " "};
}

void appendJournalLine(std::string& out, const files::JournalHistory& r) {
  const std::string_view date = r.date;  // YYMMDD
  auto part = [&](std::size_t from) {
    // A date too short for a part gives an empty text, where substr would throw for a start beyond
    // the end.
    return date.size() >= from + 2 ? date.substr(from, 2) : std::string_view();
  };
  // Taken apart once: a ledger lays out a line for every journal record.
  static const Picture debitLine(debitLinePicture), creditLine(creditLinePicture);
  // The column alone carries the sign, since fabs removes it below. The date parts are passed from
  // positions 2, 4 and 0, which turns 880105 into 01/05/88.
  const bool debit = r.amount > 0;
  (debit ? debitLine : creditLine)
      .append(out,
              {part(2), part(4), part(0), std::string_view(r.description),
               std::string_view(r.journal), std::string_view(r.reference), std::fabs(r.amount)});
}

std::string journalLine(const files::JournalHistory& r) {
  std::string line;
  appendJournalLine(line, r);
  return line;
}

std::vector<std::string> monthTotalLines(int month, double debits, double credits, double balance) {
  std::vector<std::string> lines;
  lines.reserve(7);
  std::string monthRule(8, ' ');
  monthRule.append(15, '-');
  // This upper rule keeps its narrow width whatever the sums are; the one below them may widen.
  std::string rules = monthRule;
  placeAt(rules, debitColumn, "-------------- --------------");
  lines.push_back(std::move(rules));
  // 8 blanks, a 9-character name, 6 for " Total" and 13 blanks make the 36 columns addTotalAmounts
  // expects.
  std::string label(8, ' ');
  label += monthName(month);
  label += " Total";
  label.append(13, ' ');
  addTotalAmounts(lines, std::move(label), monthRule, debits, credits);
  lines.push_back(balanceLine(balance));
  lines.push_back(" ");
  return lines;
}

std::vector<std::string> accountTotalLines(double debits, double credits, double balance) {
  std::vector<std::string> lines;
  // One line here, two or four from addTotalAmounts, then three more.
  lines.reserve(8);
  lines.push_back(std::string(39, ' ') + "============== ==============");
  addTotalAmounts(lines, std::string(24, ' ') + "***YTD Total", "", debits, credits);
  lines.push_back(balanceLine(balance));
  lines.push_back(" ");
  lines.push_back(ruleLine);
  return lines;
}

std::vector<std::string> groupTotalLines(double debits, double credits, double balance) {
  const std::string pluses(32, '+');
  std::vector<std::string> lines = {" ", pluses, "   *** Total ***", pluses};
  addTotalAmounts(lines, "               *** TOTAL" + std::string(12, ' '), "", debits, credits);
  lines.push_back(balanceLine(balance));
  lines.push_back(" ");
  lines.push_back(ruleLine);
  return lines;
}

std::vector<std::string> ledgerTotalLines(const LedgerTotals& t) {
  // The labels are 23 characters long, so an amount fills columns 34-50 and the underline, in
  // 38-50, ends below its last digit. Despite its name, positive() also takes negative differences
  // and prints them with a minus.
  const auto item = [](std::string_view label, double amount) {
    return at(11, std::string(label) + positive(amount));
  };
  const std::string underline = at(38, "-------------");
  return {" ",
          at(11, " ***** Transaction Totals *****"),
          " ",
          item("Total Debits      -->  ", t.totalDebits),
          item("Total Credits     -->  ", t.totalCredits),
          item("Difference        -->  ", t.totalDebits - t.totalCredits),
          underline,
          "",
          item("Total Assets      -->  ", std::fabs(t.assets)),
          item("Total Liabilities -->  ", std::fabs(t.liabilities)),
          item("Total Equity      -->  ", std::fabs(t.equity)),
          item("Total Income      -->  ", std::fabs(t.income)),
          item("Total Expense     -->  ", std::fabs(t.expense)),
          "",
          ruleLine,
          "",
          at(11, "*****  Ledger Totals  *****"),
          "",
          item("Beginning Debits  -->  ", t.beginningDebits),
          item("Beginning Credits -->  ", t.beginningCredits),
          item("Difference        -->  ", t.beginningDebits - t.beginningCredits),
          underline,
          " ",
          item("Ending Debits     -->  ", t.endingDebits),
          item("Ending Credits    -->  ", t.endingCredits),
          item("Difference        -->  ", t.endingDebits - t.endingCredits),
          underline};
}

}  // namespace gl::ytdledger
