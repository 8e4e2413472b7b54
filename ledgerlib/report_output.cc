// Writing report output to slot 15 (the console for the screen), and the
// paging conventions the report programs share: the row-25 hint, the Esc and
// pause check at page starts, and what happens between pages.
#include <algorithm>
#include <cstdio>

#include "ledgerlib/errors.h"
#include "ledgerlib/report.h"
#include "ledgerlib/shell.h"
#include "platform/keys.h"

namespace gl {

namespace {

// Report text on the screen: every line on a row of its own, cut at the
// screen's edge with a mark in column 80, so that a wide line never wraps
// over the next one; kept whole for the review when a person reads it.
void screenWrite(Framework& fw, std::string_view text) {
  auto& r = fw.report;
  const bool kept = fw.platform.console.interactive();
  if (kept && r.screenLines.empty()) r.screenLines.emplace_back();
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n' || c == '\f') {
      // A line end moves to the next row only when more text follows, so
      // the last line of a full screen does not scroll its first away.
      if (c == '\f')
        clearScreen(fw);
      else
        endLineWhenTextFollows(fw);
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;  // CR LF is one
      if (kept && (c != '\f' || !r.screenLines.back().empty())) r.screenLines.emplace_back();
      r.screenColumn = 0;
      continue;
    }
    // The characters up to the next line end, as one piece.
    std::size_t end = i;
    while (end < text.size() && text[end] != '\r' && text[end] != '\n' && text[end] != '\f') ++end;
    const std::string_view piece = text.substr(i, end - i);
    if (kept) r.screenLines.back() += piece;
    constexpr int width = platform::screenColumns;
    const int before = r.screenColumn;
    r.screenColumn += static_cast<int>(piece.size());
    if (before < width) print(fw, piece.substr(0, static_cast<std::size_t>(width - before)));
    if (before <= width && r.screenColumn > width) {
      const auto& v = fw.screen.video;
      writeDirect(fw, std::string_view(&wideLineMark, 1), v.cursorRow, width,
                  v.at(v.cursorRow, width).attr);
    }
    i = end - 1;
  }
}

}  // namespace

void reportWrite(Framework& fw, std::string_view text) {
  auto& r = fw.report;
  if (text.empty()) return;
  if (r.outputKind == OutputKind::screen) {
    screenWrite(fw, text);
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

std::string reportHintFor(std::string_view pauseKey) {
  return "  Press <ESC> to quit.    <" + std::string(pauseKey) +
         "> to pause.     <ANY KEY> to continue.";
}

namespace {

void drawReportHint(Framework& fw) {
  writeDirect(fw, std::string(80, ' '), 25, 1, attribute(7, 0));
  writeDirect(fw, reportHintFor(fw.platform.console.pauseKeyName()), 25, 1, attribute(0, 7));
}

}  // namespace

void showReportHint(Framework& fw) {
  drawReportHint(fw);
  fw.report.hintShown = true;
  refreshScreen(fw);  // a report to a printer or a file shows its hint at once
}

bool escapePendingAtPageStart(Framework& fw) {
  if (fw.report.escapeAtPageWait) {
    fw.report.escapeAtPageWait = false;
    fw.msg.lastKey = '\x1b';
    return true;
  }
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

bool startNextPage(Framework& fw) {
  if (fw.report.outputKind == OutputKind::screen) {
    if (pauseBetweenScreenPages(fw)) return true;
    clearScreen(fw);
    if (fw.report.hintShown) showReportHint(fw);
    return false;
  }
  reportFormFeed(fw);
  return false;
}

bool pauseBetweenScreenPages(Framework& fw) {
  auto& console = fw.platform.console;
  if (fw.report.outputKind != OutputKind::screen || !console.interactive()) {
    refreshScreen(fw);
    console.pause(screenPagePauseMilliseconds);
    return false;
  }
  // A page on a terminal stays until a key: the keys are named on row 25,
  // also by a program that shows no hint while it prints (the next page's
  // cleared screen takes it away again).
  if (!fw.report.hintShown) drawReportHint(fw);
  refreshScreen(fw);
  for (;;) {
    if (auto k = console.readKey(true)) {
      if (*k != "\x1b") return false;
      fw.report.escapeAtPageWait = true;
      return true;
    }
  }
}

void startFirstPage(Framework& fw) {
  if (fw.report.outputKind != OutputKind::screen) return;
  clearScreen(fw);
  if (fw.report.hintShown) showReportHint(fw);
}

void closingPromptOnScreen(Framework& fw) {
  if (fw.platform.console.interactive()) {
    reviewScreenReport(fw);
    setColour(fw, fw.normalColour, 0);
    return;
  }
  writeDirect(fw, std::string(80, ' '), 25, 1, attribute(0, 7));
  writeDirect(fw, "Press <ENTER> to continue.", 25, 28, attribute(0, 7));
  refreshScreen(fw);
  while (getKey(fw) != std::string(1, fw.enterKey)) {
  }
  setColour(fw, fw.normalColour, 0);
}

void reviewScreenReport(Framework& fw) {
  auto& r = fw.report;
  if (r.outputKind != OutputKind::screen || !fw.platform.console.interactive()) return;
  std::vector<std::string> lines = std::move(r.screenLines);
  r.screenLines.clear();
  if (!lines.empty() && lines.back().empty()) lines.pop_back();
  if (lines.empty()) return;
  refreshScreen(fw);
  fw.platform.console.review(lines);
}

std::string reportTime(Framework& fw) {
  const auto t = fw.platform.clock.now();
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", t.hour, t.minute, t.second);
  return text;
}

}  // namespace gl
