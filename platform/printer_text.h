// What a printer makes of the bytes a report sends it: the pages, split where
// the report feeds a form, each a list of lines of PC characters (code page
// 437), and whether the printer was put in a wide or condensed mode. Setup
// sequences and other printer commands are read for what they mean and never
// appear in the text; carriage returns, backspaces and tabs move the print
// position as on paper.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/config.h"

namespace gl::platform {

// A setup sequence whose meaning the configuration tells: a printer's
// setup-wide or setup-normal.
struct KnownSetup {
  std::string bytes;
  bool wide = false;
};

// Every printer's setup sequences, longest first, so that one sequence that
// begins another is not taken for it.
std::vector<KnownSetup> configuredSetups(const Config& config);

using PrintedPage = std::vector<std::string>;  // lines, trailing blanks removed

struct PrintedReport {
  std::vector<PrintedPage> pages;
  // Text was printed while a wide setup, condensed print or landscape
  // orientation was in force.
  bool wide = false;
  std::size_t widest = 0;       // columns of the widest line
  std::size_t longestPage = 0;  // lines of the longest page
};

// Reads a report's printer bytes. A form feed before any text (a report
// whose pages begin with one) and one at the very end start no page of their
// own; a form feed right after another leaves a blank page.
PrintedReport readPrinterBytes(std::string_view bytes, std::span<const KnownSetup> setups);

}  // namespace gl::platform
