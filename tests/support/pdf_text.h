// Reading a report's PDF back with poppler's tools: the page count and page
// size (pdfinfo), whether every font is embedded (pdffonts), the text of each
// page (pdftotext -layout, at the report's own column pitch, so that every
// character comes back in its column), and a page as a PNG (pdftoppm).
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace gl::test {

using PageLines = std::vector<std::string>;

struct PdfFacts {
  int pages = 0;
  double width = 0, height = 0;  // points, of the first page
  int fonts = 0;                 // fonts pdffonts lists
  int embeddedFonts = 0;         // of them, embedded
  std::vector<PageLines> text;   // UTF-8, as comparePages takes them
  std::string error;             // a tool that failed, with its message
};

// Reads `pdf`, whose text columns are `pitch` points wide and start at
// `left` points from the page's left edge.
PdfFacts readPdf(const std::filesystem::path& pdf, double pitch, double left);

// The pages a report's printer bytes make, in UTF-8, as they should come
// back from the PDF (readPrinterBytes with the given setups).
std::vector<PageLines> reportPages(std::string_view bytes, std::string_view wideSetup = {});

// Pages compared as text is read back: trailing blanks, and blank lines
// before the first line and after the last of a page, do not count. Empty
// when they agree, else the first difference (page, line, both texts).
std::string comparePages(const std::vector<PageLines>& got, const std::vector<PageLines>& want);

// Renders one page (counting from 1) as a PNG of about 100 dots an inch
// into the build tree's test-artefacts/ folder, for a person to look at;
// returns its path (empty when pdftoppm failed).
std::filesystem::path keepPageImage(const std::filesystem::path& pdf, int page,
                                    const std::string& name);

}  // namespace gl::test
