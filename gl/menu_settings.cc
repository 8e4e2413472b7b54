// The settings screen: the three printers (type, setup sequences, where the
// output goes) and the drive map (default and shared drive, the directory of
// each drive letter). Changes are made on a copy of the configuration, which
// S or F10 saves to gl.conf; Esc leaves the settings without saving. Inside
// one printer or the drive map, Esc drops that part's changes.
#include <cctype>
#include <cstdio>
#include <optional>

#include "gl/menu.h"
#include "ledgerlib/screen.h"

namespace gl::front {
namespace {

namespace fs = std::filesystem;
using platform::PrinterOutput;

// Just above the error row (24) and the hint row (25), so a prompt overwrites neither.
constexpr int promptRow = 23;

struct OutputKind {
  PrinterOutput::Kind kind;
  std::string_view word;
};
// Read in both directions: outputText shows these words and parseOutput accepts them, so a new
// kind needs its row here to be shown by name and typed.
constexpr OutputKind outputKinds[] = {
    {PrinterOutput::Kind::spool, "spool"},   {PrinterOutput::Kind::file, "file"},
    {PrinterOutput::Kind::device, "device"}, {PrinterOutput::Kind::command, "command"},
    {PrinterOutput::Kind::pdf, "pdf"},
};

std::string outputText(const PrinterOutput& output) {
  for (const auto& k : outputKinds) {
    if (k.kind == output.kind) return std::string(k.word) + " " + output.target;
  }
  return output.target;
}

// Splits at the first blank, so "pdf   out" gives the kind pdf and the target "out"; later blanks
// stay part of the target. The word must match in lower case, and a word without a target is
// refused.
std::optional<PrinterOutput> parseOutput(std::string_view text) {
  auto blank = text.find(' ');
  if (blank == std::string_view::npos) return std::nullopt;
  std::string_view word = text.substr(0, blank);
  std::string_view target = text.substr(blank + 1);
  while (!target.empty() && target.front() == ' ') target.remove_prefix(1);
  if (target.empty()) return std::nullopt;
  for (const auto& k : outputKinds) {
    if (k.word == word) return PrinterOutput{k.kind, std::string(target)};
  }
  return std::nullopt;
}

// Setup bytes as typed on the screen: printable characters stand for
// themselves, \xHH is any byte, \\ a backslash.
std::string setupText(std::string_view bytes) {
  // A blank is written as \x20, since it would be hard to see between the brackets. The bytes 1B
  // 45 give \x1BE, which parseSetup reads back as the same two bytes because it takes exactly two
  // hex digits.
  std::string out;
  for (char c : bytes) {
    auto u = static_cast<unsigned char>(c);
    if (c == '\\') {
      out += "\\\\";
    } else if (u > 32 && u < 127) {
      out += c;
    } else {
      char hex[8];
      // The unsigned value keeps this to two digits; a negative char would be widened and print as
      // eight.
      std::snprintf(hex, sizeof hex, "\\x%02X", u);
      out += hex;
    }
  }
  return out;
}

std::optional<std::string> parseSetup(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      out += text[i];
      continue;
    }
    if (i + 1 < text.size() && text[i + 1] == '\\') {
      out += '\\';
      ++i;
    } else if (i + 3 < text.size() && (text[i + 1] == 'x' || text[i + 1] == 'X') &&
               std::isxdigit(static_cast<unsigned char>(text[i + 2])) &&
               std::isxdigit(static_cast<unsigned char>(text[i + 3]))) {
      out += static_cast<char>(std::stoi(std::string(text.substr(i + 2, 2)), nullptr, 16));
      // Leaves i on the second digit; the loop's own step then moves past it.
      i += 3;
    } else {
      return std::nullopt;
    }
  }
  // The limit counts decoded bytes, not typed characters: \x1B counts as one.
  if (out.size() > platform::maxSetupBytes) return std::nullopt;
  return out;
}

// One answer of a settings form: Esc, the value kept (Enter), or a typed one.
struct Answer {
  bool escape = false;
  std::optional<std::string> typed;
};

// Asks a value with its current one shown in brackets (cut with "..." when
// it is longer than the row).
Answer askValue(MenuState& m, std::string_view label, const std::string& current, int row,
                int length) {
  // The row is cleared first because questions can share it, as the drive map's do on row 19, and
  // a longer old label would show behind a shorter one.
  say(m, std::string(80, ' '), row, 1);
  // From column 3, 78 characters end exactly at column 80.
  say(m, fitted(std::string(label) + "  [" + current + "]", 78), row, 3);
  std::string answer = ask(m, ":", row + 1, 5, length);
  if (isEscape(answer)) return {true, std::nullopt};
  // F10 keeps the value just as Enter does.
  if (isEnter(answer) || isF10(answer)) return {};
  return {false, answer};
}

