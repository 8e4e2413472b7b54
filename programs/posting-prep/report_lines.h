// The printed lines of the posting preparation report: the page heading,
// the transaction error line, the total line and the texts shared by the
// company checks and the balancing blocks. Pure text building, so the run
// only decides which line comes next and where a page ends.
//
// Columns count from 1. A form feed that starts a page takes no column.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ledgerlib/files/journal.h"
#include "platform/platform.h"

namespace gl::postingprep {

// The transaction messages of the error lines.
inline constexpr std::string_view invalidDate = "Invalid Date";
inline constexpr std::string_view invalidJournal = "Invalid Jrnl";
inline constexpr std::string_view accountNotFound = "Acct Not Found";
inline constexpr std::string_view controlAccount = "Control Acct";
inline constexpr std::string_view incorrectDate = "Incorrect Date";

// The prior-year journal; the prior-period journal is named by the company.
inline constexpr std::string_view priorYearJournal = "PY";

// 79 hyphens.
std::string ruleLine();

// A number as the old run time printed it: a leading blank for a value that
// is not negative, then its plain decimal text.
std::string numberText(double value);

// Blanks up to the centring column of the name on 80 columns, then the name
// (the caller has removed its trailing blanks and zero bytes).
std::string centredName(std::string_view name);

// The heading of a page after its form feed: title and page number, time
// and client, the centred company name, a blank line and the column
// heading with its rules. Always 8 lines.
std::vector<std::string> headingLines(int pageNumber, const platform::LocalTime& time,
                                      std::string_view companyCode, std::string_view centredName);

// A record of a later period: neither the prior-year nor the prior-period
// journal, dated (YYMMDD) after the current period date (YYMMDD).
bool laterPeriod(const files::JournalTransaction& t, std::string_view priorPeriodJournal,
                 std::string_view currentPeriodDate);

// One error line: sequence number, journal, date, description, reference,
// account "-" sub-account, amount and the message.
std::string errorLine(const files::JournalTransaction& t, std::string_view message);

// "     ****  Total Errors   ======>  " and the count in four positions.
std::string totalLine(int errorCount);

// The time of day as hh:mm:ss.
std::string timeOfDay(const platform::LocalTime& time);

}  // namespace gl::postingprep
