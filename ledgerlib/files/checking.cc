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

constexpr table::TextMember<CheckingXref> xrefTexts[] = {
    {"company", &CheckingXref::company},
    {"account", &CheckingXref::account},
    {"sub", &CheckingXref::sub},
    {"bank_account", &CheckingXref::bankAccount}};
constexpr table::TextMember<CheckingTransaction> transactionTexts[] = {
    {"bank_account", &CheckingTransaction::bankAccount},
    {"date", &CheckingTransaction::date},
    {"description", &CheckingTransaction::description},
    {"company", &CheckingTransaction::company}};

CheckingXref decodeCheckingXref(std::string_view record) {
  CheckingXref x;
  table::readTexts(checkingXrefLayout(), record, x, xrefTexts);
  return x;
}

std::string encodeCheckingXref(const CheckingXref& x) {
  std::string record = checkingXrefLayout().emptyRecord();
  table::writeTexts(checkingXrefLayout(), record, x, xrefTexts);
  return record;
}

std::string checkingXrefKey(std::string_view company, std::string_view account,
                            std::string_view sub) {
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
  std::string record = l.emptyRecord();
  putText(l.field("bank_account"), record, bankAccount);
  setCheckingBalance(record, balance);
  return record;
}

CheckingTransaction decodeCheckingTransaction(std::string_view record) {
  const Layout& l = checkingTransactionLayout();
  CheckingTransaction t;
  table::readTexts(l, record, t, transactionTexts);
  t.amount = getReal(l.field("amount"), record);
  t.counter = getInt16(l.field("counter"), record);
  t.deposit = getText(l.field("kind"), record) == "DEPOSIT ";
  return t;
}

std::string encodeCheckingTransaction(const CheckingTransaction& t) {
  const Layout& l = checkingTransactionLayout();
  std::string record = l.emptyRecord();
  table::writeTexts(l, record, t, transactionTexts);
  putReal(l.field("amount"), record, t.amount);
  putInt16(l.field("counter"), record, t.counter);
  putText(l.field("kind"), record, t.deposit ? "DEPOSIT " : "WITHDRAW");
  return record;
}

std::string checkingDate(std::string_view yymmdd) {
  std::string date = padText(yymmdd, 6);
  if (date[2] == '0') date[2] = ' ';
  return date;
}

template <>
CheckingXref decode<CheckingXref>(std::string_view record) {
  return decodeCheckingXref(record);
}
template <>
CheckingTransaction decode<CheckingTransaction>(std::string_view record) {
  return decodeCheckingTransaction(record);
}

}  // namespace gl::files
