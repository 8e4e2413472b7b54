// Before a program starts: its report options on one screen, then the run
// itself with the terminal handed to the program and taken back after.
#include <unistd.h>

#include <fstream>
#include <functional>
#include <optional>

#include "gl/launch.h"
#include "gl/menu.h"
#include "ledgerlib/screen.h"
#include "ledgerlib/session_builder.h"

namespace gl::front {
namespace {

namespace fs = std::filesystem;

constexpr int firstItemRow = 4;
constexpr int fieldColumn = 5;

// One question of the options screen: its label, the value it starts with,
// the width of its answer field and the check that turns a typed answer
// into the stored value (or refuses it with a message).
struct Item {
  std::string label;
  std::string value;
  int width = 1;
  std::function<std::optional<std::string>(std::string_view, std::string&)> check;
};

int fieldWidth(const SessionOption& o) {
  switch (o.encoding) {
    case OptionEncoding::real:
      return 12;
    case OptionEncoding::word:
    case OptionEncoding::binary:
      return o.high > 9 ? 2 : 1;
    case OptionEncoding::text:
      return static_cast<int>(o.width);
    default:
      return 1;
  }
}

std::string labelOf(const SessionOption& o) {
  std::string label(o.prompt);
  bool listsChoices = label.find('(') != std::string::npos;
  if (!listsChoices &&
      (o.encoding == OptionEncoding::flag || o.encoding == OptionEncoding::character)) {
    label += " (" + allowedText(o) + ")";
  }
  return label;
}

std::optional<std::string> yesNo(std::string_view typed, std::string& error) {
  if (typed == "y" || typed == "Y") return "y";
  if (typed == "n" || typed == "N") return "n";
  error = "Answer Y or N.";
  return std::nullopt;
}

constexpr std::string_view destinationKeys = "123SDP";

std::optional<std::string> destination(std::string_view typed, std::string& error) {
  if (typed.size() == 1) {
    char c = static_cast<char>(std::toupper(static_cast<unsigned char>(typed[0])));
    if (destinationKeys.find(c) != std::string_view::npos) return std::string(1, c);
  }
  error = "Answer 1, 2 or 3 for a printer, S screen, D disk file or P PDF file.";
  return std::nullopt;
}

// The name typed stays in its field above the message, which gives the rule
// whole within its row.
std::optional<std::string> diskFile(std::string_view typed, std::string& error) {
  if (!checkDiskFileName(typed).empty()) {
    error = "Not allowed: a file name is 1 to 8 letters, digits, - or _.";
    return std::nullopt;
  }
  return std::string(typed);
}

// Asks one item until its answer passes; false on Esc.
bool askItem(MenuState& m, Item& item, int row) {
  say(m, fitted(item.label + "  [" + item.value + "]", 78), row, 3);
  while (true) {
    std::string answer = ask(m, ":", row + 1, fieldColumn, item.width);
    if (isEscape(answer)) return false;
    std::string error;
    std::optional<std::string> value =
        isEnter(answer) ? item.check(item.value, error) : item.check(answer, error);
    if (value) {
      item.value = *value;
      showError(m, "");
      say(m, ":  " + item.value + std::string(static_cast<std::size_t>(item.width), ' '), row + 1,
          fieldColumn);
      return true;
    }
    showError(m, error);
  }
}

}  // namespace

bool askProgramOptions(MenuState& m, const ProgramSessionOptions& program,
                       SessionChoices& choices) {
  std::vector<Item> items;
  if (program.checkingInterface) {
    items.push_back({"Post to the checking accounts (Y/N)", "n", 1, yesNo});
  }
  for (const auto& option : program.options) {
    const SessionOption* o = &option;
    items.push_back({labelOf(option), defaultFor(option, m.date), fieldWidth(option),
                     [o](std::string_view typed, std::string& error) {
                       return checkOptionValue(*o, typed, error);
                     }});
  }
  std::size_t destinationItem = items.size();
  if (program.destinationOffset) {
    items.push_back({"Report destination (1, 2, 3 printer, S screen, D disk file, P PDF)", "1", 1,
                     destination});
  }
  if (items.empty()) return true;

  titleScreen(m);
  say(m, std::string(program.menuTitle), 2, 3, true);
  say(m, "<Enter> takes the value in brackets.   <Esc> returns to the menu.", hintRow, 0);
  int row = firstItemRow;
  for (auto& item : items) {
    if (!askItem(m, item, row)) return false;
    row += 2;
  }
  std::size_t next = 0;
  if (program.checkingInterface) choices.checking = items[next++].value == "y";
  for (const auto& option : program.options) {
    choices.options[std::string(option.name)] = items[next++].value;
  }
  if (program.destinationOffset) {
    const std::string& dest = items[destinationItem].value;
    choices.destination = static_cast<int>(destinationKeys.find(dest[0])) + 1;
    if (choices.destination >= 5) {
      // The field is wider than a name may be, so that a longer name is
      // refused with the rule instead of being cut to eight characters.
      Item file{choices.destination == 5 ? "Disk file name (.OUT is added)"
                                         : "PDF file name (.pdf is added)",
                "REPORT", 16, diskFile};
      if (!askItem(m, file, row)) return false;
      choices.diskFile = file.value;
    }
  }
  return true;
}

std::string startFromMenu(MenuState& m, const ProgramSessionOptions& program,
                          const SessionChoices& choices) {
  SessionBuild built = buildSessionBlock(choices);
  std::string title(program.menuTitle);
  if (!built.bytes) return built.error;

  Headless headless;
  fs::path rest = m.home / (".gl-keys-" + std::to_string(::getpid()));
  if (m.script) {
    headless.keyText = m.script->unusedScript();
    headless.screenFile = m.script->screenFile();
    headless.restFile = rest;
    std::error_code ec;
    fs::remove(rest, ec);
  }
  m.fw.platform.console.close();  // the program has the terminal to itself
  LaunchResult result = launchProgram(program.program, m.home, *built.bytes, headless);
  if (m.script) {
    std::vector<platform::ScriptKey> keys;
    std::ifstream in(rest, std::ios::binary);
    if (in) {
      std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      std::string error;
      if (auto parsed = platform::parseKeyScript(text, error)) keys = std::move(*parsed);
    }
    m.script->replaceKeys(std::move(keys));
    std::error_code ec;
    fs::remove(rest, ec);
  }
  if (!result.started()) return "Cannot start " + title + ": " + result.error;
  bool aborted = result.after && reportAborted(*result.after);
  if (result.status != 0) {
    return title + " ended with an error (status " + std::to_string(result.status) + ")" +
           (aborted ? "; the report was aborted." : ".");
  }
  if (aborted) return title + ": the report was aborted.";
  // Where the last report went: the destination and the file's path, its
  // front cut when the line is longer than the screen is wide.
  if (!result.notes.empty()) {
    const std::string& note = result.notes.back();
    constexpr std::size_t width = 80;
    if (note.size() <= width) return note;
    const std::size_t colon = note.find(": ");
    const std::string head = note.substr(0, colon == std::string::npos ? 0 : colon + 2) + "...";
    return head + note.substr(note.size() - (width - std::min(head.size(), width)));
  }
  return {};
}

}  // namespace gl::front
