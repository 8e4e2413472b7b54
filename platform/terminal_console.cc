#include "platform/terminal_console.h"

#include <langinfo.h>
#include <ncursesw/curses.h>
#include <ncursesw/term.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string_view>

#include "platform/cp437.h"
#include "platform/keys.h"
#include "platform/report_review.h"

namespace gl::platform {

namespace {

// PC colour numbers (0 black, 1 blue, 2 green, 3 cyan, 4 red, 5 magenta,
// 6 brown, 7 grey) to curses' (1 red, 4 blue, 3 yellow, 6 cyan).
constexpr short cursesColour[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                   COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

// curses waits this long after an Esc for the rest of a key's sequence;
// then whatever came with the Esc in the same burst (an Alt key sent as an
// Esc prefix, a sequence curses does not know) is read within the second
// wait. A lone Esc arrives after both, so both are short.
constexpr int escDelayMilliseconds = 25;
constexpr int escBurstMilliseconds = 10;
// A look for a pending key (a read that does not wait) asks the terminal at
// most this often; a key pressed meanwhile is seen at the next look after.
constexpr std::chrono::milliseconds pollInterval{5};
// A wait for a key wakes this often (milliseconds): curses reports a resize
// only when a read returns, and a read that is restarted after the signal
// would keep a resized terminal unpainted until the next key.
constexpr int waitSlice = 100;

// Our own key codes for sequences we register, well above the codes curses
// gives the extended capabilities of a terminal description.
constexpr int ctrlHomeFallbackCode = KEY_MAX + 512;
constexpr int firstKeypadCode = ctrlHomeFallbackCode + 1;

// Sequences that TERM=screen and some others send but do not describe.
struct Sequence {
  const char* text;
  int code;
};
const Sequence extraSequences[] = {
    {"\033[1;2Q", KEY_F(14)}, {"\033[18;5~", KEY_F(31)}, {"\033[1;3Q", KEY_F(50)},
    {"\033[1;3R", KEY_F(51)}, {"\033[1;3S", KEY_F(52)},  {"\033[21;3~", KEY_F(58)},
    {"\033[1~", KEY_HOME},    {"\033[4~", KEY_END},
};

// The curses key codes of the PC's keys, named as in the key table
// (platform/keys.h). F12 is the report pause, as Ctrl-S is.
const std::map<int, RawKey>& cursesKeys() {
  static const std::map<int, RawKey> keys = [] {
    const std::pair<int, std::string_view> names[] = {
        {KEY_UP, "Up"},          {KEY_DOWN, "Down"},           {KEY_LEFT, "Left"},
        {KEY_RIGHT, "Right"},    {KEY_F(14), "Shift-F2"},      {KEY_F(31), "Ctrl-F7"},
        {KEY_F(50), "Alt-F2"},   {KEY_F(51), "Alt-F3"},        {KEY_F(52), "Alt-F4"},
        {KEY_F(58), "Alt-F10"},  {KEY_HOME, "Home"},           {KEY_END, "End"},
        {KEY_PPAGE, "PgUp"},     {KEY_NPAGE, "PgDn"},          {KEY_IC, "Insert"},
        {KEY_DC, "Delete"},      {KEY_BACKSPACE, "Backspace"}, {KEY_ENTER, "Enter"},
        {KEY_BTAB, "Shift-Tab"}, {KEY_F(12), "Pause"},
    };
    std::map<int, RawKey> m;
    for (const auto& [code, name] : names) m.emplace(code, *keyNamed(name));
    for (int n = 1; n <= 10; ++n) m.emplace(KEY_F(n), *keyNamed('F' + std::to_string(n)));
    return m;
  }();
  return keys;
}

// The numeric keypad in application mode (which keypad() switches on):
// each key gives the character it is labelled with, as on the PC with Num
// Lock on. Undescribed, these would arrive as Esc and two letters.
struct KeypadKey {
  const char* text;
  char ch;
};
const KeypadKey keypadKeys[] = {
    {"\033Op", '0'}, {"\033Oq", '1'},  {"\033Or", '2'}, {"\033Os", '3'}, {"\033Ot", '4'},
    {"\033Ou", '5'}, {"\033Ov", '6'},  {"\033Ow", '7'}, {"\033Ox", '8'}, {"\033Oy", '9'},
    {"\033On", '.'}, {"\033Ok", '+'},  {"\033Om", '-'}, {"\033Oj", '*'}, {"\033Oo", '/'},
    {"\033OX", '='}, {"\033OM", '\r'},
};

class TerminalConsole : public Console {
 public:
  explicit TerminalConsole(SCREEN* screen) : screen_(screen) {
    set_term(screen_);
    cbreak();
    noecho();
    nonl();
    keypad(stdscr, TRUE);
    intrflush(stdscr, FALSE);
    set_escdelay(escDelayMilliseconds);
    allowFlowControlKeys();
    if (has_colors()) setUpColours();
    ctrlHomeCode_ = lookUpCtrlHome();
    for (const auto& s : extraSequences)
      if (key_defined(s.text) == 0) define_key(s.text, s.code);
    if (key_defined("\033[1;5H") == 0) define_key("\033[1;5H", ctrlHomeCode_);
    defineKeypad();
    open_ = true;
  }
  ~TerminalConsole() override { close(); }

  void show(const VideoBuffer& screen) override {
    if (shown_ && screen == last_) return;
    last_ = screen;
    shown_ = true;
    draw();
  }

  bool interactive() const override { return true; }
  // Ctrl-S reaches the program on every terminal (flow control is off);
  // F12 only where the terminal has it.
  std::string_view pauseKeyName() const override { return "CTRL-S"; }

  void review(std::span<const std::string> reportLines) override;

  std::optional<RawKey> readKey(bool wait) override {
    // A report looks between every two records: the keyboard itself is
    // asked at most once in pollInterval, so a look costs no system call.
    if (!wait) {
      const auto now = std::chrono::steady_clock::now();
      if (now - lastPoll_ < pollInterval) return std::nullopt;
      lastPoll_ = now;
    }
    for (;;) {
      timeout(wait ? waitSlice : 0);
      wint_t ch = 0;
      const int kind = get_wch(&ch);
      if (kind == ERR) {
        if (wait) continue;
        return std::nullopt;
      }
      if (kind == KEY_CODE_YES && ch == KEY_RESIZE) {
        resized();
        continue;
      }
      if (tooSmall()) continue;  // nothing the user cannot see is typed into
      if (auto key = translate(kind, ch)) return key;
      if (!wait) return std::nullopt;
    }
  }

  void flushKeys() override { flushinp(); }

  void pause(int milliseconds) override {
    constexpr int step = 50;
    for (int waited = 0; waited < milliseconds; waited += step) {
      wint_t ch = 0;
      const int kind = readWithin(step, ch);
      if (kind == ERR) continue;
      if (kind == KEY_CODE_YES && ch == KEY_RESIZE) {
        resized();
        continue;
      }
      pushBack(kind, ch);  // read by the next look for a key
      return;
    }
  }
  void beep() override { ::beep(); }

  void close() override {
    if (!open_) return;
    open_ = false;
    endwin();
    std::fflush(stdout);
    delscreen(screen_);
    screen_ = nullptr;
  }

 private:
  // Ctrl-S is the pause key: let it through instead of stopping output.
  void allowFlowControlKeys() {
    termios t{};
    if (tcgetattr(STDIN_FILENO, &t) == 0) {
      t.c_iflag &= ~static_cast<tcflag_t>(IXON);
      tcsetattr(STDIN_FILENO, TCSANOW, &t);
      def_prog_mode();
    }
  }

  void setUpColours() {
    start_color();
    sixteen_ = COLORS >= 16 && COLOR_PAIRS > 128;
    if (sixteen_) {
      for (short fg = 0; fg < 16; ++fg)
        for (short bg = 0; bg < 8; ++bg)
          init_pair(static_cast<short>(1 + fg * 8 + bg),
                    static_cast<short>(cursesColour[fg & 7] + (fg & 8)), cursesColour[bg]);
    } else {
      // Pair fg * 8 + bg; pair 0 (black on black) is set as the default.
      assume_default_colors(COLOR_BLACK, COLOR_BLACK);
      for (short fg = 0; fg < 8; ++fg)
        for (short bg = 0; bg < 8; ++bg)
          if (fg * 8 + bg > 0 && fg * 8 + bg < COLOR_PAIRS)
            init_pair(static_cast<short>(fg * 8 + bg), cursesColour[fg], cursesColour[bg]);
    }
  }

  int lookUpCtrlHome() {
    char name[] = "kHOM5";
    const char* seq = tigetstr(name);
    if (seq != nullptr && seq != reinterpret_cast<char*>(-1)) {
      const int code = key_defined(seq);
      if (code > 0) return code;
    }
    return ctrlHomeFallbackCode;
  }

  // A keypad sequence the description names keeps its code (xterm's
  // KEY_C1 for "1"); the others get codes of ours.
  void defineKeypad() {
    int next = firstKeypadCode;
    for (const auto& k : keypadKeys) {
      int code = key_defined(k.text);
      if (code <= 0) {
        code = next++;
        define_key(k.text, code);
      }
      if (code != ctrlHomeCode_) keypadChars_.emplace(code, k.ch);
    }
  }

  bool tooSmall() const { return LINES < screenRows || COLS < screenColumns; }

  void cellAttributes(std::uint8_t attr, attr_t& attrs, short& pair) const {
    const int fg = attr & 15, bg = (attr >> 4) & 7;
    attrs = (attr & 128) ? A_BLINK : A_NORMAL;
    pair = 0;
    if (!has_colors()) {
      if (bg != 0) attrs |= A_REVERSE;
      if (fg & 8) attrs |= A_BOLD;
      return;
    }
    if (sixteen_) {
      pair = static_cast<short>(1 + fg * 8 + bg);
    } else {
      pair = static_cast<short>((fg & 7) * 8 + bg);
      if (pair >= COLOR_PAIRS) pair = 0;
      if (fg & 8) attrs |= A_BOLD;
    }
  }

  // What changed since the last draw goes to curses, which sends only
  // that to the terminal.
  void draw() {
    if (!open_) return;
    if (tooSmall() || !drawnWhole_) {
      drawWhole();
      return;
    }
    for (int r = 1; r <= screenRows; ++r)
      for (int c = 1; c <= screenColumns; ++c)
        if (!(last_.at(r, c) == drawn_.at(r, c))) drawCell(r, c);
    finishDraw();
  }

  // After a resize: everything drawn again. Keys typed while the screen was
  // too small to be seen go with that screen, also those still unread when
  // the terminal grew.
  void resized() {
    const bool wasTooSmall = shownTooSmall_;
    drawWhole();
    if (wasTooSmall && !tooSmall()) flushinp();
  }

  // Everything again: at the start, after a resize and after the review.
  void drawWhole() {
    if (!open_) return;
    erase();
    drawnWhole_ = false;
    shownTooSmall_ = tooSmall();
    if (tooSmall()) {
      char text[160];
      std::snprintf(text, sizeof text,
                    "This screen needs 80 columns and 25 rows; the terminal has %d x %d. "
                    "Please make it larger.",
                    COLS, LINES);
      // In the PC's normal colours: the default pair is black on black
      // where the terminal has only 8 colours.
      attr_t attrs;
      short pair;
      cellAttributes(7, attrs, pair);
      curs_set(0);
      attr_set(attrs, pair, nullptr);
      // Broken between words to the terminal's width, as far as its rows go.
      std::string_view rest = text;
      for (int row = 0; row < LINES && !rest.empty(); ++row) {
        std::size_t cut = rest.size();
        if (cut > static_cast<std::size_t>(COLS)) {
          cut = rest.rfind(' ', static_cast<std::size_t>(COLS));
          if (cut == std::string_view::npos || cut == 0) cut = static_cast<std::size_t>(COLS);
        }
        mvaddnstr(row, 0, rest.data(), static_cast<int>(cut));
        rest.remove_prefix(cut);
        while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
      }
      attr_set(A_NORMAL, 0, nullptr);
      refresh();
      return;
    }
    if (!shown_) {
      refresh();
      return;
    }
    for (int r = 1; r <= screenRows; ++r)
      for (int c = 1; c <= screenColumns; ++c) drawCell(r, c);
    drawnWhole_ = true;
    finishDraw();
  }

  void drawCell(int r, int c) {
    const Cell& cell = last_.at(r, c);
    wchar_t glyph[2] = {static_cast<wchar_t>(cp437Glyph(cell.ch)), 0};
    attr_t attrs;
    short pair;
    cellAttributes(cell.attr, attrs, pair);
    cchar_t cc;
    setcchar(&cc, glyph, attrs, pair, nullptr);
    mvadd_wch(r - 1, c - 1, &cc);  // the last cell answers ERR; it is drawn anyway
  }

  void finishDraw() {
    drawn_ = last_;
    curs_set(last_.cursorVisible ? 1 : 0);
    move(last_.cursorRow - 1, last_.cursorColumn - 1);
    refresh();
  }

  void paintReview(const ReportReview& view, std::span<const std::string> reportLines,
                   std::string_view status);
  std::optional<RawKey> reviewKey();
  std::optional<std::string> readSearchText(const ReportReview& view,
                                            std::span<const std::string> reportLines);

  // The raw key for what curses read; nothing for keys the PC has not.
  std::optional<RawKey> translate(int kind, wint_t ch) {
    if (kind == KEY_CODE_YES) return functionKey(static_cast<int>(ch));
    switch (ch) {
      case 27:
        return escapeOrAlt();
      case 19:  // Ctrl-S
        return extendedKey(scan::pause);
      case '\n':
      case '\r':
        return RawKey("\r");
      case 127:
      case 8:
        return RawKey("\b");
      default:
        break;
    }
    if (auto code = cp437Code(static_cast<char32_t>(ch)))
      return RawKey(1, static_cast<char>(*code));
    return std::nullopt;
  }

  std::optional<RawKey> functionKey(int code) {
    if (code == ctrlHomeCode_) return keyNamed("Ctrl-Home");
    if (auto k = cursesKeys().find(code); k != cursesKeys().end()) return k->second;
    if (auto k = keypadChars_.find(code); k != keypadChars_.end()) return RawKey(1, k->second);
    return std::nullopt;
  }

  // What an Esc starts. Alone it is the Esc key. What arrives with it in the
  // same burst no typist can produce: terminals send Alt+key that way, so
  // F2/F3/F4/F10 become the Alt keys; a second Esc is an Esc of its own; any
  // other Alt key (extended codes no screen accepts on the PC) and the rest
  // of a sequence curses does not know are dropped, never delivered as Esc
  // and stray letters.
  std::optional<RawKey> escapeOrAlt() {
    wint_t next = 0;
    const int kind = readWithin(escBurstMilliseconds, next);
    if (kind == ERR) return RawKey("\x1b");
    if (kind == KEY_CODE_YES) {
      switch (next) {
        case KEY_F(2):
          return extendedKey(scan::altF2);
        case KEY_F(3):
          return extendedKey(scan::altF3);
        case KEY_F(4):
          return extendedKey(scan::altF4);
        case KEY_F(10):
          return extendedKey(scan::altF10);
        default:
          return std::nullopt;
      }
    }
    if (next == 27) {
      pushBack(kind, next);
      return RawKey("\x1b");
    }
    if (next == '[') {
      // Control sequence: parameters and intermediates up to a final byte.
      while (readWithin(escBurstMilliseconds, next) == OK && !(next >= 0x40 && next <= 0x7E)) {
      }
    } else if (next == 'O') {
      readWithin(escBurstMilliseconds, next);
    }
    return std::nullopt;
  }

  static int readWithin(int milliseconds, wint_t& ch) {
    timeout(milliseconds);
    return get_wch(&ch);
  }

  static void pushBack(int kind, wint_t ch) {
    if (kind == KEY_CODE_YES)
      ungetch(static_cast<int>(ch));
    else
      unget_wch(static_cast<wchar_t>(ch));
  }

  SCREEN* screen_ = nullptr;
  bool open_ = false;
  bool sixteen_ = false;
  bool shown_ = false;
  bool drawnWhole_ = false;     // drawn_ is what the terminal shows
  bool shownTooSmall_ = false;  // the terminal shows the too-small message
  int ctrlHomeCode_ = ctrlHomeFallbackCode;
  std::map<int, char> keypadChars_;  // curses code -> character of a keypad key
  VideoBuffer last_;
  VideoBuffer drawn_;
  std::chrono::steady_clock::time_point lastPoll_{};
};

// The keys of the review on its status row, in full where they fit.
constexpr std::string_view reviewKeys = "  Arrows PgUp PgDn Home End  / search  n next  Enter done";
constexpr std::string_view reviewKeysShort = "  / search  Enter done";

// The lines at the window's place, the matches of the last search
// highlighted, and the status row in reverse video.
void TerminalConsole::paintReview(const ReportReview& view,
                                  std::span<const std::string> reportLines,
                                  std::string_view status) {
  attr_t normal, reverse;
  short normalPair, reversePair;
  cellAttributes(7, normal, normalPair);
  cellAttributes(0x70, reverse, reversePair);
  erase();
  curs_set(0);
  const int rows = LINES - 1;
  const std::string& found = view.lastSearch();
  for (int y = 0; y < rows; ++y) {
    const std::size_t i = static_cast<std::size_t>(view.top() + y);
    if (i >= reportLines.size()) break;
    const std::string& line = reportLines[i];
    std::wstring shown;
    for (std::size_t x = static_cast<std::size_t>(view.left());
         x < line.size() && shown.size() < static_cast<std::size_t>(COLS); ++x)
      shown.push_back(static_cast<wchar_t>(cp437Glyph(static_cast<std::uint8_t>(line[x]))));
    attr_set(normal, normalPair, nullptr);
    mvaddnwstr(y, 0, shown.c_str(), static_cast<int>(shown.size()));
    if (found.empty()) continue;
    for (std::size_t at = 0; at + found.size() <= line.size(); ++at) {
      if (!std::equal(found.begin(), found.end(), line.begin() + static_cast<long>(at),
                      [](char a, char b) {
                        return std::toupper(static_cast<unsigned char>(a)) ==
                               std::toupper(static_cast<unsigned char>(b));
                      }))
        continue;
      const int x = static_cast<int>(at) - view.left();
      const int from = std::max(0, x), to = std::min(COLS, x + static_cast<int>(found.size()));
      if (from < to) mvchgat(y, from, to - from, reverse, reversePair, nullptr);
    }
  }
  std::string text(status);
  text.resize(static_cast<std::size_t>(std::max(0, COLS - 1)), ' ');
  attr_set(reverse, reversePair, nullptr);
  mvaddnstr(LINES - 1, 0, text.c_str(), COLS - 1);
  attr_set(A_NORMAL, 0, nullptr);
  refresh();
}

// One key of the review, waited for; nothing for a resize (the caller
// paints again) and for keys the PC has not.
std::optional<RawKey> TerminalConsole::reviewKey() {
  wint_t ch = 0;
  int kind = ERR;
  timeout(waitSlice);
  while ((kind = get_wch(&ch)) == ERR) {
  }
  if (kind == KEY_CODE_YES && ch == KEY_RESIZE) return std::nullopt;
  return translate(kind, ch);
}

// The search text typed on the status row after "/"; nothing after Esc.
std::optional<std::string> TerminalConsole::readSearchText(
    const ReportReview& view, std::span<const std::string> reportLines) {
  std::string text;
  for (;;) {
    paintReview(view, reportLines, "/" + text);
    curs_set(1);
    move(LINES - 1, std::min(COLS - 1, static_cast<int>(text.size()) + 1));
    refresh();
    const auto key = reviewKey();
    if (!key) continue;
    if (*key == "\x1b") return std::nullopt;
    if (*key == "\r") return text;
    if (*key == "\b") {
      if (!text.empty()) text.pop_back();
    } else if (key->size() == 1 && static_cast<unsigned char>((*key)[0]) >= 32) {
      text += *key;
    }
  }
}

void TerminalConsole::review(std::span<const std::string> reportLines) {
  if (!open_ || reportLines.empty()) return;
  ReportReview view(reportLines, LINES - 1, COLS);
  std::string note;
  for (;;) {
    view.resize(LINES - 1, COLS);
    std::string status = ' ' + view.position() + (note.empty() ? "" : "  " + note);
    status += status.size() + reviewKeys.size() < static_cast<std::size_t>(COLS) ? reviewKeys
                                                                                 : reviewKeysShort;
    paintReview(view, reportLines, status);
    note.clear();
    const auto key = reviewKey();
    if (!key) continue;
    if (*key == "/") {
      if (auto text = readSearchText(view, reportLines);
          text && !text->empty() && !view.search(*text))
        note = "\"" + *text + "\" is not in the report.";
      continue;
    }
    if ((*key == "n" || *key == "N") && !view.lastSearch().empty() && !view.searchAgain()) {
      note = "\"" + view.lastSearch() + "\" is not in the report.";
      continue;
    }
    if (!view.key(*key)) break;
  }
  drawWhole();
}

}  // namespace

std::unique_ptr<Console> makeTerminalConsole(std::string& error) {
  std::setlocale(LC_ALL, "");
  const char* codeset = nl_langinfo(CODESET);
  if (codeset == nullptr || std::strcmp(codeset, "UTF-8") != 0) {
    error = std::string(
                "the terminal screen needs a UTF-8 locale (for example LANG=C.UTF-8); "
                "this one's character set is ") +
            (codeset ? codeset : "unknown");
    return nullptr;
  }
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    error =
        "no terminal: run it in a terminal, or headless with GL_KEYS or GL_TYPE (see "
        "docs/consoles.md)";
    return nullptr;
  }
  const char* term = std::getenv("TERM");
  if (term == nullptr || *term == '\0') {
    error = "TERM is not set: the terminal's type is unknown";
    return nullptr;
  }
  SCREEN* screen = newterm(nullptr, stdout, stdin);
  if (screen == nullptr) {
    error = std::string("the terminal type \"") + term + "\" is unknown here";
    return nullptr;
  }
  return std::make_unique<TerminalConsole>(screen);
}

}  // namespace gl::platform
