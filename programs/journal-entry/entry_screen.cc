// The entry screen: its layout with the review window of saved lines, the
// grid of eight lines, the message and total areas, the help panel and view
// scrolling over the saved lines.
#include <algorithm>
#include <array>

#include "journal_entry.h"
#include "ledgerlib/picture.h"
#include "ledgerlib/screen.h"

namespace gl::journal {
namespace {

constexpr std::string_view reviewPicture =
    "\\\\ \\\\/\\\\/\\\\ \\                  \\ \\   \\ \\  \\!\\  \\ ##########.## ##########.##";
constexpr std::string_view totalPicture = "TOTAL: ###,###,###,###.##";
constexpr int reviewTop = 3, reviewRows = 5, reviewColumn = 3;
constexpr std::uint8_t normal = 7;
const std::uint8_t reverse = attribute(0, 7);

// The help panel names every key of the screen; its last row says how
// amounts are typed, which depends on the company's option.
constexpr std::array<std::string_view, 4> helpLines{
    " <F1> = Exit this screen      <F2> = Erase line     <Alt-F2> = Erase all lines",
    " <F5> = Edit saved lines      <F6> = View saved lines (F6 again ends)",
    " <F7> = Edit field in place   <F8> = Repeat the field from the line above",
    " <F10> = Save this screen     <Enter>, <ARROWS> = Move    <Backspace> = Erase"};
constexpr std::string_view escapeHelp = " <Esc> at the first field = Session menu    ";
constexpr std::string_view pointAmounts = "Amounts: 1234.56 or 1,234.56";
constexpr std::string_view centAmounts = "In cents: 123456 is 1,234.56";
constexpr int helpWidth = 78;

std::string reviewText(const EntryLine& l) {
  return formatPicture(reviewPicture,
                       {l.journal, l.month, l.day, l.year, l.description, l.reference, l.account,
                        std::string("-"), l.sub, l.debit, l.credit});
}

// Lists saved lines from the review window start on rows 3-7.
void listReviewRows(JournalEntry& je) {
  for (int row = 0; row < reviewRows; ++row) {
    const int number = je.windowStart + row;
    if (number > je.lineCount) break;
    writeDirect(je.fw, reviewText(readLine(je, number)), reviewTop + row, reviewColumn, reverse);
  }
}

std::string repeated(unsigned char c, int n) {
  return std::string(static_cast<std::size_t>(n), static_cast<char>(c));
}

// A flashing line centred on row 9 ("VIEW SCROLLING", "VIEW EDITING").
void showModeLine(JournalEntry& je, std::string_view text) {
  je.fw.msg.text = std::string(text);
  je.fw.msg.row = 9;
  je.fw.msg.column = 0;
  je.fw.msg.flash = true;
  showMessage(je.fw);
}

// The review window from its current start, in its box.
void drawReviewWindow(JournalEntry& je) {
  if (je.lineCount == 0) return;
  listReviewRows(je);
  setColour(je.fw, 7, 0);
  drawBox(je.fw, 2, 1, 80, 7);
}

}  // namespace

void showReviewWindow(JournalEntry& je) {
  je.windowStart = std::max(1, je.lineCount - (reviewRows - 1));
  drawReviewWindow(je);
}

void showTotal(JournalEntry& je) {
  writeDirect(je.fw, formatPicture(totalPicture, {je.debitTotal - je.creditTotal}), 22, 54,
              reverse);
}

void showFieldOf(JournalEntry& je, int line, int field, std::uint8_t attr) {
  const std::string& buffer = je.lines[static_cast<std::size_t>(line - 1)];
  writeDirect(je.fw, shownText(fieldText(buffer, field)), screenRow(line),
              entryField(field).inputColumn(), attr);
}

void drawEntryScreen(JournalEntry& je) {
  Framework& fw = je.fw;
  fw.msg.text.clear();
  fw.msg.title = true;
  showMessage(fw);
  showReviewWindow(je);
  writeDirect(fw, "JR   Date       Description      Ref.  Account #     Debit        Credit", 11, 3,
              normal);
  writeDirect(fw, "  -- -------- -------------------- ----- --------- ------------- -------------",
              12, 1, normal);
  for (int line = 1; line <= screenLines; ++line) {
    for (const EntryField& f : entryFields) {
      writeDirect(fw, f.label, screenRow(line), f.column, normal);
      writeDirect(fw, repeated('.', f.width), screenRow(line), f.inputColumn(), normal);
    }
  }
  setColour(fw, 7, 0);
  drawBox(fw, 10, 1, 80, 12);
  // The box's bottom border becomes the top of the message and total boxes.
  writeDirect(fw, repeated(204, 1), 21, 1, normal);
  writeDirect(fw, repeated(203, 1), 21, 29, normal);
  writeDirect(fw, repeated(203, 1), 21, 52, normal);
  writeDirect(fw, repeated(185, 1), 21, 80, normal);
  for (int column : {1, 29, 52, 80}) writeDirect(fw, repeated(186, 1), 22, column, normal);
  const std::string bottom = repeated(200, 1) + repeated(205, 27) + repeated(188, 1);
  writeDirect(fw, bottom, 23, 1, normal);
  writeDirect(fw, bottom, 23, 52, normal);
  writeDirect(fw, "F1 Help", 25, 3, normal);
  showTotal(je);
}

void showHelpPanel(JournalEntry& je) {
  Framework& fw = je.fw;
  const auto padded = [](std::string text) {
    text.resize(helpWidth, ' ');
    return text;
  };
  for (int i = 0; i < 4; ++i)
    writeDirect(fw, padded(std::string(helpLines[static_cast<std::size_t>(i)])), 3 + i, 2, reverse);
  const std::string_view amounts = je.divisor == 1 ? pointAmounts : centAmounts;
  writeDirect(fw, padded(std::string(escapeHelp) + std::string(amounts)), 7, 2, reverse);
  setColour(fw, 7, 0);
  drawBox(fw, 2, 1, 80, 7);
  fw.msg.text = "Exit this screen.";
  fw.msg.row = 3;
  fw.msg.column = 10;
  fw.msg.flash = true;
  showMessage(fw);
  while (static_cast<unsigned char>(getKey(fw).at(0)) != key::f1) {
  }
  writeDirect(fw, std::string(7 * 80, ' '), 2, 1, normal);
  // In view editing the window start says where the edited block is saved
  // back: the window comes back as it was instead of moving to the newest
  // lines.
  if (je.viewEditing) {
    drawReviewWindow(je);
  } else {
    showReviewWindow(je);
  }
}

void runViewScrolling(JournalEntry& je) {
  Framework& fw = je.fw;
  showModeLine(je, "VIEW SCROLLING");
  int row = reviewTop;  // row of the selected line
  const int lastRow = reviewTop + reviewRows - 1;
  for (;;) {
    locate(fw, row, 2);
    const auto k = static_cast<unsigned char>(getKeyShowingCursor(fw).at(0));
    const int selected = je.windowStart + row - reviewTop;
    if (k == key::f1 || k == key::f6) break;
    if (k == key::up) {
      if (row > reviewTop) {
        --row;
      } else if (je.windowStart > 1) {
        --je.windowStart;
        listReviewRows(je);
      } else {
        fw.platform.console.beep();
      }
    } else if (k == key::down) {
      if (selected >= je.lineCount) {
        fw.platform.console.beep();
      } else if (row < lastRow) {
        ++row;
      } else if (je.windowStart + reviewRows - 1 < je.lineCount) {
        ++je.windowStart;
        listReviewRows(je);
      } else {
        fw.platform.console.beep();
      }
    } else {
      fw.platform.console.beep();
    }
  }
  writeDirect(fw, std::string(80, ' '), 9, 1, normal);
}

void startViewEditing(JournalEntry& je) {
  je.viewEditing = true;
  showModeLine(je, "VIEW EDITING");
  for (int line = 1; line <= screenLines; ++line) {
    const int number = je.windowStart + line - 1;
    auto& buffer = je.lines[static_cast<std::size_t>(line - 1)];
    buffer =
        number <= je.lineCount ? bufferFromLine(readLine(je, number), je.divisor) : blankLine();
    for (int field = 1; field <= fieldCount; ++field) showFieldOf(je, line, field);
  }
}

}  // namespace gl::journal
