// The report options each program reads from the session block, declared as
// data: for every program its menu title, whether it takes its report
// destination and disk file from the block (the compact-screen programs) and
// at which offsets, whether it uses the checking interface, and a table of its
// other options (name for `gl run --set NAME=VALUE`, offset, encoding,
// allowed values, default and the menu's prompt). The menu and `gl run` both
// ask and check options only through these tables, which are part of the
// program registry (program_registry.cc); programs read their values with
// sessionOption (company_access.h).
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace gl {

// How an option's value is stored in the block.
enum class OptionEncoding {
  binary,     // one byte holding the number (low..high)
  flag,       // "y" or "n", stored as one byte holding `high` or `low`
  character,  // one ASCII character, one of `choices`
  word,       // 16-bit integer, low byte first (low..high)
  real,       // 8-byte MBF double (low..high)
  text,       // `width` characters, blank-padded
};

struct SessionOption {
  std::string_view name;  // lower case, as typed after --set
  std::size_t offset;
  OptionEncoding encoding;
  std::size_t width;         // bytes in the block
  int low = 0, high = 0;     // binary, word and real
  std::string_view choices;  // character: the allowed characters (lower case)
  // Default as the user would type it; "{date}" stands for the run date.
  std::string_view defaultValue;
  std::string_view prompt;  // what the menu asks (also the --help line)
};

struct ProgramSessionOptions {
  std::string_view program;  // deliverable name
  std::string_view menuTitle;
  // Compact-screen programs take destination code and disk file name from
  // the block; nothing for the programs that ask on their own screen.
  std::optional<std::size_t> destinationOffset;
  std::optional<std::size_t> diskFileOffset;  // 8 characters
  bool checkingInterface = false;             // reads the checking switch
  std::span<const SessionOption> options;
};

inline constexpr std::size_t diskFileNameWidth = 8;

// Every program, in the order the monthly cycle runs them.
std::span<const ProgramSessionOptions> sessionPrograms();
// The table of one program; nothing for an unknown name.
const ProgramSessionOptions* sessionOptionsOf(std::string_view program);
// The option of that name; nothing when the program has none such.
const SessionOption* findOption(const ProgramSessionOptions& program, std::string_view name);

// Checks a typed value against an option and gives it in canonical form
// (characters folded to lower case, numbers without leading blanks, text
// cut of trailing blanks). On refusal returns nothing and sets `error` to a
// sentence saying what is allowed.
std::optional<std::string> checkOptionValue(const SessionOption& option, std::string_view value,
                                            std::string& error);
// What the option allows, for prompts and --help ("y or n", "1 to 6", ...).
std::string allowedText(const SessionOption& option);
// The option's default for a run date (MM/DD/YY).
std::string defaultFor(const SessionOption& option, std::string_view runDate);

// A disk file name for report output: 1 to 8 letters, digits, "-" or "_"
// (".OUT" is added by the program). Empty when valid, else the message.
std::string checkDiskFileName(std::string_view name);

}  // namespace gl
