// The registry of the thirteen programs: one row per program with everything
// the framework, the menu and `gl run` know of it, its framework profile
// (title and settings), where a compact program's destination and disk file
// lie in the session block, whether it uses the checking interface, and its
// table of report options. profileOf, allProfiles, sessionPrograms and
// sessionOptionsOf read this table only.
#include <array>
#include <stdexcept>

#include "ledgerlib/session_options.h"
#include "ledgerlib/shell.h"

namespace gl {
namespace {

using E = OptionEncoding;

constexpr std::array incomeStatementOptions{
    SessionOption{"kind", 69, E::binary, 1, 1, 6, "", "1",
                  "Report kind (1 statement, 2 wide, 3/4 budget, 5/6 last year)"},
    SessionOption{"posted", 506, E::binary, 1, 0, 1, "", "0",
                  "Current period already posted (0 no, 1 yes)"},
    SessionOption{"columns", 507, E::character, 1, 0, 0, "123", "3",
                  "Columns (1 period, 2 year to date, 3 both)"},
    SessionOption{"zeros", 508, E::character, 1, 0, 0, "yn", "n",
                  "Print accounts with zero amounts"},
    SessionOption{"per-sqft", 509, E::character, 1, 0, 0, "yn", "n", "Amounts per square foot"},
    SessionOption{"percent", 510, E::character, 1, 0, 0, "yn", "n", "Percent columns"},
    SessionOption{"sqft", 150, E::real, 8, 0, 99999999, "", "0", "Square feet of the property"},
    SessionOption{"heading", 512, E::text, 50, 0, 0, "", "For the Period Ended {date}",
                  "Period line of the heading"},
};

constexpr std::array specialIncomeOptions{
    SessionOption{"departmental", 69, E::flag, 1, 1, 8, "yn", "n", "One statement per department"},
    SessionOption{"posted", 506, E::binary, 1, 0, 1, "", "0",
                  "Current period already posted (0 no, 1 yes)"},
    SessionOption{"zeros", 508, E::character, 1, 0, 0, "yn", "y",
                  "Print lines whose amounts are all zero"},
    SessionOption{"heading", 512, E::text, 50, 0, 0, "", "For the Period Ended {date}",
                  "Period line of the heading"},
};

constexpr std::array balanceSheetOptions{
    SessionOption{"source", 506, E::binary, 1, 0, 1, "", "0",
                  "Balances from (0 this year, 1 last year)"},
    SessionOption{"period", 507, E::word, 2, 0, 13, "", "0",
                  "Balances at the end of period (0 current)"},
    SessionOption{"zeros", 509, E::character, 1, 0, 0, "yn", "n",
                  "Print accounts with a zero balance"},
    SessionOption{"heading", 511, E::text, 50, 0, 0, "", "As of {date}",
                  "Period line of the heading"},
};

// The settings of a program that has them on.
struct Settings {
  bool rootedCompanyPath = false;
  bool optionalSlot5 = false;
  bool compactScreens = false;
  bool backspaceMovesLeft = false;
  bool workFileInSlot1 = false;
};
constexpr Settings fullScreens{};
// The programs that keep their company directory under the start-up
// directory, may lack their slot-5 file, and edit with backspace as left.
constexpr Settings rootedEditing{true, true, false, true, false};
constexpr Settings compactScreens{false, false, true, false, false};
// The rooted programs in their variants: journal entry keeps its work file in
// slot 1; the prior period update ignores backspace.
constexpr Settings journalEntry{true, true, false, true, true};
constexpr Settings rootedPlainEditing{true, true, false, false, false};

// Where a compact program's destination code and disk file name lie.
struct CompactDestination {
  std::size_t destinationOffset, diskFileOffset;
};

struct Registration {
  FrameworkProfile profile;
  ProgramSessionOptions session;
};

// One row: the program's name is written once; the menu shows the title
// without its blanks.
constexpr Registration program(std::string_view name, std::string_view title, Settings s,
                               std::optional<CompactDestination> compact = {},
                               std::span<const SessionOption> options = {},
                               bool checkingInterface = false) {
  Registration r{FrameworkProfile{name, title, s.rootedCompanyPath, s.optionalSlot5,
                                  s.compactScreens, s.backspaceMovesLeft, s.workFileInSlot1},
                 ProgramSessionOptions{
                     name, title.substr(1, title.size() - 2), {}, {}, checkingInterface, options}};
  if (compact) {
    r.session.destinationOffset = compact->destinationOffset;
    r.session.diskFileOffset = compact->diskFileOffset;
  }
  return r;
}

// The programs in the order the monthly cycle runs them (the menu's order).
constexpr std::array registry{
    program("journal-entry", " Enter Journal Transactions ", journalEntry, {}, {},
            /*checkingInterface=*/true),
    program("posting-prep", " Journal Posting Preparation ", compactScreens,
            CompactDestination{506, 507}),
    program("inventory-adjust", " Post Inventory Adjustment ", fullScreens),
    program("period-update", " Prior Period Update ", rootedPlainEditing),
    program("period-close", " Period Close ", rootedPlainEditing),
    program("trial-balance", " Working Trial Balance ", fullScreens),
    program("ytd-ledger", " Year-To-Date General Ledger ", fullScreens),
    program("income-statement", " Income Statement ", compactScreens, CompactDestination{511, 562},
            incomeStatementOptions),
    program("special-income", " Special Income Statement ", compactScreens,
            CompactDestination{511, 562}, specialIncomeOptions),
    program("balance-sheet", " Balance Sheet ", compactScreens, CompactDestination{510, 561},
            balanceSheetOptions),
    program("changes-statement", " Statement of Changes ", rootedEditing),
    program("schedules", " Subsidiary Schedules ", rootedEditing),
    program("consolidate", " Consolidation Process ", rootedEditing),
};

template <typename T, T Registration::*part>
constexpr std::array<T, registry.size()> column() {
  std::array<T, registry.size()> out{};
  for (std::size_t i = 0; i < registry.size(); ++i) out[i] = registry[i].*part;
  return out;
}

constexpr auto profiles = column<FrameworkProfile, &Registration::profile>();
constexpr auto sessions = column<ProgramSessionOptions, &Registration::session>();

}  // namespace

const FrameworkProfile& profileOf(std::string_view program) {
  for (const auto& p : profiles)
    if (p.program == program) return p;
  throw std::out_of_range("no program named " + std::string(program));
}

std::span<const FrameworkProfile> allProfiles() {
  return profiles;
}

std::span<const ProgramSessionOptions> sessionPrograms() {
  return sessions;
}

const ProgramSessionOptions* sessionOptionsOf(std::string_view program) {
  for (const auto& p : sessions)
    if (p.program == program) return &p;
  return nullptr;
}

}  // namespace gl
