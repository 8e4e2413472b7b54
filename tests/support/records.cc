/*
 * Turns a few values from a test into typed ledger records, and makes files and inserts records
 * through the record manager. The journal and history builders split one account key in the same
 * way, so the same key text gives both records matching account and sub-account fields. The last
 * two functions use ASSERT, which returns from the helper but not from the test that called it.
 */
#include "tests/support/records.h"

#include <gtest/gtest.h>

#include "ledgerlib/shell.h"
#include "platform/sqlite_store.h"

namespace gl::test {

namespace {

// Takes characters 5 to 8 of the key: "10100200" gives "0200", while "1010" has nothing after the
// account and gives "0000". A key of six characters gives a two-character sub-account, without
// padding.
std::string subOf(std::string_view accountKey) {
  return accountKey.size() > 4 ? std::string(accountKey.substr(4, 4)) : "0000";
}

}  // namespace

files::ChartRecord chartRecord(std::string_view account, int type, std::array<double, 5> amounts,
                               std::string_view description, std::string_view sub) {
  files::ChartRecord c;
  c.account = std::string(account);
  c.sub = std::string(sub);
  c.type = type;
  c.amount = amounts;
  c.description = description.empty() ? "Account " + c.account : std::string(description);
  // Derived from the account and sub-account set above; a test that changes either one later must
  // derive it again.
  c.indexField = files::chartIndexField(c.account, c.sub);
  return c;
}

files::JournalTransaction journalLine(int sequence, std::string_view accountKey,
                                      std::string_view date, double amount,
                                      std::string_view journal) {
  files::JournalTransaction t;
  t.journal = std::string(journal);
  t.sequence = sequence;
  t.date = std::string(date);
  t.reference = 'R' + std::to_string(sequence);
  t.description = "Line " + std::to_string(sequence);
  t.account = std::string(accountKey.substr(0, 4));
  t.sub = subOf(accountKey);
  t.amount = amount;
  return t;
}

files::HistoryRecord historyRecord(std::string_view accountKey, std::array<double, 13> periods) {
  files::HistoryRecord h;
  h.account = std::string(accountKey.substr(0, 4));
  h.sub = subOf(accountKey);
  h.period = periods;
  return h;
}

void createLayoutFile(const std::filesystem::path& path, const files::Layout& layout) {
  std::filesystem::create_directories(path.parent_path());
  platform::FileSpec definition;
  ASSERT_EQ(platform::decodeFileSpec(files::fileDefinition(layout), definition), 0) << layout.name;
  ASSERT_EQ(platform::createDataFile(path, definition), 0) << path;
}

void insertRecord(Framework& fw, int slot, std::string record) {
  // The slot's buffer carries the record into the call, so it is filled first and its earlier
  // content is lost.
  fw.data.files[static_cast<std::size_t>(slot)].recordBuffer = std::move(record);
  ASSERT_EQ(callRecordManager(fw, slot, op::insert, std::string(30, ' '), 0), status::ok)
      << "insert into " << fw.data.files[static_cast<std::size_t>(slot)].name;
}

}  // namespace gl::test
