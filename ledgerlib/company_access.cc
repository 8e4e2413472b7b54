/*
 * Reads and rewrites one-record set-up files through the record manager, and reads report options
 * out of the session block. The record functions share the slot's record buffer: a get on the
 * ONEREC key fills it, and the decoder or the status update works on what the get left there. An
 * option is found in the running program's table and handed out as a view that checks its encoding
 * before it touches the block.
 */
#include "ledgerlib/company_access.h"

#include <cstdint>
#include <stdexcept>

#include "ledgerlib/errors.h"
#include "ledgerlib/files/encoding.h"
#include "ledgerlib/files/layout.h"
#include "ledgerlib/shell.h"

namespace gl {

void openDataFile(Framework& fw, int slot, const files::Layout& layout) {
  openDataFile(fw, slot, layout.name, layout.recordLength, layout.fileCode);
}

std::optional<files::CompanyRecord> readCompanyRecord(Framework& fw, int slot) {
  // Every status other than ok gives nothing, so a failed read and a missing record look alike to
  // the caller.
  if (callRecordManager(fw, slot, op::getEqual, files::onerecKeyText, 0) != status::ok)
    return std::nullopt;
  return files::decodeCompany(fw.data.files[static_cast<std::size_t>(slot)].recordBuffer);
}

files::CompanyRecord requireCompanyRecord(Framework& fw, int slot) {
  const int st = callRecordManager(fw, slot, op::getEqual, files::onerecKeyText, 0);
  if (st != status::ok) recordManagerError(fw, st, files::companyLayout().name);
  return files::decodeCompany(fw.data.files[static_cast<std::size_t>(slot)].recordBuffer);
}

files::TitleRecord readTitleRecord(Framework& fw, int slot) {
  if (callRecordManager(fw, slot, op::getEqual, files::onerecKeyText, 0) != status::ok) return {};
  return files::decodeTitles(fw.data.files[static_cast<std::size_t>(slot)].recordBuffer);
}

bool writeProcessingStatus(Framework& fw, int slot, char status) {
  // The update writes the whole buffer, which other calls on the slot also use, so this get must
  // come first to bring in the stored bytes and make the record current.
  if (callRecordManager(fw, slot, op::getEqual, files::onerecKeyText, 0) != status::ok)
    return false;
  std::string& record = fw.data.files[static_cast<std::size_t>(slot)].recordBuffer;
  files::putText(files::companyLayout().field("status"), record, std::string(1, status));
  return callRecordManager(fw, slot, op::update, files::onerecKeyText, 0) == status::ok;
}

namespace {

[[noreturn]] void wrongForm(const SessionOption& option, std::string_view form) {
  throw std::logic_error("option " + std::string(option.name) + " is not read as " +
                         std::string(form));
}

}  // namespace

int StoredOption::number() const {
  switch (option_.encoding) {
    case OptionEncoding::binary:
    case OptionEncoding::flag:
      return block_.byte(option_.offset);
    case OptionEncoding::word:
      // The cast makes the 16 bits signed: 0xFFFF reads as -1, not 65535.
      return static_cast<std::int16_t>(block_.word(option_.offset));
    default:
      wrongForm(option_, "a number");
  }
}

double StoredOption::real() const {
  if (option_.encoding != OptionEncoding::real) wrongForm(option_, "a real");
  return decodeMbfDouble(block_.text(option_.offset, 8));
}

char StoredOption::character() const {
  if (option_.encoding != OptionEncoding::character) wrongForm(option_, "a character");
  return static_cast<char>(block_.byte(option_.offset));
}

std::string StoredOption::text() const {
  if (option_.encoding != OptionEncoding::text) wrongForm(option_, "a text");
  return block_.text(option_.offset, option_.width);
}

bool StoredOption::yes() const {
  // A flag's yes is the option's own `high` byte, so another nonzero value counts as no.
  if (option_.encoding == OptionEncoding::flag) return block_.byte(option_.offset) == option_.high;
  if (option_.encoding == OptionEncoding::character) {
    const char c = character();
    return c == 'y' || c == 'Y';
  }
  wrongForm(option_, "yes or no");
}

bool checkingInterfaceOn(const Framework& fw) {
  return fw.session.byte(sessionOffset::checkingSwitch) == 'y';
}

StoredOption sessionOption(const Framework& fw, std::string_view name) {
  const ProgramSessionOptions* program = sessionOptionsOf(fw.profile.program);
  // A program without a table and a name missing from its table both give null here, and so the
  // same exception.
  const SessionOption* option = program ? findOption(*program, name) : nullptr;
  if (!option)
    throw std::logic_error(std::string(fw.profile.program) + " has no option " + std::string(name));
  // The view refers to the session block and the table entry without copying them, so it must not
  // outlive `fw`.
  return StoredOption(fw.session, *option);
}

}  // namespace gl
