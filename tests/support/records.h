// Record builders for tests: typed records with the fields a test cares
// about and sensible values for the rest, empty data files made from their
// layouts, and inserting records into a file a test program has open.
#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <string_view>

#include "ledgerlib/files/chart.h"
#include "ledgerlib/files/history.h"
#include "ledgerlib/files/journal.h"
#include "ledgerlib/files/layout.h"

namespace gl {
class Framework;
}

namespace gl::test {

// A chart record: account and sub-account numbers, type, description
// ("Account 1010" when none is given), amounts 1-5, and the index field
// that puts it into both departmental orders.
files::ChartRecord chartRecord(std::string_view account, int type,
                               std::array<double, 5> amounts = {},
                               std::string_view description = {}, std::string_view sub = "0000");

// A JOURTRAN line of journal "GJ" (unless given) on an account key of 8
// characters (or a 4-digit account, sub-account 0000), date YYMMDD.
files::JournalTransaction journalLine(int sequence, std::string_view accountKey,
                                      std::string_view date, double amount,
                                      std::string_view journal = "GJ");

// A history record (CHARTHST, LASTYEAR, BUDGL) of an account key with its
// thirteen period figures.
files::HistoryRecord historyRecord(std::string_view accountKey, std::array<double, 13> periods);

// An empty record-manager file of the layout at a host path (its folder is
// made when missing).
void createLayoutFile(const std::filesystem::path& path, const files::Layout& layout);

// Inserts a record into the file open in `slot` (through the slot's buffer);
// fails the test when the insert is refused.
void insertRecord(Framework& fw, int slot, std::string record);

}  // namespace gl::test
