// The entry editor: the cursor walks the eight lines field by field; typed
// characters fill the fields, the checks run as the cursor passes, and the
// running debit and credit totals follow every amount field.
//
// An amount field's value is taken out of its running total when typing
// starts over it (or an in-place edit begins) and put back when the field
// is left; `pending` remembers that it is out, so that a value is never
// counted twice (help panel in mid-field, F10 on the last field) nor lost.
//
// An amount field is left only holding a number: "1,234.56" is 1234.56, but
// "12x" or "1.2.3" would count as some other figure without a word, so the
// cursor stays on such a field, with a beep and a message, until it is typed
// again or the line erased.
#include "journal_entry.h"
#include "ledgerlib/screen.h"

namespace gl::journal {
namespace {

class Editor {
 public:
  explicit Editor(JournalEntry& je) : je_(je), fw_(je.fw) {}

  unsigned char run();

 private:
  JournalEntry& je_;
  Framework& fw_;
  Cursor c_;
  bool pending_ = false;

  std::string& buffer() { return je_.lines[static_cast<std::size_t>(c_.line - 1)]; }
  const EntryField& field() const { return entryField(c_.field); }
  bool atHome() const { return c_.line == 1 && c_.field == 1 && c_.position == 1; }
  bool atLastField() const { return c_.line == screenLines && c_.field == fieldCount; }
  int column() const { return field().inputColumn() + c_.position - 1; }
  int row() const { return screenRow(c_.line); }

  double valueOf(int line, int f) {
    return amountValue(fieldText(je_.lines[static_cast<std::size_t>(line - 1)], f), je_.divisor);
  }
  void addToTotal(int f, double value) {
    (f == fld::debit ? je_.debitTotal : je_.creditTotal) += value;
    showTotal(je_);
  }
  // Takes the current amount field's value out of its total.
  void takeOut() {
    if (!field().isAmount() || pending_) return;
    addToTotal(c_.field, -valueOf(c_.line, c_.field));
    pending_ = true;
  }
  // Puts it back (with whatever the field now holds).
  void putBack() {
    if (!pending_) return;
    pending_ = false;
    addToTotal(c_.field, valueOf(c_.line, c_.field));
  }

