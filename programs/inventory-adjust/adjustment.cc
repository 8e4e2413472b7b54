/*
 * Computes the inventory adjustment without touching files. Stored parameters become an
 * Adjustment, whose ranges sort journal amounts into two sums; the sums and the factor give one
 * amount, and that amount becomes two balancing entries. The summing relies on entries arriving in
 * ascending account order.
 */
#include "programs/inventory-adjust/adjustment.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "ledgerlib/shell.h"

namespace gl::inventoryadjust {
namespace {

std::string fourDigits(int number) {
  return zeroPad(std::to_string(number), 4);
}

// The cast matters: std::isdigit is undefined for a negative char, which a byte above 127 can be.
bool digitOrBlank(char c) {
  return c == ' ' || std::isdigit(static_cast<unsigned char>(c));
}

}  // namespace

std::string normalisedJournal(std::string_view code) {
  if (code.size() == 2 && digitOrBlank(code[0]) && digitOrBlank(code[1])) return zeroPad(code, 2);
  return std::string(code);
}

double decimalFactor(double single) {
  // Seven significant digits: what a single-precision value prints as.
  char text[32];
  // The single nearest 0.7 reads 0.699999988 as a double; seven digits print it as "0.7", which
  // strtod reads back as the double 0.7.
  std::snprintf(text, sizeof text, "%.7g", single);
  return std::strtod(text, nullptr);
}

Adjustment adjustmentOf(const files::GrossProfitParameters& p) {
  Adjustment a;
  a.range1 = {p.range1Low, p.range1High};
  a.range2 = {p.range2Low, p.range2High};
  a.inventoryKey = fourDigits(p.inventoryAccount) + fourDigits(p.inventorySub);
  a.offsetKey = fourDigits(p.offsetAccount) + fourDigits(p.offsetSub);
  a.factor = decimalFactor(p.percentage);
  a.journal = normalisedJournal(p.journal);
  return a;
}

bool addEntry(RangeSums& sums, const Adjustment& adjustment, int account, double amount) {
  // The higher end of both ranges counts, as either range may be the upper one. An account in a
  // gap between them adds nothing but returns true, so the walk goes on.
  if (account > std::max(adjustment.range1.high, adjustment.range2.high)) return false;
  if (adjustment.range1.holds(account)) sums.range1 += amount;
  if (adjustment.range2.holds(account)) sums.range2 += amount;
  return true;
}

std::string walkStart(const Adjustment& adjustment) {
  return fourDigits(adjustment.range1.low) + "0000" + "    ";
}

double adjustmentAmount(const RangeSums& sums, double factor) {
  return roundTo(sums.range2 - factor * sums.range1, 100);
}

std::optional<EntryPair> adjustmentEntries(const Adjustment& adjustment, int sequence,
                                           std::string_view date, double amount) {
  if (sequence < 0 || sequence + 1 > lastSequenceNumber) return std::nullopt;
  files::JournalTransaction entry;
  entry.journal = adjustment.journal;
  entry.date = std::string(date);
  entry.reference = "AUTO ";
  entry.description = "INVENTORY ADJUSTMENT";
  // Both entries start as copies of the shared fields, so only number, account and amount are set
  // below. The two amounts cancel out.
  EntryPair pair{entry, entry};
  pair.inventory.sequence = sequence;
  pair.inventory.account = adjustment.inventoryKey.substr(0, 4);
  pair.inventory.sub = adjustment.inventoryKey.substr(4, 4);
  pair.inventory.amount = amount;
  pair.offset.sequence = sequence + 1;
  pair.offset.account = adjustment.offsetKey.substr(0, 4);
  pair.offset.sub = adjustment.offsetKey.substr(4, 4);
  pair.offset.amount = -amount;
  return pair;
}

}  // namespace gl::inventoryadjust
