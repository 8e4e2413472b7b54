// The accounts of the "acme" fixture as the ledger prints them (header,
// journal lines, month totals, account total), for the reports that show
// them whole on one page.
#pragma once

#include "tests/ytd-ledger/expected_report.h"

namespace gl::test::ytd::acme {

// 1010: the beginning-balance record, lines in January and February.
inline Report& cashInBank(Report& r) {
  return r.account("1010", "0000", "Cash in Bank", "1,000.00")
      .debit("01/05/26", "Rent received", "CR", "R1", "500.00")
      .credit("01/20/26", "Repairs paid", "CD", "C1", "200.00")
      .monthTotal("  January", "500.00", "200.00", "1,300.00")
      .credit("02/03/26", "Supplies", "CD", "C2", "150.00")
      .monthTotal(" February", "0.00", "150.00", "1,150.00")
      .accountTotal("500.00", "350.00", "1,150.00");
}

// 1030: zero in the chart, with lines (a zero amount among them).
inline Report& savings(Report& r) {
  return r.account("1030", "0000", "Savings", "0.00")
      .debit("01/10/26", "Transfer in", "CR", "T1", "75.00")
      .credit("01/15/26", "Transfer out", "CD", "T2", "75.00")
      .credit("01/20/26", "Correction", "GJ", "T3", "0.00")
      .monthTotal("  January", "75.00", "75.00", "0.00")
      .accountTotal("75.00", "75.00", "0.00");
}

// 1200: type 21, no beginning-balance record.
inline Report& prepaidInsurance(Report& r) {
  return r.account("1200", "0000", "Prepaid Insurance", "0.00")
      .debit("01/01/26", "Insurance policy", "CD", "P1", "300.00")
      .monthTotal("  January", "300.00", "0.00", "300.00")
      .accountTotal("300.00", "0.00", "300.00");
}

// 2010: its "BEG" record comes second, an ordinary line.
inline Report& accountsPayable(Report& r) {
  return r.account("2010", "0000", "Accounts Payable", "0.00")
      .credit("01/05/26", "Invoice", "GJ", "I1", "100.00")
      .credit("01/10/26", "Opening adjustment", "GJ", "BEG", "150.00")
      .monthTotal("  January", "0.00", "250.00", "(250.00)")
      .accountTotal("0.00", "250.00", "(250.00)");
}

// 4010-0001: lines in January and February.
inline Report& rentNorth(Report& r) {
  return r.account("4010", "0001", "Rent - North Tower", "0.00")
      .credit("01/05/26", "Rent North Jan", "GJ", "R1", "300.00")
      .monthTotal("  January", "0.00", "300.00", "(300.00)")
      .credit("02/05/26", "Rent North Feb", "GJ", "R2", "300.00")
      .monthTotal(" February", "0.00", "300.00", "(600.00)")
      .accountTotal("0.00", "600.00", "(600.00)");
}

// 4010-0002 after its header: its March line and totals.
inline Report& rentSouthLines(Report& r) {
  return r.credit("03/01/26", "Rent South Mar", "GJ", "R3", "300.00")
      .monthTotal("    March", "0.00", "300.00", "(300.00)")
      .accountTotal("0.00", "300.00", "(300.00)");
}
inline Report& rentSouthHeader(Report& r) {
  return r.account("4010", "0002", "Rent - South Tower", "0.00");
}

}  // namespace gl::test::ytd::acme
