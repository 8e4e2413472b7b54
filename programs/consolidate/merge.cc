// The company passes: each member's chart, read in account order, merged
// against the portfolio so far (the input work file) into the output work
// file, with the accounts that are missing on either side reported.
#include <cmath>

#include "ledgerlib/errors.h"
#include "ledgerlib/files/chart.h"
#include "ledgerlib/files/encoding.h"
#include "ledgerlib/posting_lock.h"
#include "programs/consolidate/consolidate.h"

namespace gl::consolidate {
namespace {

constexpr int accountRow = 13, accountColumn = 48;
constexpr double wholeShare = 10000;
// Records a work file read or write moves at once.
constexpr long blockRecords = 256;

const files::Field& amountField(std::size_t i) {
  static const std::array<const files::Field*, 5> fields = {
      &files::chartLayout().field("amount1"), &files::chartLayout().field("amount2"),
      &files::chartLayout().field("amount3"), &files::chartLayout().field("amount4"),
      &files::chartLayout().field("amount5")};
  return *fields.at(i);
}

std::string accountKeyOf(std::string_view record) {
  return files::chartLayout().keys.at(0).of(record);
}

int typeOf(std::string_view record) {
  return files::fieldNumber(files::getText(files::chartLayout().field("type"), record));
}

Amounts amountsOf(std::string_view record) {
  Amounts a{};
  for (std::size_t i = 0; i < a.size(); ++i) a[i] = files::getReal(amountField(i), record);
  return a;
}

// The record with its five amounts replaced.
std::string withAmounts(std::string record, const Amounts& amounts) {
  for (std::size_t i = 0; i < amounts.size(); ++i)
    files::putReal(amountField(i), record, amounts[i]);
  return record;
}

FileSlot& slotOf(Consolidation& c, int slot) {
  return c.fw.data.files.at(static_cast<std::size_t>(slot));
}

// Step R: the next record of the input work file, or the end marker.
void readInput(Consolidation& c) {
  if (c.readPosition > c.inputCount) {
    c.portfolioKey = endMarker;
    c.inputEnd = true;
    return;
  }
  c.portfolioRecord = inputRecord(c, c.readPosition);
  c.portfolioKey = accountKeyOf(c.portfolioRecord);
  c.inputEnd = false;
  ++c.readPosition;
}

// The output records held back go into the output work file.
void flushOutput(Consolidation& c) {
  if (c.behind.empty()) return;
  FileSlot& output = slotOf(c, c.outputSlot);
  const long held = static_cast<long>(c.behind.size()) / output.recordLength;
  withRetry(c.fw, false,
            [&] { return output.workFile->writeRecords(c.writePosition - held, c.behind); });
  c.behind.clear();
}

// Step W: a record at the write position of the output work file.
void writeOutput(Consolidation& c, const std::string& record) {
  const auto length = static_cast<std::size_t>(slotOf(c, c.outputSlot).recordLength);
  c.behind.append(record, 0, length);
  c.behind.resize(c.behind.size() + length - std::min(length, record.size()), '\0');
  ++c.writePosition;
  if (c.behind.size() >= static_cast<std::size_t>(blockRecords) * length) flushOutput(c);
}

// The company's next chart record (get next); false at the end of its chart.
bool nextCompanyRecord(Consolidation& c) {
  const int st = callRecordManager(c.fw, chartSlot, op::getNext);
  if (st == status::endOfFile) return false;
  if (st != status::ok) recordManagerError(c.fw, st, slotOf(c, chartSlot).name);
  c.companyRecord = slotOf(c, chartSlot).recordBuffer;
  return true;
}

void closeCompanyChart(Consolidation& c) {
  callRecordManager(c.fw, chartSlot, op::close);
  slotOf(c, chartSlot).controlBlock.reset();
}

// The portfolio record as it stands goes on to the output: the company's
// chart lacks its account.
void keepPortfolioRecord(Consolidation& c) {
  exceptionLine(c, Exception::notFound, c.portfolioKey);
  writeOutput(c, c.portfolioRecord);
  readInput(c);
}

// One company's pass over its chart, from its first record on.
void mergeCompany(Consolidation& c) {
  Framework& fw = c.fw;
  c.readPosition = 1;
  c.writePosition = 1;
  c.inputCount = c.writtenByLastPass;
  ++c.companyCount;
  c.inputEnd = true;
  if (c.companyCount > 1) readInput(c);
  const double share = c.relation.share;
  bool more = true;
  while (more) {
    const std::string companyKey = accountKeyOf(c.companyRecord);
    writeDirect(fw, files::accountText(companyKey), accountRow, accountColumn, attribute(7, 0));
    refreshScreen(fw);
    const Amounts company = amountsOf(c.companyRecord);
    const int type = typeOf(c.companyRecord);
    if (!c.inputEnd && c.portfolioKey == companyKey) {
      writeOutput(c, withAmounts(c.companyRecord,
                                 mergeAmounts(amountsOf(c.portfolioRecord), company, type, share)));
      readInput(c);
      more = nextCompanyRecord(c);
    } else if (c.inputEnd || c.portfolioKey > companyKey) {
      exceptionLine(c, Exception::added, companyKey);
      writeOutput(c, withAmounts(c.companyRecord, mergeAmounts(Amounts{}, company, type, share)));
      more = nextCompanyRecord(c);
    } else {
      keepPortfolioRecord(c);
    }
  }
  while (!c.inputEnd) keepPortfolioRecord(c);
  flushOutput(c);
  c.writtenByLastPass = c.writePosition - 1;
  std::swap(c.inputSlot, c.outputSlot);
  c.ahead.clear();
}

// The progress lines again, after the wait for a member's lock showed its
// own screen.
void showProgressAgain(Consolidation& c) {
  Framework& fw = c.fw;
  fw.msg.title = true;
  fw.msg.centre = true;
  showMessageAt(fw, "Consolidating Account No.           ", 13, 0);
  showMessageAt(fw, "from Property/Company " + c.relation.company, 15, 27);
  refreshScreen(fw);
}

// One member company: its chart merged, or passed over when it is empty or
// its share cannot weight anything.
void passCompany(Consolidation& c) {
  Framework& fw = c.fw;
  showMessageAt(fw, "from Property/Company " + c.relation.company, 15, 27);
  refreshScreen(fw);
  if (!validShare(c.relation.share)) {
    shareExceptionLine(c);
    return;
  }
  fw.companyCode = trimRight(c.relation.company);
  // The member's chart is read while no program posts to the member: the
  // portfolio takes all of one state of it.
  PostingLock member(fw);
  if (!member.held()) exitToMenu(fw);
  if (member.waited()) showProgressAgain(c);
  openDataFile(fw, chartSlot, files::chartLayout());
  const int first = callRecordManager(fw, chartSlot, op::getGreaterOrEqual, std::string(8, ' '), 0);
  if (first != status::ok && first != status::endOfFile)
    recordManagerError(fw, first, slotOf(c, chartSlot).name);
  if (first == status::ok) {
    c.companyRecord = slotOf(c, chartSlot).recordBuffer;
    mergeCompany(c);
  }
  closeCompanyChart(c);
}

}  // namespace

std::string_view inputRecord(Consolidation& c, long n) {
  FileSlot& input = slotOf(c, c.inputSlot);
  const auto length = static_cast<std::size_t>(input.recordLength);
  const long held = static_cast<long>(c.ahead.size() / length);
  if (n < c.aheadFirst || n >= c.aheadFirst + held) {
    const long count = std::max(1L, std::min(blockRecords, c.inputCount - n + 1));
    c.ahead.assign(static_cast<std::size_t>(count) * length, ' ');
    c.aheadFirst = n;
    withRetry(c.fw, false, [&] { return input.workFile->readRecords(n, c.ahead); });
  }
  return std::string_view(c.ahead).substr(static_cast<std::size_t>(n - c.aheadFirst) * length,
                                          length);
}

bool validShare(double share) {
  return share >= 0 && share <= wholeShare;
}

Amounts mergeAmounts(const Amounts& portfolio, const Amounts& company, int type, double share) {
  const auto weighted = [share](double amount) {
    return roundTo(amount * share / wholeShare, 1e4);
  };
  Amounts out = portfolio;
  const bool balanceSheet = files::isBalanceSheetAccount(type);
  const bool income = files::isIncomeAccount(type);
  // The layout and control records, the earnings distribution among them,
  // take the company's amounts as they stand.
  const bool layout = (type >= 11 && type <= 19) || (type >= 23 && type <= 26);
  for (std::size_t i = 0; i < out.size(); ++i) {
    if (balanceSheet || (income && i < 2))
      out[i] = portfolio[i] + weighted(company[i]);
    else if (income || layout)
      out[i] = company[i];
  }
  return out;
}

void consolidateCompanies(Consolidation& c) {
  while (c.relation.status == status::ok && c.relation.portfolio == c.portfolioNumber) {
    passCompany(c);
    readRelation(c, false);
  }
}

}  // namespace gl::consolidate