// Asks one value until it passes its check; false on Esc.
template <typename Parse, typename Apply>
bool askChecked(MenuState& m, std::string_view label, const std::string& current, int row,
                int length, std::string_view rule, Parse parse, Apply apply) {
  // Enter leaves without running the check, so the current value stays even if it would not pass
  // as typed. A refused answer puts the rule on the error row and asks again; apply sees only a
  // value that parse has accepted. After Esc the message row is left as it is, and the callers
  // redraw the screen.
  while (true) {
    Answer a = askValue(m, label, current, row, length);
    if (a.escape) return false;
    if (!a.typed) break;
    if (auto value = parse(*a.typed)) {
      apply(*value);
      break;
    }
    showError(m, rule);
  }
  showError(m, "");
  return true;
}

std::optional<int> printerType(std::string_view typed) {
  if (typed.size() == 1 && std::isdigit(static_cast<unsigned char>(typed[0])))
    return typed[0] - '0';
  return std::nullopt;
}

// One printer's form; its values reach the draft only when the form is
// gone through to the end.
void editPrinter(MenuState& m, platform::PrinterConfig& draft, std::size_t p) {
  platform::PrinterConfig printer = draft;
  titleScreen(m);
  say(m, "Printer " + std::to_string(p + 1), 3, 0, true);
  say(m, "<Enter> keeps the value in brackets.   <Esc> drops the changes to this printer.", hintRow,
      0);
  if (!askChecked(m, "Type (0-9; 0-2 LPT1-3, 3-4 COM1-2, 5 screen, 9 none)",
                  std::to_string(printer.type), 5, 1, "The type is one digit 0 to 9.", printerType,
                  [&](int type) { printer.type = type; }))
    return;
  // These point into the local copy, so the loop below fills its two fields and the draft is still
  // untouched.
  std::string* setups[] = {&printer.setupNormal, &printer.setupWide};
  const char* labels[] = {"Setup for ordinary paper (\\xHH for a byte, at most 19)",
                          "Setup for wide paper (\\xHH for a byte, at most 19)"};
  // The two questions take rows 8 and 11 with their answers on 9 and 12, between the type on row 5
  // and the output on row 14.
  for (int s = 0; s < 2; ++s) {
    if (!askChecked(m, labels[s], setupText(*setups[s]), 8 + 3 * s, 60,
                    "Write bytes as \\xHH and a backslash as \\\\; at most 19 bytes.", parseSetup,
                    [&](const std::string& bytes) { *setups[s] = bytes; }))
      return;
  }
  if (!askChecked(m, "Output (spool FILE, file FILE, device PATH, command PROGRAM, pdf DIR)",
                  outputText(printer.output), 14, 70,
                  "Start with spool, file, device, command or pdf, then the target.", parseOutput,
                  [&](const PrinterOutput& output) { printer.output = output; }))
    return;
  draft = printer;
}

std::optional<char> driveLetter(std::string_view typed) {
  if (typed.size() != 1) return std::nullopt;
  // Lower case is accepted but stored as upper case, so "c" and "C" name the same entry of the
  // drive map.
  char c = static_cast<char>(std::toupper(static_cast<unsigned char>(typed[0])));
  if (c < 'A' || c > 'Z') return std::nullopt;
  return c;
}

void drawDrives(MenuState& m, const platform::Config& config) {
  titleScreen(m);
  say(m, "Drive map", 3, 0, true);
  say(m,
      "Default drive " + std::string(1, config.defaultDrive) + "    Shared drive " +
          std::string(1, config.sharedDrive),
      4, 0);
  // Two columns of 13: entry 12 is on row 18 at the left, entry 13 on row 6 at column 42. All 26
  // letters thus end above row 19, where the questions are asked, and 38 characters from column 3
  // stop at column 40, short of the second column.
  int i = 0;
  for (const auto& [letter, dir] : config.drives) {
    std::string line = std::string(1, letter) + ": " + dir.string();
    say(m, fitted(line, 38), 6 + i % 13, i < 13 ? 3 : 42);
    ++i;
  }
  say(m, "A letter changes its directory, * the default and shared drives; <Esc> drops changes.",
      hintRow, 0);
}

