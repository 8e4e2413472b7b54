// Writing report output to slot 15 (the console for the screen), and the
// paging conventions the report programs share: the row-25 hint, the Esc and
// pause check at page starts, and what happens between pages.
#include <cstdio>

#include "ledgerlib/errors.h"
#include "ledgerlib/report.h"
#include "ledgerlib/shell.h"
#include "platform/keys.h"

namespace gl {

void reportWrite(Framework& fw, std::string_view text) {
  auto& r = fw.report;
  if (text.empty()) return;
  if (r.outputKind == OutputKind::screen) {
    print(fw, text);
    return;
  }
  if (r.outputKind == OutputKind::none || !r.channel) return;
  if (r.outputKind == OutputKind::diskFile) {
    r.gathered += text;
    if (r.gathered.size() >= diskWriteBytes) flushReportOutput(fw);
    return;
  }
  withRetry(fw, r.outputKind == OutputKind::printer, [&] { return r.channel->write(text); });
}

void flushReportOutput(Framework& fw) {
  auto& r = fw.report;
  if (r.gathered.empty() || !r.channel) return;
  // A retry after a full disk writes the same piece again from where it
  // stopped.
  withRetry(fw, false, [&] { return r.channel->write(r.gathered); });
  r.gathered.clear();
}

void reportLine(Framework& fw, std::string_view text) {
  auto& r = fw.report;
  if (r.outputKind == OutputKind::diskFile && r.channel) {
    r.gathered += text;  // gathered as reportWrite gathers it, without a copy of the line
    r.gathered += reportLineEnd;
    if (r.gathered.size() >= diskWriteBytes) flushReportOutput(fw);
    return;
  }
  std::string line(text);
  line += reportLineEnd;
  reportWrite(fw, line);
}

void reportFormFeed(Framework& fw) {
  reportWrite(fw, "\f");
}

void showReportHint(Framework& fw) {
  writeDirect(fw, std::string(80, ' '), 25, 1, attribute(7, 0));
  writeDirect(fw, reportHint, 25, 1, attribute(0, 7));
  fw.report.hintShown = true;
}

bool escapePendingAtPageStart(Framework& fw) {
  std::string k = pollKey(fw);
  if (k.empty()) return false;
  fw.msg.lastKey = k;
  if (platform::isPauseKey(k)) {
    // Paused until any key; Esc then aborts as well.
    refreshScreen(fw);
    for (;;) {
      if (auto next = fw.platform.console.readKey(true)) {
        k = *next;
        break;
      }
    }
    fw.msg.lastKey = k;
  }
  return k == "\x1b";
}

void startNextPage(Framework& fw) {
  if (fw.report.outputKind == OutputKind::screen) {
    pauseBetweenScreenPages(fw);
    clearScreen(fw);
    if (fw.report.hintShown) showReportHint(fw);
  } else {
    reportFormFeed(fw);
  }
}

void pauseBetweenScreenPages(Framework& fw) {
  refreshScreen(fw);
  fw.platform.console.pause(screenPagePauseMilliseconds);
}

void startFirstPage(Framework& fw) {
  if (fw.report.outputKind != OutputKind::screen) return;
  clearScreen(fw);
  if (fw.report.hintShown) showReportHint(fw);
}

void closingPromptOnScreen(Framework& fw) {
  writeDirect(fw, std::string(80, ' '), 25, 1, attribute(0, 7));
  writeDirect(fw, "Press <ENTER> to continue.", 25, 28, attribute(0, 7));
  refreshScreen(fw);
  while (getKey(fw) != std::string(1, fw.enterKey)) {
  }
  setColour(fw, fw.normalColour, 0);
}

std::string reportTime(Framework& fw) {
  const auto t = fw.platform.clock.now();
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", t.hour, t.minute, t.second);
  return text;
}

}  // namespace gl
