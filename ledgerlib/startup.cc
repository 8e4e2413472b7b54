// Start-up and the exit sequence every program goes through.
#include <algorithm>

#include "ledgerlib/shell.h"

namespace gl {
namespace {

// The current directory of the default drive as the record manager answers
// it: 65 characters, the directory text ended by a zero byte, then blanks.
std::string directoryText(std::string_view answer) {
  std::string_view text = answer.substr(0, answer.find('\0'));
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return std::string(text);
}

[[noreturn]] void exitFrom(Framework& fw, int step) {
  // A failure inside a step (its error screen ends in exitToMenu again)
  // continues with the step after it, so the sequence always completes.
  step = std::max(step, fw.exitStep + 1);
  for (; step <= 6; ++step) {
    fw.exitStep = step;
    switch (step) {
      case 1:
        finishReport(fw);
        break;
      case 2:
        showCursor(fw, false);
        if (fw.profile.program == "special-income" || fw.profile.program == "posting-prep")
          locate(fw, 1, 1);
        break;
      case 3:
        for (int slot = 1; slot <= 14; ++slot) {
          auto& file = fw.data.files[static_cast<std::size_t>(slot)];
          if (!file.controlBlock) continue;
          callRecordManager(fw, slot, op::close);
          file.controlBlock.reset();
        }
        break;
      case 4:
        if (fw.profile.workFileInSlot1 && fw.data.files[1].workFileOpen) {
          fw.data.files[1].workFileOpen = false;
          fw.data.fileSlot = 1;
          deleteWorkFile(fw);
        }
        if (fw.atExit) {
          const auto programEnd = std::move(fw.atExit);
          fw.atExit = nullptr;
          programEnd(fw);
        }
        break;
      case 5:
        if (!fw.homePath.empty()) setDirectory(fw, fw.homePath);
        break;
      case 6:  // whatever is still open closes with its owner
        for (auto& file : fw.data.files) file.workFile.reset();
        fw.report.channel.reset();
        break;
    }
  }
  throw ProgramEnd{fw.exitStatus};
}

}  // namespace

void startProgram(Framework& fw, std::string_view title) {
  fw.programTitle = std::string(title);
  // The error trap is armed by runProgram, around everything from here on.
  std::string message;
  auto block = readSessionBlock(fw.platform.session, message);
  if (!block) throw SetupError{message};
  fw.session = *block;

  buildSessionState(fw);
  // Every program works on one company's files: with a blank company code
  // it would look for them at the drive's root.
  if (fw.companyCodeFull.find_first_not_of(std::string(" \0", 2)) == std::string::npos)
    throw SetupError{"no company is chosen (the session block's company code is blank)"};
  buildKeyTable(fw);

  getDirectory(fw, 0);
  std::string answer = fw.data.keyBuffer;
  answer.resize(65, ' ');
  fw.homePath = fw.sharedDrive + answer;
  if (fw.profile.rootedCompanyPath) fw.startDirectory = directoryText(answer);
}

void exitToMenu(Framework& fw) {
  exitFrom(fw, 1);
}

void exitToMenuWithoutClosing(Framework& fw) {
  exitFrom(fw, 4);
}

}  // namespace gl
