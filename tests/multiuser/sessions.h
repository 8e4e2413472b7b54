// Runs of the programs of a company on a data home, several at once: each
// run with key and screen files of its own; and the journal entry sessions
// the bookkeepers type.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/harness.h"

namespace gl::test {

// A run of `gl run` on `home` with key and screen files of its own, named
// by `tag`, in `scratch`.
inline RunResult runOn(const std::filesystem::path& home, const std::filesystem::path& scratch,
                       const std::string& program, const std::string& tag, const std::string& keys,
                       std::vector<std::string> more = {}, const std::string& company = "ACME") {
  const std::filesystem::path keyFile = scratch / (tag + "-keys.txt");
  writeFile(keyFile, keys);
  std::vector<std::string> args{
      "run",       program,          "--home",   home.string(),
      "--company", company,          "--date",   "04/30/86",
      "--keys",    keyFile.string(), "--screen", (scratch / (tag + "-screen.txt")).string()};
  args.insert(args.end(), more.begin(), more.end());
  return runProcess(binary("gl"), args, {{"GL_TIME", "10:30:00"}});
}

// A field of the entry screen typed: the text, and Enter when it does not
// fill the field.
inline std::string field(const std::string& text, std::size_t width) {
  return text.size() >= width ? text : text + "<Enter>";
}

// The description of line i of `who`'s session: "ANNA 01", ...
inline std::string sessionLine(const std::string& who, int i) {
  char description[21];
  std::snprintf(description, sizeof description, "%s %02d", who.c_str(), i);
  return description;
}

// A session of `lines` lines, dated 04/10/86, as `who` types it: cash
// received (odd i) and the income it is for (even i, account `income`),
// `scale` times (i + 1) / 2 dollars each. With `bad`, the lines are notes
// without amounts (so that every first part of the session balances) and
// the last one names an account the chart does not have: only a check of
// the whole session withholds posting.
inline std::string sessionKeys(const std::string& who, const std::string& income, bool bad,
                               int lines = 24, long scale = 1) {
  std::string keys = "N<Enter>";
  for (int i = 1; i <= lines; ++i) {
    const std::string amount = std::to_string(scale * ((i + 1) / 2));
    const std::string account = bad && i == lines ? "9999" : i % 2 ? "1010" : income;
    keys += field("GJ", 2) + field("04", 2) + field("10", 2) + field("86", 2) +
            field(sessionLine(who, i), 20) + field("", 5) + field(account, 4) + field("0000", 4) +
            field(i % 2 && !bad ? amount : "", 13) + field(i % 2 || bad ? "" : amount, 13);
    if (i % 8 == 0) keys += "<F10>";
  }
  if (lines % 8) keys += "<F10>";
  // The bad session ends with Esc at the next session's first question,
  // which writes no status back at the end: the status on file is what
  // recording and the check left.
  return keys + (bad ? "<Esc>4<Enter>Y<Enter><Esc>" : "<Esc>4<Enter>N<Enter>");
}

// The descriptions of a whole session of `lines` lines.
inline std::vector<std::string> sessionOf(const std::string& who, int lines = 24) {
  std::vector<std::string> out;
  for (int i = 1; i <= lines; ++i) out.push_back(sessionLine(who, i));
  return out;
}

}  // namespace gl::test
