// The subsidiary schedule definitions SCHEDULE (a company file, 65 bytes),
// the shared portfolio files PORT (portfolio names, 178 bytes) and PREL
// (member companies and their shares, 16 bytes), and the consolidation work
// files PORT1.TMP and PORT2.TMP, which hold chart records by number.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "ledgerlib/files/layout.h"
#include "ledgerlib/files/record.h"

namespace gl::files {

const Layout& scheduleLayout();         // SCHEDULE
const Layout& portfolioLayout();        // PORT
const Layout& portfolioMemberLayout();  // PREL
// "PORT1.TMP" or "PORT2.TMP": work files in exactly the CHART record layout.
const Layout& portWorkLayout(std::string_view name);

struct Schedule {
  std::string number;                              // 4, key 0
  std::string title;                               // 50
  std::int16_t firstAccount = 0, lastAccount = 0;  // general numbers, inclusive
  bool detail = false;                             // "Y"/"y": every account
  bool accountTotals = false;                      // "Y"/"y": a total after each general account
  bool newPage = false;                            // "Y"/"y": start on a new page
};

template <>
const RecordCodec<Schedule>& codecOf<Schedule>();
inline Schedule decodeSchedule(std::string_view record) {
  return decode<Schedule>(record);
}
inline std::string encodeSchedule(const Schedule& schedule) {
  return encode(schedule);
}

struct Portfolio {
  std::string number;  // 6, key 0; also the portfolio's company code
  std::string name;    // 30
};

template <>
const RecordCodec<Portfolio>& codecOf<Portfolio>();
inline Portfolio decodePortfolio(std::string_view record) {
  return decode<Portfolio>(record);
}
inline std::string encodePortfolio(const Portfolio& portfolio) {
  return encode(portfolio);
}

struct PortfolioMember {
  std::string portfolio;  // 6
  std::string company;    // 6
  float share = 10000;    // IEEE single; 10000 is the whole amount
};

template <>
const RecordCodec<PortfolioMember>& codecOf<PortfolioMember>();
inline PortfolioMember decodePortfolioMember(std::string_view record) {
  return decode<PortfolioMember>(record);
}
inline std::string encodePortfolioMember(const PortfolioMember& member) {
  return encode(member);
}
// The key that positions on a portfolio's first member: the number padded
// to 6 and six blanks.
std::string portfolioMemberStartKey(std::string_view portfolio);

}  // namespace gl::files
