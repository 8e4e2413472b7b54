/*
 * Defines the three checking files and the ways their records are read and written.
 * Cross-reference and transaction records pass through codecs, while an account record is handled
 * as raw bytes, one field at a time, so that a balance update leaves the rest alone. A lookup runs
 * from checkingXrefKey to a CHKXREF record, whose bank account is in turn the CHKACCT key.
 */
#include "ledgerlib/files/checking.h"

#include "ledgerlib/files/encoding.h"
#include "ledgerlib/files/layout_tables.h"

namespace gl::files {
namespace {

Layout makeXref() {
  using namespace table;
  Layout l;
  l.name = "CHKXREF";
  l.recordLength = 119;
  l.placement = Placement::shared;
  l.fields = {text("company", 1, 6), text("account", 7, 4), text("sub", 11, 4),
              text("bank_account", 15, 15), bytes("module_data", 30, 90)};
  // Covers company, account and sub-account, in the order and widths that checkingXrefKey joins
  // them.
  l.keys = {key({{1, 14}})};
  return l;
}

Layout makeAccount() {
  using namespace table;
  Layout l;
  l.name = "CHKACCT";
  l.recordLength = 229;
  l.placement = Placement::shared;
  l.fields = {text("bank_account", 1, 15), bytes("module_data1", 16, 66), mbf("balance", 82),
              bytes("module_data2", 90, 140)};
  l.keys = {key({{1, 15}})};
  return l;
}

Layout makeTransaction() {
  using namespace table;
  Layout l;
  l.name = "CHKTRAN";
  l.recordLength = 122;
  l.placement = Placement::shared;
  // The zero bytes are given by count, since a plain literal would end at the first of them.
  l.fields = {constant("marker", 1, std::string(2, '\0'), Encoding::bytes),
              constant("tag", 3, "XXXXXXXX", Encoding::text),
              mbf("amount", 11),
              text("bank_account", 19, 15),
              text("date", 34, 6),
              int16("counter", 40),
              unused(42, 6),
              text("description", 48, 30),
              constant("kind_code", 78, std::string(1, '\2'), Encoding::bytes),
              text("kind", 79, 8),
              text("company", 87, 6),
              unused(93, 30)};
  // The 23 characters span bank account (15), date (6) and counter (2), so the counter tells apart
  // entries of one account on one day.
  l.keys = {key({{19, 23}})};
  return l;
}

}  // namespace

const Layout& checkingXrefLayout() {
  static const Layout layout = makeXref();
  return layout;
}
const Layout& checkingAccountLayout() {
  static const Layout layout = makeAccount();
  return layout;
}
const Layout& checkingTransactionLayout() {
  static const Layout layout = makeTransaction();
  return layout;
}

template <>
const RecordCodec<CheckingXref>& codecOf<CheckingXref>() {
  using T = CheckingXref;
  // The module_data field is not bound, so encoding a decoded record does not bring back the
  // module's bytes.
  static const RecordCodec<T> codec(checkingXrefLayout(),
                                    {bind<&T::company>("company"), bind<&T::account>("account"),
                                     bind<&T::sub>("sub"), bind<&T::bankAccount>("bank_account")});
  return codec;
}

std::string checkingXrefKey(std::string_view company, std::string_view account,
                            std::string_view sub) {
  // Company "AB", account "1010" and sub-account "0000" give "AB    10100000". Parts that are too
  // long are cut without an error.
  return padText(company, 6) + padText(account, 4) + padText(sub, 4);
}

std::string checkingAccountKey(std::string_view record) {
  return getText(checkingAccountLayout().field("bank_account"), record);
}

double checkingBalance(std::string_view record) {
  return getReal(checkingAccountLayout().field("balance"), record);
}

void setCheckingBalance(std::string& record, double balance) {
  putReal(checkingAccountLayout().field("balance"), record, balance);
}

std::string encodeCheckingAccount(std::string_view bankAccount, double balance) {
  const Layout& l = checkingAccountLayout();
  // The empty record comes first because both writes below fill places inside an existing
  // full-length record.
  std::string record = l.emptyRecord();
  putText(l.field("bank_account"), record, bankAccount);
  setCheckingBalance(record, balance);
  return record;
}

template <>
const RecordCodec<CheckingTransaction>& codecOf<CheckingTransaction>() {
  using T = CheckingTransaction;
  // The amount and the deposit flag are bound separately and nothing here compares them, so the
  // caller has to set the sign and the flag to agree. Both kind texts fill the field's 8
  // characters, hence the blank after DEPOSIT.
  static const RecordCodec<T> codec(
      checkingTransactionLayout(),
      {bind<&T::amount>("amount"), bind<&T::bankAccount>("bank_account"), bind<&T::date>("date"),
       bind<&T::counter>("counter"), bind<&T::description>("description"),
       flag<&T::deposit>("kind", "DEPOSIT ", "WITHDRAW"), bind<&T::company>("company")});
  return codec;
}

std::string checkingDate(std::string_view yymmdd) {
  std::string date = padText(yymmdd, 6);
  // Padding has made sure that index 2, the tens digit of the month, exists. Months 10 to 12 are
  // unchanged: "881205" stays as it is. The date is part of the CHKTRAN key, so a search needs
  // this same form.
  if (date[2] == '0') date[2] = ' ';
  return date;
}

}  // namespace gl::files
