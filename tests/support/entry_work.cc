/*
 * Looks at journal entry's work files from outside the program: the directory listing gives their
 * names, and the record manager reads the session record in one of them. Both functions use the
 * books' own company when the argument is empty.
 */
#include "tests/support/entry_work.h"

#include <memory>

namespace gl::test {

namespace fs = std::filesystem;

namespace {

std::string codeOf(const Books& books, const std::string& company) {
  return company.empty() ? books.company() : company;
}

}  // namespace

std::vector<fs::path> entryWorkFiles(const Books& books, const std::string& company) {
  std::vector<fs::path> found;
  std::error_code ec;
  // With the error code, a missing directory gives an empty list instead of an exception.
  for (const auto& entry : fs::directory_iterator(books.home() / codeOf(books, company), ec)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("TRAN", 0) == 0 && name.size() >= 8 &&
        name.compare(name.size() - 4, 4, ".TMP") == 0)
      found.push_back(entry.path());
  }
  return found;
}

files::EntrySession entryWorkSession(const Books& books, const std::string& name,
                                     const std::string& company) {
  const HomeStore home = openHomeStore(books.home());
  platform::RecordManager* store = home.store.get();
  std::unique_ptr<platform::PositionBlock> block;
  std::string data(static_cast<std::size_t>(files::entrySessionLayout().recordLength), ' ');
  std::string key = "C:\\" + codeOf(books, company) + "\\" + name + '\0';
  if (store->call(0, block, data, key, 0) != 0) return {};
  key = "00000";
  // The outcome is kept before the next call, which takes the same buffers; without a found record
  // a default session is returned.
  const bool found = store->call(5, block, data, key, 0) == 0;
  store->call(1, block, data, key, 0);
  return found ? files::decode<files::EntrySession>(data) : files::EntrySession{};
}

}  // namespace gl::test
