/*
 * Lays out the schedule lines by column: placeAt sets a text at its column and formatPicture turns
 * an amount into a field of fixed width. The standard layout leaves it to secondColumn whether a
 * second amount follows, while asset lines carry three amounts for either kind. Both schedule
 * totals end through closeSchedule. Pictures, gaps and rules are separate constants that must fit
 * each other, so a change of one width means adjusting the others.
 */
#include "programs/schedules/report_lines.h"

#include "ledgerlib/files/encoding.h"
#include "ledgerlib/picture.h"
#include "ledgerlib/shell.h"

namespace gl::schedules {
namespace {

// 19 characters, columns 41 to 59, with the last one kept for a trailing minus.
constexpr std::string_view linePicture = " ##,###,###,###.##-";
// One character wider than linePicture for the dollar sign. Totals start one column earlier, at
// 40, so their decimals still stand under those of the lines.
constexpr std::string_view totalPicture = " $##,###,###,###.##-";
// Two fields of 18 and the net value's 15, starting at column 29, end exactly at column 79.
constexpr std::string_view assetPicture = "$#,###,###,###.##-";
constexpr std::string_view netValuePicture = "$##,###,###.##-";

const std::string pageRule(79, '-');
const std::string endOfScheduleRule(79, '*');
const std::string singleRule(18, '-');
const std::string doubleRule(18, '=');

std::string amount(std::string_view picture, double value) {
  return formatPicture(picture, {value});
}

std::string at(int column, std::string_view text) {
  std::string line;
  placeAt(line, column, text);
  return line;
}

// The rule or the amounts of the second column: on an income-statement
// schedule after `gap`; a balance-sheet schedule ends the line with a blank.
void secondColumn(std::string& line, Kind kind, std::string_view gap, std::string_view text) {
  // The gap makes up for the different widths after column 59: two blanks bring a rule to 62, one
  // blank brings a line amount to 61, and a total needs none because its picture starts at 60.
  if (kind == Kind::incomeStatement)
    line += std::string(gap) + std::string(text);
  else
    line += " ";
}

// The lines that close every schedule after its total's double rule.
void closeSchedule(std::vector<std::string>& lines) {
  lines.push_back(" ");
  lines.push_back(endOfScheduleRule);
  // With the two lines above these make five; the total's three bring the block to the eight lines
  // that the printing steps ask room for.
  for (int i = 0; i < 3; ++i) lines.push_back(" ");
}

}  // namespace

std::vector<std::string> pageHeaderLines(const PageTexts& texts, int pageNumber) {
  std::string client = at(35, "Client # " + texts.companyCode);
  // The seven blanks belong to the text, so the word Page begins at column 71.
  placeAt(client, 64, "       Page   " + std::to_string(pageNumber));
  return {pageRule,
          client,
          at(12, "         Subsidiary Schedule Financial Statement             "),
          texts.companyLine,
          texts.dateLine,
          " "};
}

std::vector<std::string> scheduleHeaderLines(std::string_view titleLine, Kind kind,
                                             bool accountNumbers) {
  // The blanks after the word fill 14 positions, so the year-to-date heading begins at column 64.
  std::string current = at(50, "Current       ");
  if (kind == Kind::incomeStatement) current += "Year-To-Date";
  std::string heading = accountNumbers ? "  Gen  Sub " : "";
  placeAt(heading, 16, "Title");
  placeAt(heading, 50, "Amount");
  heading += kind == Kind::incomeStatement ? "           Amount" : " ";
  return {std::string(titleLine), "", pageRule, current, heading, pageRule};
}

std::vector<std::string> assetHeaderLines(std::string_view titleLine, bool accountNumbers) {
  std::string heading = accountNumbers ? " Gen" : "";
  placeAt(heading, 9, "Title");
  placeAt(heading, 37, "Cost");
  placeAt(heading, 51, "Depreciation     Net Value");
  return {std::string(titleLine), "", pageRule, at(52, "Accumulated"), heading, pageRule};
}

std::string accountLine(const AccountLine& l, Kind kind, bool accountNumbers) {
  std::string line;
  // The numbers take columns 2 to 5 and 7 to 10, under Gen and Sub. Without them the line starts
  // empty and placeAt still sets the rest at the same columns.
  if (accountNumbers) line = ' ' + zeroPad(l.general, 4) + ' ' + zeroPad(l.sub, 4);
  placeAt(line, 13, padText(l.description, 25));
  placeAt(line, 41, amount(linePicture, l.first));
  secondColumn(line, kind, " ", amount(linePicture, l.second));
  return line;
}

std::vector<std::string> accountTotalLines(std::string_view general, Kind kind, double first,
                                           double second) {
  std::string rule = at(42, singleRule);
  secondColumn(rule, kind, "  ", singleRule);
  std::string total = at(7, padText(general, 4) + " - Account Total");
  placeAt(total, 40, amount(totalPicture, first));
  secondColumn(total, kind, "", amount(totalPicture, second));
  return {rule, total, " "};
}

std::vector<std::string> scheduleTotalLines(Kind kind, double first, double second) {
  std::string rule = at(42, singleRule);
  secondColumn(rule, kind, "  ", singleRule);
  std::string total = at(7, "Total");
  placeAt(total, 40, amount(totalPicture, first));
  secondColumn(total, kind, "", amount(totalPicture, second));
  // The two blanks already fill columns 60 and 61, so the second rule starts at 62 with an empty
  // gap.
  std::string doubled = at(42, doubleRule + "  ");
  secondColumn(doubled, kind, "", doubleRule);
  std::vector<std::string> lines{rule, total, doubled};
  closeSchedule(lines);
  return lines;
}

std::string assetLine(std::string_view general, std::string_view description, double cost,
                      double depreciation, bool accountNumbers) {
  std::string line = accountNumbers ? zeroPad(general, 4) : "";
  placeAt(line, 6, padText(description, 23));
  // The padded description ends at column 28, so the three amounts are appended without placing
  // them. A cost of 1000 with depreciation of 400 shows a net value of 600.
  line += amount(assetPicture, cost) + amount(assetPicture, depreciation) +
          amount(netValuePicture, cost - depreciation);
  return line;
}

std::vector<std::string> assetTotalLines(double cost, double depreciation) {
  // Each rule starts one column after its amount field, leaving the dollar sign uncovered: 30 to
  // 46, 48 to 64 and 66 to 79.
  const auto rules = [](char c) {
    return at(30, std::string(17, c) + " " + std::string(17, c) + " " + std::string(14, c));
  };
  std::string total = at(7, "TOTAL");
  placeAt(total, 29,
          amount(assetPicture, cost) + amount(assetPicture, depreciation) +
              amount(netValuePicture, cost - depreciation));
  std::vector<std::string> lines{rules('-'), total, rules('=')};
  closeSchedule(lines);
  return lines;
}

}  // namespace gl::schedules
