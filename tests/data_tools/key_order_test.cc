// The keys the layouts declare, on the real store: the orders the programs
// walk (divisional chart order, one journal at a time, an account's
// transactions up to a date) come out as they need them.
#include <gtest/gtest.h>

#include "ledgerlib/files/chart.h"
#include "ledgerlib/files/journal.h"
#include "ledgerlib/recordmanager.h"
#include "platform/drives.h"
#include "platform/sqlite_store.h"
#include "tests/support/harness.h"

namespace gl::test {
namespace {

using files::Layout;

class KeyOrder : public ::testing::Test {
 protected:
  void SetUp() override {
    drives_ = platform::makeDrives({{'C', dir_.path()}}, 'C');
    store_ = platform::makeSqliteRecordManager(*drives_);
  }

  // Creates the file from its layout, opens it and inserts the records.
  void load(const Layout& layout, const std::vector<std::string>& records) {
    platform::FileSpec fileSpec;
    ASSERT_EQ(platform::decodeFileSpec(files::fileDefinition(layout), fileSpec), 0);
    ASSERT_EQ(platform::createDataFile(dir_.path() / layout.name, fileSpec), 0);
    std::string data, key = "C:" + layout.name + '\0';
    ASSERT_EQ(store_->call(op::open, block_, data, key, 0), 0);
    recordLength_ = static_cast<std::size_t>(layout.recordLength);
    for (std::string r : records) {
      key.clear();
      ASSERT_EQ(store_->call(op::insert, block_, r, key, 0), 0);
    }
  }

  // Get greater or equal on `keyNumber` with `start`, then get next while
  // `keep` holds; the records found.
  std::vector<std::string> walk(int keyNumber, std::string start,
                                const std::function<bool(const std::string&)>& keep) {
    std::vector<std::string> found;
    std::string data(recordLength_, ' ');
    int status = store_->call(op::getGreaterOrEqual, block_, data, start, keyNumber);
    while (status == 0 && keep(data)) {
      found.push_back(data);
      status = store_->call(op::getNext, block_, data, start, keyNumber);
    }
    return found;
  }

  TempDir dir_;
  std::unique_ptr<platform::Drives> drives_;
  std::unique_ptr<platform::RecordManager> store_;
  std::unique_ptr<platform::PositionBlock> block_;
  std::size_t recordLength_ = 0;
};

std::string chart(const char* account, const char* sub) {
  files::ChartRecord c;
  c.account = account;
  c.sub = sub;
  c.type = 8;
  c.indexField = files::chartIndexField(account, sub);
  return files::encodeChart(c);
}

TEST_F(KeyOrder, DivisionalAndDepartmentalChartOrders) {
  load(files::chartLayout(), {chart("4000", "0701"), chart("1000", "0000"), chart("4000", "0600"),
                              chart("3000", "0702"), chart("4000", "0702"), chart("5000", "0800")});
  auto keys = [](const std::vector<std::string>& records) {
    std::vector<std::string> out;
    for (const auto& r : records) out.push_back(r.substr(0, 8));
    return out;
  };
  using Keys = std::vector<std::string>;
  // Division 07: its records in account order, then the next division stops it.
  EXPECT_EQ(keys(walk(4, files::divisionStartKey("DV07"),
                      [](const std::string& r) { return r.substr(4, 2) == "07"; })),
            (Keys{"30000702", "40000701", "40000702"}));
  // Department 0702 in the four-digit form (key 2, start "0702" + "0000").
  EXPECT_EQ(
      keys(walk(2, "07020000", [](const std::string& r) { return r.substr(4, 4) == "0702"; })),
      (Keys{"30000702", "40000702"}));
  // Department DP02 (key 3, start "02" + "000000"): sub-accounts ending in 02.
  EXPECT_EQ(keys(walk(3, "02000000", [](const std::string& r) { return r.substr(6, 2) == "02"; })),
            (Keys{"30000702", "40000702"}));
}

std::string transaction(const char* journal, int seq, const char* date, const char* account) {
  files::JournalTransaction t;
  t.journal = journal;
  t.sequence = seq;
  t.date = date;
  t.account = account;
  t.sub = "0000";
  t.amount = seq;
  return files::encodeJournalTransaction(t);
}

TEST_F(KeyOrder, JournalOrders) {
  load(files::journalTransactionLayout(),
       {transaction("PP", 1, "880310", "4000"), transaction("GJ", 2, "880301", "1000"),
        transaction("PP", 3, "880205", "1000"), transaction("GJ", 4, "880402", "1000"),
        transaction("PY", 5, "871231", "4000")});
  auto sequences = [](const std::vector<std::string>& records) {
    std::vector<int> out;
    for (const auto& r : records) out.push_back(files::decodeJournalTransaction(r).sequence);
    return out;
  };
  using Seq = std::vector<int>;
  // Key 1: one journal's records together, from the code and four blanks.
  EXPECT_EQ(
      sequences(walk(1, "PP    ", [](const std::string& r) { return r.substr(0, 2) == "PP"; })),
      (Seq{1, 3}));
  // Key 4: account 1000's records by date up to 03/31/88.
  const std::string last = "10000000880331";
  EXPECT_EQ(sequences(walk(4, "10000000      ",
                           [&](const std::string& r) {
                             return files::journalTransactionLayout().keys[4].of(r) <= last;
                           })),
            (Seq{3, 2}));
  // Key 3: account 4000 and up, in account then sequence order.
  EXPECT_EQ(sequences(walk(3, "40000000    ", [](const std::string&) { return true; })),
            (Seq{1, 5}));
}

}  // namespace
}  // namespace gl::test