// The drive map's form on a copy of the draft, which takes its changes when
// it is left with Enter (Esc drops them).
void editDrives(MenuState& m, platform::Config& draft) {
  platform::Config config = draft;
  while (true) {
    drawDrives(m, config);
    // Still empty after the inner loop when * was typed; that is how the two special drives are
    // told from a letter.
    std::optional<char> letter;
    while (!letter) {
      std::string answer = ask(m, "Drive to change (<Enter> when done) ?", promptRow, 0, 1);
      if (isEscape(answer)) return;
      if (isEnter(answer) || isF10(answer)) {
        draft = config;
        return;
      }
      if (answer == "*") break;
      letter = driveLetter(answer);
      if (!letter) showError(m, "Type a drive letter A to Z, or *.");
    }
    showError(m, "");
    if (!letter) {
      const auto rule = "Type a drive letter A to Z.";
      // Esc at the first question skips the second. Esc at the second keeps a new default drive,
      // and both remain in the local copy until the map is left with Enter.
      if (askChecked(m, "Default drive", std::string(1, config.defaultDrive), 19, 1, rule,
                     driveLetter, [&](char c) { config.defaultDrive = c; })) {
        askChecked(m, "Shared drive", std::string(1, config.sharedDrive), 19, 1, rule, driveLetter,
                   [&](char c) { config.sharedDrive = c; });
      }
      continue;
    }
    // The count comes first because drives[] would add an empty entry for a letter that was merely
    // looked at, and the map would then count as changed.
    std::string current = config.drives.count(*letter) ? config.drives[*letter].string() : "";
    const auto directory = [&](const std::string& typed) -> std::optional<std::string> {
      std::error_code ec;
      // Joining an absolute path to the home gives that path itself, so both forms pass through
      // one check. With the error code, a path that cannot be examined counts as no directory
      // instead of throwing. The text is stored as typed, so a relative path stays relative.
      if (!fs::is_directory(m.home / typed, ec)) return std::nullopt;
      return typed;
    };
    // The result is not needed: after Esc or Enter the entry is unchanged, and the map is redrawn
    // either way.
    askChecked(m,
               "Directory of drive " + std::string(1, *letter) +
                   " (relative to the data home, or absolute)",
               current, 19, 70, "There is no such directory.", directory,
               [&](const std::string& typed) { config.drives[*letter] = typed; });
  }
}

// Whether two configurations have the same settings of this screen.
bool sameSettings(const platform::Config& a, const platform::Config& b) {
  // Both lists are walked by the size of the first, so they must be equally long; here one began
  // as a copy of the other.
  for (std::size_t p = 0; p < a.printers.size(); ++p) {
    const auto &x = a.printers[p], &y = b.printers[p];
    if (x.type != y.type || x.setupNormal != y.setupNormal || x.setupWide != y.setupWide ||
        x.output.kind != y.output.kind || x.output.target != y.output.target)
      return false;
  }
  return a.defaultDrive == b.defaultDrive && a.sharedDrive == b.sharedDrive && a.drives == b.drives;
}

// The leading number is the key to press, one more than the index: printer 0 shows as 1.
std::string printerLine(const platform::PrinterConfig& printer, std::size_t p) {
  return std::to_string(p + 1) + "  Printer " + std::to_string(p + 1) + "   type " +
         std::to_string(printer.type) + "   " + outputText(printer.output);
}

}  // namespace

std::string settingsScreen(MenuState& m) {
  platform::Config draft = m.config;
  std::string error;  // shown again over the redrawn screen
  while (true) {
    titleScreen(m);
    say(m, "Settings", 3, 0, true);
    for (std::size_t p = 0; p < draft.printers.size(); ++p)
      say(m, fitted(printerLine(draft.printers[p], p), 70), 6 + static_cast<int>(p), 10);
    say(m,
        "4  Drive map   default " + std::string(1, draft.defaultDrive) + "   shared " +
            std::string(1, draft.sharedDrive),
        10, 10);
    say(m, "S  Save to gl.conf", 12, 10);
    // Worked out anew at each redraw by comparing values, so typing an old value back removes the
    // notice. The edits below return to the top of the loop, so it still holds when Esc picks its
    // message.
    const bool changed = !sameSettings(draft, m.config);
    if (changed) say(m, "Changes not saved yet.", 21, 0, true);
    say(m, "S or <F10> saves.   <Esc> leaves without saving.", hintRow, 0);
    // Has to come after titleScreen, which would wipe it.
    if (!error.empty()) showError(m, error);
    error.clear();
    char choice = 0;
    while (true) {
      std::string answer = ask(m, "Enter desired selection ?", promptRow, 0, 1);
      if (isEscape(answer)) return changed ? "The settings were not saved." : "";
      // Turned into the letter so that both ways of saving share the test below.
      if (isF10(answer)) answer = 'S';
      // Taking the first character relies on ask returning at least one: the typed text or the key
      // itself.
      choice = static_cast<char>(std::toupper(static_cast<unsigned char>(answer[0])));
      if (answer.size() == 1 && std::string_view("1234S").find(choice) != std::string_view::npos)
        break;
      showError(m, "Choose 1 to 4 or S, or press <Esc>.");
    }
    if (choice == '4') {
      editDrives(m, draft);
    } else if (choice != 'S') {
      // '1' to '3' become the indexes 0 to 2, so the configuration must hold at least three
      // printers.
      const auto p = static_cast<std::size_t>(choice - '1');
      editPrinter(m, draft.printers[p], p);
    } else if (platform::saveConfig(draft, error)) {
      // The running menu takes the draft only once the file is written. After a failed save the
      // draft is kept, still counts as unsaved, and the reason shows on the next redraw.
      m.config = draft;
      return "Settings saved to " + (m.config.home / "gl.conf").string();
    } else {
      error = "Cannot save gl.conf: " + error;
    }
  }
}

}  // namespace gl::front
