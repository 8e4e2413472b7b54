// Key scripts for the entry screen: typing a field moves on by itself when
// the text fills the field, otherwise Enter moves on.
#pragma once

#include <string>

namespace gl::test::je {

inline std::string field(const std::string& text, std::size_t width) {
  return text.size() >= width ? text : text + "<Enter>";
}

struct Line {
  std::string journal = "GJ";
  std::string month = "03";
  std::string day = "15";
  std::string year = "91";
  std::string description{};
  std::string reference{};
  std::string account{};
  std::string sub = "0000";
  std::string debit{};
  std::string credit{};
};

// Keys typing a whole line from field 1; the cursor ends on field 1 of the
// next line.
inline std::string typed(const Line& l) {
  return field(l.journal, 2) + field(l.month, 2) + field(l.day, 2) + field(l.year, 2) +
         field(l.description, 20) + field(l.reference, 5) + field(l.account, 4) + field(l.sub, 4) +
         field(l.debit, 13) + field(l.credit, 13);
}

}  // namespace gl::test::je
