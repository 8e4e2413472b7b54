/*
 * Brings a PDF and a report's printer bytes into the same form, pages of UTF-8 lines, so that
 * comparePages can name the first place where they differ. readPdf runs one poppler tool after
 * another and stops at the first that fails, leaving its message in error and the later facts at
 * their defaults. The page size from pdfinfo is needed before pdftotext runs, because it sets the
 * area to extract.
 */
#include "tests/support/pdf_text.h"

#include <cmath>
#include <cstdio>
#include <sstream>

#include "platform/cp437.h"
#include "platform/printer_text.h"
#include "tests/support/harness.h"

namespace gl::test {

namespace {

// A form feed ends a page, so text after the last one makes a page only when there is some: "a\fb"
// and "a\fb\f" both give two pages, and "a\f\f" gives two with the second blank.
std::vector<PageLines> splitPages(const std::string& text) {
  std::vector<PageLines> pages;
  std::size_t start = 0;
  for (;;) {
    const auto end = text.find('\f', start);
    const std::string page = text.substr(start, end == std::string::npos ? end : end - start);
    if (end == std::string::npos) {
      if (!page.empty()) pages.emplace_back();
      if (page.empty()) break;
    } else {
      pages.emplace_back();
    }
    std::istringstream lines(page);
    for (std::string line; std::getline(lines, line);) pages.back().push_back(line);
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return pages;
}

// The page without trailing blanks and without blank lines at either end.
PageLines trimmed(PageLines page) {
  for (auto& line : page) {
    while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) line.pop_back();
  }
  while (!page.empty() && page.back().empty()) page.pop_back();
  std::size_t first = 0;
  while (first < page.size() && page[first].empty()) ++first;
  page.erase(page.begin(), page.begin() + static_cast<std::ptrdiff_t>(first));
  return page;
}

// A full path is needed because runProcess uses execve, which does not search PATH.
std::string tool(const std::string& name) {
  return "/usr/bin/" + name;
}

}  // namespace

PdfFacts readPdf(const std::filesystem::path& pdf, double pitch, double left) {
  PdfFacts facts;
  RunResult info = runProcess(tool("pdfinfo"), {pdf.string()});
  if (info.status != 0) {
    facts.error = "pdfinfo: " + info.err;
    return facts;
  }
  std::istringstream lines(info.out);
  for (std::string line; std::getline(lines, line);) {
    if (line.starts_with("Pages:")) facts.pages = std::stoi(line.substr(6));
    // The label is 10 characters long, and scanning stops after the second number: "Page size: 612
    // x 792 pts" gives 612 and 792.
    if (line.starts_with("Page size:"))
      std::sscanf(line.c_str() + 10, " %lf x %lf", &facts.width, &facts.height);
  }
  RunResult fonts = runProcess(tool("pdffonts"), {pdf.string()});
  if (fonts.status != 0) {
    facts.error = "pdffonts: " + fonts.err;
    return facts;
  }
  // A heading, its rule, then a row a font; "emb" is a column of the heading.
  std::istringstream fontLines(fonts.out);
  std::string heading, rule;
  std::getline(fontLines, heading);
  std::getline(fontLines, rule);
  // This is the position of the blank before "emb", hence the + 1 when a row is read. Without that
  // heading no font is counted.
  const auto embedded = heading.find(" emb ");
  for (std::string line; std::getline(fontLines, line);) {
    if (line.empty() || embedded == std::string::npos) continue;
    ++facts.fonts;
    if (line.compare(embedded + 1, 3, "yes") == 0) ++facts.embeddedFonts;
  }
  // The crop area starts a quarter column before the text, so that each
  // character falls well inside its column.
  const int x = static_cast<int>(std::floor(left - pitch / 4));
  char pitchText[32];
  std::snprintf(pitchText, sizeof pitchText, "%.6f", pitch);
  // The width is reduced by x so that the area still ends at the page's right edge. With left 36
  // and pitch 7.2, x is 34.2 rounded down to 34, and a 612 point page leaves 578. The final "-"
  // sends the text to standard output.
  RunResult text = runProcess(
      tool("pdftotext"), {"-layout", "-fixed", pitchText, "-enc", "UTF-8", "-x", std::to_string(x),
                          "-y", "0", "-W", std::to_string(static_cast<int>(facts.width) - x), "-H",
                          std::to_string(static_cast<int>(facts.height)), pdf.string(), "-"});
  if (text.status != 0) {
    facts.error = "pdftotext: " + text.err;
    return facts;
  }
  facts.text = splitPages(text.out);
  return facts;
}

std::vector<PageLines> reportPages(std::string_view bytes, std::string_view wideSetup) {
  std::vector<platform::KnownSetup> setups;
  // An empty setup is not registered, so the bytes are then read with no known setups.
  if (!wideSetup.empty()) setups.push_back({std::string(wideSetup), true});
  std::vector<PageLines> pages;
  for (const auto& page : platform::readPrinterBytes(bytes, setups).pages) {
    pages.emplace_back();
    for (const auto& line : page) pages.back().push_back(platform::cp437ToUtf8(line));
  }
  return pages;
}

std::string comparePages(const std::vector<PageLines>& got, const std::vector<PageLines>& want) {
  for (std::size_t p = 0; p < std::max(got.size(), want.size()); ++p) {
    if (p >= got.size()) return "page " + std::to_string(p + 1) + " is missing";
    if (p >= want.size()) return "page " + std::to_string(p + 1) + " is one too many";
    // Line numbers in the message count from the first line that is not blank, not from the top of
    // the page.
    const PageLines g = trimmed(got[p]), w = trimmed(want[p]);
    for (std::size_t l = 0; l < std::max(g.size(), w.size()); ++l) {
      const std::string gl = l < g.size() ? g[l] : "<none>", wl = l < w.size() ? w[l] : "<none>";
      if (gl != wl) {
        return "page " + std::to_string(p + 1) + " line " + std::to_string(l + 1) + ":\n got  [" +
               gl + "]\n want [" + wl + "]";
      }
    }
  }
  return {};
}

std::filesystem::path keepPageImage(const std::filesystem::path& pdf, int page,
                                    const std::string& name) {
  const auto folder = std::filesystem::path(GL_BIN_DIR).parent_path() / "test-artefacts";
  std::error_code ec;
  // An error here is not checked: without the folder pdftoppm fails, and the empty path reports
  // it.
  std::filesystem::create_directories(folder, ec);
  const auto stem = folder / name;
  // -singlefile writes one page and adds no page number to the name, so the file is the stem plus
  // .png, as returned below.
  RunResult r = runProcess(tool("pdftoppm"), {"-png", "-r", "100", "-f", std::to_string(page),
                                              "-singlefile", pdf.string(), stem.string()});
  if (r.status != 0) return {};
  return stem.string() + ".png";
}

}  // namespace gl::test
