// The recap screen (count, debit, credit and hash totals of the saved
// lines, with the out-of-balance warning) and the detail listing of the
// session's lines, sixteen to a page.
#include <cmath>

#include "journal_entry.h"
#include "ledgerlib/picture.h"
#include "ledgerlib/screen.h"

namespace gl::journal {
namespace {

constexpr std::string_view detailPicture =
    " \\\\ \\\\/\\\\/\\\\ \\                \\ \\   \\ \\  \\!\\  \\ ###########.## ###########.##";
constexpr int linesPerPage = 16;

void clearWithoutTitle(Framework& fw) {
  fw.msg.text.clear();
  fw.msg.clear = true;
  showMessage(fw);
}

void detailHeading(Framework& fw) {
  clearWithoutTitle(fw);
  writeDirect(fw, std::string(80, '-'), 1, 1, 7);
  writeDirect(fw, "  E N T R Y   D A T A", 2, 26, 7);
  writeDirect(fw, "JRN  DATE    DESCRIPTION        REF      ACCT        DEBIT        CREDIT", 3, 1,
              7);
  writeDirect(fw, std::string(80, '-'), 4, 1, 7);
}

void addToRecap(JournalEntry& je, const EntryLine& line) {
  je.debitTotal += line.debit;
  je.creditTotal += line.credit;
  je.hashTotal += hashValue(line);
}

}  // namespace

void computeRecap(JournalEntry& je) {
  je.debitTotal = je.creditTotal = je.hashTotal = 0;
  for (int number = 1; number <= je.lineCount; ++number) addToRecap(je, readLine(je, number));
}

void showRecapScreen(JournalEntry& je) {
  Framework& fw = je.fw;
  clearWithoutTitle(fw);
  const std::uint8_t normal = 7, reverse = attribute(0, 7);
  writeDirect(fw, " S E S S I O N   R E C A P ", 1, 26, reverse);
  writeDirect(fw, formatPicture("NUMBER OF TRANSACTIONS         #####", {double(je.lineCount)}), 4,
              22, normal);
  writeDirect(fw, formatPicture("TOTAL DEBITS           #,###,###,###.##", {je.debitTotal}), 6, 22,
              normal);
  writeDirect(fw, formatPicture("TOTAL CREDITS          #,###,###,###.##", {je.creditTotal}), 8, 22,
              normal);
  writeDirect(fw, formatPicture("HASH TOTAL           #,###,###,###.####", {je.hashTotal}), 10, 22,
              normal);
  if (std::fabs(je.debitTotal - je.creditTotal) < 0.01) return;
  writeDirect(fw, "*** SESSION IS OUT OF BALANCE ***", 12, 22, reverse);
  const std::string exceed = je.debitTotal > je.creditTotal
                                 ? formatPicture("DEBITS EXCEED CREDITS BY  #,###,###,###.##",
                                                 {je.debitTotal - je.creditTotal})
                                 : formatPicture("CREDITS EXCEED DEBITS BY  #,###,###,###.##",
                                                 {je.creditTotal - je.debitTotal});
  writeDirect(fw, exceed, 14, 22, normal);
}

void showDetailListing(JournalEntry& je) {
  Framework& fw = je.fw;
  je.debitTotal = je.creditTotal = je.hashTotal = 0;
  detailHeading(fw);
  if (je.lineCount == 0) {
    pressEnterToContinue(fw, 23, 1);
    return;
  }
  for (int number = 1; number <= je.lineCount; ++number) {
    const EntryLine l = readLine(je, number);
    const int row = 5 + (number - 1) % linesPerPage;
    writeDirect(
        fw,
        formatPicture(detailPicture, {l.journal, l.month, l.day, l.year, l.description, l.reference,
                                      l.account, std::string("-"), l.sub, l.debit, l.credit}),
        row, 1, 7);
    addToRecap(je, l);
    if (number != je.lineCount && number % linesPerPage == 0) {
      pressEnterToContinue(fw, 23, 1);
      detailHeading(fw);
    }
  }
  pressEnterToContinue(fw, 23, 1);
  showRecapScreen(je);
  pressEnterToContinue(fw, 23, 1);
}

}  // namespace gl::journal
