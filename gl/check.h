// gl check: the books' own health. Every data file is looked at by the
// store (SQLite's integrity check, the self-description against the
// layout); then, for each company, the books themselves: every entry of
// JOURTRAN and JOURHIST balances (an entry: the lines of one journal on one
// date), every JOURTRAN line names an account of the chart and a journal of
// JOURNAME (or PY), the chart's amounts agree with the history of the
// closed periods (a balance-sheet account's balance is its CHARTHST figure
// of the last closed period, an income account's year to date the sum of
// its CHARTHST figures), and the balance-sheet identity holds (the
// balance-sheet accounts and the year's earnings add up to zero) for the
// current balances, every closed period of CHARTHST and every period of
// LASTYEAR.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace gl::front {

// The findings, one line each ("ACME JOURTRAN: ..."); none for sound books.
// Nothing, with `error`, when the home or the company cannot be checked at
// all.
std::optional<std::vector<std::string>> checkBooks(const std::filesystem::path& home,
                                                   const std::optional<std::string>& company,
                                                   std::string& error);

}  // namespace gl::front
