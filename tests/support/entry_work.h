// Journal entry's work files as a test sees them: the company's TRAN.TMP,
// TRAN2.TMP, ... and the session record each holds.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "ledgerlib/files/journal.h"
#include "tests/support/books.h"

namespace gl::test {

// The entry work files in the directory of the books' company (or of
// `company`).
std::vector<std::filesystem::path> entryWorkFiles(const Books& books,
                                                  const std::string& company = {});
// The session record of work file `name` ("TRAN.TMP", ...); empty while
// the file holds none (or does not exist).
files::EntrySession entryWorkSession(const Books& books, const std::string& name,
                                     const std::string& company = {});

}  // namespace gl::test
