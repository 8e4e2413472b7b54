// The company checks of the posting preparation: the period number, the
// current period date and the fiscal year end, the four options, the two key
// accounts of the chart and the current earnings distribution with its
// retained earnings targets. Each failure gives the lines printed right
// under the first page heading and marks a company or an earnings error.
//
// The chart is reached through ChartAccess, so the checks run on the real
// file in the program and on a small table in tests.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ledgerlib/files/chart.h"
#include "ledgerlib/files/company.h"

namespace gl::postingprep {

// The chart in account order (key 0).
class ChartAccess {
 public:
  virtual ~ChartAccess() = default;
  // The account of an 8-character key; the position for getPrevious when
  // found.
  virtual std::optional<files::ChartRecord> getEqual(std::string_view key) = 0;
  // The record before the current position; nothing at the start of the file.
  virtual std::optional<files::ChartRecord> getPrevious() = 0;
};

// One entry of the current earnings distribution.
struct EarningsShare {
  double percentage = 0;  // truncated to six decimals
  long target = 0;        // general number of a retained earnings account
};

struct CompanyCheckResult {
  std::vector<std::string> lines;  // printed in this order
  bool companyError = false;
  bool earningsError = false;
  bool periodsUnusable = false;  // no period table, no period sums
  std::vector<EarningsShare> distribution;
};

CompanyCheckResult checkCompany(const files::CompanyRecord& company, ChartAccess& chart);

}  // namespace gl::postingprep
