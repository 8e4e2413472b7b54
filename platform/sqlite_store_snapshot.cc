// Copies of data files taken at one instant (gl backup). Each source gets a
// connection of its own holding a read transaction, all at once: while they
// are held no transaction can commit into any of the files (a commit needs
// every file it writes to itself), so the copies show the files as they
// were between two commits. A commit under way when the locks are taken
// makes the taking wait and start again.
#include <chrono>
#include <thread>

#include "platform/sqlite_store.h"
#include "platform/sqlite_store_db.h"

namespace gl::platform {

int snapshotDataFiles(const std::vector<SnapshotCopy>& copies, std::chrono::milliseconds wait,
                      std::string& error) {
  const auto deadline = std::chrono::steady_clock::now() + wait;
  for (auto pause = std::chrono::milliseconds(20);;
       pause = std::min(pause * 2, decltype(pause)(500))) {
    std::vector<sqlite::Database> held(copies.size());
    bool busy = false;
    for (std::size_t i = 0; i < copies.size() && !busy; ++i) {
      auto& db = held[i];
      if (db.open(copies[i].source.string(), SQLITE_OPEN_READWRITE) != SQLITE_OK) {
        error = "cannot open " + copies[i].source.string();
        return storeStatus::ioError;
      }
      sqlite3_busy_timeout(db.get(), 100);
      int rc = db.exec("BEGIN; SELECT count(*) FROM sqlite_schema");
      if ((rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED) {
        busy = true;
      } else if (rc != SQLITE_OK) {
        error = copies[i].source.string() + ": " + sqlite3_errmsg(db.get());
        return sqlite::statusOf(rc) == storeStatus::damaged ? storeStatus::damaged
                                                            : storeStatus::ioError;
      }
    }
    if (!busy) {
      for (std::size_t i = 0; i < copies.size(); ++i) {
        sqlite::Database out;
        if (out.open(copies[i].destination.string(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) !=
            SQLITE_OK) {
          error = "cannot create " + copies[i].destination.string();
          return storeStatus::ioError;
        }
        sqlite3_backup* backup = sqlite3_backup_init(out.get(), "main", held[i].get(), "main");
        int rc = backup ? sqlite3_backup_step(backup, -1) : SQLITE_ERROR;
        if (backup) sqlite3_backup_finish(backup);
        if (rc != SQLITE_DONE) {
          error = "cannot copy " + copies[i].source.string() + ": " + sqlite3_errmsg(out.get());
          return storeStatus::ioError;
        }
      }
      return storeStatus::ok;
    }
    if (std::chrono::steady_clock::now() + pause > deadline) {
      error = "the files stayed in use by other programs";
      return storeStatus::fileInUse;
    }
    held.clear();  // let go of every lock before waiting
    std::this_thread::sleep_for(pause);
  }
}

}  // namespace gl::platform
