// Reports as PDF files: the pages a printer would print (printer_text.h), on
// US Letter paper in a monospaced font with every PC character, embedded
// (cairo over fontconfig), one PDF page for each page of the report.
//
// A report of up to 80 columns in the printer's normal mode is printed in
// portrait; a wide one (a wide setup sequence, condensed print, or a line
// past column 80) in landscape. The pitch fits the widest line (at least 80
// columns in portrait, 132 in landscape) and the longest page (at least 60
// lines) within half an inch of margin, so that no line wraps or is cut; the
// text block is centred on the page. A line is 1/0.6 of a column high, the
// proportions of 10 characters an inch at 6 lines an inch.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"
#include "platform/printer_text.h"

namespace gl::platform {

// The family asked of fontconfig; Debian's fonts-dejavu-core has it.
inline constexpr std::string_view pdfFontFamily = "DejaVu Sans Mono";

struct PdfPageLayout {
  bool landscape = false;
  double width = 0, height = 0;  // the page, in points
  double left = 0, top = 0;      // the text block's top left corner
  double pitch = 0;              // points a column
  double leading = 0;            // points a line
  std::size_t columns = 0, lines = 0;
};

PdfPageLayout pdfPageLayout(const PrintedReport& report);

// The PDF file of a report (at least one page, blank for a report without
// text). Fails, saying why, when no monospaced font is found or the font has
// no glyph for a character the report uses.
std::optional<IoError> renderPdf(const PrintedReport& report, std::string_view title,
                                 std::string& pdf);

// Where a PDF channel puts the report when it is closed: at `path`,
// replacing what is there, or, when `path` is empty, as a new file in
// `directory` named `stem`.pdf (stem-2.pdf, stem-3.pdf ... when taken). The
// file appears whole or not at all (written aside, then renamed).
struct PdfTarget {
  std::filesystem::path path;
  std::filesystem::path directory;
  std::string stem;
  std::string title;  // the PDF's title
  std::vector<KnownSetup> setups;
};

// A report channel that keeps what is written and makes the PDF when closed;
// its placeOnClose is then the file's path.
std::unique_ptr<OutputChannel> makePdfChannel(PdfTarget target);

// Converts a report's printer bytes (a disk file written earlier) into a PDF
// at `path`, replacing it.
std::optional<IoError> convertToPdf(std::string_view bytes, std::span<const KnownSetup> setups,
                                    const std::filesystem::path& path, std::string_view title);

}  // namespace gl::platform
