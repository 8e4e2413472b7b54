// Company access: the company record of NAMEGL and its processing status,
// and the report options of the running program from the session block.
// Together with openDataFile(fw, slot, layout) (recordmanager.h) this is all
// a program needs to reach its company's set-up; no program reads or writes
// a byte offset of its own.
//
//   openDataFile(fw, companySlot, files::companyLayout());
//   const files::CompanyRecord company = requireCompanyRecord(fw, companySlot);
//   ...
//   writeProcessingStatus(fw, companySlot, '5');
//
//   const int kind = sessionOption(fw, "kind").number();
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "ledgerlib/files/company.h"
#include "ledgerlib/files/statement.h"
#include "ledgerlib/session_options.h"

namespace gl {

class Framework;
class SessionBlock;

// The company record of NAMEGL, open in `slot` (get equal on "ONEREC");
// nothing when the file holds none.
std::optional<files::CompanyRecord> readCompanyRecord(Framework& fw, int slot);
// The same for a program that cannot go on without it: a missing record ends
// the program with the record-manager error screen (status 4, NAMEGL).
files::CompanyRecord requireCompanyRecord(Framework& fw, int slot);
// The title lines of a statement's title file (INCTITL, BALTITL or CNGTITL)
// open in `slot`; all blank when the file holds no record, which the
// statements then print as their blank-line replacements.
files::TitleRecord readTitleRecord(Framework& fw, int slot);
// Sets the processing status of the monthly cycle: reads the record afresh,
// replaces its status character and updates it, so nothing else of the
// record changes. False when there is no record or the update did not take.
bool writeProcessingStatus(Framework& fw, int slot, char status);

// One report option of the running program as the session block holds it.
// Reading it in a form that does not fit its encoding is a fault of the
// program (std::logic_error).
class StoredOption {
 public:
  StoredOption(const SessionBlock& block, const SessionOption& option)
      : block_(block), option_(option) {}
  // binary and flag: the byte; word: the 16-bit integer.
  int number() const;
  // real: the 8-byte real.
  double real() const;
  // character: the stored character.
  char character() const;
  // text: the `width` characters as stored.
  std::string text() const;
  // flag: the byte is the option's "y" value; character: "y" or "Y".
  bool yes() const;
  const SessionOption& option() const { return option_; }

 private:
  const SessionBlock& block_;
  const SessionOption& option_;
};

// The menu switched the checking interface on for this run (journal entry).
bool checkingInterfaceOn(const Framework& fw);

// The option `name` of the running program (its table in session_options.cc);
// std::logic_error when it has none such.
StoredOption sessionOption(const Framework& fw, std::string_view name);

}  // namespace gl
