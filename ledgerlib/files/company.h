// NAMEGL, the company name and options file: one 255-byte record with key
// "ONEREC" holding the company's name and address, period and dates, the
// four options, the two key accounts, the department form letter, the
// prior-period journal code and the processing status of the monthly cycle.
#pragma once

#include <string>
#include <string_view>

#include "ledgerlib/files/layout.h"
#include "ledgerlib/files/record.h"

namespace gl::files {

const Layout& companyLayout();

// The key of every single-record file.
inline constexpr std::string_view onerecKeyText = "ONEREC";

struct CompanyRecord {
  // Texts are kept as stored, full width (the name may be padded with zero
  // bytes; see companyName()).
  std::string name;                                // 50
  std::string address;                             // 25
  std::string city;                                // 15
  std::string state;                               // 2
  std::string zip;                                 // 9
  std::string period;                              // 2 digits, 1-13
  std::string currentDate;                         // MMDDYY
  std::string fiscalYearEnd;                       // MMDDYY
  std::string option1, option2, option3, option4;  // "Y"/"N", either case
  std::string type20Account;                       // 4 digits
  std::string comparisonAccount;                   // 4 digits
  std::string deptForm;                            // 1: "V", "P" or other
  std::string priorPeriodJournal;                  // 2
  char status = ' ';                               // processing status, position 153

  // The name without trailing blanks and zero bytes.
  std::string companyName() const;
  // Option n (1-4) is "Y" or "y".
  bool option(int n) const;
};

template <>
const RecordCodec<CompanyRecord>& codecOf<CompanyRecord>();
inline CompanyRecord decodeCompany(std::string_view record) {
  return decode<CompanyRecord>(record);
}
// Builds the 255-byte record with "ONEREC" in positions 1-6 and blanks in
// the positions no program uses. Throws FieldError when a value is too long.
inline std::string encodeCompany(const CompanyRecord& company) {
  return encode(company);
}
// Position (from 1) of the processing status byte, which the programs
// replace in the record they read before updating it.
int companyStatusPosition();

}  // namespace gl::files
