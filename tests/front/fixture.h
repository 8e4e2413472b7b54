// Helpers for the front command's tests: a copy of the gl executable in a
// temporary bin directory, with stand-in programs beside it that record what
// they were given (session block, mode of its file, GL_ variables, working
// directory) and end with a chosen status; and data homes with companies.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "ledgerlib/files/company.h"
#include "ledgerlib/recordmanager.h"
#include "platform/drives.h"
#include "platform/sqlite_store.h"
#include "tests/support/harness.h"

namespace gl::test {

// A stand-in program: keeps a copy of its session block and its
// surroundings under $GL_HOME/seen/, reads none of the keys it was given
// (all are left in GL_KEYS_REST), optionally marks the report aborted
// (FAKE_ABORT=1), and exits with $FAKE_STATUS (default 0).
inline constexpr const char* fakeProgram = R"(#!/bin/sh
mkdir -p "$GL_HOME/seen"
cp "$GL_SESSION" "$GL_HOME/seen/session.bin"
stat -c %a "$GL_SESSION" > "$GL_HOME/seen/mode"
echo "$GL_SESSION" > "$GL_HOME/seen/path"
env | grep '^GL_' | grep -v '^GL_SESSION=' | sort > "$GL_HOME/seen/env"
pwd > "$GL_HOME/seen/cwd"
echo "$0" >> "$GL_HOME/seen/runs"
if [ -n "$GL_KEYS_REST" ]; then
  printf '%s' "$GL_TYPE" > "$GL_KEYS_REST"
fi
if [ "$FAKE_ABORT" = 1 ]; then
  printf '\001' | dd of="$GL_SESSION" bs=1 seek=63 conv=notrunc 2>/dev/null
fi
exit ${FAKE_STATUS:-0}
)";

// gl copied into <dir>/bin with stand-ins for the named programs beside it.
class FrontBin {
 public:
  explicit FrontBin(std::initializer_list<const char*> programs) {
    std::filesystem::create_directories(bin());
    std::filesystem::copy_file(binary("gl"), gl());
    for (const char* p : programs) {
      writeFile(bin() / p, fakeProgram);
      ::chmod((bin() / p).c_str(), 0755);
    }
  }
  std::filesystem::path bin() const { return dir_.path() / "bin"; }
  std::filesystem::path gl() const { return bin() / "gl"; }

 private:
  TempDir dir_;
};

// A NAMEGL file with one company record, made through the record manager.
inline void addCompany(const std::filesystem::path& home, const std::string& code,
                       const std::string& name) {
  std::filesystem::create_directories(home / code);
  platform::FileSpec fileSpec{255, 1024, {platform::KeySpec{{{1, 6}}}}};
  ASSERT_EQ(platform::createDataFile(home / code / "NAMEGL", fileSpec), 0);
  auto drives = platform::makeDrives({{'C', home}}, 'C');
  auto store = platform::makeSqliteRecordManager(*drives);
  std::unique_ptr<platform::PositionBlock> block;
  files::CompanyRecord company;
  company.name = name;
  std::string data = files::encodeCompany(company);
  std::string key = "C:\\" + code + "\\NAMEGL";
  key.push_back('\0');
  ASSERT_EQ(store->call(op::open, block, data, key, 0), 0);
  std::string insertKey(6, ' ');
  ASSERT_EQ(store->call(op::insert, block, data, insertKey, 0), 0);
  std::string none;
  store->call(op::close, block, data, none, 0);
}

// A data home made by the real commands, with the company ACME.
inline void createHomeWithAcme(const std::filesystem::path& home) {
  ASSERT_EQ(runProcess(binary("gl"), {"init", "--home", home.string()}).status, 0);
  ASSERT_EQ(runProcess(binary("gl"), {"company", "create", "ACME", "--name", "Acme Properties",
                                      "--home", home.string()})
                .status,
            0);
}

}  // namespace gl::test
