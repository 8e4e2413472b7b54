// Recording when another user takes the last free entry numbers between the
// count and the inserts: the program refuses with the numbers left instead
// of retrying forever inside its transaction (which held every other
// writer off).
#include <gtest/gtest.h>

#include <map>

#include "journal_entry.h"
#include "ledgerlib/files/company.h"
#include "ledgerlib/files/journal.h"
#include "ledgerlib/recordmanager.h"
#include "platform/sqlite_store.h"
#include "tests/support/records.h"
#include "tests/support/test_platform.h"

namespace gl::journal {
namespace {

// A record manager of its own over the data home: another process's view.
class OtherProcess {
 public:
  explicit OtherProcess(platform::Drives& drives)
      : store_(platform::makeSqliteRecordManager(drives)) {}
  ~OtherProcess() {
    std::string data, key;
    for (auto& [name, block] : blocks_) store_->call(op::close, block, data, key, 0);
  }
  int transaction(int operation) {
    std::unique_ptr<platform::PositionBlock> none;
    std::string data, key;
    return store_->call(operation, none, data, key, 0);
  }
  int call(int operation, const std::string& file, std::string& data,
           std::string key = std::string(30, ' ')) {
    auto& block = blocks_[file];
    if (!block) {
      std::string path = "C:\\ACME\\" + file + '\0';
      EXPECT_EQ(store_->call(op::open, block, data, path, 0), 0) << file;
    }
    return store_->call(operation, block, data, key, 0);
  }
  int insert(const std::string& file, std::string record) { return call(op::insert, file, record); }
  std::vector<files::JournalTransaction> journal() {
    std::vector<files::JournalTransaction> out;
    std::string data(59, ' ');
    for (int st = call(op::getFirst, "JOURTRAN", data); st == 0;
         st = call(op::getNext, "JOURTRAN", data))
      out.push_back(files::decodeJournalTransaction(data));
    return out;
  }
  char companyStatus() {
    std::string data(255, ' ');
    EXPECT_EQ(call(op::getEqual, "NAMEGL", data, std::string(files::onerecKeyText)), 0);
    return files::decodeCompany(data).status;
  }

 private:
  std::unique_ptr<platform::RecordManager> store_;
  std::map<std::string, std::unique_ptr<platform::PositionBlock>> blocks_;
};

std::string otherLine(int sequence) {
  return files::encodeJournalTransaction(
      test::journalLine(sequence, "10000000", "910301", 1, "OT"));
}

EntryLine line(std::string description) {
  EntryLine l;
  l.journal = "GJ";
  l.month = "03";
  l.day = "15";
  l.year = "91";
  l.description = std::move(description);
  l.account = "1000";
  l.sub = "0000";
  l.debit = 1;
  return l;
}

TEST(Recording, NumbersTakenByAnotherUserMidwayAreRefusedNotRetriedForever) {
  struct Case {
    std::string name;
    int takenAt;  // the other user records just before this line's transaction
    bool sessionOver;
    std::string below;  // under the message
    char status;
  };
  const Case cases[] = {
      {"before the first line", 1, false, "", '5'},
      {"before the second line", 2, true, "Lines 1 to 1 Recorded - Lines 2 to 2 Not Recorded.",
       '1'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TestProgram p("journal-entry", "<Enter>");
    for (const files::Layout* l : {&files::journalTransactionLayout(), &files::companyLayout(),
                                   &files::journalNameLayout(), &files::chartLayout()})
      test::createLayoutFile(p.host.home() / "ACME" / l->name, *l);
    // JOURTRAN holds 0001-9998: two numbers are free for the session of
    // two lines when it is counted.
    OtherProcess other(p.host.drives());
    files::CompanyRecord company;
    company.status = '5';
    ASSERT_EQ(other.transaction(op::beginTransaction), 0);
    ASSERT_EQ(other.insert("NAMEGL", files::encodeCompany(company)), 0);
    for (int n = 1; n <= 9998; ++n) ASSERT_EQ(other.insert("JOURTRAN", otherLine(n)), 0);
    ASSERT_EQ(other.transaction(op::endTransaction), 0);

    int begins = 0;
    p.host.recordManager.beforeCall = [&](int operation) {
      if (operation != op::beginTransaction || ++begins != c.takenAt) return;
      // Whatever the session has not taken yet of 9999 and 0000.
      for (int n : {9999, 0}) other.insert("JOURTRAN", otherLine(n));
    };
    p.start();
    JournalEntry je(p.fw);
    bool over = false;
    ASSERT_EQ(p.run([&] {
      startUp(je);
      writeLine(je, 1, line("MINE 1"));
      writeLine(je, 2, line("MINE 2"));
      je.lineCount = 2;
      over = recordSession(je);
    }),
              -1);
    p.host.recordManager.beforeCall = nullptr;
    EXPECT_EQ(over, c.sessionOver);
    std::string screen;
    for (int row = 1; row <= 25; ++row) screen += p.row(row) + "\n";
    EXPECT_NE(screen.find("Only 0 Entry Numbers Left - Cannot Post."), std::string::npos) << screen;
    if (!c.below.empty()) {
      EXPECT_NE(screen.find(c.below), std::string::npos) << screen;
    }

    const auto journal = other.journal();
    EXPECT_EQ(journal.size(), 10000u);
    int mine = 0;
    for (const auto& t : journal) mine += t.journal == "GJ";
    EXPECT_EQ(mine, c.takenAt - 1);
    EXPECT_EQ(other.companyStatus(), c.status);
  }
}

}  // namespace
}  // namespace gl::journal