  // True (after the beep and the message, with the cursor back at the
  // field's start) when the cursor is on an amount field that does not hold
  // a number and so may not leave it.
  bool heldOnAmount();
  void enter(int line, int f, bool byLeftOrUp);
  // Moves to the next field; false when there is none (end of line 8).
  bool next();
  bool type(unsigned char ch);
  void erase(int line);
  void editInPlace();
  void repeatField();
  void discardScreen();
};

bool Editor::heldOnAmount() {
  if (!field().isAmount() || amountNumber(fieldText(buffer(), c_.field))) return false;
  putBack();
  c_.position = 1;
  showError(je_, "** Amount Not A Number **");
  return true;
}

void Editor::enter(int line, int f, bool byLeftOrUp) {
  putBack();
  c_ = {line, f, 1};
  if (byLeftOrUp) return;
  if (f == fld::month) checkJournal(je_, line);
  if (f == fld::description) checkDate(je_, line);
  if (f == fld::debit) checkAccount(je_, line);
}

bool Editor::next() {
  if (c_.field < fieldCount) {
    enter(c_.line, c_.field + 1, false);
  } else if (c_.line < screenLines) {
    enter(c_.line + 1, 1, false);
  } else {
    return false;
  }
  return true;
}

// Types a character at the cursor; true when it completed line 8.
bool Editor::type(unsigned char ch) {
  if (c_.position == 1) takeOut();
  std::string& b = buffer();
  const auto at = static_cast<std::size_t>(bufferPosition(c_.field) + c_.position - 2);
  b[at] = static_cast<char>(ch);
  writeDirect(fw_, std::string(1, static_cast<char>(ch)), row(), column(), 7);
  if (c_.position == 1) {
    std::string text = fieldText(b, c_.field);
    setFieldText(b, c_.field, text.substr(0, 1));
    writeDirect(fw_, std::string(static_cast<std::size_t>(field().width - 1), '.'), row(),
                column() + 1, 7);
  }
  if (c_.position < field().width) {
    ++c_.position;
    return false;
  }
  if (heldOnAmount()) return false;
  putBack();
  return !next();
}

void Editor::erase(int line) {
  std::string& b = je_.lines[static_cast<std::size_t>(line - 1)];
  addToTotal(fld::debit, -valueOf(line, fld::debit));
  addToTotal(fld::credit, -valueOf(line, fld::credit));
  b = blankLine();
  for (int f = 1; f <= fieldCount; ++f) showFieldOf(je_, line, f);
}

void Editor::editInPlace() {
  takeOut();
  showFieldOf(je_, c_.line, c_.field, attribute(0, 7));
  for (;;) {
    locate(fw_, row(), column());
    const auto k = static_cast<unsigned char>(getKeyShowingCursor(fw_).at(0));
    const int width = field().width;
    std::string& b = buffer();
    const auto at = static_cast<std::size_t>(bufferPosition(c_.field) + c_.position - 2);
    if (k == key::enter || k == key::escape || k == key::f10) break;
    if (k >= 32 && k <= 126) {
      b[at] = static_cast<char>(k);
      writeDirect(fw_, std::string(1, static_cast<char>(k)), row(), column(), attribute(0, 7));
      if (c_.position < width) ++c_.position;
    } else if (k == key::right) {
      if (c_.position < width) ++c_.position;
    } else if (k == key::left) {
      if (c_.position > 1) --c_.position;
    } else if (k == key::backspace && c_.position > 1) {
      --c_.position;
      b[at - 1] = ' ';
      writeDirect(fw_, ".", row(), column(), attribute(0, 7));
    }
  }
  showFieldOf(je_, c_.line, c_.field);
  if (heldOnAmount()) return;
  putBack();
  // After the last field of the screen the cursor stays, back at its start.
  if (!next()) c_.position = 1;
}

void Editor::repeatField() {
  const std::string& source =
      c_.line == 1 ? je_.previousLine : je_.lines[static_cast<std::size_t>(c_.line - 2)];
  const std::string text = c_.field == fld::reference && je_.incrementReference
                               ? incrementedReference(fieldText(source, fld::reference))
                               : fieldText(source, c_.field);
  // The field is blank, so it counts as zero in its total, taken out or not.
  pending_ = false;
  setFieldText(buffer(), c_.field, text);
  showFieldOf(je_, c_.line, c_.field);
  if (field().isAmount()) addToTotal(c_.field, valueOf(c_.line, c_.field));
  next();
}

// Esc leaves the screen without saving it: its lines leave the totals too.
void Editor::discardScreen() {
  for (int line = 1; line <= screenLines; ++line) {
    je_.debitTotal -= valueOf(line, fld::debit);
    je_.creditTotal -= valueOf(line, fld::credit);
  }
}

unsigned char Editor::run() {
  for (;;) {
    locate(fw_, row(), column());
    const auto k = static_cast<unsigned char>(getKeyShowingCursor(fw_).at(0));
    switch (k) {
      case key::escape:
        if (atHome() && !je_.viewEditing) {
          discardScreen();
          return k;
        }
        break;
      case key::f1:
        showHelpPanel(je_);
        break;
      case key::f2:
        putBack();
        erase(c_.line);
        c_.position = 1;
        break;
      case key::f3:
      case key::f4:
      case key::f9:
      case key::altF3:
      case key::altF4:
      case key::altF10:
        break;
      case key::f5: {
        bool screenBlank = true;
        for (const auto& b : je_.lines) screenBlank = screenBlank && isEmptyLine(b);
        if (!je_.viewEditing && atHome() && je_.lineCount > 0 && screenBlank) startViewEditing(je_);
        break;
      }
      case key::f6:
        if (je_.viewEditing) break;
        if (je_.lineCount == 0) {
          fw_.platform.console.beep();
        } else {
          runViewScrolling(je_);
        }
        break;
      case key::f7:
        editInPlace();
        break;
      case key::f8:
        if (isBlankLine(fieldText(buffer(), c_.field))) repeatField();
        break;
      case key::f10:
        if ((atLastField() || c_.position == 1) && !heldOnAmount()) {
          putBack();
          return k;
        }
        break;
      case key::up:
        if (c_.line > 1 && !heldOnAmount()) enter(c_.line - 1, c_.field, true);
        break;
      case key::down:
        if (c_.line < screenLines && !heldOnAmount()) enter(c_.line + 1, c_.field, false);
        break;
      case key::right:
      case key::enter:
        if (!atLastField() && !heldOnAmount()) next();
        break;
      case key::left:
        if (heldOnAmount()) break;
        if (c_.field > 1) {
          enter(c_.line, c_.field - 1, true);
        } else if (c_.line > 1) {
          enter(c_.line - 1, fieldCount, true);
        } else {
          enter(1, 1, true);
        }
        break;
      case key::backspace:
        if (c_.position > 1) {
          --c_.position;
          buffer()[static_cast<std::size_t>(bufferPosition(c_.field) + c_.position - 2)] = ' ';
          writeDirect(fw_, ".", row(), column(), 7);
        }
        break;
      case key::altF2:
        putBack();
        for (int line = 1; line <= screenLines; ++line) erase(line);
        c_ = {1, 1, 1};
        break;
      default:
        // Only printable characters are typed; other keys carry no text.
        if (k >= 32 && k <= 126 && type(k)) return k;
        break;
    }
  }
}

}  // namespace

unsigned char runEditor(JournalEntry& je) {
  Editor editor(je);
  return editor.run();
}

}  // namespace gl::journal
