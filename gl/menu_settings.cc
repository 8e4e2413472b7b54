// The settings screen: the three printers (type, setup sequences, where the
// output goes) and the drive map (default and shared drive, the directory of
// each drive letter). Every change is saved to gl.conf at once.
#include <cctype>
#include <cstdio>
#include <optional>

#include "gl/menu.h"
#include "ledgerlib/screen.h"

namespace gl::front {
namespace {

namespace fs = std::filesystem;
using platform::PrinterOutput;

constexpr int promptRow = 23;

struct OutputKind {
  PrinterOutput::Kind kind;
  std::string_view word;
};
constexpr OutputKind outputKinds[] = {
    {PrinterOutput::Kind::spool, "spool"},
    {PrinterOutput::Kind::file, "file"},
    {PrinterOutput::Kind::device, "device"},
    {PrinterOutput::Kind::command, "command"},
};

std::string outputText(const PrinterOutput& output) {
  for (const auto& k : outputKinds) {
    if (k.kind == output.kind) return std::string(k.word) + " " + output.target;
  }
  return output.target;
}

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
  std::string out;
  for (char c : bytes) {
    auto u = static_cast<unsigned char>(c);
    if (c == '\\') {
      out += "\\\\";
    } else if (u > 32 && u < 127) {
      out += c;
    } else {
      char hex[8];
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
      i += 3;
    } else {
      return std::nullopt;
    }
  }
  if (out.size() > platform::maxSetupBytes) return std::nullopt;
  return out;
}

void save(MenuState& m) {
  std::string error;
  if (platform::saveConfig(m.config, error)) {
    say(m, "Saved.", errorRow, 0, true);
  } else {
    showError(m, "Cannot save gl.conf: " + error);
  }
}

// Asks a value with its current one offered; nothing when the user keeps it.
std::optional<std::string> askValue(MenuState& m, std::string_view label,
                                    const std::string& current, int row, int length) {
  say(m, std::string(label) + "  [" + current.substr(0, 50) + "]", row, 3);
  std::string answer = ask(m, ":", row + 1, 5, length);
  if (isEscape(answer) || isEnter(answer)) return std::nullopt;
  return answer;
}

void editPrinter(MenuState& m, std::size_t p) {
  auto& printer = m.config.printers[p];
  titleScreen(m);
  say(m, "Printer " + std::to_string(p + 1), 3, 0, true);
  say(m, "<Enter> keeps the value in brackets.", hintRow, 0);
  while (auto type = askValue(m, "Type (0-9; 0-2 LPT1-3, 3-4 COM1-2, 5 screen, 9 none)",
                              std::to_string(printer.type), 5, 1)) {
    if (type->size() == 1 && std::isdigit(static_cast<unsigned char>((*type)[0]))) {
      printer.type = (*type)[0] - '0';
      break;
    }
    showError(m, "The type is one digit 0 to 9.");
  }
  showError(m, "");
  std::string* setups[] = {&printer.setupNormal, &printer.setupWide};
  const char* labels[] = {"Setup for ordinary paper (\\xHH for a byte, at most 19)",
                          "Setup for wide paper (\\xHH for a byte, at most 19)"};
  for (int s = 0; s < 2; ++s) {
    while (auto typed = askValue(m, labels[s], setupText(*setups[s]), 8 + 3 * s, 60)) {
      if (auto bytes = parseSetup(*typed)) {
        *setups[s] = *bytes;
        break;
      }
      showError(m, "Write bytes as \\xHH and a backslash as \\\\; at most 19 bytes.");
    }
    showError(m, "");
  }
  while (auto typed = askValue(m, "Output (spool FILE, file FILE, device PATH, command PROGRAM)",
                               outputText(printer.output), 14, 60)) {
    if (auto output = parseOutput(*typed)) {
      printer.output = *output;
      break;
    }
    showError(m, "Start with spool, file, device or command, then the target.");
  }
  save(m);
}

std::optional<char> driveLetter(std::string_view typed) {
  if (typed.size() != 1) return std::nullopt;
  char c = static_cast<char>(std::toupper(static_cast<unsigned char>(typed[0])));
  if (c < 'A' || c > 'Z') return std::nullopt;
  return c;
}

void editDrives(MenuState& m) {
  while (true) {
    titleScreen(m);
    say(m, "Drive map", 3, 0, true);
    say(m,
        "Default drive " + std::string(1, m.config.defaultDrive) + "    Shared drive " +
            std::string(1, m.config.sharedDrive),
        4, 0);
    int i = 0;
    for (const auto& [letter, dir] : m.config.drives) {
      std::string line = std::string(1, letter) + ": " + dir.string();
      say(m, line.substr(0, 38), 6 + i % 13, i < 13 ? 3 : 42);
      ++i;
    }
    say(m, "A drive letter changes its directory; * the default and shared drives.", hintRow, 0);
    std::string answer = ask(m, "Drive to change (<Enter> when done) ?", promptRow, 0, 1);
    if (isEscape(answer) || isEnter(answer)) return;
    if (answer == "*") {
      for (char* drive : {&m.config.defaultDrive, &m.config.sharedDrive}) {
        bool isDefault = drive == &m.config.defaultDrive;
        std::string answerDrive =
            ask(m, isDefault ? "Default drive ?" : "Shared drive ?", promptRow, 0, 1);
        if (auto letter = driveLetter(answerDrive)) *drive = *letter;
      }
      save(m);
      waitForKey(m);
      continue;
    }
    auto letter = driveLetter(answer);
    if (!letter) {
      showError(m, "Type a drive letter A to Z.");
      waitForKey(m);
      continue;
    }
    std::string current = m.config.drives.count(*letter) ? m.config.drives[*letter].string() : "";
    auto typed = askValue(m,
                          "Directory of drive " + std::string(1, *letter) +
                              " (relative to the data home, or absolute)",
                          current, 20, 60);
    if (!typed) continue;
    std::error_code ec;
    if (!fs::is_directory(m.home / *typed, ec)) {
      showError(m, "There is no directory " + *typed);
      waitForKey(m);
      continue;
    }
    m.config.drives[*letter] = *typed;
    save(m);
    waitForKey(m);
  }
}

}  // namespace

void settingsScreen(MenuState& m) {
  while (true) {
    titleScreen(m);
    say(m, "Settings", 3, 0, true);
    for (std::size_t p = 0; p < m.config.printers.size(); ++p) {
      const auto& printer = m.config.printers[p];
      std::string line = std::to_string(p + 1) + "  Printer " + std::to_string(p + 1) + "   type " +
                         std::to_string(printer.type) + "   " + outputText(printer.output);
      say(m, line.substr(0, 70), 6 + static_cast<int>(p), 10);
    }
    say(m, "4  Drive map", 10, 10);
    say(m, "<Esc> returns to the menu.", hintRow, 0);
    std::string answer = ask(m, "Enter desired selection ?", promptRow, 0, 1);
    if (isEscape(answer)) return;
    if (answer == "1" || answer == "2" || answer == "3") {
      editPrinter(m, static_cast<std::size_t>(answer[0] - '1'));
      waitForKey(m);
    } else if (answer == "4") {
      editDrives(m);
    } else {
      m.fw.platform.console.beep();
    }
  }
}

}  // namespace gl::front
